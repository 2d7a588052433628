// OmakeStillLabel: the viewer's caption, the still's name on a plate that stretches to fit it.
// The plate starts 20 points left of the caption's origin and ends 25 points after the text.
// Opacity set on the caption goes to both parts (the viewer fades its navigation through it).
#pragma once

#include "engine/scene/LayerRGBA.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNStretchSprite.hpp"

#include <string>

class OmakeStillLabel : public engine::LayerRGBA {
public:
    static constexpr float kTextScale = 0.49f;
    static constexpr float kPlateScale = 0.375f;

    // None when the font or the plate cannot be loaded.
    static engine::RefPtr<OmakeStillLabel> create(const std::string& text);
    bool init(const std::string& text);

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }

    engine::LabelBMFont* getLabel() const { return m_label.get(); }
    VNStretchSprite* getPlate() const { return m_plate.get(); }

protected:
    OmakeStillLabel() = default;

private:
    engine::RefPtr<engine::LabelBMFont> m_label;
    engine::RefPtr<VNStretchSprite> m_plate;
    std::uint8_t m_opacity = 255;
};
