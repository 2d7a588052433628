// LabelBMFont: glyph layout. Pen positions run in font units from the left of each line; lines
// stack downwards from the top of the label, one lineHeight each.
#include "engine/text/LabelBMFont.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"

#include <algorithm>

namespace engine {

RefPtr<LabelBMFont> LabelBMFont::create(const std::string& text, const std::string& fntFile, Alignment alignment)
{
    return adoptIfInit(new LabelBMFont(), &LabelBMFont::init, text, fntFile, alignment);
}

bool LabelBMFont::init(const std::string& text, const std::string& fntFile, Alignment alignment)
{
    m_configuration = BMFontConfiguration::create(fntFile);
    if (!m_configuration) return false;   // the configuration logged why
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Alignment and configuration must be in place before setString(), which lays out the glyphs
    // from both.
    m_alignment = alignment;
    setString(text);
    return true;
}

// Rebuilds even when the text is unchanged, so colours set on single glyphs are lost.
void LabelBMFont::setString(const std::string& text)
{
    m_string = text;
    rebuildGlyphs();
}

void LabelBMFont::setAlignment(Alignment alignment)
{
    if (alignment == m_alignment) return;
    m_alignment = alignment;
    rebuildGlyphs();
}

// For "a\nb" the tags are 0 and 2: index 1 lands on the glyph tagged 2, the tags differ, and the
// result is null.
Sprite* LabelBMFont::getGlyphAt(int characterIndex) const
{
    // Glyphs are in the order of their characters, so their tags rise.
    auto it = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), characterIndex,
                               [](const RefPtr<Sprite>& glyph, int index) { return glyph->getTag() < index; });
    return it != m_glyphs.end() && (*it)->getTag() == characterIndex ? it->get() : nullptr;
}

void LabelBMFont::setColor(const Color3B& color)
{
    // The label keeps the colour too, because rebuildGlyphs() reads it for the glyphs it makes
    // later.
    Node::setColor(color);
    for (const RefPtr<Sprite>& glyph : m_glyphs) glyph->setColor(color);
}

// Runs in two passes. The first walks the characters to find pen positions and line widths; the
// second makes the sprites, since centring needs the widest line and the vertical position needs
// the number of lines.
void LabelBMFont::rebuildGlyphs()
{
    // Only the glyphs go: other children (added by the game) stay.
    std::vector<Node*> oldGlyphs;
    oldGlyphs.reserve(m_glyphs.size());
    for (const RefPtr<Sprite>& glyph : m_glyphs) oldGlyphs.push_back(glyph.get());
    // m_glyphs still holds its references here, so the raw pointers stay valid during the removal;
    // it is cleared only afterwards.
    removeChildren(oldGlyphs, true);
    m_glyphs.clear();
    m_glyphLines.clear();

    const float lineHeight = m_configuration->lineHeight();
    std::vector<char32_t> characters = utf8::decode(m_string);
    // Starts with one line so that back() is valid; each break adds another, so "a\n" is two lines
    // high.
    std::vector<float> lineWidths(1, 0.0f);
    struct Placed {
        const BMFontGlyph* glyph;
        int index;
        float left;   // pen position of the glyph's line, from the line's left edge
    };
    std::vector<Placed> placed;
    placed.reserve(characters.size());
    float pen = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        char32_t c = characters[i];
        if (c == U'\n') {
            lineWidths.push_back(0);
            pen = 0;
            continue;
        }
        const BMFontGlyph* glyph = m_configuration->glyph(c);
        // A skipped character doesn't move the pen, but its index is still used up, so later tags
        // keep matching the string.
        if (!glyph) {
            if (m_configuration->firstReportOfMissing(c))
                log("[Error] -- glyph not in %s: U+%04X \"%s\", character skipped", m_configuration->fileName().c_str(),
                    unsigned(c), utf8::encode(c).c_str());
            continue;
        }
        placed.push_back({glyph, int(i), pen});
        m_glyphLines.push_back(int(lineWidths.size()) - 1);
        // The line reaches the farther of the pen advance and the glyph's right edge.
        lineWidths.back() = std::max(lineWidths.back(), std::max(pen + glyph->xAdvance,
                                                                 pen + glyph->xOffset + glyph->rect.size.width));
        pen += glyph->xAdvance;
    }

    // Without this case an empty string would be one line high, as lineWidths starts with an
    // entry.
    const bool empty = characters.empty();
    const float width = empty ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end());
    const float height = empty ? 0 : lineHeight * float(lineWidths.size());
    setContentSize(Size(width, height));

    m_glyphs.reserve(placed.size());
    for (std::size_t k = 0; k < placed.size(); ++k) {
        const BMFontGlyph& g = *placed[k].glyph;
        const int line = m_glyphLines[k];
        // In a label 100 wide, a line of 60 shifts right by 20 when centred.
        const float shift = m_alignment == Alignment::Center ? (width - lineWidths[std::size_t(line)]) * 0.5f : 0;
        RefPtr<Sprite> sprite = Sprite::createWithTexture(m_configuration->pageTexture(g.page), g.rect);
        const float lineTop = height - lineHeight * float(line);
        sprite->setPosition(shift + placed[k].left + g.xOffset + g.rect.size.width * 0.5f,
                            lineTop - g.yOffset - g.rect.size.height * 0.5f);
        sprite->setColor(getColor());
        // The tag is the character index; as glyphs are added in string order, the tags rise,
        // which getGlyphAt() needs for its binary search.
        addChild(sprite.get(), 0, placed[k].index);
        m_glyphs.push_back(sprite);
    }
}

void LabelBMFont::visit(Renderer& renderer, const VisitState& parent)
{
    if (!isVisible()) return;
    VisitState childState;
    childState.transform = parent.transform.concat(nodeToParentTransform());
    childState.opacity = displayedOpacity(parent);
    childState.color = parent.color;
    sortChildrenIfNeeded();
    // Goes through m_children rather than m_glyphs, so children added by the game are drawn with
    // the same state.
    for (const RefPtr<Node>& child : m_children) child->visit(renderer, childState);
}

} // namespace engine
