#include "shell/CharaInfoScene.hpp"

#include "shell/PlaceholderDestinationScreen.hpp"

namespace {
engine::RefPtr<engine::Scene> standIn(int characterType, bool nextStory)
{
    auto scene = engine::Scene::create();
    auto screen = PlaceholderDestinationScreen::create(PlaceholderDestinationScreen::Kind::CharaInfo, characterType);
    if (!screen) return nullptr;
    screen->setNextStoryMode(nextStory);
    scene->addChild(screen.get());
    return scene;
}
} // namespace

engine::RefPtr<engine::Scene> CharaInfoScene::scene(int characterType) { return standIn(characterType, false); }

engine::RefPtr<engine::Scene> CharaInfoScene::sceneWithNextStory(int characterType)
{
    return standIn(characterType, true);
}
