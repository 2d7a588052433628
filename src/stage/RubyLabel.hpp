// RubyLabel: one line of story text in the bitmap font, with small ruby (reading) labels above
// chosen glyphs, glossary glyphs coloured and tappable, and a reveal clip that widens from the left.
// Glyph indexes are character indexes of the line (the base label's glyph tags). Distances for the
// glossary hit test are in font units (the base label's own coordinates), before the font scale.
// Clipping uses one scissor rectangle and turns it off afterwards, so clipped labels do not nest;
// it covers the line's box and, above it, the line's readings.
#pragma once

#include "engine/scene/Node.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <string>
#include <vector>

class RubyLabel : public engine::Node {
public:
    static constexpr int kBaseLabelTag = 0;
    static constexpr int kRubyTagBase = 10;
    static constexpr float kRubyScale = 0.46f;
    static constexpr float kMaskHitDistance = 50;
    static constexpr const char* kFontFile = "testFont.fnt";

    struct Mask {
        int glyphIndex;
        int maskId;
    };

    // Null (logged by the font loader) when the font cannot be read.
    static engine::RefPtr<RubyLabel> createWithFontScale(float fontScale);
    bool initWithFontScale(float fontScale);

    void setContentSize(const engine::Size& size) override;
    void clipToBounds(bool enabled)
    {
        if (enabled != m_clipEnabled) markChanged();
        m_clipEnabled = enabled;
    }
    bool isClipEnabled() const { return m_clipEnabled; }
    void setTextColor(const engine::Color3B& color);
    const engine::Color3B& getTextColor() const { return m_textColor; }
    const engine::Rect& getLabelBounds() const { return m_labelBounds; }

    void reset();
    void setText(const char* text);
    void addRubyText(const char* ruby, int glyphIndex);
    void addRubyWithColorText(const char* ruby, int glyphIndex, int length, const engine::Color3B& color, int maskId);

    // The point is in the base label's own coordinates.
    int getTouchMaskIndex(const engine::Vec2& point) const;
    float getTouchMaskDistance(const engine::Vec2& point) const;

    engine::LabelBMFont* getBaseLabel() const { return m_baseLabel.get(); }
    const std::vector<Mask>& getMaskList() const { return m_maskList; }
    int getRubyCount() const { return m_rubyCount; }
    float getFontScale() const { return m_fontScale; }
    float getRubyBaseline() const { return m_rubyBaseline; }
    float getVisibleWidth() const { return m_visibleWidth; }
    void setVisibleWidth(float width)
    {
        // The clip is this label's own drawing state: a wider one shows more of the line.
        if (width != m_visibleWidth) markChanged();
        m_visibleWidth = width;
    }

    // The bounding box with the origins of the ancestors' bounding boxes added, up to the scene.
    engine::Rect absoluteBoundingBox() const;
    void visit(engine::Renderer& renderer, const engine::VisitState& parent) override;

protected:
    RubyLabel() = default;

private:
    engine::RefPtr<engine::LabelBMFont> makeRubyLabel(const char* ruby, const engine::Color3B& color,
                                                      float left, const engine::Sprite& glyph);

    std::vector<Mask> m_maskList;
    engine::Rect m_labelBounds;
    engine::Color3B m_textColor = engine::Color3B::white();
    int m_rubyCount = 0;
    engine::RefPtr<engine::LabelBMFont> m_baseLabel;
    float m_fontScale = 1;
    float m_rubyBaseline = 0;
    float m_visibleWidth = 0;
    bool m_clipEnabled = false;
};
