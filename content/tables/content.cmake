# The packaged tables: other/NAME.tg from other/NAME.tbl (a compact source: only the rows that carry
# content are written, the tool pads to the exact count), and the read-mark and voice documents.
file(GLOB mirav_table_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/other/*.tbl)
list(SORT mirav_table_sources)
foreach(source ${mirav_table_sources})
  get_filename_component(name ${source} NAME_WE)
  set(output ${MIRAV_CONTENT_OUTPUT}/other/${name}.tg)
  add_custom_command(OUTPUT ${output}
    COMMAND $<TARGET_FILE:mirav-tablegen> ${source} ${output}
    DEPENDS mirav-tablegen ${source}
    COMMENT "Table other/${name}.tg"
    VERBATIM)
  mirav_content_outputs(${output})
endforeach()

# The read-mark and voice documents are generated from the story scripts (content/story).
