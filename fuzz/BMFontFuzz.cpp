// Bitmap font files (.fnt): the records, the page files named beside the font, the glyphs.
#include "FuzzSupport.hpp"

#include "engine/resources/TextureCache.hpp"
#include "engine/text/BMFontConfiguration.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    auto font = engine::BMFontConfiguration::createWithText(fuzz::textOf(data, size), "fuzz.fnt");
    if (font) {
        for (char32_t c : {U'A', U'あ', U'■'})
            if (const engine::BMFontGlyph* glyph = font->glyph(c)) (void)font->pageTexture(glyph->page);
    }
    engine::TextureCache::shared().removeAllTextures();
    return 0;
}
