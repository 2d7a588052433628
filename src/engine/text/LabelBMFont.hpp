// LabelBMFont: text drawn with a bitmap font, one glyph sprite child per character of the string
// (UTF-8 code points, spaces included). A glyph's tag is its character index in the string and
// its position is the glyph's centre in the label's unscaled coordinates; a line break uses an
// index but has no glyph, and so does a character the font lacks (logged once per font).
// setString throws the old glyphs away: glyph count and the last glyph always match the string.
// Colour: new glyphs take the label's colour and setColor overwrites every glyph's colour (so
// per-glyph colours are set after the text); opacity multiplies into the glyphs when drawn.
// All glyphs of a one-page font share texture, program and blend, so a label is one draw call.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Node.hpp"
#include "engine/text/BMFontConfiguration.hpp"

#include <string>
#include <vector>

namespace engine {

class LabelBMFont : public Node {
public:
    enum class Alignment { Left, Center };

    // Null with a log line when the font file is missing or does not parse.
    static RefPtr<LabelBMFont> create(const std::string& text, const std::string& fntFile,
                                      Alignment alignment = Alignment::Left);
    bool init(const std::string& text, const std::string& fntFile, Alignment alignment);

    void setString(const std::string& text);
    const std::string& getString() const { return m_string; }
    void setAlignment(Alignment alignment);
    Alignment getAlignment() const { return m_alignment; }

    // Glyph sprites in string order (no entries for line breaks or missing characters).
    const std::vector<RefPtr<Sprite>>& getGlyphs() const { return m_glyphs; }
    std::size_t getGlyphCount() const { return m_glyphs.size(); }
    // The glyph of a character index, or null.
    Sprite* getGlyphAt(int characterIndex) const;

    BMFontConfiguration* getConfiguration() const { return m_configuration.get(); }

    bool supportsColorOpacity() const override { return true; }
    void setColor(const Color3B& color) override;

    // Glyphs get this label's opacity multiplied in and the parent's handed-down colour; the
    // label's own colour is already on the glyphs and is not applied twice.
    void visit(Renderer& renderer, const VisitState& parent) override;

protected:
    LabelBMFont() = default;

private:
    void rebuildGlyphs();

    RefPtr<BMFontConfiguration> m_configuration;
    std::string m_string;
    Alignment m_alignment = Alignment::Left;
    std::vector<RefPtr<Sprite>> m_glyphs;
    std::vector<int> m_glyphLines;   // line of each glyph, for alignment
};

} // namespace engine
