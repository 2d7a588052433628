// Shared by the text and menu tests: the fixture font the font tool makes for the test build
// (" AB.gあい漢字■", nothing else), clean font and texture caches, and a log capture.
#pragma once

#include "support/GLTestSupport.hpp"

#include "engine/text/BMFontConfiguration.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <string>

namespace enginetest {

// Absolute path of the fixture font's .fnt file.
std::string fixtureFontPath();

// Forgets every cached font and texture, so a test loads them in its own GL state.
void resetFontCaches();

// Pixel tests that draw text: quiet logs, and font caches empty before and after each test (a
// cached texture belongs to the GL state of the test that loaded it).
class FontDrawTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace enginetest
