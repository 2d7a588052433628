// The way through the story when the scripts run out: the next story behind its card, the
// prologue's and a route's ends with their tutorials, a first half's end with its save, replays;
// the game over with its alert, the pictures after an ending, and leaving the story for the
// screens the program installs (recorded here instead).
#include "StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/EventNextStoryNode.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNDialogView.hpp"

#include "../engine/input/InputTestSupport.hpp"

namespace {

// Where the story left for: the two screens a story's end leads to (their makers record it), or
// the title, which the root scene opens when the story asks it to.
enum class Exit { Title, ScenarioSelect, CharaInfo };

// One departure as a screen maker saw it. The character type is read while the maker runs, so it
// is the type the story had chosen when it asked for the screen.
struct Left {
    Exit exit;
    int characterType;
};

// play() appends these to each pack. Each one shows a line of its own, so shownText() is enough to
// tell which subevent was pushed. The story opening also starts music 3, which the card test tells
// apart from the card's own music.
const char* const kTutorials = R"(
<サブイベント 名前="イベント・チュートリアル_プロローグ終了"><話者>-1</話者>序章の案内■</サブイベント>
<サブイベント 名前="イベント・チュートリアル_前編終了"><話者>-1</話者>前編の案内■</サブイベント>
<サブイベント 名前="イベント・チュートリアル_シナリオ解禁_師匠"><話者>-1</話者>師匠の案内■</サブイベント>
<サブイベント 名前="イベント・チュートリアル_シナリオ解禁_鳳凰"><話者>-1</話者>鳳凰の案内■</サブイベント>
<サブイベント 名前="イベント・システム_プレイ終了後"><話者>-1</話者>むすび■</サブイベント>
<サブイベント 名前="イベント・システム_進行_ストーリー開始"><曲再生>3</曲再生><話者>-1</話者>つぎの話■</サブイベント>)";

// Nothing here opens a real screen. The two installed makers note their call in `left` and return
// an empty scene, while the title has no maker and is seen only through GameManager's
// nextSceneRequest. exitTaken() brings the two sources together.
class EventSceneProgress : public storytest::StoryTest {
protected:
    // The table tests call TearDown() and SetUp() again on the same fixture object, and
    // GameManager is shared, so both records of an exit are reset here. Otherwise one case's exit
    // would count for the next.
    void SetUp() override
    {
        StoryTest::SetUp();
        left.clear();
        GameManager::sharedGameManager().nextSceneRequest = -1;
        // Builds one maker per exit. The inner lambda takes `exit` by value because it is called
        // long after this call has returned.
        auto recorder = [this](Exit exit) {
            return [this, exit] {
                left.push_back({exit, GameDataUtil::getNowCharacterType()});
                return engine::Scene::create();
            };
        };
        EventScene::setScreenMaker("scenario select", recorder(Exit::ScenarioSelect));
        EventScene::setScreenMaker("character page", recorder(Exit::CharaInfo));
    }
    // The makers are registered on the class EventScene and hold `this`, so they have to go before
    // the fixture does.
    void TearDown() override
    {
        EventScene::setScreenMaker("scenario select", nullptr);
        EventScene::setScreenMaker("character page", nullptr);
        StoryTest::TearDown();
    }
    // A recorded screen comes before a title request, and the latest record counts. The request
    // value -2 stands for the title; with `left` empty and the value still at the -1 from SetUp()
    // the result is nullopt, meaning the story has not left.
    std::optional<Exit> exitTaken() const
    {
        if (!left.empty()) return left.back().exit;
        if (GameManager::sharedGameManager().nextSceneRequest == -2) return Exit::Title;
        return std::nullopt;
    }
    // The prologue's subevent `body`, the tutorials and closing scenes above, and `setup`
    // applied to the fresh store before the story starts.
    EventScene& play(const std::string& body, const std::function<void()>& setup = nullptr, int loadNumber = -1,
                     engine::Scene* below = nullptr)
    {
        // A load number of 300 or more starts a replay, which enters through another subevent, so
        // `body` is put under that name. With -1 or a small slot the prologue holds it.
        const char* name = loadNumber >= 300 ? "イベント・システム_想い出_想い出イベント再生" : "イベント・序章";
        writePack(std::string("<サブイベント 名前=\"") + name + "\" 引数1=\"番号\">" + body + "</サブイベント>" + kTutorials);
        loadData();
        EventScene& s = start(loadNumber, below);
        if (setup) setup();
        return s;
    }
    // Sets the help state of one tutorial. In the cases below "1" makes the tutorial due at the
    // story's end and "2" counts as already shown.
    static void help(const char* definition, const char* state)
    {
        setVar(std::string("想い出.ヘルプ状態[") + definition + "]", state);
    }
    // Null means either no child with this tag or a child of another class, so callers assert on
    // the result before using it.
    template <typename T>
    T* child(int tag)
    {
        return dynamic_cast<T*>(story().getChildByTag(tag));
    }
    // Searches by class because the tests need no tag for the alert. The result is null while
    // nobody is being asked, and several tests rely on exactly that.
    VNAlertView* alert()
    {
        for (const auto& node : story().getChildren())
            if (auto* found = dynamic_cast<VNAlertView*>(node.get())) return found;
        return nullptr;
    }
    // The closing line after an ending or a refused game over.
    bool closes() { return runUntil([&] { return shownText() == "むすび"; }, 120); }

