/*
 * Builds a line of text from one base bitmap-font label plus small child labels for its readings,
 * placing everything from measured glyph positions. Text goes in first, because it fixes the ruby
 * baseline and bounds that readings are then placed against. Coloured words also leave one mask
 * entry per glyph, and the touch queries later search these. Drawing passes through a scissor as
 * wide as the visible width when clipping is on. For new text, reset comes before setText, which
 * leaves old readings and masks in place.
 */
#include "stage/RubyLabel.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <cmath>

namespace {

// Bounds the walk up the parents in absoluteBoundingBox.
constexpr int kMaxAncestors = 100;

// Top of a glyph in the line's coordinates: the ruby sits just above the tallest one.
float glyphTop(const engine::Sprite& glyph, float fontScale)
{
    // The 3 comes off before scaling, so it is in font units: a glyph at y 20, 30 high, at scale
    // 0.5 gives (20 + 15 - 3) * 0.5 = 16.
    return (glyph.getPositionY() + glyph.getContentSize().height * 0.5f - 3) * fontScale;
}

float glyphRight(const engine::Sprite& glyph)
{
    return glyph.getPositionX() + glyph.getContentSize().width * 0.5f;
}

float glyphLeft(const engine::Sprite& glyph)
{
    return glyph.getPositionX() - glyph.getContentSize().width * 0.5f;
}

} // namespace

engine::RefPtr<RubyLabel> RubyLabel::createWithFontScale(float fontScale)
{
    return engine::adoptIfInit(new RubyLabel(), &RubyLabel::initWithFontScale, fontScale);
}

bool RubyLabel::initWithFontScale(float fontScale)
{
    m_fontScale = fontScale;
    m_baseLabel = engine::LabelBMFont::create("", kFontFile);
    // The other methods use m_baseLabel without a check, so a line without its font must fail
    // here.
    if (!m_baseLabel) return false;
    m_baseLabel->setAnchorPoint(engine::Vec2(0, 0));
    m_baseLabel->setPosition(0, 0);
    m_baseLabel->setScale(fontScale);
    m_baseLabel->setColor(m_textColor);
    addChild(m_baseLabel.get(), 0, kBaseLabelTag);
    return true;
}

// Any resize also undoes a partial reveal, so a narrower visible width has to be set after the
// size.
void RubyLabel::setContentSize(const engine::Size& size)
{
    Node::setContentSize(size);
    m_visibleWidth = size.width;
}

// Readings that already exist keep their colour; addRubyText picks up the new one for later
// readings.
void RubyLabel::setTextColor(const engine::Color3B& color)
{
    m_textColor = color;
    m_baseLabel->setColor(color);
}

void RubyLabel::reset()
{
    // Readings hold consecutive tags from kRubyTagBase, so the count must stay intact until this
    // loop has removed them.
    for (int i = 0; i < m_rubyCount; ++i) removeChildByTag(kRubyTagBase + i);
    m_maskList.clear();
    m_rubyCount = 0;
    m_baseLabel->setString("");
    m_visibleWidth = getContentSize().width;
}

void RubyLabel::setText(const char* text)
{
    m_baseLabel->setString(text ? text : "");
    m_rubyBaseline = 0;
    // Null or empty text leaves the baseline at 0 and the bounds empty.
    m_labelBounds = engine::Rect();
    const auto& glyphs = m_baseLabel->getGlyphs();
    if (glyphs.empty()) return;
    for (const auto& glyph : glyphs) m_rubyBaseline = std::max(m_rubyBaseline, glyphTop(*glyph, m_fontScale));
    m_labelBounds = engine::Rect(0, 0, glyphRight(*glyphs.back()) * m_fontScale, m_rubyBaseline);
}

engine::RefPtr<engine::LabelBMFont> RubyLabel::makeRubyLabel(const char* ruby, const engine::Color3B& color,
                                                             float left, const engine::Sprite& glyph)
{
    auto label = engine::LabelBMFont::create(ruby ? ruby : "", kFontFile);
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Vec2(0, 0));
    label->setScale(m_fontScale * kRubyScale);
    label->setColor(color);
    // The reading starts at the left edge of the word's first glyph; it is not centred.
    label->setPosition(left + glyphLeft(glyph) * m_fontScale, m_rubyBaseline);
    // The count doubles as the next tag: the first reading gets 10, the second 11. It grows only
    // after a label was really made, so reset finds each one.
    addChild(label.get(), 0, kRubyTagBase + m_rubyCount);
    ++m_rubyCount;

    float rubyRight = label->getGlyphs().empty() ? 0 : glyphRight(*label->getGlyphs().back());
    m_labelBounds.size.width = std::max(m_labelBounds.size.width, rubyRight * m_fontScale);
    m_labelBounds.size.height = std::max(m_labelBounds.size.height,
                                         m_rubyBaseline + label->getContentSize().height * m_fontScale * kRubyScale);
    return label;
}

