list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Image.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Renderer.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RedrawTracker.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLProgram.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RenderTexture.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContextRecovery.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sprite.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Texture2D.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NineSliceSprite.test.cpp
)
