// The title, stepped frame by frame from the root scene: its particles and pictures, the music
// half a second after each entry, the 80-second way back to the logos (counted again after every
// return), the title call on the tap that opens the main menu, and the back key that quits.
#include "ShellTestSupport.hpp"

#include "app/frame/RootScene.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Random.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "shell/MainMenuScene.hpp"
#include "shell/TitleScene.hpp"

#include <set>

using namespace engine;

namespace {

class TitleSceneTest : public shelltest::ShellTest {
protected:
    // The root scene opens the title (as after a story); steps until its fade has ended.
    TitleScene& openTitle()
    {
        RootScene::setStartRequest(-2, false);
        run(RootScene::scene());
        EXPECT_TRUE(runUntilLogged("TitleScene - entered"));
        frames(20);
        auto* title = dynamic_cast<TitleScene*>(runningLayer());
        EXPECT_TRUE(title);
        return *title;
    }
    // The title call the tap played, or "" when none.
    std::string titleCall() const
    {
        auto voices = requestsLike("sound 2 ");
        return voices.empty() ? "" : voices.back();
    }
};

} // namespace

TEST_F(TitleSceneTest, ItShowsSixParticleSystemsUnderTheLogoAndStartsTheMusicHalfASecondIn)
{
    TitleScene& title = openTitle();
    int particles = 0;
    for (const auto& child : title.getChildren())
        if (auto* p = dynamic_cast<ParticleSystem*>(child.get())) {
            ++particles;
            EXPECT_FALSE(p->isAutoRemoveOnFinish());
            EXPECT_FLOAT_EQ(p->getPositionX(), 240);
        }
    EXPECT_EQ(particles, 6);
    EXPECT_FALSE(title.getChildByTag(NavigationScene::kTagBackMenu)->isVisible());
    frames(20);
    EXPECT_NEAR(frameOf("playSoundJNI - pType:0") - frameOf("TitleScene - entered"), 30, 1);
    EXPECT_EQ(requestsLike("sound 0"), std::vector<std::string>{"sound 0 sound/bgm/bgm00.sg"});
}

TEST_F(TitleSceneTest, AMissingParticleFileIsLeftOut)
{
    startHost({"particle/ef_title/p_hana3.plist"});
    TitleScene& title = openTitle();
    int particles = 0;
    for (const auto& child : title.getChildren()) particles += dynamic_cast<ParticleSystem*>(child.get()) != nullptr;
    EXPECT_EQ(particles, 5);
}

TEST_F(TitleSceneTest, ATapOpensTheMainMenuWithATitleCallAndComingBackKeepsTheMusic)
{
    TitleScene& title = openTitle();
    frames(40);
    tap({240, 135});
    ASSERT_TRUE(runUntilLogged("MainMenuScene - banner 1 shown"));
    const std::string call = titleCall();
    bool known = false;
    for (int number : TitleScene::kTitleCalls) known |= call == "sound 2 " + TitleScene::titleCallPath(number);
    EXPECT_TRUE(known) << call;
    EXPECT_EQ(requestsLike("sound 2").size(), 1u);
    frames(40);
    // The main menu's back button returns; the title music is still the one playing.
    tap({450, 252});
    ASSERT_TRUE(runUntilLogged("TitleScene - entered: the idle count starts", 120));
    frames(60);
    EXPECT_EQ(runningLayer(), &title);
    EXPECT_EQ(requestsLike("sound 0").size(), 1u);
}

TEST_F(TitleSceneTest, TheSeedFixesTheTitleCall)
{
    auto callFor = [this](std::uint32_t seed) {
        startHost({});
        Random::shared().seed(seed);
        openTitle();
        tap({240, 135});
        for (int i = 0; i < 60 && titleCall().empty(); ++i) frames(1);
        return titleCall();
    };
    const std::string first = callFor(1);
    std::set<std::string> calls{first};
    for (std::uint32_t seed : {2u, 3u, 4u, 5u, 6u}) calls.insert(callFor(seed));
    EXPECT_EQ(callFor(1), first);
    EXPECT_FALSE(first.empty());
    EXPECT_GE(calls.size(), 3u);   // the draw is really random across seeds
}

TEST_F(TitleSceneTest, AMissingTitleCallIsLoggedAndNothingPlays)
{
    std::vector<std::string> missing;
    for (int number : TitleScene::kTitleCalls) missing.push_back(TitleScene::titleCallPath(number));
    startHost(missing);
    openTitle();
    tap({240, 135});
    ASSERT_TRUE(runUntilLogged("MainMenuScene::init() - END"));
    EXPECT_EQ(logCount("[Error] -- Voice Get From File Failed voice/00"), 1);
    EXPECT_TRUE(requestsLike("sound 2").empty());
}

TEST_F(TitleSceneTest, EightySecondsUntouchedGoBackToTheLogosCountingFromTheLastEntry)
{
    openTitle();
    const long firstEntry = frameOf("TitleScene - entered");
    frames(60 * 30);
    tap({240, 135});   // to the main menu for a while, and back
    ASSERT_TRUE(runUntilLogged("MainMenuScene - banner 1 shown"));
    frames(60 * 10);
    tap({450, 252});
    frames(2);
    ASSERT_TRUE(runUntilLogged("idle for 80 s: back to the logos", 60 * 90));
    const long idle = frameOf("idle for 80 s");
    EXPECT_GT(idle - firstEntry, 60 * 110);   // not 80 s after the first entry
    EXPECT_NEAR(idle - lastFrameOf("TitleScene - entered"), 60 * 80, 1);
    ASSERT_TRUE(runUntilLogged("LogoScene::init() - END", 120));
    EXPECT_EQ(GameManager::sharedGameManager().currentBgmNumber, -1);   // the music stopped on the way
}

TEST_F(TitleSceneTest, TheBackKeyQuitsTheGame)
{
    openTitle();
    KeyDispatcher::shared().dispatch(Key::Back);
    EXPECT_TRUE(Director::shared().isQuitRequested());
}
