/*
 * Creates the layer through the inherited Layer::init, with no further setup.
 */
#include "engine/scene/LayerRGBA.hpp"

namespace engine {

RefPtr<LayerRGBA> LayerRGBA::create()
{
    return adoptIfInit(new LayerRGBA(), &LayerRGBA::init);
}

} // namespace engine
