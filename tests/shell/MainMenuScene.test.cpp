// The main menu, stepped frame by frame over a plain scene where the title would be: its buttons
// and their pictures, the banner that changes on every visit and asks before its page opens, where
// "start" leads, the keyboard focus, a back key that does nothing, and the frame's overlay over it.
#include "ShellTestSupport.hpp"

#include "data/GameManager.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "shell/MainMenuScene.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNDialogView.hpp"
#include "ui/VNMenuItemImage.hpp"

using namespace engine;

namespace {

class MainMenuSceneTest : public shelltest::ShellTest {
protected:
    // A plain scene below (where the title would be), the main menu pushed over it.
    MainMenuScene& openMenu()
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(MainMenuScene::scene().get());
        frames(2);
        auto* menu = dynamic_cast<MainMenuScene*>(runningLayer());
        EXPECT_TRUE(menu);
        return *menu;
    }
    static VNMenuItemImage* button(MainMenuScene& menu, int tag)
    {
        return dynamic_cast<VNMenuItemImage*>(menu.getChildByTag(MainMenuScene::kTagButtons)->getChildByTag(tag));
    }
    // Covers the menu with another screen and uncovers it again: one more visit.
    void visitAgain()
    {
        Director::shared().pushScene(Scene::create().get());
        frames(2);
        Director::shared().popScene();
        frames(2);
    }
    static Vec2 centreOf(Node* node)
    {
        return node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
    }
    // Taps the banner, then the alert's answer; the web pages asked for.
    std::vector<std::string> answerBanner(MainMenuScene& menu, bool yes)
    {
        tap({240, 50});
        frames(14);
        VNAlertView* alert = nullptr;
        for (const auto& child : menu.getChildren())
            if (auto* a = dynamic_cast<VNAlertView*>(child.get())) alert = a;
        EXPECT_TRUE(alert);
        if (!alert) return {};
        EXPECT_EQ(alert->getZOrder(), VNAlertView::kZOrder);
        VNDialogView* dialog = alert->getDialog();
        tap(centreOf(yes ? static_cast<Node*>(dialog->getOkButton()) : dialog->getCancelButton()));
        frames(20);
        return requestsLike("web");
    }
};

} // namespace

TEST_F(MainMenuSceneTest, SixButtonsWithTheirOnPicturesAsTheNormalLook)
{
    MainMenuScene& menu = openMenu();
    struct Expect {
        int tag;
        Vec2 at;
        const char* normal;
        const char* pressed;
    };
    const Expect expected[] = {
        {MainMenuScene::kLoad, {150, 220}, "in/menu/top_bt_restart_on.pg", "in/menu/top_bt_restart.pg"},
        {MainMenuScene::kStart, {330, 220}, "in/menu/top_bt_start_on.pg", "in/menu/top_bt_start.pg"},
        {MainMenuScene::kExtras, {150, 165}, "in/menu/top_bt_omake_on.pg", "in/menu/top_bt_omake.pg"},
        {MainMenuScene::kSettings, {330, 165}, "in/menu/top_bt_setting_on.pg", "in/menu/top_bt_setting.pg"},
        {MainMenuScene::kHelp, {150, 110}, "in/menu/top_bt_help_off.pg", "in/menu/top_bt_help_on.pg"},
        {MainMenuScene::kVoiceClock, {330, 110}, "in/menu/top_bt_redererave_on.pg", "in/menu/top_bt_redererave.pg"},
    };
    TextureCache& cache = TextureCache::shared();
    for (const Expect& e : expected) {
        VNMenuItemImage* b = button(menu, e.tag);
        ASSERT_TRUE(b) << e.normal;
        EXPECT_EQ(b->getPosition(), e.at) << e.normal;
        EXPECT_FLOAT_EQ(b->getScale(), 0.375f);
        EXPECT_EQ(b->getSeNo(), 0);
        EXPECT_EQ(static_cast<Sprite*>(b->getNormalImage())->getTexture(), cache.textureForKey(e.normal)) << e.normal;
        EXPECT_EQ(static_cast<Sprite*>(b->getSelectedImage())->getTexture(), cache.textureForKey(e.pressed)) << e.pressed;
    }
    VNMenuItemImage* banner = button(menu, MainMenuScene::kTagBanner);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->getPosition(), Vec2(240, 50));
    EXPECT_EQ(static_cast<Sprite*>(banner->getNormalImage())->getTexture(), cache.textureForKey("banner/banner_001.pg"));
}

TEST_F(MainMenuSceneTest, NineVisitsShowTheBannersInTurnAndEachKindOpensItsOwnPage)
{
    MainMenuScene& menu = openMenu();
    std::vector<int> shown{menu.getShownBanner()};
    for (int visit = 1; visit < 9; ++visit) {
        visitAgain();
        shown.push_back(menu.getShownBanner());
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 11, 2, 11, 3, 11, 4, 11, 1}));

    // Banner 1 now: "no" plays sound 3 and opens nothing; "yes" opens the feature page.
    desktop().requests.clear();
    EXPECT_TRUE(answerBanner(menu, false).empty());
    EXPECT_EQ(requestsLike("effect"), (std::vector<std::string>{"effect 0", "effect 3"}));
    const auto feature = answerBanner(menu, true);
    ASSERT_EQ(feature.size(), 1u);
    EXPECT_EQ(feature[0], "web " + MainMenuScene::bannerPage(1));
    visitAgain();   // banner 11
    ASSERT_EQ(menu.getShownBanner(), 11);
    const auto official = answerBanner(menu, true);
    ASSERT_EQ(official.size(), 2u);
    EXPECT_EQ(official[1], "web " + MainMenuScene::bannerPage(11));
    EXPECT_NE(MainMenuScene::bannerPage(11), MainMenuScene::bannerPage(1));
    for (int banner : {2, 3, 4}) EXPECT_EQ(MainMenuScene::bannerPage(banner), MainMenuScene::bannerPage(1));
}

