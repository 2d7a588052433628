list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TouchDispatcher.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GestureLayer.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyDispatcher.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoverDispatcher.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WheelDispatcher.test.cpp
)
