target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FileUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UserDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlistFile.cpp
)
target_sources(mirav_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TextureCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteFrameCache.cpp
)
