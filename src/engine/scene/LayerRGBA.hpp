// LayerRGBA: a layer with colour and opacity that draws no fill. Panels subclass it and pass
// their opacity on to chosen children themselves (nothing cascades by default).
#pragma once

#include "engine/scene/Layer.hpp"

namespace engine {

class LayerRGBA : public Layer {
public:
    static RefPtr<LayerRGBA> create();
    bool supportsColorOpacity() const override { return true; }

protected:
    LayerRGBA() = default;
};

} // namespace engine
