# The packaged tables: other/NAME.tg from other/NAME.tbl (a compact source: only the rows that carry
# content are written, the tool pads to the exact count), and the read-mark and voice documents.
file(GLOB mirav_table_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/other/*.tbl)
list(SORT mirav_table_sources)
# A source's "fill FILE ..." statements take values from files the build writes (the music's loop
# marks in sound/bgm.loops.tsv); the table is remade after them.
foreach(source ${mirav_table_sources})
  get_filename_component(name ${source} NAME_WE)
  set(output ${MIRAV_CONTENT_OUTPUT}/other/${name}.tg)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(STRINGS ${source} fill_lines ENCODING UTF-8 REGEX "^[ \t]*fill[ \t]")
  set(filled)
  foreach(line IN LISTS fill_lines)
    string(REGEX REPLACE "^[ \t]*fill[ \t]+([^ \t]+).*" "\\1" file "${line}")
    list(APPEND filled ${CMAKE_BINARY_DIR}/${file})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND $<TARGET_FILE:mirav-tablegen> --build-dir ${CMAKE_BINARY_DIR} ${source} ${output}
    DEPENDS mirav-tablegen ${source} ${filled}
    COMMENT "Table other/${name}.tg"
    VERBATIM)
  mirav_content_outputs(${output})
endforeach()

# The read-mark and voice documents are generated from the story scripts (content/story).