    // Departures in the order the makers were called, empty while the story runs or when it leaves
    // for the title.
    std::vector<Left> left;
};

} // namespace

TEST_F(EventSceneProgress, WhenTheScriptsRunOutTheFlagsDecideWhatFollows)
{
    // Each case plays the same one-line prologue and differs only in the variables set by `setup`.
    // Tapping the line away empties the script, and the end rules then choose from those
    // variables.
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* tutorial;            // the line of the tutorial pushed, or none
        std::optional<Exit> exit;        // where the story leaves for
        int characterType;
    } cases[] = {
        {"the prologue's first end", [] { help("ヘルプ・プロローグ終了", "1"); }, "序章の案内", std::nullopt, 0},
        {"the prologue's later end", [] { help("ヘルプ・プロローグ終了", "2"); }, nullptr, Exit::ScenarioSelect, 0},
        {"a route's end", [] { setVar("フラグ・朱雀ルート", "1"); }, nullptr, Exit::Title, 0},
        {"a route's end while 鳳凰 opens",
         [] {
             // Both help states are due, yet one ending alone has been seen. The 鳳凰 tutorial must
             // therefore win although 師匠 is waiting too.
             setVar("フラグ・朱雀ルート", "1");
             setVar("エンディング鑑賞済・朱雀", "1");
             help("ヘルプ・シナリオ解禁_鳳凰", "1");
             help("ヘルプ・シナリオ解禁_師匠", "1");   // 師匠 is not open yet
         },
         "鳳凰の案内", std::nullopt, 0},
        {"a route's end while 師匠 opens",
         [] {
             setVar("フラグ・白虎ルート", "1");
             // All six endings are marked as seen, against the single one in the case before, and
             // this is what opens 師匠. The help state of 鳳凰 is not set to "1" here, so its tutorial
             // does not compete.
             for (const char* ending : {"朱雀", "白虎", "玄武", "青龍", "ノーマル麒麟", "バッド鳳凰"})
                 setVar(std::string("エンディング鑑賞済・") + ending, "1");
             help("ヘルプ・シナリオ解禁_師匠", "1");
         },
         "師匠の案内", std::nullopt, 0},
        {"a first half's first end",
         [] {
             setVar("フラグ・玄武ルート", "1");
             setVar("フラグ・ネイティブ版前編終了", "1");
             help("ヘルプ・前編終了", "1");
         },
         "前編の案内", std::nullopt, 0},
        {"a first half's later end",
         [] {
             // Same flags as the case before, but the tutorial counts as shown. The story goes
             // straight to the character page, with type 3 for the 玄武 route.
             setVar("フラグ・玄武ルート", "1");
             setVar("フラグ・ネイティブ版前編終了", "1");
             help("ヘルプ・前編終了", "2");
         },
         nullptr, Exit::CharaInfo, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the story of the previous case and starts a new store. The framework's own SetUp()
        // before the test and TearDown() after it keep the pairs balanced.
        TearDown();
        SetUp();
        play("<話者>-1</話者>さいご■", c.setup);
        advanceLine();
        frames(2);
        // With a tutorial the scripts run out twice. The first time the tutorial is pushed and the
        // story must stay. Tapping its line empties the stack again, and this time the rules find
        // nothing left to show and leave.
        if (c.tutorial) {
            ASSERT_TRUE(runUntil([&] { return shownText() == c.tutorial; }, 10));
            EXPECT_FALSE(exitTaken());
            advanceLine();
            frames(3);
            EXPECT_TRUE(exitTaken()) << "its help state is now shown (2): the end rules go on";
        } else {
            // The cases without a tutorial all name an exit, so reading *c.exit below is valid. A
            // CharaInfo result can come only from `left`, so left.back() exists as well.
            EXPECT_EQ(exitTaken(), c.exit);
            if (*c.exit == Exit::CharaInfo) {
                EXPECT_EQ(left.back().characterType, c.characterType);
            }
        }
    }
}

