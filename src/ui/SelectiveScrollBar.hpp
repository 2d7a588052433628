// SelectiveScrollBar: the position indicator of a SelectiveScroll, one colour layer (black at
// alpha 128 until recoloured) that always covers the bar's own size.
#pragma once

#include "engine/scene/Layer.hpp"
#include "engine/scene/LayerColor.hpp"

class SelectiveScrollBar : public engine::Layer {
public:
    static engine::RefPtr<SelectiveScrollBar> create();
    bool init();

    void setBarColor(const engine::Color3B& color);
    // Colour and opacity.
    void setBarColor(const engine::Color4B& color);
    engine::LayerColor* getBarLayer() const { return m_barLayer.get(); }

    void setContentSize(const engine::Size& size) override;

protected:
    SelectiveScrollBar() = default;

private:
    engine::RefPtr<engine::LayerColor> m_barLayer;
};
