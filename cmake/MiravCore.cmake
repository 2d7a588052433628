# mirav_core: all game code (src/app, data, story, stage, ui, shell, voiceclock). Every game folder
# includes this snippet and adds its own files with target_sources(mirav_core PRIVATE ...).
if(NOT TARGET mirav_core)
  add_library(mirav_core STATIC)
  target_include_directories(mirav_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(mirav_core PUBLIC mirav_engine)
endif()
