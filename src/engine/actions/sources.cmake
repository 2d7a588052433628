target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Scheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntervalActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CompositeActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstantActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Easing.cpp
)
target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Animate.cpp
)
