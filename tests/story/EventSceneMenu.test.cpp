// The story and its menu: the menu comes with the first line that can be saved, gestures reach
// its read skip and side panel, a tap on the stage closes it, the backlog opens over a silenced
// line, the title asks first, and the panel's screens open by their makers and the story comes
// back from them; without a maker the story stays.
#include "support/StoryTestSupport.hpp"

#include "support/InputTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/input/WheelDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "stage/EventHistoryNode.hpp"
#include "stage/EventMenuNode.hpp"
#include "stage/EventNovelNode.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNTableView.hpp"

namespace {

// Only the first line has both a mark and a voice. The second has a mark alone and the third has
// neither, so a test can stop at each kind.
const char* const kLines = R"(<サブイベント 名前="イベント・序章">
<代入 変数名="名前知り・朱雀">1</代入>
<話者>1</話者>ひとこと■
<話者>-1</話者>ふたこと■
<話者>-1</話者>みこと■
</サブイベント>)";
const std::vector<storytest::Mark> kMarks = {{"イベント・序章", "ひとこと", 1}, {"イベント・序章", "ふたこと", 2}};
// Person 1 with voice number 1 gives 10001, the number startLines() passes to writeVoice() and the
// one in the path voice/0010001.sg.
const std::vector<storytest::Voice> kVoices = {{1, "イベント・序章", "ひとこと", 1}};

// These strings are the keys for setScreenMaker() and must match the names in kPanelRequests. A
// name left out here would get no maker and would not be cleared after a test.
const char* const kPanelScreens[] = {"settings", "glossary", "help", "manual", "save", "load"};

// What a screen maker of the shell would give: a screen that knows which name it was made for.
class NamedScreen : public engine::Layer {
public:
    // Returns null if either part fails to build. The layer goes directly under the scene because
    // childOfType() looks only one level down.
    static engine::RefPtr<engine::Scene> scene(const std::string& name)
    {
        auto scene = engine::Scene::create();
        auto layer = engine::adoptIfInit(new NamedScreen(), &NamedScreen::initWithName, name);
        if (!scene || !layer) return nullptr;
        scene->addChild(layer.get());
        return scene;
    }
    bool initWithName(const std::string& name)
    {
        m_name = name;
        return Layer::init();
    }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

// Adds to the story fixture a ready three-line script, countable screen makers and lookups by
// type. Tests either call startLines() or write their own pack and then call start().
class EventSceneMenu : public storytest::StoryTest {
protected:
    EventScene& startLines()
    {
        writePack(kLines, kMarks, kVoices);
        writeVoice(10001, 8);
        EventScene& s = start();
        frames(1);
        return s;
    }
    void TearDown() override
    {
        // The makers are static and outlive the test, while their lambdas hold this fixture's
        // `this`. Clearing them keeps a later test from calling into a destroyed fixture, and
        // gives the test without makers its clean start.
        for (const char* name : kPanelScreens) EventScene::setScreenMaker(name, nullptr);
        StoryTest::TearDown();
    }
    // Every panel screen gets a maker of a NamedScreen; `made` counts the screens made.
    void installMakers()
    {
        for (const char* name : kPanelScreens)
            EventScene::setScreenMaker(name, [this, name] {
                // The count rises before the scene is built, so it records calls to the maker,
                // even one that would return null.
                ++made;
                return NamedScreen::scene(name);
            });
    }
    // Null means that the running scene has no NamedScreen directly under it, as when the story
    // itself is still running.
    NamedScreen* runningNamedScreen()
    {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        return running ? childOfType<NamedScreen>(*running) : nullptr;
    }
    // Dereferences the node without a check, so call it only once the story has started and has
    // its menu.
    EventMenuNode& menu() { return *story().getMenuNode(); }
    int made = 0;
    // Returns the first direct child that is a T or derives from it, without going deeper. With
    // two alerts under one parent it would find the older, so a closed one must be gone before the
    // next lookup.
    template <typename T>
    T* childOfType(engine::Node& parent)
    {
        for (const auto& child : parent.getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
};

} // namespace

TEST_F(EventSceneMenu, TheMenuWaitsHiddenForTheFirstLineThatCanBeSaved)
{
    // Only the second line is in the mark list, so one advance takes the menu from hidden to
    // shown.
    writePack(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>印なし■<話者>-1</話者>印あり■</サブイベント>)",
              {{"イベント・序章", "印あり", 1}});
    EventScene& s = start();
    ASSERT_TRUE(s.getMenuNode());
    EXPECT_EQ(s.getChildByTag(EventScene::kMenuTag), s.getMenuNode());
    EXPECT_EQ(s.getMenuNode()->getZOrder(), EventScene::kMenuZ);
    EXPECT_FALSE(s.getMenuNode()->isVisible()) << "a line without a read mark cannot be saved";
    EXPECT_FALSE(s.isMenuEnabled());
    // The save and load setting is separate from visibility: it is already on while the menu is
    // still hidden.
    EXPECT_TRUE(s.getMenuNode()->getEnableSaveLoad());
    advanceLine();
    ASSERT_EQ(shownText(), "印あり");
    EXPECT_TRUE(s.getMenuNode()->isVisible());
    EXPECT_TRUE(s.isMenuEnabled());
}

TEST_F(EventSceneMenu, GesturesReachTheMenuAndATapOnTheStageClosesIt)
{
    EventScene& s = startLines();
    tap();
    frames(2);
    // Left: the side panel, without the column.
    swipe(engine::GestureLayer::kSwipeLeft);
    EXPECT_TRUE(logged("swipe menu"));
    EXPECT_TRUE(menu().isRightMenuShown());
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleOpen);
    frames(13);
    // A tap on the stage closes it and does not advance the story.
    tap();
    frames(13);
    EXPECT_FALSE(menu().isShowMenu());
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleClosed);
    EXPECT_EQ(shownText(), "ひとこと");
    // Right: read skip through the menu, whose button then shows it.
    GameDataUtil::setKidokuFlg(1, true);
    // Mark 1 was set after this line was already on screen, so the text is handed over again with
    // true as its read state, giving the swipe a read line to skip from.
    s.getNovelNode()->setNovelTextAndWordList("ひとこと", {}, true);
    swipe(engine::GestureLayer::kSwipeRight);
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeKidoku);
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleSkipRead);
    // It stops at the unread line, and the button goes back with it.
    ASSERT_TRUE(runUntil([&] { return s.getSkipMode() == kEventSkipModeNone; }, 120));
    // Mark 1 is set and mark 2 is not, so the skip leaves ひとこと and halts on ふたこと.
    EXPECT_EQ(shownText(), "ふたこと");
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleClosed);
}

