# The voice clock's talk lists, copied as they are into "crono/" of the resource directory.
# Each list is edited here by hand; ids are unique over all seven lists (see the voiceclock tests).
set(crono_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(index RANGE 0 6)
  set(name rorazi_talk_0${index}.json)
  add_custom_command(
    OUTPUT ${MIRAV_CONTENT_OUTPUT}/crono/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${crono_dir}/${name} ${MIRAV_CONTENT_OUTPUT}/crono/${name}
    DEPENDS ${crono_dir}/${name}
    COMMENT "Copying crono/${name}")
  mirav_content_outputs(${MIRAV_CONTENT_OUTPUT}/crono/${name})
endforeach()
