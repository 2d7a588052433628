#include "engine/scene/LayerRGBA.hpp"

namespace engine {

RefPtr<LayerRGBA> LayerRGBA::create()
{
    auto layer = RefPtr<LayerRGBA>::adopt(new LayerRGBA());
    if (!layer->init()) return nullptr;
    return layer;
}

} // namespace engine
