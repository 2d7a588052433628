list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Ref.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileUtils.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Clock.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Value.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PropertyList.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf8.test.cpp
)
