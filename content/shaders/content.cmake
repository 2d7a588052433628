# The game's custom shader sources ("ShaderSepia"), copied into the resource directory as they are.
foreach(name sepia.vsh sepia.fsh)
  set(out ${MIRAV_CONTENT_OUTPUT}/shaders/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${name} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${name}
    COMMENT "Copying shaders/${name}"
    VERBATIM)
  mirav_content_outputs(${out})
endforeach()
