list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Scheduler.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionManager.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntervalActions.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeActions.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Easing.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animate.test.cpp
)
