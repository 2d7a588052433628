#include "shell/ScenarioSelectScene.hpp"

#include "shell/PlaceholderDestinationScreen.hpp"

namespace {
engine::RefPtr<engine::Scene> standIn(bool nextStory)
{
    auto scene = engine::Scene::create();
    auto screen = PlaceholderDestinationScreen::create(PlaceholderDestinationScreen::Kind::ScenarioSelect, 0);
    if (!screen) return nullptr;
    screen->setNextStoryMode(nextStory);
    scene->addChild(screen.get());
    return scene;
}
} // namespace

engine::RefPtr<engine::Scene> ScenarioSelectScene::scene() { return standIn(false); }
engine::RefPtr<engine::Scene> ScenarioSelectScene::sceneWithNextStory() { return standIn(true); }
