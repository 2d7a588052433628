# Every recipe in this folder (*.txt) becomes pictures in the resource directory.
file(GLOB mirav_picture_recipes CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
list(SORT mirav_picture_recipes)
foreach(recipe ${mirav_picture_recipes})
  mirav_pictures(${recipe})
endforeach()