TEST_F(EventSceneProgress, EndingThePrologueRemembersItAndTheHeroinesName)
{
    // State "2" keeps the tutorial out of the way, so one tap leads directly to the end rules.
    play("<話者>-1</話者>さいご■", [] {
        help("ヘルプ・プロローグ終了", "2");
        setVar("主人公.名", "ふみ");
    });
    advanceLine();
    frames(2);
    // The fallback passed is false, so the check passes only if the story's end really stored
    // true.
    EXPECT_TRUE(engine::UserDefaults::shared().getBool("ClearPrologue", false));
    EXPECT_EQ(GameManager::sharedGameManager().getTmpHeroineName(), std::optional<std::string>("ふみ"));
    EXPECT_TRUE(logged("-------end event-------"));
    EXPECT_EQ(desktop().playsOn(0).back().path, "sound/bgm/bgm00.sg") << "leaving starts the title music";
}

TEST_F(EventSceneProgress, AFirstHalfsEndSavesTheSecondHalfsStartAndClearsItsFlag)
{
    // The flag and the transition are given values other than those expected at the end. Finding
    // "0" and "なし" afterwards then proves a reset and not a value that was never set.
    play("<話者>-1</話者>さいご■", [] {
        setVar("フラグ・麒麟ルート", "1");
        setVar("フラグ・ネイティブ版前編終了", "1");
        setVar("進行状況.現在画面遷移", "ブラックアウト");
        help("ヘルプ・前編終了", "2");
    });
    advanceLine();
    frames(2);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].characterType, 5);
    // The 麒麟 route has type 5, so its slot is 200 + 5 - 1 = 204.
    auto save = GameDataUtil::getSaveData(204);
    ASSERT_TRUE(save) << "slot 200 + type - 1";
    // The entry has to be present as a dictionary and also empty; a missing entry would fail the
    // first of the two checks.
    EXPECT_TRUE(save->get("復帰データ").isDictionary());
    EXPECT_TRUE(save->get("復帰データ").empty()) << "the second half needs no position";
    EXPECT_EQ(var("フラグ・ネイティブ版前編終了"), "0");
    EXPECT_EQ(var("進行状況.現在画面遷移"), "なし");
}

TEST_F(EventSceneProgress, TheNextStoryComesBehindItsCardWhoseMusicGivesWayToTheStorys)
{
    // The script itself raises the story-end flag and names story 2 as the next, so when its last
    // line is tapped away the end rules find a follow-up instead of an exit.
    EventScene& s = play("<代入 変数名=\"進行状況.ストーリー終了フラグ\">1</代入>"
                         "<代入 変数名=\"進行状況.次ストーリー\">2</代入><話者>-1</話者>さいご■");
    advanceLine();
    frames(2);
    auto* card = child<EventNextStoryNode>(EventScene::kNextStoryTag);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getZOrder(), EventScene::kNextStoryZ);
    EXPECT_EQ(card->getStoryId(), 2);
    EXPECT_EQ(s.getState(), EventScene::State::Hold);
    EXPECT_EQ(desktop().playsOn(0).back().path, "sound/bgm/bgm29.sg");
    EXPECT_EQ(var("進行状況.現在ＢＧＭ"), "なし");
    // One second without a tap: the next story's opening is not allowed to start behind the card.
    frames(60);
    EXPECT_EQ(shownText(), "") << "the card holds the story";
    // The tap releases the card. Only now does the next story become the current one, and the two
    // variables that asked for it are put back, so the same card is not asked for again at the
    // next end.
    tap();
    EXPECT_EQ(var("進行状況.現在ストーリー"), "2");
    EXPECT_EQ(var("進行状況.次ストーリー"), "なし");
    EXPECT_EQ(var("進行状況.ストーリー終了フラグ"), "0");
    ASSERT_TRUE(runUntil([&] { return shownText() == "つぎの話"; }, 20));
    // Card and story share channel 0. A fade of the card's music that ended late would silence the
    // new music, so the test waits past it before checking that channel 0 still plays.
    frames(120);   // longer than the card's music takes to fade
    EXPECT_EQ(desktop().playsOn(0).back().path, "sound/bgm/bgm03.sg");
    EXPECT_TRUE(desktop().isSoundPlaying(0)) << "the next story's music keeps playing";
}

