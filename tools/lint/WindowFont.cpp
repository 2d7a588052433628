/*
 * Reads the text form of a bitmap font into a map from code point to glyph measures, and measures
 * lines with it. load fetches the file and hands its text to fromText, which picks numbers out of
 * each char record with field. lineWidth then only looks up that map.
 */
#include "WindowFont.hpp"

#include "engine/base/Utf8.hpp"
#include "engine/resources/FileUtils.hpp"

#include <algorithm>
#include <charconv>

namespace {

// The integer after " key=" in a record line, if any.
std::optional<long> field(std::string_view line, std::string_view key)
{
    for (std::size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
        // A match inside a longer word, or one not followed by "=", is passed over and the search
        // goes on.
        if (at > 0 && line[at - 1] != ' ') continue;
        const std::size_t start = at + key.size();
        if (start >= line.size() || line[start] != '=') continue;
        long value = 0;
        // Takes no blank after "=", and stops at the first character that is not part of the
        // integer.
        auto [end, error] = std::from_chars(line.data() + start + 1, line.data() + line.size(), value);
        if (error != std::errc()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

} // namespace

WindowFont WindowFont::fromText(std::string_view text)
{
    WindowFont font;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // The blank after "char" keeps out the "chars count=" line.
        if (!line.starts_with("char ")) continue;
        auto id = field(line, "id");
        auto advance = field(line, "xadvance");
        if (!id || !advance || *id < 0) continue;
        // A missing xoffset or width counts as 0, and a repeated id replaces the earlier glyph.
        font.m_glyphs[char32_t(*id)] = {float(*advance), float(field(line, "xoffset").value_or(0)),
                                        float(field(line, "width").value_or(0))};
    }
    return font;
}

std::optional<WindowFont> WindowFont::load(const std::string& fntPath, std::string& problem)
{
    std::optional<std::string> text = engine::FileUtils::shared().readText(fntPath);
    if (!text) return std::nullopt;
    WindowFont font = fromText(*text);
    if (font.m_glyphs.empty()) problem = "holds no char records";
    return font;
}

float WindowFont::lineWidth(std::string_view line) const
{
    float pen = 0, width = 0;
    for (char32_t c : engine::utf8::decode(line)) {
        auto glyph = m_glyphs.find(c);
        if (glyph == m_glyphs.end()) continue;
        const Glyph& g = glyph->second;
        // Two glyphs of advance 10, offset 1 and width 12 reach 13, then 10 + 13 = 23, though the
        // pen ends at 20.
        width = std::max({width, pen + g.xAdvance, pen + g.xOffset + g.width});
        pen += g.xAdvance;
    }
    return width;
}
