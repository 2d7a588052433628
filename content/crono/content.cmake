# The voice clock's talk lists, copied as they are into "crono/" of the resource directory, and
# their voices "sound/voice/rorazi/<fileName>", made like the story's voices: the lists are read
# here when CMake configures, and every entry's talkString becomes one line of a voice list for
# the sound generator (path, speaker = the story's character number, event, text).
# Each list is edited here by hand; ids are unique over all seven lists (see the voiceclock tests).
# The pictures (frame, talk screen, figures, gallery) and the clock's sprite sheet come from the recipes
# beside this file; the switch labels' TrueType font is a Debian font, copied as "roraziTtf.ttf".
set(crono_dir ${CMAKE_CURRENT_LIST_DIR})
set(crono_story_characters 1 2 3 4 5 7 6)  # by character index: suzaku .. houou, hakuja
set(crono_voice_lines "")
foreach(index RANGE 0 6)
  set(name rorazi_talk_0${index}.json)
  add_custom_command(
    OUTPUT ${MIRAV_CONTENT_OUTPUT}/crono/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${crono_dir}/${name} ${MIRAV_CONTENT_OUTPUT}/crono/${name}
    DEPENDS ${crono_dir}/${name}
    COMMENT "Copying crono/${name}")
  mirav_content_outputs(${MIRAV_CONTENT_OUTPUT}/crono/${name})

  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${crono_dir}/${name})
  file(READ ${crono_dir}/${name} talk_list)
  string(JSON entries ERROR_VARIABLE json_error LENGTH "${talk_list}")
  if(json_error)
    message(WARNING "crono/${name} is not a JSON list (${json_error}); its voices are not made")
    continue()
  endif()
  if(entries EQUAL 0)
    continue()
  endif()
  list(GET crono_story_characters ${index} speaker)
  math(EXPR last "${entries} - 1")
  foreach(entry RANGE ${last})
    string(JSON file_name ERROR_VARIABLE json_error GET "${talk_list}" ${entry} fileName)
    string(JSON text ERROR_VARIABLE text_error GET "${talk_list}" ${entry} talkString)
    if(json_error OR text_error OR file_name STREQUAL "")
      message(WARNING "crono/${name} entry ${entry} has no fileName or talkString; no voice made for it")
      continue()
    endif()
    string(REGEX REPLACE "[\t\r\n]" " " text "${text}")
    string(APPEND crono_voice_lines "sound/voice/rorazi/${file_name}\t${speaker}\tcrono\t${text}\n")
  endforeach()
endforeach()

# Written only when it changed, so a configure does not remake every voice.
set(crono_voice_list ${CMAKE_BINARY_DIR}/crono/voices.tsv)
file(WRITE ${crono_voice_list}.new "${crono_voice_lines}")
configure_file(${crono_voice_list}.new ${crono_voice_list} COPYONLY)
if(COMMAND mirav_voices_from_list)
  mirav_voices_from_list(${crono_voice_list} crono_voices)
endif()

# The gallery's picture list, copied as it is; its pictures come from gallery.txt.
add_custom_command(
  OUTPUT ${MIRAV_CONTENT_OUTPUT}/crono/gallery/rorazi_gallary_list.json
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${crono_dir}/rorazi_gallary_list.json
          ${MIRAV_CONTENT_OUTPUT}/crono/gallery/rorazi_gallary_list.json
  DEPENDS ${crono_dir}/rorazi_gallary_list.json
  COMMENT "Copying crono/gallery/rorazi_gallary_list.json")
mirav_content_outputs(${MIRAV_CONTENT_OUTPUT}/crono/gallery/rorazi_gallary_list.json)

foreach(recipe frame talk figures gallery)
  mirav_pictures(${crono_dir}/${recipe}.txt)
endforeach()

set(MIRAV_SWITCH_FONT /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf CACHE FILEPATH
    "TrueType font copied as the voice clock's roraziTtf.ttf (must hold 入 and 切)")
add_custom_command(
  OUTPUT ${MIRAV_CONTENT_OUTPUT}/roraziTtf.ttf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MIRAV_SWITCH_FONT} ${MIRAV_CONTENT_OUTPUT}/roraziTtf.ttf
  DEPENDS ${MIRAV_SWITCH_FONT}
  COMMENT "Copying the switch font as roraziTtf.ttf")
mirav_content_outputs(${MIRAV_CONTENT_OUTPUT}/roraziTtf.ttf)
