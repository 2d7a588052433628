// The scenario select and the name entry's way back to it: the route buttons and their locks,
// the prologue, the heroine's name, the help each screen shows once, and next-story mode.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "shell/CharaInfoScene.hpp"
#include "shell/NameEditScene.hpp"
#include "shell/ScenarioSelectScene.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// エンディング鑑賞済フラグ: houou opens with any ending, hakuja with the five routes' and houou's.
constexpr const char* kNoEnding = "0000000000000000";
// Only the first flag is set: enough to open houou, not hakuja.
constexpr const char* kHououOnly = "1000000000000000";
// Six flags are set, at indexes 0, 2, 4, 6, 8 and 10, and with them neither of the two lockable
// routes stays locked.
constexpr const char* kBothOpen = "1010101010100000";

// Tests write the stored data first and call open() afterwards, so the screen is built from the
// state under test; frames() then steps the host before a result is read.
class ScenarioSelectTest : public shelltest::ShellTest {
protected:
    static void setEndings(const char* flags)
    {
        GameDataUtil::setSubstituteGameData(Value(flags), "想い出.エンディング鑑賞済フラグ");
    }
    // A plain scene below (the main menu's place), the scenario select pushed over it.
    ScenarioSelectScene& open(bool nextStory = false)
    {
        Director::shared().reset();   // a fresh stack for every page opened
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        // Pushing, not replacing, keeps the plain scene underneath, which gives the back button
        // somewhere to return to.
        Director::shared().pushScene(nextStory ? ScenarioSelectScene::sceneWithNextStory().get()
                                               : ScenarioSelectScene::scene().get());
        frames(30);
        auto* screen = dynamic_cast<ScenarioSelectScene*>(runningLayer());
        EXPECT_TRUE(screen);
        // The reference points into the director's scene stack. A later open() resets that stack,
        // so take a new reference each time.
        return *screen;
    }
    // Two lookups by tag: the menu in the layer, then the entry in the menu. The cast gives null
    // when the child found is no MenuItem, so callers assert before they use it.
    static MenuItem* item(ScenarioSelectScene& screen, int tag)
    {
        return dynamic_cast<MenuItem*>(screen.getChildByTag(ScenarioSelectScene::kTagMenu)->getChildByTag(tag));
    }
    // Converts both corners to world space, so any scale on the node or its parents is part of the
    // size: a button 160 wide at scale 0.375 measures 60.
    static Rect boxOf(Node* node)
    {
        const Vec2 origin = node->convertToWorldSpace({0, 0});
        const Vec2 corner = node->convertToWorldSpace({node->getContentSize().width, node->getContentSize().height});
        return {origin.x, origin.y, corner.x - origin.x, corner.y - origin.y};
    }
};

TEST_F(ScenarioSelectTest, SevenRouteButtonsStand67PointsApartWithTheLockedRoutesDisabled)
{
    struct Case {
        const char* endings;
        bool houou, hakuja;
    } cases[] = {{kNoEnding, false, false}, {kHououOnly, true, false}, {kBothOpen, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endings);
        setEndings(c.endings);
        ScenarioSelectScene& screen = open();
        for (int i = 1; i <= 7; ++i) {
            MenuItem* button = item(screen, i);
            // Stops here on a missing button, because boxOf() below dereferences the pointer.
            ASSERT_TRUE(button) << i;
            const Rect box = boxOf(button);
            // Seven steps of 67 make 469, which centred in 480 leaves 5.5 on the left: button 1
            // starts at 5.5, button 3 at 139.5 and button 7 at 407.5.
            EXPECT_FLOAT_EQ(box.origin.x, (480 - 469) / 2.0f + 67 * (i - 1)) << i;
            EXPECT_FLOAT_EQ(box.origin.y + box.size.height, 270 - 35) << i;
            // 60 points wide, which leaves a gap of 7 between buttons set 67 apart.
            EXPECT_FLOAT_EQ(box.size.width, 160 * 0.375f) << i;
        }
        // The first five routes have no lock, so they must be enabled in all three cases, even
        // with no ending seen.
        for (int i = 1; i <= 5; ++i) EXPECT_TRUE(item(screen, i)->isEnabled()) << i;
        EXPECT_EQ(item(screen, 6)->isEnabled(), c.houou);
        EXPECT_EQ(item(screen, 7)->isEnabled(), c.hakuja);
    }
}

TEST_F(ScenarioSelectTest, ATapOnARouteButtonOpensItsCharacterSixthHououSeventhHakuja)
{
    setEndings(kBothOpen);
    // Button number, then character type. The last two cross over: button 6 opens type 7 and
    // button 7 opens type 6, so the button's tag can't be passed on as the type.
    const std::pair<int, int> buttons[] = {{1, 1}, {5, 5}, {6, 7}, {7, 6}};
    for (auto [button, character] : buttons) {
        ScenarioSelectScene& screen = open();
        const Rect box = boxOf(item(screen, button));
        tap({box.midX(), box.midY()});
        frames(40);
        auto* page = dynamic_cast<CharaInfoScene*>(runningLayer());
        ASSERT_TRUE(page) << button;
        EXPECT_EQ(page->getCharacterType(), character) << button;
        EXPECT_FALSE(page->isNextStoryMode());
    }
    // A locked button takes no tap.
    setEndings(kNoEnding);
    ScenarioSelectScene& screen = open();
    const Rect box = boxOf(item(screen, 6));
    tap({box.midX(), box.midY()});
    frames(40);
    // The same layer object still running shows that no page was pushed. The tap went to the
    // button's measured centre, so it can't have missed.
    EXPECT_EQ(runningLayer(), &screen);
}

