# The bitmap font "testFont.fnt" and its atlas page(s), rasterised from the IPA Gothic font of
# the Debian package fonts-ipafont-gothic for exactly the characters the game shows: the tool's
# base set, every text file under content/, and the fixed texts written into the code of src/
# (dialog messages, labels) and examples/. "fntlist.tg" lists the same characters for the
# name entry, so a name can only use characters the font draws.
#
# Metrics are made for the story text: a line is a 25-pt box drawn at scale 0.49 with its ruby at
# 0.49 × 0.46 resting on the glyph tops, all inside the box. The ink of the 40-px face reaches 35 px
# above the baseline (voiced kana), so with the baseline 2 px above the bottom of the line box a
# ruby over the tallest glyphs ends at 25.0 pt; every pixel more below the baseline lifts the ruby
# by 0.72 pt. The few strokes that reach further below (brackets, 、。) lose at most 1.5 pt to the
# box. lineHeight stays 50 (24.5 pt at 0.49), so multi-line labels keep their line spacing.
set(MIRAV_FONT_FILE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "Scalable font the bitmap font is rasterised from")
file(GLOB_RECURSE mirav_font_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/content/*
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.hpp ${CMAKE_SOURCE_DIR}/examples/*.cpp)

set(mirav_font_outputs ${MIRAV_CONTENT_OUTPUT}/testFont.fnt ${MIRAV_CONTENT_OUTPUT}/testFont.png
                       ${MIRAV_CONTENT_OUTPUT}/fntlist.tg)
add_custom_command(
  OUTPUT ${mirav_font_outputs}
  COMMAND mirav-fonttool --font ${MIRAV_FONT_FILE} --size 40 --line-height 50 --descent 2
          --output ${MIRAV_CONTENT_OUTPUT}/testFont.fnt --list ${MIRAV_CONTENT_OUTPUT}/fntlist.tg
          ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/examples
  DEPENDS mirav-fonttool ${MIRAV_FONT_FILE} ${mirav_font_sources}
  COMMENT "Rasterising testFont.fnt"
  VERBATIM)
mirav_content_outputs(${mirav_font_outputs})
