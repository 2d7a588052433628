list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Node.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLView.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Director.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionFade.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionSlideAndFlip.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableView.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColor.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollView.test.cpp
)
