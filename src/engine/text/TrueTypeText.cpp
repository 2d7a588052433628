/*
 * Turns UTF-8 text into a white RGBA image whose alpha is glyph coverage. render works in two
 * passes: it first loads the glyphs line by line and adds up their advances, then sizes the image
 * from the widest line and blends the glyphs in. Faces come from one process-wide cache, which
 * canOpen fills as well, so a check before rendering costs no second opening.
 */
#include "engine/text/TrueTypeText.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace engine::truetype {
namespace {

class FontFaces {
public:
    static FontFaces& shared()
    {
        static FontFaces* faces = new FontFaces();   // kept to the end: faces outlive every label
        return *faces;
    }

    // The face of a font file (an absolute path), or null with a log line.
    FT_Face face(const std::string& path)
    {
        if (!m_library) return nullptr;
        auto found = m_faces.find(path);
        if (found != m_faces.end()) return found->second;
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, path.c_str(), 0, &face) != 0) {
            log("[Error] -- TrueType font %s cannot be read, its labels are not made", path.c_str());
            face = nullptr;
        }
        m_faces[path] = face;   // a bad file is not read again
        return face;
    }

private:
    FontFaces()
    {
        if (FT_Init_FreeType(&m_library) != 0) {
            log("[Error] -- FreeType did not start: no TrueType labels");
            m_library = nullptr;
        }
    }
    // Stays null when FreeType did not start; face() then returns null before it looks at the map.
    FT_Library m_library = nullptr;
    std::map<std::string, FT_Face> m_faces;
};

struct Glyph {
    std::vector<std::uint8_t> coverage;
    int width = 0, rows = 0, left = 0, top = 0, advance = 0;
};

} // namespace

bool canOpen(const std::string& fontPath) { return FontFaces::shared().face(fontPath) != nullptr; }

std::optional<Image> render(const std::string& fontPath, const std::string& utf8, int pixelSize, Alignment alignment)
{
    FT_Face face = FontFaces::shared().face(fontPath);
    if (!face) return std::nullopt;
    // The face is shared by all text in that font, so the size is set again on each call. Width 0
    // tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1, pixelSize)));
    // FreeType gives these metrics in 64ths of a pixel, and the descender is negative below the
    // baseline. An ascender of 1216 gives 19 rows, a descender of -300 gives 5.
    const int ascent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
    const int descent = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
    const int lineHeight = std::max(ascent + descent, static_cast<int>(std::ceil(face->size->metrics.height / 64.0)));

    // Lay out each line's glyphs.
    std::vector<std::vector<Glyph>> lines(1);
    // One line exists from the start, so empty text still has a height and max_element below has
    // something to point at.
    std::vector<int> lineWidths(1, 0);
    for (char32_t cp : utf8::decode(utf8)) {
        if (cp == '\n') {
            lines.emplace_back();
            lineWidths.push_back(0);
            continue;
        }
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap& b = face->glyph->bitmap;
        Glyph g;
        g.width = static_cast<int>(b.width);
        g.rows = static_cast<int>(b.rows);
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.advance = static_cast<int>(face->glyph->advance.x >> 6);
        // The pixels are copied because the next FT_Load_Char overwrites the face's single glyph
        // slot. Rows in the slot lie pitch bytes apart, in the copy exactly width bytes.
        g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage[static_cast<std::size_t>(y * g.width + x)] = b.buffer[y * b.pitch + x];
        lineWidths.back() += g.advance;
        lines.back().push_back(std::move(g));
    }
    const int width = std::max(1, *std::max_element(lineWidths.begin(), lineWidths.end()));
    const int height = lineHeight * static_cast<int>(lines.size());

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        int pen = 0;
        if (alignment == Alignment::Center) pen = (width - lineWidths[line]) / 2;
        else if (alignment == Alignment::Right) pen = width - lineWidths[line];
        const int baseline = static_cast<int>(line) * lineHeight + ascent;
        for (const Glyph& g : lines[line]) {
            for (int y = 0; y < g.rows; ++y) {
                // bitmap_top counts upwards from the baseline while image rows grow downwards:
                // baseline 19 and top 14 put the glyph's first row at 5.
                const int py = baseline - g.top + y;
                if (py < 0 || py >= height) continue;
                for (int x = 0; x < g.width; ++x) {
                    const int px = pen + g.left + x;
                    // A glyph may reach outside its advance, for example with a negative left
                    // bearing; what falls beyond the image is cut off.
                    if (px < 0 || px >= width) continue;
                    std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
                    p[0] = p[1] = p[2] = 255;
                    // Neighbouring glyphs can overlap; the larger coverage wins, so an empty
                    // corner of one does not erase the other.
                    p[3] = std::max(p[3], g.coverage[static_cast<std::size_t>(y * g.width + x)]);
                }
            }
            pen += g.advance;
        }
    }
    return Image(width, height, std::move(rgba));
}

} // namespace engine::truetype
