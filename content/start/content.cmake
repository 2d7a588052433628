# The profile pages' content: the voice cast's names of the "(CV:…)" credits, one a line for
# the route characters 1-7 in order, copied as they are to "other/cast_names.tg"; and the three
# sample voices of each profile ("voice/%07d.sg": path, speaker, use, text), made as the story's.
set(start_cast ${CMAKE_CURRENT_LIST_DIR}/cast_names.tg)
set(start_cast_output ${MIRAV_CONTENT_OUTPUT}/other/cast_names.tg)
add_custom_command(
  OUTPUT ${start_cast_output}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${start_cast} ${start_cast_output}
  DEPENDS ${start_cast}
  COMMENT "Copying other/cast_names.tg")
mirav_content_outputs(${start_cast_output})

mirav_voices_from_list(${CMAKE_CURRENT_LIST_DIR}/profile-voices.tsv profile_voices)
