# Rendering: GL contexts, the batching renderer, programs, textures, images, sprites.
pkg_check_modules(MIRAV_GL REQUIRED IMPORTED_TARGET egl glesv2)
pkg_check_modules(MIRAV_PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(MIRAV_JPEG REQUIRED IMPORTED_TARGET libjpeg)

target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GLCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLProgram.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLProgramCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DrawList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DamageRegion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NineSliceSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContextRecovery.cpp
)
target_link_libraries(mirav_engine PUBLIC PkgConfig::MIRAV_GL PkgConfig::MIRAV_PNG PkgConfig::MIRAV_JPEG)