TEST_F(MainMenuSceneTest, StartGoesToTheNameEntryUntilThePrologueWasClearedThenToTheScenarioSelect)
{
    openMenu();
    tap({330, 220});
    ASSERT_TRUE(runUntilLogged("NameEditScene - entered", 60));
    EXPECT_FALSE(GameManager::sharedGameManager().getTmpHeroineName());

    startHost({});
    UserDefaults::shared().setBool("ClearPrologue", true);
    *GameManager::sharedGameManager().getGameData("想い出")->find("想い出用名") = Value("ちよ");
    openMenu();
    tap({330, 220});
    ASSERT_TRUE(runUntilLogged("ScenarioSelectScene - entered, name ちよ", 60));
    GameManager& manager = GameManager::sharedGameManager();
    EXPECT_EQ(manager.getTmpHeroineName(), std::optional<std::string>("ちよ"));
    // The fourth route button opens seiryu's page, whose first part is load 103.
    frames(30);
    tap({(480 - 469) / 2.0f + 67 * 3 + 30, 160});
    ASSERT_TRUE(runUntilLogged("CharaInfoScene - character 4", 60));
    frames(30);
    tap({115, 27});
    EXPECT_EQ(manager.nextSceneRequest, 103);
    EXPECT_TRUE(manager.loadIntoStory);
}

TEST_F(MainMenuSceneTest, AMissingBannerIsLeftOutAndTheRestStillWorks)
{
    startHost({"banner/banner_001.pg"});
    MainMenuScene& menu = openMenu();
    EXPECT_EQ(menu.getShownBanner(), 1);
    EXPECT_FALSE(button(menu, MainMenuScene::kTagBanner));
    KeyDispatcher& keys = KeyDispatcher::shared();
    for (int i = 0; i < 6; ++i) keys.dispatch(Key::Down);
    EXPECT_TRUE(button(menu, MainMenuScene::kVoiceClock)->isSelected());   // the banner is not in the way
    visitAgain();
    EXPECT_TRUE(button(menu, MainMenuScene::kTagBanner));   // banner 11 is there
}

TEST_F(MainMenuSceneTest, ArrowsAndEnterPressTheButtonsAndTheBackKeyDoesNothing)
{
    MainMenuScene& menu = openMenu();
    KeyDispatcher& keys = KeyDispatcher::shared();
    keys.dispatch(Key::Back);
    frames(30);
    EXPECT_FALSE(Director::shared().isQuitRequested());
    EXPECT_EQ(runningLayer(), &menu);

    EXPECT_FALSE(keys.dispatch(Key::Enter));   // nothing focused yet: the host taps the centre
    ASSERT_TRUE(menu.getChildByTag(MainMenuScene::kTagFocus));
    EXPECT_TRUE(keys.dispatch(Key::Left));     // the first arrow lands on start
    EXPECT_TRUE(button(menu, MainMenuScene::kStart)->isSelected());
    for (int i = 0; i < 4; ++i) keys.dispatch(Key::Down);
    EXPECT_TRUE(button(menu, MainMenuScene::kTagBanner)->isSelected());
    keys.dispatch(Key::Up);     // two buttons above, equally near: the first in reading order
    EXPECT_TRUE(button(menu, MainMenuScene::kHelp)->isSelected());
    keys.dispatch(Key::Left);   // back along the reading order, to the end of the row above
    EXPECT_TRUE(button(menu, MainMenuScene::kSettings)->isSelected());
    keys.dispatch(Key::Left);
    EXPECT_TRUE(button(menu, MainMenuScene::kExtras)->isSelected());
    EXPECT_FALSE(button(menu, MainMenuScene::kSettings)->isSelected());
    desktop().requests.clear();
    EXPECT_TRUE(keys.dispatch(Key::Enter));
    ASSERT_TRUE(runUntilLogged("OmakeMenuScene - entered", 60));
    EXPECT_EQ(requestsLike("effect"), std::vector<std::string>{"effect 0"});
}

TEST_F(MainMenuSceneTest, AnOverlayShownWithoutFadeLooksUnchangedAndBlocksEveryTouch)
{
    MainMenuScene& menu = openMenu();
    frames(30);
    const enginetest::Grab before = grab();
    menu.showOverlay(false);
    frames(2);
    EXPECT_TRUE(grab().rgba == before.rgba);

    // Two buttons, an empty spot, a swipe across the screen, the back button, Escape: none may
    // reach the menu (no sound, no screen opens, none is left).
    desktop().requests.clear();
    tap({150, 165});
    tap({330, 165});
    tap({10, 10});
    desktop().touchBegan(400, 135);
    for (float x = 360; x > 60; x -= 40) {
        frames(1);
        desktop().touchMoved(x, 135);
    }
    desktop().touchEnded(60, 135);
    tap({460, 260});
    KeyDispatcher::shared().dispatch(Key::Escape);
    frames(40);
    EXPECT_EQ(runningLayer(), &menu);
    EXPECT_FALSE(Director::shared().isQuitRequested());
    EXPECT_TRUE(desktop().requests.empty()) << desktop().requests.front();
    EXPECT_EQ(logCount("OmakeMenuScene"), 0);
    EXPECT_EQ(logCount("SettingScene"), 0);
}
