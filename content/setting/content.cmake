# The settings screen's texts, copied as they are: page 4's five supporting speakers, one name a
# line, in the order of the voice switches 7-11 (persons 22, 26, 27, 68 and 67).
set(setting_names ${CMAKE_CURRENT_LIST_DIR}/setting_voice_names.tg)
set(setting_names_output ${MIRAV_CONTENT_OUTPUT}/other/setting_voice_names.tg)
add_custom_command(
  OUTPUT ${setting_names_output}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${setting_names} ${setting_names_output}
  DEPENDS ${setting_names}
  COMMENT "Copying other/setting_voice_names.tg")
mirav_content_outputs(${setting_names_output})
