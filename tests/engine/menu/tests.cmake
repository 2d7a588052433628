list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Menu.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuItem.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlSwitch.test.cpp
)
