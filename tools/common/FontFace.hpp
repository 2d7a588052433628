// FontFace: one scalable font opened with FreeType at a fixed pixel size, rendering single
// characters into 8-bit coverage bitmaps. Used by the font atlas tool and for picture captions.
// Metrics are whole pixels (FreeType's 26.6 values rounded), since the atlas stores integers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct GlyphBitmap {
    int width = 0, height = 0;    // pixels; 0 × 0 for blank characters such as spaces
    int left = 0;                 // pen position → left edge of the bitmap
    int top = 0;                  // baseline → top edge of the bitmap (positive is up)
    int advance = 0;              // pen advance
    std::vector<std::uint8_t> coverage;   // width × height, rows top first
};

class FontFace {
public:
    // Null (with the reason in `error`) when the file cannot be opened as a font.
    static std::unique_ptr<FontFace> open(const std::string& path, int pixelSize, std::string& error);
    ~FontFace();

    bool hasGlyph(char32_t c) const;
    std::optional<GlyphBitmap> render(char32_t c) const;
    // Changes the pixel size for later renders (captions of different heights share one face).
    bool setPixelSize(int pixelSize);

    int pixelSize() const { return m_pixelSize; }
    int ascender() const;     // baseline → top of the line
    int descender() const;    // baseline → bottom of the line (negative)
    int lineHeight() const;   // baseline to baseline
    std::string familyName() const;

private:
    FontFace() = default;
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    int m_pixelSize = 0;
};

} // namespace tools
