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

# Read-mark and voice documents: empty and valid until they are generated from the story scripts.
set(mirav_mark_outputs ${MIRAV_CONTENT_OUTPUT}/idacc/reakmark.tg)
foreach(speaker 1 2 3 4 5 6 7 20 22 26 27 50 51 52 53 54 55 56 57 58 59 60 61 62 63 64 65 66 67 68 69
                70 71 72 73 74 75 76 77 78 79)
  math(EXPR padded "1000 + ${speaker}")
  string(SUBSTRING ${padded} 1 3 padded)
  list(APPEND mirav_mark_outputs ${MIRAV_CONTENT_OUTPUT}/idacc/voice${padded}.tg)
endforeach()
add_custom_command(OUTPUT ${mirav_mark_outputs}
  COMMAND $<TARGET_FILE:mirav-tablegen> --empty-marks ${MIRAV_CONTENT_OUTPUT}
  DEPENDS mirav-tablegen
  COMMENT "Read-mark and voice tables (empty)"
  VERBATIM)
mirav_content_outputs(${mirav_mark_outputs})
