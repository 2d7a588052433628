// The name entry over a plain scene: the field opens the host's text box once, what comes back
// is cut and checked against the font's list, and done stores the name and asks for the prologue
// or goes back.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "shell/NameEditScene.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Plays the name entry through the host's touches and text box; open() and enter() bring the
// screen to the state each test starts from.
class NameEditSceneTest : public shelltest::ShellTest {
protected:
    // Pushes the entry over a plain scene instead of running it alone, so that going back has a
    // scene to land on. The omake flag opens it as the extras do.
    NameEditScene& open(bool omake = false)
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(NameEditScene::sceneOmakeStory(omake).get());
        frames(30);
        auto* screen = dynamic_cast<NameEditScene*>(runningLayer());
        EXPECT_TRUE(screen);
        return *screen;
    }
    // Plays one whole entry: tap the field, let the box open, hand back the text. It returns void
    // because ASSERT_TRUE needs that, and a failed assert leaves only this helper, not the calling
    // test.
    void enter(NameEditScene& screen, const std::string& text)
    {
        // Measured from the field's own origin, so the tap still hits if the field is moved.
        tap(screen.inputRect().origin + Vec2{20, 19});
        frames(2);
        std::string whyNot;
        ASSERT_TRUE(desktop().finishTextEntry(text, whyNot)) << whyNot;
        frames(2);
    }
};

TEST_F(NameEditSceneTest, TheFieldOpensOneTextBoxUnderTheOverlay)
{
    NameEditScene& screen = open();
    tap(screen.inputRect().origin + Vec2{20, 19});
    frames(2);
    EXPECT_TRUE(screen.isEditing());
    EXPECT_TRUE(desktop().isTextEntryOpen());
    EXPECT_TRUE(screen.getChildByTag(NavigationScene::kTagOverlay));
    // A second tap in the same place while the box is open; the zero count below shows that no
    // text has come back yet.
    tap(screen.inputRect().origin + Vec2{20, 19});
    frames(2);
    EXPECT_EQ(logCount("get : "), 0);

    std::string whyNot;
    ASSERT_TRUE(desktop().finishTextEntry("あいうえおか", whyNot)) << whyNot;
    frames(2);
    EXPECT_FALSE(screen.isEditing());
    // Six characters went in and the first four stay, while the log line below holds the entry
    // before the cut.
    EXPECT_EQ(screen.currentName(), "あいうえ");
    EXPECT_EQ(logCount("get : あいうえおか"), 1);
    // A tap outside the field opens nothing.
    tap({20, 250});
    frames(2);
    EXPECT_FALSE(desktop().isTextEntryOpen());
}

TEST_F(NameEditSceneTest, MalformedTextIsRejectedAndTheDefaultNameKept)
{
    NameEditScene& screen = open();
    // One good character, then a byte that can never start one, then the first two bytes of a
    // three-byte character that breaks off. The good あ does not save the name.
    enter(screen, "あ\xFF\xE3\x81");
    EXPECT_EQ(screen.currentName(), "さやね");
    EXPECT_EQ(logCount("get : "), 1);
}

TEST_F(NameEditSceneTest, DoneStoresTheNameAndStartsThePrologueOnAFirstStart)
{
    NameEditScene& screen = open();
    // The manager is shared, so the request is cleared first: the -1 below can then come only from
    // this run.
    GameManager::sharedGameManager().nextSceneRequest = 0;
    enter(screen, "ちよ");
    screen.onInputDone();
    frames(2);
    EXPECT_EQ(GameDataUtil::getGameDataObject("想い出.想い出用名").asString(), "ちよ");
    GameManager& manager = GameManager::sharedGameManager();
    EXPECT_EQ(manager.getTmpHeroineName(), std::optional<std::string>("ちよ"));
    EXPECT_EQ(manager.nextSceneRequest, -1);
    EXPECT_EQ(logCount("text : ちよ"), 1);
}

TEST_F(NameEditSceneTest, DoneGoesBackOnceThePrologueWasClearedOrFromTheExtras)
{
    // Each pass sets just one of the two conditions: first the prologue cleared without the
    // extras, then the extras with the prologue not cleared. Either must be enough to go back
    // without a request.
    for (bool omake : {false, true}) {
        startHost({});
        UserDefaults::shared().setBool("ClearPrologue", !omake);
        NameEditScene& screen = open(omake);
        GameManager::sharedGameManager().nextSceneRequest = 0;
        screen.onInputDone();
        frames(40);
        EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest, 0) << omake;
        EXPECT_FALSE(dynamic_cast<NameEditScene*>(runningLayer())) << omake;
    }
}

TEST_F(NameEditSceneTest, WithoutTheFontListEveryNameFallsBackToTheDefault)
{
    // The files named here are missing for the host. The same ちよ is accepted in the test above, so
    // only the absent list can turn it into the default.
    startHost({NameEditScene::kAllowedCharactersPath});
    NameEditScene& screen = open();
    EXPECT_EQ(logCount("fntlist.tg could not be read"), 1);
    enter(screen, "ちよ");
    EXPECT_EQ(screen.currentName(), "さやね");
}

} // namespace
