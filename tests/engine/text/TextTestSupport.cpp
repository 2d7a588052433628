/*
 * Gives text tests the fixture font's path and empties the font and texture caches before and
 * after a drawing test.
 */
#include "TextTestSupport.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/TextureCache.hpp"

namespace enginetest {

std::string fixtureFontPath() { return std::string(MIRAV_TEXT_FIXTURE_DIR) + "/fixtureFont.fnt"; }

void resetFontCaches()
{
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::shared().removeAllTextures();
}

void FontDrawTest::SetUp()
{
    GLTest::SetUp();
    // A skip in the base SetUp does not by itself end this function.
    if (IsSkipped()) return;
    engine::logging::setQuiet(true);
    resetFontCaches();
}

void FontDrawTest::TearDown()
{
    resetFontCaches();
    GLTest::TearDown();
}

} // namespace enginetest
