target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GLView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerRGBA.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Director.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionFade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionSlideIn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TransitionZoomFlipX.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableView.cpp
)
