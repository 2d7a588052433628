# mirav_sounds(RECIPE_FILE): makes the sounds a recipe describes (tools/soundgen/Recipe.hpp has
# the format) in the resource directory and registers them with mirav_content_outputs(). Any
# area may call it; recipes dropped into content/sound/ are picked up without a call. Loop marks
# are written to ${CMAKE_BINARY_DIR}/sound/<recipe>.loops.tsv ("bgm00<TAB>start<TAB>end"), the
# numbers the loop table's rows need.
# mirav_voices_from_list(LIST_FILE STAMP_NAME): one voice per line of a list the build writes
# (path, speaker, event, text), such as the story's voices.tsv; outputs are known only when the
# list is, so a stamp file stands for them.
function(mirav_sounds recipe)
  get_filename_component(recipe ${recipe} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(STRINGS ${recipe} lines ENCODING UTF-8 REGEX "^[ \t]*sound[ \t]")
  set(outputs)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ \t]#.*" "" line "${line}")
    string(REGEX REPLACE "^[ \t]*sound[ \t]+([^ \t]+).*" "\\1" path "${line}")
    list(APPEND outputs ${MIRAV_CONTENT_OUTPUT}/${path})
  endforeach()
  if(NOT outputs)
    return()
  endif()
  get_filename_component(name ${recipe} NAME_WE)
  add_custom_command(
    OUTPUT ${outputs}
    BYPRODUCTS ${CMAKE_BINARY_DIR}/sound/${name}.loops.tsv
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sound
    COMMAND mirav-soundgen --output-dir ${MIRAV_CONTENT_OUTPUT} --loops ${CMAKE_BINARY_DIR}/sound/${name}.loops.tsv
            ${recipe}
    DEPENDS mirav-soundgen ${recipe}
    COMMENT "Making the sounds of ${name}"
    VERBATIM)
  mirav_content_outputs(${outputs})
endfunction()

function(mirav_voices_from_list list stamp_name)
  set(stamp ${CMAKE_BINARY_DIR}/sound/${stamp_name}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/sound
    COMMAND mirav-soundgen --output-dir ${MIRAV_CONTENT_OUTPUT} --voice-list ${list} --stamp ${stamp}
    DEPENDS mirav-soundgen ${list}
    COMMENT "Making the voices listed in ${list}"
    VERBATIM)
  mirav_content_outputs(${stamp})
endfunction()
