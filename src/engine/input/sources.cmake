target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Touch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HoverDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WheelDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RightClickDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GestureLayer.cpp
)
