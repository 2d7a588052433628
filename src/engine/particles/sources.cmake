# Particle systems from description files; embedded textures are inflated with zlib.
pkg_check_modules(MIRAV_ZLIB REQUIRED IMPORTED_TARGET zlib)
target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParticleSystemFile.cpp
)
target_link_libraries(mirav_engine PUBLIC PkgConfig::MIRAV_ZLIB)
