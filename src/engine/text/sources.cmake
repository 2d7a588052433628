target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BMFontConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelBMFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelTTF.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrueTypeText.cpp
)
# TrueType text is rendered with FreeType.
pkg_check_modules(MIRAV_ENGINE_FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(mirav_engine PUBLIC PkgConfig::MIRAV_ENGINE_FREETYPE)
