// TextRasterizer: draws one line of UTF-8 text into an RGBA image, for the host's own text box
// (the game's bitmap font holds only the characters the content uses; a player may type any).
// Uses the first system font found of a short list of Japanese-capable fonts, through the
// engine's TrueType text.
#pragma once

#include "engine/render/Image.hpp"

#include <optional>
#include <string>

namespace host {

class TextRasterizer {
public:
    TextRasterizer();

    bool isReady() const { return !m_fontPath.empty(); }
    // White text, alpha from the glyph coverage; `pixelHeight` is the font size. Characters the
    // font lacks draw as its missing-glyph box. None for empty text.
    std::optional<engine::Image> render(const std::string& utf8, int pixelHeight);

private:
    std::string m_fontPath;
};

} // namespace host
