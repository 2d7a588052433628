// WindowFont: the advances of the pack's bitmap font, to measure a story line as the text window
// draws it. A line is as wide as a label of the font makes it: the pen moves by each glyph's
// advance and the line reaches the farther of the pen and the last ink; a character the font
// lacks draws nothing, as in the game. Only the char records of the .fnt matter here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class WindowFont {
public:
    // Null when the file is missing; `problem` is set when it is there but holds no glyph.
    static std::optional<WindowFont> load(const std::string& fntPath, std::string& problem);
    static WindowFont fromText(std::string_view text);

    // Font pixels, before any label scale.
    float lineWidth(std::string_view line) const;
    std::size_t glyphCount() const { return m_glyphs.size(); }
    bool hasGlyph(char32_t c) const { return m_glyphs.count(c) != 0; }

private:
    struct Glyph {
        float xAdvance = 0, xOffset = 0, width = 0;
    };
    std::unordered_map<char32_t, Glyph> m_glyphs;
};
