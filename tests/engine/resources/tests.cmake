list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/UserDefaults.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureCache.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrameCache.test.cpp
)
