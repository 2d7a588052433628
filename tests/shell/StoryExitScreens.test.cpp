// The screens a story leaves for at the end of the prologue and of a route's first part, stand-ins
// until their own screens are built: they offer the routes' first parts and the second parts
// whose first part has ended, and in next-story mode their back goes to the title.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/menu/Menu.hpp"
#include "shell/CharaInfoScene.hpp"
#include "shell/PlaceholderDestinationScreen.hpp"
#include "shell/ScenarioSelectScene.hpp"

#include <gtest/gtest.h>

namespace {

class StoryExitScreens : public shelltest::ShellTest {
protected:
    // The load numbers the running screen offers, in button order.
    std::vector<int> offeredLoads()
    {
        std::vector<int> loads;
        for (const auto& child : runningLayer()->getChildren()) {
            auto* menu = dynamic_cast<engine::Menu*>(child.get());
            if (!menu) continue;
            for (int tag = 100; tag < 207; ++tag) {
                if (tag == 107) tag = 200;
                if (menu->getChildByTag(tag)) loads.push_back(tag);
            }
        }
        return loads;
    }
    static std::vector<int> firstParts() { return {100, 101, 102, 103, 104, 105, 106}; }
    static void saveSecondPart(int slot) { GameDataUtil::saveEventData(engine::Value::makeDictionary(), slot); }
};

} // namespace

TEST_F(StoryExitScreens, TheScenarioSelectOffersEveryFirstPartAndTheSavedSecondParts)
{
    saveSecondPart(201);
    saveSecondPart(206);
    run(ScenarioSelectScene::sceneWithNextStory());
    frames(2);
    EXPECT_EQ(logCount("[Placeholder] scenario select screen entered"), 1);
    std::vector<int> expected = firstParts();
    expected.insert(expected.end(), {201, 206});
    EXPECT_EQ(offeredLoads(), expected);
}

TEST_F(StoryExitScreens, ACharacterPageOffersItsOwnSecondPartOnceItsFirstPartHasEnded)
{
    saveSecondPart(200);   // another route's
    run(CharaInfoScene::sceneWithNextStory(3));
    frames(2);
    EXPECT_EQ(logCount("[Placeholder] chara info 3 screen entered"), 1);
    EXPECT_EQ(offeredLoads(), firstParts());

    saveSecondPart(202);
    run(CharaInfoScene::sceneWithNextStory(3));
    frames(2);
    std::vector<int> expected = firstParts();
    expected.push_back(202);
    EXPECT_EQ(offeredLoads(), expected);
}

TEST_F(StoryExitScreens, InNextStoryModeBackGoesToTheTitle)
{
    struct Case {
        const char* name;
        engine::RefPtr<engine::Scene> scene;
        bool toTitle;
    } cases[] = {
        {"scenario select after a story", ScenarioSelectScene::sceneWithNextStory(), true},
        {"character page after a story", CharaInfoScene::sceneWithNextStory(1), true},
        {"scenario select from the main menu", ScenarioSelectScene::scene(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::sharedGameManager().nextSceneRequest = -1;
        run(c.scene);
        frames(2);
        auto* screen = dynamic_cast<PlaceholderDestinationScreen*>(runningLayer());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->isNextStoryMode(), c.toTitle);
        screen->onBack();
        EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest == -2, c.toTitle);
    }
}
