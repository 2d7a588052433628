target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BMFontConfiguration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelBMFont.cpp
)