void RubyLabel::addRubyText(const char* ruby, int glyphIndex)
{
    // Right-aligned text (the name plate) starts where the base label's scaled width ends.
    float left = 0;
    // With a content width of 200 and a base label 300 wide at scale 0.5, the text starts at 200 -
    // 150 = 50.
    if (m_baseLabel->getAnchorPoint().x == 1)
        left = getContentSize().width - m_baseLabel->getContentSize().width * m_fontScale;
    if (glyphIndex < 0 || glyphIndex >= static_cast<int>(m_baseLabel->getGlyphCount())) return;
    const engine::Sprite* glyph = m_baseLabel->getGlyphAt(glyphIndex);
    if (!glyph) return;
    makeRubyLabel(ruby, m_textColor, left, *glyph);
}

void RubyLabel::addRubyWithColorText(const char* ruby, int glyphIndex, int length, const engine::Color3B& color,
                                     int maskId)
{
    if (glyphIndex < 0 || length <= 0) return;
    // A word that overruns the line is refused whole, before any glyph is coloured: index 3 with
    // length 2 needs at least 5 glyphs.
    if (static_cast<int>(m_baseLabel->getGlyphCount()) < glyphIndex + length) return;
    const engine::Sprite* first = nullptr;
    for (int i = glyphIndex; i < glyphIndex + length; ++i) {
        engine::Sprite* glyph = m_baseLabel->getGlyphAt(i);
        if (!glyph) continue;
        if (!first) first = glyph;
        glyph->setColor(color);
        // Each glyph of the word gets its own entry with the same id, so a touch near any part of
        // a long word finds it.
        m_maskList.push_back({i, maskId});
    }
    if (first) makeRubyLabel(ruby, color, 0, *first);
}

float RubyLabel::getTouchMaskDistance(const engine::Vec2& point) const
{
    // Also the result when the line has no glossary glyphs, so callers get a large distance and
    // not an error.
    float best = 10000;
    for (const Mask& mask : m_maskList) {
        const engine::Sprite* glyph = m_baseLabel->getGlyphAt(mask.glyphIndex);
        if (!glyph) continue;
        float dx = glyph->getPositionX() - point.x, dy = glyph->getPositionY() - point.y;
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
    }
    return best;
}

int RubyLabel::getTouchMaskIndex(const engine::Vec2& point) const
{
    // Starting at the limit makes it exclusive: a touch 30 across and 40 up from a glyph's
    // position is exactly 50 away and misses, giving -1.
    float best = kMaskHitDistance;
    int found = -1;
    for (const Mask& mask : m_maskList) {
        const engine::Sprite* glyph = m_baseLabel->getGlyphAt(mask.glyphIndex);
        if (!glyph) continue;
        float dx = glyph->getPositionX() - point.x, dy = glyph->getPositionY() - point.y;
        float distance = std::sqrt(dx * dx + dy * dy);
        // Strictly nearer only: on a tie the earlier word keeps the touch.
        if (distance < best) {
            best = distance;
            found = mask.maskId;
        }
    }
    return found;
}

engine::Rect RubyLabel::absoluteBoundingBox() const
{
    engine::Rect box = boundingBox();
    const engine::Node* ancestor = getParent();
    for (int depth = 0; ancestor && depth < kMaxAncestors; ++depth, ancestor = ancestor->getParent()) {
        // The scene's own origin is left out of the sum.
        if (dynamic_cast<const engine::Scene*>(ancestor)) break;
        engine::Rect outer = ancestor->boundingBox();
        box.origin.x += outer.origin.x;
        box.origin.y += outer.origin.y;
    }
    return box;
}

void RubyLabel::visit(engine::Renderer& renderer, const engine::VisitState& parent)
{
    if (!m_clipEnabled) {
        Node::visit(renderer, parent);
        return;
    }
    // A hidden line returns before it touches the scissor.
    if (!isVisible()) return;
    engine::Rect box = absoluteBoundingBox();
    // Readings sit on top of the tallest glyph and can reach above the line's own box; the clip
    // keeps them (it only has to hide what is not revealed yet, to the right).
    const float height = std::max(box.size.height, m_labelBounds.size.height);
    engine::Rect clip(box.origin.x, box.origin.y, m_visibleWidth, height);
    renderer.setScissor(&clip);
    Node::visit(renderer, parent);
    // The scissor belongs to the renderer, not to this node; left on, it would also cut whatever
    // is drawn next.
    renderer.setScissor(nullptr);
}