TEST_F(EventSceneProgress, AStoryWithoutARowStartsWithoutItsCard)
{
    // Story 77 is not in the table, so there is nothing to put on a card. The change of story
    // still goes through: the opening runs with no tap for a card and 77 becomes the current
    // story.
    play("<代入 変数名=\"進行状況.ストーリー終了フラグ\">1</代入>"
         "<代入 変数名=\"進行状況.次ストーリー\">77</代入><話者>-1</話者>さいご■");
    advanceLine();
    ASSERT_TRUE(runUntil([&] { return shownText() == "つぎの話"; }, 20));
    EXPECT_TRUE(logged("[Error] -- story 77 has no row in ストーリー"));
    EXPECT_EQ(var("進行状況.現在ストーリー"), "77");
}

TEST_F(EventSceneProgress, AGameOverClearsTheStageAndAsksAfterItsPicture)
{
    // Puts something on each part of the stage that a game over has to clear: music, loop sound, a
    // figure, a still, a small still and a looping effect.
    const std::string stage = "<曲再生>1</曲再生><ループ音再生>SEEV101</ループ音再生><顔表示>10001</顔表示>"
                              "<スチル表示>1</スチル表示><ミニスチル表示 識別ID=\"1\">ms/ms_story_01.pg</ミニスチル表示>"
                              "<ループエフェクト表示 識別ID=\"1\">3</ループエフェクト表示>";
    // Slot 99 has to exist, because the question is asked only when there is a previous choice to
    // return to.
    EventScene& s = play(stage + "<話者>-1</話者>まえ■<ゲームオーバー/><話者>-1</話者>とどかない■",
                         [] { GameDataUtil::saveEventData(engine::Value::makeDictionary(), 99); });
    frames(60);
    // Forgets the stops recorded so far, so that those checked below come from the game over.
    desktop().stops.clear();
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAuto);   // the auto mode moves on to the game over
    ASSERT_TRUE(runUntil([&] { return s.getFunctionId() == kEventFunctionID::GameOver; }, 120));
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeNone);
    EXPECT_EQ(s.getState(), EventScene::State::Hold);
    // Channels 0 and 1 carry the music and the loop sound. One stop without a fade is enough for
    // each, whatever else was recorded beside it.
    for (int channel : {0, 1}) {
        const bool stoppedAtOnce = std::any_of(desktop().stops.begin(), desktop().stops.end(), [&](const auto& stop) {
            return stop.channel == channel && stop.fadeSeconds == 0;
        });
        EXPECT_TRUE(stoppedAtOnce) << channel;
    }
    EXPECT_EQ(s.getWestUpNode()->getCharacterNode(1), nullptr) << "the figures go";
    for (int tag : {EventScene::kStillTag, 6, 10}) EXPECT_EQ(s.getChildByTag(tag), nullptr) << tag;
    auto* picture = child<AnimationSprite>(EventScene::kEndPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getImagePath(), "bg/bg_talk_497.pg");
    EXPECT_EQ(picture->getZOrder(), EventScene::kEndPictureZ);
    // Checked as soon as the picture appears, to show that it starts below full opacity. Twelve
    // frames, 0.2 s at 60 a second, then complete it.
    EXPECT_LT(picture->getOpacity(), 255);
    frames(12);
    EXPECT_EQ(picture->getOpacity(), 255) << "in over 0.2 s";
    // A tap must not bring the alert forward. 12 + 90 frames stay below the 120 of the 2.0 s wait,
    // and the 20 after them go past it.
    tap();
    frames(90);
    EXPECT_EQ(alert(), nullptr) << "the alert waits 2.0 s";
    frames(20);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->getZOrder(), EventScene::kAlertZ);

    alert()->onAlertYes();
    EXPECT_EQ(desktop().effectCount(9), 1);
    // The new story is not on screen at once. Until the running scene has an EventScene under the
    // layer tag the condition stays false, and the load number then tells the new story from the
    // old.
    ASSERT_TRUE(runUntil([] {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        auto* next = running ? dynamic_cast<EventScene*>(running->getChildByTag(EventScene::kLayerTag)) : nullptr;
        return next && next->getLoadNumber() == EventScene::kPreviousChoiceSlot;
    }, 60)) << "a new story from slot 99";
}

