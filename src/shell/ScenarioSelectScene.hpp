// ScenarioSelectScene: the scenario select, where a route's first part starts. Until its own
// screen is built it is a stand-in (PlaceholderDestinationScreen, kind ScenarioSelect) with a
// button per first part and per saved second part. Opened by a story that ended (next-story
// mode), its back goes to the title.
#pragma once

#include "engine/scene/Scene.hpp"

class ScenarioSelectScene {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<engine::Scene> sceneWithNextStory();
};
