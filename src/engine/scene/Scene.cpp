#include "engine/scene/Scene.hpp"

#include "engine/scene/GLView.hpp"

namespace engine {

RefPtr<Scene> Scene::create()
{
    return adoptIfInit(new Scene(), &Scene::init);
}

bool Scene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(GLView::shared().getVisibleSize());
    return true;
}

} // namespace engine