TEST_F(EventSceneMenu, TheMenuButtonStartsAutoAndOnePressStopsIt)
{
    EventScene& s = startLines();
    // This point is on the menu button. With no mode running the press opens the bottom column;
    // the same tap further down, with auto running, stops auto instead.
    tap({455, 245});
    frames(13);
    ASSERT_TRUE(menu().isBottomMenuShown());
    // The button is found by its position among the children, so reordering the column breaks this
    // test and the key test below.
    engine::Node* autoButton = menu().getBottomButtons()->getChildren()[3].get();
    // tap() takes a world point, so the button's centre is converted from its own space: a button
    // 40 by 20 would give the local point (20, 10).
    const engine::Vec2 at = autoButton->convertToWorldSpace(
        {autoButton->getContentSize().width / 2, autoButton->getContentSize().height / 2});
    tap(at);
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeAuto);
    EXPECT_TRUE(s.getNovelNode()->isShowAuto());
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleAuto);
    frames(13);
    tap({455, 245});
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeNone);
    EXPECT_FALSE(s.getNovelNode()->isShowAuto());
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleClosed);
}

// F1, M and Esc did nothing in the story: the menu key (and a desk's Escape) press the menu
// button, as a tap does, while a tap could reach it.
TEST_F(EventSceneMenu, TheMenuKeyAndEscapePressTheMenuButtonWhileATapCouldReachIt)
{
    EventScene& s = startLines();
    // The menu key is sent straight to the dispatcher, while Escape goes through the desktop's key
    // press, so both ways in are covered.
    engine::KeyDispatcher::shared().dispatch(engine::Key::Menu);
    frames(13);
    EXPECT_TRUE(menu().isBottomMenuShown());
    desktop().pressKey(engine::Key::Escape);
    frames(13);
    EXPECT_FALSE(menu().isShowMenu());
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleClosed);
    // A running mode stops, as a press of the button stops it.
    engine::KeyDispatcher::shared().dispatch(engine::Key::Menu);
    frames(13);
    engine::Node* autoButton = menu().getBottomButtons()->getChildren()[3].get();
    tap(autoButton->convertToWorldSpace({autoButton->getContentSize().width / 2, autoButton->getContentSize().height / 2}));
    ASSERT_EQ(s.getSkipMode(), kEventSkipModeAuto);
    frames(13);
    desktop().pressKey(engine::Key::Escape);
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeNone);
    EXPECT_EQ(menu().getToggleState(), EventMenuNode::kToggleClosed);

    // Under the title's question, the backlog or a disabled menu: nothing.
    s.eventMenuDidSelectTitle(s.getMenuNode());
    frames(15);
    engine::KeyDispatcher::shared().dispatch(engine::Key::Menu);
    desktop().pressKey(engine::Key::Escape);
    frames(13);
    EXPECT_FALSE(menu().isShowMenu());
    childOfType<VNAlertView>(s)->onAlertNo();
    frames(30);
    swipe(engine::GestureLayer::kSwipeUp);
    ASSERT_TRUE(s.getChildByTag(EventScene::kHistoryTag));
    frames(15);
    engine::KeyDispatcher::shared().dispatch(engine::Key::Menu);
    frames(13);
    EXPECT_FALSE(menu().isShowMenu());
    // There Escape is the backlog's close button.
    desktop().pressKey(engine::Key::Escape);
    frames(30);
    EXPECT_FALSE(s.getChildByTag(EventScene::kHistoryTag));
    // One Escape must do one thing: the press that closes the backlog must not also press the menu
    // button.
    EXPECT_FALSE(menu().isShowMenu());
}

