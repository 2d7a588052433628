# Particle descriptions of backgrounds, stills and effects: every "*.plist" here is copied to
# "particle/<same path>" of the resource directory. Their textures are pictures of the recipe
# content/pictures/stage.txt ("particle/common/..."), named by each description's textureFileName.
file(GLOB_RECURSE mirav_particle_sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}
     ${CMAKE_CURRENT_LIST_DIR}/*.plist)
list(SORT mirav_particle_sources)
set(mirav_particle_outputs)
foreach(source ${mirav_particle_sources})
  set(output ${MIRAV_CONTENT_OUTPUT}/particle/${source})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/${source} ${output}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${source}
    COMMENT "Particle description particle/${source}"
    VERBATIM)
  list(APPEND mirav_particle_outputs ${output})
endforeach()
mirav_content_outputs(${mirav_particle_outputs})
