# mirav_pictures(RECIPE_FILE): makes the pictures and sprite sheets a recipe describes
# (tools/picgen/main.cpp has the format) in the resource directory and registers them with
# mirav_content_outputs(). Any area may call it; recipes dropped into content/pictures/ are
# picked up without a call.
# The paths are read here so the build knows every file; editing a recipe re-runs CMake.
set(MIRAV_PICTURE_FONT /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "Scalable font for the captions of generated pictures")

function(mirav_pictures recipe)
  get_filename_component(recipe ${recipe} ABSOLUTE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${recipe})
  file(STRINGS ${recipe} lines ENCODING UTF-8)
  set(outputs)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX MATCH "^[^ \t]+" path "${line}")
    if(line MATCHES "[ \t]sheet=([^ \t]+)\\.plist")
      # A frame of a sprite sheet: the sheet and its picture are the files made.
      list(APPEND outputs ${MIRAV_CONTENT_OUTPUT}/${CMAKE_MATCH_1}.plist ${MIRAV_CONTENT_OUTPUT}/${CMAKE_MATCH_1}.png)
    elseif(line MATCHES "[ \t]frames=([0-9]+)(\\.\\.([0-9]+))?")
      # frames=N numbers 0 to N-1, frames=A..B numbers A to B.
      if(CMAKE_MATCH_3 STREQUAL "")
        set(first 0)
        math(EXPR last "${CMAKE_MATCH_1} - 1")
      else()
        set(first ${CMAKE_MATCH_1})
        set(last ${CMAKE_MATCH_3})
      endif()
      if(NOT path MATCHES "%(0?([0-9]*))d")
        message(FATAL_ERROR "${recipe}: '${path}' has frames= but no %d for the frame number")
      endif()
      set(placeholder "${CMAKE_MATCH_0}")
      set(width "${CMAKE_MATCH_2}")
      if(width STREQUAL "")
        set(width 0)
      endif()
      foreach(frame RANGE ${first} ${last})
        set(number "${frame}")
        string(LENGTH "${number}" length)
        while(length LESS width)
          set(number "0${number}")
          string(LENGTH "${number}" length)
        endwhile()
        string(REPLACE "${placeholder}" "${number}" frame_path "${path}")
        list(APPEND outputs ${MIRAV_CONTENT_OUTPUT}/${frame_path})
      endforeach()
    else()
      list(APPEND outputs ${MIRAV_CONTENT_OUTPUT}/${path})
    endif()
  endforeach()
  if(NOT outputs)
    return()
  endif()
  list(REMOVE_DUPLICATES outputs)
  get_filename_component(name ${recipe} NAME)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND mirav-picgen --output-dir ${MIRAV_CONTENT_OUTPUT} --font ${MIRAV_PICTURE_FONT} ${recipe}
    DEPENDS mirav-picgen ${recipe}
    COMMENT "Drawing the pictures of ${name}"
    VERBATIM)
  mirav_content_outputs(${outputs})
endfunction()
