// CharaInfoScene: a route character's page, where the route's second part starts once its first
// part has ended. Until its own screen is built it is a stand-in (PlaceholderDestinationScreen,
// kind CharaInfo, numbered by the character type 1-7) with the first parts and this route's saved
// second part. Opened by a story that ended (next-story mode), its back goes to the title.
#pragma once

#include "engine/scene/Scene.hpp"

class CharaInfoScene {
public:
    static engine::RefPtr<engine::Scene> scene(int characterType);
    static engine::RefPtr<engine::Scene> sceneWithNextStory(int characterType);
};
