list(APPEND ENGINE_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TextTestSupport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BMFontConfiguration.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelBMFont.test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LabelTTF.test.cpp
)

# A small font made by the font tool at build time: a handful of characters, so tests know
# exactly what it holds and lacks, independent of the content's texts.
set(MIRAV_TEXT_FIXTURE_DIR ${CMAKE_BINARY_DIR}/tests/fixtures/engine/text)
add_custom_command(
  OUTPUT ${MIRAV_TEXT_FIXTURE_DIR}/fixtureFont.fnt ${MIRAV_TEXT_FIXTURE_DIR}/fixtureFont.png
  COMMAND mirav-fonttool --font ${MIRAV_FONT_FILE} --size 40 --no-base --chars " AB.gあい漢字■"
          --output ${MIRAV_TEXT_FIXTURE_DIR}/fixtureFont.fnt
  DEPENDS mirav-fonttool
  COMMENT "Making the fixture font of the text tests"
  VERBATIM)
add_custom_target(mirav_text_fixture_font
  DEPENDS ${MIRAV_TEXT_FIXTURE_DIR}/fixtureFont.fnt ${MIRAV_TEXT_FIXTURE_DIR}/fixtureFont.png)

# engine_tests is created after the areas' tests.cmake files run; hook it up once it exists.
function(mirav_text_fixture_hook)
  add_dependencies(engine_tests mirav_text_fixture_font)
  target_compile_definitions(engine_tests PRIVATE MIRAV_TEXT_FIXTURE_DIR="${MIRAV_TEXT_FIXTURE_DIR}"
                                                  MIRAV_TTF_FIXTURE="${MIRAV_FONT_FILE}")
endfunction()
cmake_language(DEFER CALL mirav_text_fixture_hook)
