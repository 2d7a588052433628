// FontFace: FreeType calls behind the tools' small glyph interface.
#include "FontFace.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tools {

// Both handles start null, so the destructor releases only what open() managed to create. The face
// goes first because FT_Done_FreeType also destroys the faces still belonging to its library.
struct FontFace::Handles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handles()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {
// Adding 32, half of 64, before the shift rounds to the nearest pixel: 100 (1.56 px) gives 132 >>
// 6 = 2, while 95 (1.48 px) gives 1.
int roundedPixels(FT_Pos value26_6) { return int((value26_6 + 32) >> 6); }
} // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& path, int pixelSize, std::string& error)
{
    // The private constructor rules out make_unique here. Each early return below destroys the
    // font and, through Handles, whatever was already opened.
    std::unique_ptr<FontFace> font(new FontFace());
    font->m_handles = std::make_unique<Handles>();
    if (FT_Init_FreeType(&font->m_handles->library) != 0) {
        error = "FreeType did not start";
        return nullptr;
    }
    if (FT_New_Face(font->m_handles->library, path.c_str(), 0, &font->m_handles->face) != 0) {
        error = "not a font FreeType can open: " + path;
        return nullptr;
    }
    if (!font->setPixelSize(pixelSize)) {
        error = "the font has no size " + std::to_string(pixelSize) + " px: " + path;
        return nullptr;
    }
    return font;
}

FontFace::~FontFace() = default;

bool FontFace::setPixelSize(int pixelSize)
{
    // A width of 0 tells FreeType to use the height for both. m_pixelSize changes only after
    // success, so a refused size leaves the recorded one as it was.
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(m_handles->face, 0, FT_UInt(pixelSize)) != 0) return false;
    m_pixelSize = pixelSize;
    return true;
}

bool FontFace::hasGlyph(char32_t c) const { return FT_Get_Char_Index(m_handles->face, FT_ULong(c)) != 0; }

std::optional<GlyphBitmap> FontFace::render(char32_t c) const
{
    FT_Face face = m_handles->face;
    FT_UInt index = FT_Get_Char_Index(face, FT_ULong(c));
    // Index 0 is the face's "missing glyph" box, which must not be drawn as if it were the
    // character.
    if (index == 0) return std::nullopt;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return std::nullopt;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return std::nullopt;
    // The slot belongs to the face and is overwritten by the next load, so the pixels are copied
    // out before returning.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap glyph;
    glyph.advance = roundedPixels(slot->advance.x);
    // A blank glyph has no rows and passes whatever its mode, keeping its advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.rows > 0) return std::nullopt;
    glyph.width = int(bitmap.width);
    glyph.height = int(bitmap.rows);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.coverage.resize(std::size_t(glyph.width) * std::size_t(glyph.height));
    for (int y = 0; y < glyph.height; ++y) {
        // Pitch is the byte distance between rows and can exceed the width, so copying row by row
        // drops the padding.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) glyph.coverage[std::size_t(y) * glyph.width + x] = row[x];
    }
    return glyph;
}

int FontFace::ascender() const { return roundedPixels(m_handles->face->size->metrics.ascender); }
int FontFace::descender() const { return roundedPixels(m_handles->face->size->metrics.descender); }
int FontFace::lineHeight() const { return roundedPixels(m_handles->face->size->metrics.height); }

std::string FontFace::familyName() const
{
    const char* name = m_handles->face->family_name;
    return name ? name : "";
}

} // namespace tools
