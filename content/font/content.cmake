# The bitmap font "testFont.fnt" and its atlas page(s), rasterised from the IPA Gothic font of
# the Debian package fonts-ipafont-gothic for exactly the characters the game shows: the tool's
# base set, every text file under content/, and the fixed texts written into the code of src/
# (dialog messages, labels) and examples/. "fntlist.tg" lists the same characters for the
# name entry, so a name can only use characters the font draws.
set(MIRAV_FONT_FILE /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf CACHE FILEPATH
    "Scalable font the bitmap font is rasterised from")
file(GLOB_RECURSE mirav_font_sources CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/content/*
     ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.hpp ${CMAKE_SOURCE_DIR}/examples/*.cpp)

set(mirav_font_outputs ${MIRAV_CONTENT_OUTPUT}/testFont.fnt ${MIRAV_CONTENT_OUTPUT}/testFont.png
                       ${MIRAV_CONTENT_OUTPUT}/fntlist.tg)
add_custom_command(
  OUTPUT ${mirav_font_outputs}
  COMMAND mirav-fonttool --font ${MIRAV_FONT_FILE} --size 40
          --output ${MIRAV_CONTENT_OUTPUT}/testFont.fnt --list ${MIRAV_CONTENT_OUTPUT}/fntlist.tg
          ${CMAKE_SOURCE_DIR}/content ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/examples
  DEPENDS mirav-fonttool ${MIRAV_FONT_FILE} ${mirav_font_sources}
  COMMENT "Rasterising testFont.fnt"
  VERBATIM)
mirav_content_outputs(${mirav_font_outputs})