TEST_F(EventSceneMenu, TheBacklogSilencesTheLineAndShowsTheLastThirtyLines)
{
    std::string script = R"(<サブイベント 名前="イベント・序章"><代入 変数名="名前知り・朱雀">1</代入>)";
    // Thirty numbered lines and the voiced one make 31, one more than the backlog keeps. The
    // closing line is never reached.
    for (int i = 1; i <= 30; ++i) script += "<話者>-1</話者>行" + std::to_string(i) + "■";
    script += "<話者>1</話者>声のある<改行/>最後の行■<話者>-1</話者>終わり■</サブイベント>";
    // The script's line break tag becomes a newline in the shown text, and the voice entry has to
    // use that form to match.
    writePack(script, {}, {{1, "イベント・序章", "声のある\n最後の行", 1}});
    writeVoice(10001, 8);
    EventScene& s = start();
    // No line here has a read mark, so read skip would stop at once; skip-all is what gets through
    // to 行30.
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_TRUE(runUntil([&] { return shownText() == "行30"; }, 2000));
    // Skipped lines play no voice, so the skip has to end before the advance to the voiced line.
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeNone);
    advanceLine();
    ASSERT_EQ(shownText(), "声のある\n最後の行");
    ASSERT_TRUE(desktop().isSoundPlaying(2));

    swipe(engine::GestureLayer::kSwipeUp);
    EXPECT_FALSE(desktop().isSoundPlaying(2)) << "the line's voice stops first";
    auto* backlog = dynamic_cast<EventHistoryNode*>(s.getChildByTag(EventScene::kHistoryTag));
    ASSERT_TRUE(backlog);
    EXPECT_EQ(backlog->getZOrder(), EventScene::kHistoryZ);
    VNTableView* list = backlog->getList();
    ASSERT_EQ(list->getCells().size(), 30u) << "31 lines, the oldest dropped";
    EXPECT_EQ(backlog->getRecords().front()->getText(), "行2");
    // Twenty-nine rows of one line at 25 and one row of two lines at 50 make 725 + 50 = 775.
    EXPECT_FLOAT_EQ(list->getScrollSize().height, 29 * 25 + 2 * 25);
    // No tap reaches the story while it is open.
    frames(15);
    // Two taps, because a single one may only finish a line's reveal without advancing.
    tap({20, 20});
    tap({20, 20});
    frames(5);
    EXPECT_EQ(shownText(), "声のある\n最後の行");
    // The wheel over the list scrolls it to older lines; elsewhere it is left to the host.
    auto& wheel = engine::WheelDispatcher::shared();
    const float newest = list->getScrollLayer()->getPositionY();
    // x = 5 lies outside the list, so the wheel is not taken and false is returned; x = 240 is
    // over it.
    EXPECT_FALSE(wheel.handleWheel(enginetest::screenOf({5, 135}), 1));
    EXPECT_TRUE(wheel.handleWheel(enginetest::screenOf({240, 135}), 1));
    EXPECT_FLOAT_EQ(list->getScrollLayer()->getPositionY(), newest - SelectiveScroll::kWheelStep);
    // Undoes the step up, and the frames after it let the list settle, so that the newest row is
    // back in place before it is tapped.
    EXPECT_TRUE(wheel.handleWheel(enginetest::screenOf({240, 135}), -1));
    frames(60);
    // Its voiced row replays the line.
    VNTableViewCell* last = list->cellForRow(29);
    const engine::Vec2 row = last->convertToWorldSpace({200, last->getContentSize().height / 2});
    tap(row);
    EXPECT_TRUE(logged("[Function] -- History Voice : voice/0010001.sg"));
    EXPECT_EQ(desktop().playsOn(3).back().path, "voice/0010001.sg");
}

