#include "TextTestSupport.hpp"

#include "engine/resources/TextureCache.hpp"

namespace enginetest {

std::string fixtureFontPath() { return std::string(MIRAV_TEXT_FIXTURE_DIR) + "/fixtureFont.fnt"; }

void resetFontCaches()
{
    engine::BMFontConfiguration::purgeCache();
    engine::TextureCache::shared().removeAllTextures();
}

} // namespace enginetest
