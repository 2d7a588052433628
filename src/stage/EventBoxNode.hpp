// EventBoxNode: a centred box that fits its text, in place of the text window (the extras
// screens show one on their own too). The text shows at once in black with its glossary words
// coloured (they do not answer taps), and the pulsing end marker of the current mode sits just
// beyond its lower right corner.
#pragma once

#include "engine/scene/LayerRGBA.hpp"
#include "stage/EventTextLabel.hpp"
#include "stage/TextPanelParts.hpp"
#include "story/script/EventWord.hpp"
#include "ui/VNStretchSprite.hpp"

#include <vector>

class EventBoxNode : public engine::LayerRGBA {
public:
    static constexpr int kBaseTag = 0, kLabelTag = 1, kEndMarkerTag = 2, kAutoEndMarkerTag = 3;
    static constexpr int kBaseZ = 0, kLabelZ = 1, kMarkerZ = 2;

    static engine::RefPtr<EventBoxNode> create();
    bool init();

    void setTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words);
    void sizeToTextFit();
    void setShowAuto(bool on) { m_markers.setShowAuto(on); }
    // Drops the textures of its pictures from the cache and leaves its parent.
    void dismiss();

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }

    VNStretchSprite* getBaseSprite() const { return m_baseSprite.get(); }
    EventTextLabel* getLabel() const { return m_label.get(); }
    engine::Sprite* getEndMarker() const { return m_markers.manual.get(); }
    engine::Sprite* getAutoEndMarker() const { return m_markers.automatic.get(); }
    bool isShowAuto() const { return m_markers.isShowAuto; }

protected:
    EventBoxNode() = default;

private:
    engine::RefPtr<VNStretchSprite> m_baseSprite;
    engine::RefPtr<EventTextLabel> m_label;
    textpanel::EndMarkers m_markers;
    std::uint8_t m_opacity = 255;
};