TEST_F(EventSceneMenu, TheTitleAsksFirstAndYesLeavesForTheTitle)
{
    EventScene& s = startLines();
    s.eventMenuDidSelectTitle(s.getMenuNode());
    auto* alert = childOfType<VNAlertView>(s);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->getZOrder(), EventScene::kAlertZ);
    frames(15);
    alert->onAlertNo();
    // Gives the refused alert time to leave the story, so that the lookup after the second request
    // finds the new one.
    frames(30);
    EXPECT_FALSE(s.isSceneChanging());

    GameManager& manager = GameManager::sharedGameManager();
    s.eventMenuDidSelectTitle(s.getMenuNode());
    frames(15);
    childOfType<VNAlertView>(s)->onAlertYes();
    EXPECT_TRUE(s.isSceneChanging());
    EXPECT_EQ(manager.nextSceneRequest, -2);
    EXPECT_FALSE(manager.inStoryScene);
    EXPECT_EQ(desktop().playsOn(0).back().path, "sound/bgm/bgm00.sg");
    EXPECT_FALSE(s.isMenuEnabled());
}

namespace {
// Pairs a menu callback of the story with the name its maker is registered under, so one loop can
// drive all the panel's screens.
struct PanelRequest {
    void (EventScene::*request)(EventMenuNode*);
    const char* name;
};
const PanelRequest kPanelRequests[] = {{&EventScene::eventMenuDidSelectSetting, "settings"},
                                       {&EventScene::eventMenuDidSelectWord, "glossary"},
                                       {&EventScene::eventMenuDidSelectHelp, "help"},
                                       {&EventScene::eventMenuDidSelectManual, "manual"},
                                       {&EventScene::eventMenuDidSelectSave, "save"},
                                       {&EventScene::eventMenuDidSelectLoad, "load"}};
} // namespace

TEST_F(EventSceneMenu, ThePanelsScreensOpenByTheirMakersAndComingBackRunsTheReEntry)
{
    installMakers();
    EventScene& s = startLines();
    for (const PanelRequest& c : kPanelRequests) {
        SCOPED_TRACE(c.name);
        (s.*c.request)(s.getMenuNode());
        // The menu is disabled in the request itself, before a frame has run, so no second request
        // can come from it during the change of scene.
        EXPECT_FALSE(s.isMenuEnabled());
        frames(25);
        NamedScreen* screen = runningNamedScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->name(), c.name);
        engine::Director::shared().popScene();
        frames(25);
        EXPECT_FALSE(s.isSceneChanging());
        EXPECT_TRUE(s.isMenuEnabled()) << "the story's re-entry enabled the menu again";
        EXPECT_EQ(shownText(), "ひとこと");
    }
    // Six requests with one maker call each; a higher count would mean that a screen was built
    // twice.
    EXPECT_EQ(made, 6);
}

TEST_F(EventSceneMenu, WithoutAMakerTheStoryStaysAndItsMenuStillWorks)
{
    EventScene& s = startLines();
    for (const PanelRequest& c : kPanelRequests) {
        SCOPED_TRACE(c.name);
        (s.*c.request)(s.getMenuNode());
        frames(25);
        EXPECT_TRUE(logged(std::string("[Error] -- the story's ") + c.name + " screen could not be made"));
        // The story's parent is its own scene, so this shows that nothing was put on top of it.
        EXPECT_EQ(engine::Director::shared().getRunningScene(), s.getParent());
        EXPECT_FALSE(s.isSceneChanging());
        EXPECT_TRUE(s.isMenuEnabled());
    }
}

TEST_F(EventSceneMenu, SaveNeedsALineThatCanBeSaved)
{
    // With makers installed, a count of 0 proves that the request was refused before any maker was
    // asked, not that a maker was lacking.
    installMakers();
    writePack(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>印なし■</サブイベント>)");
    EventScene& s = start();
    s.eventMenuDidSelectSave(s.getMenuNode());
    frames(25);
    EXPECT_FALSE(s.isSceneChanging());
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(runningNamedScreen());
}

TEST_F(EventSceneMenu, ARecollectionOffersNeitherSaveNorLoad)
{
    writePack(R"(<サブイベント 名前="イベント・システム_想い出_想い出イベント再生" 引数1="番号"><話者>-1</話者>思い出■</サブイベント>)");
    // The missing mark is not the cause: the first test also starts on an unmarked line, and there
    // the setting is on.
    EXPECT_FALSE(start(305).getMenuNode()->getEnableSaveLoad());
}