TEST_F(EventSceneProgress, AGameOverRefusedOrWithoutAPreviousChoiceClosesTheStory)
{
    struct Case {
        const char* name;
        bool slot99;
        const char* logLine;
    } cases[] = {
        {"いいえ", true, nullptr},
        // The mend: without slot 99 there is nothing to go back to, so nobody is asked.
        {"no slot 99", false, "[Error] -- game over without a previous-choice save (slot 99)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EventScene& s = play("<ゲームオーバー/><話者>-1</話者>とどかない■", [&] {
            // Slot 99 is written or removed explicitly, so neither case depends on a save left
            // from before.
            if (c.slot99) GameDataUtil::saveEventData(engine::Value::makeDictionary(), 99);
            else GameDataUtil::removeSaveData(99);
        });
        // 125 frames go just past the 2.0 s after which the alert would open, so its absence in
        // the second case means something.
        frames(125);
        if (c.slot99) {
            ASSERT_NE(alert(), nullptr);
            alert()->onAlertNo();
        } else {
            EXPECT_EQ(alert(), nullptr);
        }
        if (c.logLine) {
            EXPECT_TRUE(logged(c.logLine));
        }
        ASSERT_TRUE(closes());
        // The line behind the game over must not run. If its level were still on the stack, it
        // would be logged before or after the closing scene.
        EXPECT_FALSE(logged("Text : とどかない")) << "the stack was emptied";
        EXPECT_TRUE(s.isStoryTouchEnabled()) << "the closing scene takes taps";
        frames(40);   // the alert takes the touches until its fade ends
        advanceLine();
        frames(2);
        EXPECT_EQ(exitTaken(), Exit::ScenarioSelect) << "the end rules of the prologue";
    }
}

TEST_F(EventSceneProgress, AfterAnEndingTwoPicturesHoldTheStoryUntilFiveSecondsOrATap)
{
    for (bool waitItOut : {false, true}) {
        SCOPED_TRACE(waitItOut ? "waited out" : "tapped");
        TearDown();
        SetUp();
        EventScene& s = play("<エンディング後処理/><話者>-1</話者>とどかない■");
        auto* first = child<AnimationSprite>(EventScene::kEndPictureTag);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getImagePath(), "bg/bg_talk_493.pg");
        EXPECT_FALSE(s.isStoryTouchEnabled());
        frames(30);
        // Half a second in, this tap falls in the locked time. If it were accepted, the closing
        // subevent would already be logged at the check below.
        tap();   // touch is locked for the first second
        frames(32);
        EXPECT_FALSE(logged("Add Subevent {イベント・システム_プレイ終了後"));
        AnimationSprite* second = nullptr;
        // Looked up by its file because the lookup by tag returns a single node, which may still
        // be the first picture.
        for (const auto& node : s.getChildren())
            if (auto* p = dynamic_cast<AnimationSprite*>(node.get()); p && p->getImagePath() == "bg/bg_talk_498.pg") second = p;
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(s.isStoryTouchEnabled());
        frames(30);
        EXPECT_LT(second->getOpacity(), 255) << "it fades in over 1.0 s";
        frames(32);
        EXPECT_EQ(second->getOpacity(), 255);
        if (waitItOut) {
            // 30 + 32 + 230 = 292 frames since the second picture began, just under the 300 of
            // five seconds. Twenty more cross the limit.
            frames(230);
            EXPECT_FALSE(logged("Add Subevent {イベント・システム_プレイ終了後")) << "5.0 s after it began";
            frames(20);
        } else {
            tap();
        }
        EXPECT_TRUE(logged("Add Subevent {イベント・システム_プレイ終了後"));
        ASSERT_TRUE(closes());
        // A tap and the timer both lead to the closing scene. Whichever comes first, the subevent
        // may be added only once.
        EXPECT_EQ(logCount("Add Subevent {イベント・システム_プレイ終了後"), 1);
    }
}