TEST_F(ScenarioSelectTest, ThePrologueButtonStartsANewGame)
{
    ScenarioSelectScene& screen = open();
    const Rect box = boxOf(item(screen, ScenarioSelectScene::kTagPrologue));
    // The button sits in a corner: its right edge at 470, its origin 5 above zero.
    EXPECT_FLOAT_EQ(box.origin.x + box.size.width, 480 - 10);
    EXPECT_FLOAT_EQ(box.origin.y, 5);
    tap({box.midX(), box.midY()});
    frames(2);
    // Only the request left in the manager is checked: scene -1 together with the flag to load
    // into the story.
    EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest, -1);
    EXPECT_TRUE(GameManager::sharedGameManager().loadIntoStory);
}

TEST_F(ScenarioSelectTest, TheNameLabelShowsANameChangedInTheNameEntryOnReturn)
{
    // Whether the prologue is cleared decides where the name entry's done leads; with this set it
    // returns to the screen that opened it.
    UserDefaults::shared().setBool("ClearPrologue", true);
    ScenarioSelectScene& screen = open();
    EXPECT_EQ(screen.shownName(), "さやね");
    screen.onNameChange();
    frames(40);
    auto* entry = dynamic_cast<NameEditScene*>(runningLayer());
    ASSERT_TRUE(entry);
    // A tap just inside the input box starts the text entry that finishTextEntry() then completes.
    tap(entry->inputRect().origin + Vec2{20, 19});
    frames(2);
    std::string whyNot;
    ASSERT_TRUE(desktop().finishTextEntry("ちよ", whyNot)) << whyNot;
    frames(2);
    entry->onInputDone();
    frames(40);
    // The pointer must match the first screen: it was kept under the name entry, not built again,
    // so its label has to be refreshed on return.
    ASSERT_EQ(runningLayer(), &screen) << "after the prologue, done goes back";
    EXPECT_EQ(screen.shownName(), "ちよ");
}

// The scenario select shows its unlock help when that is due (1); the name entry its own when it
// was never due (0). Either marks it seen (2), so it shows once.
TEST_F(ScenarioSelectTest, EachScreenShowsItsHelpOnceInTheStateItWaitsFor)
{
    std::vector<int> shown;
    // The maker stands in for the real overlay: it records the help number asked for and returns
    // an empty node.
    NavigationScene::setHelpOverlayMaker([&](int n) {
        shown.push_back(n);
        return Node::create();
    });
    struct Case {
        bool nameEntry;
        int help;
        char state;
        bool shows;
    } cases[] = {{false, 26, '1', true}, {false, 26, '0', false}, {false, 26, '2', false},
                 {true, 27, '0', true},  {true, 27, '1', false},  {true, 27, '2', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nameEntry ? "name entry " : "scenario select ") + c.state);
        // Each case gets a fresh host, and its help state is stored before the screen is pushed,
        // since the screen acts on the state it finds.
        startHost({});
        const std::string key = "想い出.ヘルプ状態[" + std::to_string(c.help) + "]";
        GameDataUtil::setSubstituteGameData(Value(std::string(1, c.state)), key);
        shown.clear();
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(c.nameEntry ? NameEditScene::scene().get() : ScenarioSelectScene::scene().get());
        frames(30);
        EXPECT_EQ(shown, c.shows ? std::vector<int>{c.help} : std::vector<int>{});
        // A shown help moves its state to 2; a help not shown must leave the state as it was, so 0
        // stays 0 on the scenario select and 1 stays 1 on the name entry.
        EXPECT_EQ(GameDataUtil::getGameDataObject(key).asString(), std::string(1, c.shows ? '2' : c.state));
    }
    // The maker is static and holds a reference to the local vector, so it must be removed before
    // that vector goes away.
    NavigationScene::setHelpOverlayMaker(nullptr);
}

TEST_F(ScenarioSelectTest, AfterAStoryBackGoesToTheTitleOtherwiseToThePreviousScreen)
{
    for (bool nextStory : {true, false}) {
        SCOPED_TRACE(nextStory);
        startHost({});
        ScenarioSelectScene& screen = open(nextStory);
        EXPECT_EQ(screen.isNextStoryMode(), nextStory);
        screen.onBack();
        frames(40);
        // Comparing two booleans checks both directions: -2 must be requested in next-story mode
        // and must not be requested otherwise.
        EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest == -2, nextStory);
        if (!nextStory) {
            EXPECT_FALSE(dynamic_cast<ScenarioSelectScene*>(runningLayer()));
        }
    }
}

} // namespace
