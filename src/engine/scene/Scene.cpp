/*
 * Builds the root node of a screen in two steps, allocation and then init(), so createWith() adds
 * its layer only once a scene has been made.
 */
#include "engine/scene/Scene.hpp"

#include "engine/scene/GLView.hpp"

namespace engine {

RefPtr<Scene> Scene::create()
{
    return adoptIfInit(new Scene(), &Scene::init);
}

RefPtr<Scene> Scene::createWith(Node* layer)
{
    if (!layer) return nullptr;
    auto scene = create();
    if (scene) scene->addChild(layer);
    return scene;
}

bool Scene::init()
{
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(GLView::shared().getVisibleSize());
    return true;
}

} // namespace engine
