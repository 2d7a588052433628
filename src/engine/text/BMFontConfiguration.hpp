// BMFontConfiguration: one bitmap font read from a BMFont text file (.fnt) with its page
// textures, cached per file so every label of a font shares one configuration and one atlas.
// Format, one record per line, fields as key=value (strings in double quotes):
//   common lineHeight=N base=N scaleW=N scaleH=N pages=N   line box height, top → baseline
//   page   id=N file="name.png"                            page image, beside the .fnt file
//   char   id=CODEPOINT x y width height                   rect on its page, y from the top
//          xoffset yoffset xadvance page                   pen → glyph left, line top → glyph top
// Other records (info, chars, kernings) are accepted and ignored. A file that breaks these rules
// gives one log line with its line number and no configuration.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Texture2D.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct BMFontGlyph {
    char32_t id = 0;
    Rect rect;            // texture pixels, y from the top of the page
    float xOffset = 0;
    float yOffset = 0;
    float xAdvance = 0;
    int page = 0;
};

class BMFontConfiguration : public Ref {
public:
    // The cached configuration of a file found through the search paths; loads it (and its page
    // textures through the texture cache) on first use. A name once found is not looked up
    // again until the search paths change. Null with a log line on failure.
    static RefPtr<BMFontConfiguration> create(const std::string& fntFile);
    // Parses text without the cache; `fntFile` names the input in log lines and locates the pages.
    static RefPtr<BMFontConfiguration> createWithText(const std::string& text, const std::string& fntFile);
    static void purgeCache();

    const BMFontGlyph* glyph(char32_t c) const;
    float lineHeight() const { return m_lineHeight; }
    float base() const { return m_base; }
    std::size_t pageCount() const { return m_pages.size(); }
    Texture2D* pageTexture(int page) const;
    const std::string& fileName() const { return m_fileName; }
    std::size_t glyphCount() const { return m_glyphs.size(); }

    // True the first time a character is asked about: a missing glyph is logged once per font.
    bool firstReportOfMissing(char32_t c);

    BMFontConfiguration() = default;
    bool init(const std::string& text, const std::string& fntFile);

private:
    std::string m_fileName;
    float m_lineHeight = 0;
    float m_base = 0;
    std::vector<RefPtr<Texture2D>> m_pages;
    std::unordered_map<char32_t, BMFontGlyph> m_glyphs;
    std::unordered_set<char32_t> m_reportedMissing;
};

} // namespace engine
