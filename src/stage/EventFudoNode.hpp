// EventFudoNode: narration floating in a band the width of the screen, in place of the text
// window. The whole text shows at once over a stretched base, with the pulsing end marker of the
// current mode at the right of the text; a glossary word on it can be tapped (its label answers
// the word test).
#pragma once

#include "engine/scene/LayerRGBA.hpp"
#include "stage/NovelLabel.hpp"
#include "stage/TextPanelParts.hpp"
#include "ui/VNStretchSprite.hpp"

#include <vector>

class EventFudoNode : public engine::LayerRGBA {
public:
    static constexpr int kBaseTag = 0, kLabelTag = 1;
    static constexpr int kBaseZ = 0, kLabelZ = 1;

    static engine::RefPtr<EventFudoNode> create();
    bool init();

    void setTextAndWordList(const char* text, const std::vector<engine::RefPtr<EventWord>>& words, bool isRead);
    void sizeToTextFit();
    void setShowAuto(bool on) { m_markers.setShowAuto(on); }
    // Drops the textures of its pictures from the cache and leaves its parent.
    void dismiss();

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }

    VNStretchSprite* getBaseSprite() const { return m_baseSprite.get(); }
    NovelLabel* getLabel() const { return m_label.get(); }
    engine::Sprite* getEndMarker() const { return m_markers.manual.get(); }
    engine::Sprite* getAutoEndMarker() const { return m_markers.automatic.get(); }
    bool isShowAuto() const { return m_markers.isShowAuto; }

protected:
    EventFudoNode() = default;

private:
    engine::RefPtr<VNStretchSprite> m_baseSprite;
    engine::RefPtr<NovelLabel> m_label;
    textpanel::EndMarkers m_markers;
    std::uint8_t m_opacity = 255;
};
