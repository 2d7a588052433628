target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MenuItem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuItemSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuItemToggle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuItemLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlSwitch.cpp
)