TEST_F(EventSceneProgress, AReplayGoesBackToItsListWithoutAsking)
{
    struct Case {
        const char* name;
        bool gameOver;
        bool fromTheMenu;
        engine::Color3B fade;
    } cases[] = {
        {"its end", false, false, engine::Color3B::black()},
        {"a game over", true, false, engine::Color3B::black()},
        {"the menu's return, confirmed", false, true, engine::Color3B::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The scene the replay returns to. play() gets a plain pointer to it, so this local keeps
        // the list alive for the whole case.
        auto list = engine::Scene::create();
        EventScene& s = play(std::string(c.gameOver ? "<ゲームオーバー/>" : "") + "<話者>-1</話者>おもいで■", nullptr, 300,
                             list.get());
        EXPECT_TRUE(s.isRecollection());
        // The three ways out: the menu needs a yes to its alert, the plain end needs its line
        // tapped away, and a game over needs no input.
        if (c.fromTheMenu) {
            s.eventMenuDidSelectTitle(nullptr);
            ASSERT_NE(alert(), nullptr);
            alert()->onAlertYes();
            EXPECT_EQ(desktop().effectCount(0), 1);
        } else if (!c.gameOver) {
            advanceLine();
        }
        ASSERT_TRUE(runUntil([&] { return dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene()); },
                             160));
        auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::shared().getRunningScene());
        EXPECT_EQ(fade->getFadeColor(), c.fade);
        if (!c.fromTheMenu) {
            EXPECT_EQ(alert(), nullptr) << "nobody is asked";
        }
        // Neither maker ran and no title was requested, although these same ends would lead there
        // outside a replay.
        EXPECT_FALSE(exitTaken()) << "it pops back to the list";
        EXPECT_FALSE(GameManager::sharedGameManager().inStoryScene);
    }
}

TEST_F(EventSceneProgress, TheMenusTitleRequestAsksAndLeavesOnlyWithTheStorysOwnTouches)
{
    // A second line follows, so the scripts cannot have run out and the exit seen below can come
    // only from the menu.
    EventScene& s = play("<話者>-1</話者>さいご■<話者>-1</話者>もうひとつ■");
    std::vector<std::string> events;
    enginetest::RecordingHandler other("other screen", &events);
    // Stands for a handler that belongs to another screen, to show that leaving takes away the
    // story's registration alone.
    engine::TouchDispatcher::shared().addClaimingHandler(&other, 10, false);
    s.eventMenuDidSelectTitle(nullptr);
    ASSERT_NE(alert(), nullptr);
    auto* message = dynamic_cast<engine::LabelBMFont*>(alert()->getDialog()->getChildByTag(VNDialogView::kTagMessage));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "タイトル画面へ戻ります\nよろしいですか？");
    alert()->onAlertYes();
    EXPECT_EQ(exitTaken(), Exit::Title);
    EXPECT_FALSE(engine::TouchDispatcher::shared().isRegistered(static_cast<engine::TouchesHandler*>(&s)));
    EXPECT_TRUE(engine::TouchDispatcher::shared().isRegistered(&other)) << "the screens' handlers stay";
    // `other` is a local of this test, so it has to leave the shared dispatcher before it is
    // destroyed.
    engine::TouchDispatcher::shared().removeClaimingHandler(&other);
}

TEST_F(EventSceneProgress, WithoutTheScreenAStoryLeadsToTheTitleFollows)
{
    // Takes away the maker installed by SetUp(). The end rules still choose the scenario select,
    // find nothing to open it and fall back to the title with a log line.
    EventScene::setScreenMaker("scenario select", nullptr);
    play("<話者>-1</話者>さいご■", [] { help("ヘルプ・プロローグ終了", "2"); });
    advanceLine();
    frames(2);
    EXPECT_TRUE(logged("[Error] -- no scenario select screen to leave the story for: the title follows"));
    EXPECT_EQ(exitTaken(), Exit::Title);
}
