// LayerColor: a layer filled with one colour (straight alpha). Its opacity is the colour's
// alpha; setColor keeps the opacity. Drawn as one untextured quad over its content rectangle.
#pragma once

#include "engine/scene/Layer.hpp"

namespace engine {

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create();
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    bool supportsColorOpacity() const override { return true; }
    void draw(Renderer& renderer, const VisitState& state) override;

protected:
    LayerColor() = default;
};

} // namespace engine
