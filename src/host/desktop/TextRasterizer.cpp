#include "host/desktop/TextRasterizer.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <vector>

namespace host {
namespace {

const char* const kFontCandidates[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

} // namespace

TextRasterizer::TextRasterizer()
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        engine::log("[Error] -- text box: FreeType did not start, the box shows no text");
        return;
    }
    m_library = library;
    for (const char* path : kFontCandidates) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path, 0, &face) == 0) {
            m_face = face;
            return;
        }
    }
    engine::log("[Error] -- text box: no system font found (fonts-ipafont-gothic), the box shows no text");
}

TextRasterizer::~TextRasterizer()
{
    if (m_face) FT_Done_Face(static_cast<FT_Face>(m_face));
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

std::optional<engine::Image> TextRasterizer::render(const std::string& utf8, int pixelHeight)
{
    if (!m_face || utf8.empty() || pixelHeight <= 0) return std::nullopt;
    auto face = static_cast<FT_Face>(m_face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    const int height = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6) + 1;

    struct Glyph {
        std::vector<std::uint8_t> coverage;
        int width, rows, left, top, advance;
    };
    std::vector<Glyph> glyphs;
    int width = 0;
    for (char32_t cp : engine::utf8::decode(utf8)) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& b = face->glyph->bitmap;
        Glyph g{{}, static_cast<int>(b.width), static_cast<int>(b.rows), face->glyph->bitmap_left,
                face->glyph->bitmap_top, static_cast<int>(face->glyph->advance.x >> 6)};
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage[static_cast<std::size_t>(y) * g.width + x] = b.buffer[y * b.pitch + x];
        width += g.advance;
        glyphs.push_back(std::move(g));
    }
    if (width <= 0) return std::nullopt;

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    int pen = 0;
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.rows; ++y) {
            const int py = ascent - g.top + y;
            if (py < 0 || py >= height) continue;
            for (int x = 0; x < g.width; ++x) {
                const int px = pen + g.left + x;
                if (px < 0 || px >= width) continue;
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = std::max(p[3], g.coverage[static_cast<std::size_t>(y) * g.width + x]);
            }
        }
        pen += g.advance;
    }
    return engine::Image(width, height, std::move(rgba));
}

} // namespace host
