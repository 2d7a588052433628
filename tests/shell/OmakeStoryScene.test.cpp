// The story replay over a plain scene: which rows show the share mark, the play and share
// buttons, changing character, a replay there and back, the name changed on the way, what a
// share opens in the voice clock (taken when posting), and rows the page cannot play.
#include "ShellTestSupport.hpp"

#include "app/bridge/NativeManager.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/NameEditScene.hpp"
#include "shell/OmakeStoryScene.hpp"
#include "story/player/EventScene.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Rows of content/tables/other/memorydata.tbl and where their page lists them.
constexpr int kByakkoGarden = 12, kByakkoEnd = 5;     // byakko's rows 0 (share 8) and 1 (share 2)
constexpr int kSuzakuRounds = 11;                      // suzaku's row 0, no share
constexpr int kHououTower = 17, kHakujaMorning = 16;   // row 0 of each, share 3
constexpr int kOpening = 0, kOpeningRow = 1;           // the common page: 290 first
constexpr int kPrologueNight = 18, kPrologueNightRow = 4;   // common, no share

// Sets the seen flag by the event's row in the memory table, which is not its row on a character's
// page. Byakko's event 12, for example, is row 0 there.
void see(int event) { GameDataUtil::setSubstituteGameData(Value("1"), "想い出.イベント鑑賞済フラグ[" + std::to_string(event) + "]"); }

// The tests set seen flags, open one character's page over a plain scene and call its handlers
// directly. What leaves the page is checked through the running scene, the host's requests, the
// log and the voice clock's open voices.
class OmakeStorySceneTest : public shelltest::ShellTest {
protected:
    // A second call in the same test builds a new page, which picks up flags set since the first.
    // The tests then go on with the new reference only.
    OmakeStoryScene& open(int character)
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(OmakeStoryScene::scene(character).get());
        frames(2);
        auto* screen = dynamic_cast<OmakeStoryScene*>(runningLayer());
        EXPECT_TRUE(screen);
        return *screen;
    }
    static void choose(OmakeStoryScene& s, int row) { s.didSelectRowAtIndex(s.getTable(), row); }
    static std::string rowText(OmakeStoryScene& s, int row)
    {
        return s.getTable()->cellForRow(row)->getTextLabel()->getString();
    }
    static bool hasShareMark(OmakeStoryScene& s, int row) { return s.getTable()->cellForRow(row)->getIconImage(); }
    // The "(none)" keeps a missing label apart from an empty name.
    static std::string nameShown(OmakeStoryScene& s)
    {
        auto* label = dynamic_cast<LabelBMFont*>(s.getChildByTag(OmakeStoryScene::kTagNameLabel));
        return label ? label->getString() : "(none)";
    }
    // Steps until `Screen` runs on top; false after `limit` frames. A tap every few frames reads on.
    template <typename Screen>
    Screen* runUntilOnTop(int limit, bool tapping)
    {
        // The check comes before the step, so a screen already on top is returned without
        // stepping. When tapping, steps 0, 8, 16 and so on tap instead of running a plain frame.
        for (int i = 0; i < limit; ++i) {
            if (auto* screen = dynamic_cast<Screen*>(runningLayer())) return screen;
            if (tapping && i % 8 == 0) tap({240, 135});
            else frames(1);
        }
        return nullptr;
    }
};

} // namespace

TEST_F(OmakeStorySceneTest, TheShareMarkShowsBeforeAnEventIsSeenTheShareButtonOnlyOnceSeenAndChosen)
{
    // Nothing is seen yet, but both of Byakko's events have a share value, and the mark depends on
    // that value alone.
    OmakeStoryScene& s = open(2);
    EXPECT_EQ(s.getSeenCount(), 0);
    ASSERT_EQ(s.getEvents().size(), 2u);
    for (int row : {0, 1}) {
        EXPECT_EQ(rowText(s, row), "？？？");
        EXPECT_TRUE(hasShareMark(s, row)) << row;
    }
    choose(s, 0);
    EXPECT_EQ(s.getSelectedIndex(), -1) << "an unseen event is only deselected";
    EXPECT_FALSE(s.getPlayButton()->isVisible());
    EXPECT_FALSE(s.getShareButton()->isVisible());

    see(kByakkoGarden);
    OmakeStoryScene& again = open(2);
    EXPECT_EQ(rowText(again, 0), " 1. 白虎　白き庭にて");
    EXPECT_EQ(again.getSeenCount(), 1);
    choose(again, 0);
    EXPECT_EQ(again.getSelectedIndex(), 0);
    EXPECT_TRUE(again.getPlayButton()->isVisible());
    EXPECT_TRUE(again.getShareButton()->isVisible());
    // The count covers both pages: the unseen row chosen on the first one made no sound.
    EXPECT_EQ(static_cast<int>(requestsLike("effect 4").size()), 1);

    // The opposite case: a seen event without a share value can be played, but has neither mark
    // nor share button.
    see(kSuzakuRounds);
    OmakeStoryScene& suzaku = open(1);
    EXPECT_FALSE(hasShareMark(suzaku, 0));
    choose(suzaku, 0);
    EXPECT_TRUE(suzaku.getPlayButton()->isVisible());
    EXPECT_FALSE(suzaku.getShareButton()->isVisible()) << "no share message for this event";
}

TEST_F(OmakeStorySceneTest, ChangingCharacterClearsTheChoiceAndHidesBothButtons)
{
    see(kByakkoGarden);
    see(kByakkoEnd);
    OmakeStoryScene& s = open(2);
    choose(s, 1);
    ASSERT_TRUE(s.getShareButton()->isVisible());
    s.onCharaNext(nullptr);
    EXPECT_EQ(s.getCharacterType(), 3);
    EXPECT_EQ(s.getSelectedIndex(), -1);
    EXPECT_FALSE(s.getPlayButton()->isVisible());
    EXPECT_FALSE(s.getShareButton()->isVisible());
    // Going back rebuilds Byakko's list with its two seen events, but the row chosen before does
    // not come back with it.
    s.onCharaPrev(nullptr);
    EXPECT_EQ(s.getCharacterType(), 2);
    EXPECT_EQ(s.getSeenCount(), 2);
    EXPECT_FALSE(s.getTable()->cellForRow(1)->isSelected());
}

TEST_F(OmakeStorySceneTest, AReplayIsPushedWithItsLoadNumberAndThePageReturnsWhenItEnds)
{
    see(kOpening);
    // Music has to be playing here, or the -1 expected after onPlay() would prove nothing.
    GameManager::sharedGameManager().playBackgroundMusic(0);
    OmakeStoryScene& s = open(0);
    frames(30);
    // The menu is switched off for the way into a replay and on again at the return. Without a
    // choice there is no return, so it has to stay enabled.
    s.onPlay();
    EXPECT_TRUE(s.getMenu()->isEnabled()) << "nothing chosen, nothing played";

    choose(s, kOpeningRow);
    s.onPlay();
    EXPECT_FALSE(s.getMenu()->isEnabled());
    EXPECT_EQ(GameManager::sharedGameManager().currentBgmNumber, -1);
    frames(1);
    auto* fade = dynamic_cast<TransitionFade*>(Director::shared().getRunningScene());
    ASSERT_TRUE(fade) << "a fade leads into the replay";
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.3f);

    // No taps here, since they would already read on in the story once it opens.
    EventScene* story = runUntilOnTop<EventScene>(60, false);
    ASSERT_TRUE(story);
    // A replay's load number is 300 plus the event id, so event 0 gives 300.
    EXPECT_EQ(story->getLoadNumber(), 300 + kOpening);
    EXPECT_TRUE(story->isRecollection());

    OmakeStoryScene* back = runUntilOnTop<OmakeStoryScene>(3000, true);
    ASSERT_TRUE(back) << dumpLog();
    // The same page object returns: it stayed below the replay, which is why its chosen row is
    // still set at the end.
    EXPECT_EQ(back, &s);
    EXPECT_EQ(logCount("[Function] -- Text : わたしも、いつか/あの場所から見てみたいです"), 1) << "the replay's last line";
    EXPECT_TRUE(s.getMenu()->isEnabled());
    EXPECT_EQ(s.getSelectedIndex(), kOpeningRow);
}

TEST_F(OmakeStorySceneTest, ANameChangedInTheNameEntryShowsAtOnceOnReturn)
{
    OmakeStoryScene& s = open(0);
    EXPECT_EQ(nameShown(s), "さやね");
    frames(30);
    s.onChangeName();
    EXPECT_FALSE(s.getMenu()->isEnabled());
    NameEditScene* entry = runUntilOnTop<NameEditScene>(60, false);
    ASSERT_TRUE(entry);
    frames(30);
    // The text is handed in directly in place of the keyboard, and then confirmed by
    // onInputDone().
    entry->didExitTextField(entry, "みお");
    entry->onInputDone();
    ASSERT_TRUE(runUntilOnTop<OmakeStoryScene>(60, false));
    // Reads the label of the page opened before the change, so the page has to refresh its name
    // when it returns.
    EXPECT_EQ(nameShown(s), "みお");
    EXPECT_TRUE(s.getMenu()->isEnabled());
}

TEST_F(OmakeStorySceneTest, APostedShareOpensTheVoiceOfThePagesCharacterAndAFailedOneNothing)
{
    // The character is the page's number, while openedCharacter is the voice clock's index. The
    // two differ: page 7 opens index 5 and page 6 opens index 6.
    const struct {
        const char* name;
        int character;
        int row;
        bool fails;
        int openedCharacter;   // -1: nothing opens
    } cases[] = {
        {"houou, share 3", 7, 0, false, 5},
        {"hakuja, share 3", 6, 0, false, 6},
        {"a failed post", 7, 0, true, -1},
        {"the common story", 0, kPrologueNightRow, false, -1},
    };
    // Share values 1 to 9 map to slots 10 to 18, so share 3 opens slot 12.
    constexpr int kSlot = 12;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new host and cleared voices. Otherwise the exact counts below
        // would include earlier cases, and a voice opened by one case would still be open in the
        // next.
        startHost({});
        UserDefaults::shared().clear();   // where the voice clock keeps its open voices
        for (int event : {kHououTower, kHakujaMorning, kPrologueNight}) see(event);
        // The demo's common events have no share message; this one is given one.
        GameDataUtil::getCoreDataObject("想い出イベント")->atOrNull(kPrologueNight)->set("Twitter", Value("3"));
        desktop().sharePostsFail = c.fails;
        OmakeStoryScene& s = open(c.character);
        choose(s, c.row);
        // The button needs only a seen event with a share value, so it shows on the common page
        // too. That no text exists for character 0 comes out only in onTwitter().
        ASSERT_TRUE(s.getShareButton()->isVisible());
        s.onTwitter();
        frames(3);
        const auto shares = requestsLike("share ");
        if (c.character == 0) {
            EXPECT_TRUE(shares.empty()) << "the common story has no share text";
            EXPECT_EQ(logCount("no share text for \"序章　書記寮の夜\" of character 0"), 1);
        } else {
            // A failing post is still sent once; what differs is that no success comes back, so no
            // voice opens.
            ASSERT_EQ(shares.size(), 1u);
            EXPECT_NE(shares[0].find("「" + s.getEvents().at(c.row).get("名前").asString() + "」"), std::string::npos)
                << shares[0];
        }
        EXPECT_EQ(logCount("send twitter"), c.openedCharacter >= 0 ? 1 : 0);
        // Looks at every character and slot, so a voice opened in the wrong place fails too. With
        // openedCharacter at -1 the comparison is false throughout and all voices have to be
        // closed.
        for (int index = 0; index < RoraziUtils::kCharacterCount; ++index)
            for (int slot = 10; slot <= 18; ++slot)
                EXPECT_EQ(RoraziUtils::isVoiceOpen(index, slot), index == c.openedCharacter && slot == kSlot)
                    << index << " " << slot;
    }
}

// The host reports success later: the player may have chosen another event or character by then.
TEST_F(OmakeStorySceneTest, AShareOpensWhatWasPostedEvenAfterThePlayerMovedOn)
{
    see(kHououTower);
    see(3);
    OmakeStoryScene& s = open(7);
    desktop().sharePostsFail = true;   // the success is reported by hand below
    choose(s, 0);
    s.onTwitter();
    // Both the choice and the character change while the post is still waiting for its result.
    choose(s, 1);
    s.onCharaNext(nullptr);
    // Reports the success by hand. The voice has to be the one fixed when posting, index 5 and
    // slot 12 for page 7's share 3, whatever the page shows now.
    NativeManager::sharedNativeManager()->finishTwitter();
    EXPECT_TRUE(RoraziUtils::isVoiceOpen(5, 12));
    for (int index = 0; index < RoraziUtils::kCharacterCount; ++index) {
        if (index != 5) {
            EXPECT_FALSE(RoraziUtils::isVoiceOpen(index, 12)) << index;
        }
    }
    // A second report without a new post finds nothing waiting, so the log count stays at 1.
    NativeManager::sharedNativeManager()->finishTwitter();
    EXPECT_EQ(logCount("the share opens voice"), 1) << "one post opens one voice";
}

// Needs no running host, because the mapping is a static function of the page's character and the
// share text. Characters 1 to 5 move down by one, 6 stays 6 and 7 becomes 5; the slot is the value
// plus 9, so character 5 with "9" gives index 4 and slot 18. Character 0, character 8 and values
// outside 1-9 give nothing.
TEST(OmakeShareUnlock, TheVoiceClockCharacterAndSlotOfAShare)
{
    hosttest::LogRecorder quiet;
    const struct {
        int character;
        const char* value;
        int index;   // -1: none
        int slot;
    } cases[] = {
        {1, "1", 0, 10}, {5, "9", 4, 18}, {7, "3", 5, 12}, {6, "3", 6, 12}, {0, "3", -1, 0},
        {3, "なし", -1, 0}, {3, "0", -1, 0}, {3, "10", -1, 0}, {3, "x", -1, 0}, {3, "", -1, 0}, {8, "1", -1, 0},
    };
    for (const auto& c : cases) {
        auto unlock = OmakeStoryScene::shareUnlockFor(c.character, c.value);
        if (c.index < 0) {
            EXPECT_FALSE(unlock) << c.character << " " << c.value;
            continue;
        }
        ASSERT_TRUE(unlock) << c.character << " " << c.value;
        EXPECT_EQ(unlock->characterIndex, c.index);
        EXPECT_EQ(unlock->slot, c.slot);
    }
    EXPECT_EQ(quiet.count("share value \"10\" is not 1-9"), 1);
}

namespace {
// Rows the tables cannot make: the data layer numbers every event itself.
class BadRowsStoryScene : public OmakeStoryScene {
public:
    // The object is complete before initWithType runs, so a call to eventList() from there reaches
    // the override below.
    static RefPtr<BadRowsStoryScene> create() { return adoptIfInit(new BadRowsStoryScene(), &BadRowsStoryScene::initWithType, 1); }

protected:
    // Returns the same five rows for whichever character is asked for: four unusable ids and,
    // last, a good one as the control.
    Value eventList(int) const override
    {
        Value list = Value::makeArray();
        for (const char* id : {"なし", "x7", "", "-2", "4"}) {
            Value event = Value::makeDictionary();
            event.set("名前", Value("壊れた行"));
            event.set("イベントID", Value(id));
            // All rows count as seen, so only the id can be the reason for refusing one.
            event.set("イベント鑑賞済フラグ", Value("1"));
            event.set("Twitter", Value("なし"));
            list.push(std::move(event));
        }
        return list;
    }
};
} // namespace

TEST_F(OmakeStorySceneTest, AnEventWhoseIdIsNoNumberCannotBeReplayed)
{
    // The same steps as open(), written out because that helper creates the ordinary page and not
    // this subclass.
    auto below = Scene::create();
    below->addChild(Layer::create().get());
    run(below);
    auto page = BadRowsStoryScene::create();
    ASSERT_TRUE(page);
    auto scene = Scene::create();
    scene->addChild(page.get());
    Director::shared().pushScene(scene.get());
    frames(2);
    // The four bad rows behave like unseen ones: no choice, no play button and no highlight image.
    for (int row = 0; row < 4; ++row) {
        choose(*page, row);
        EXPECT_EQ(page->getSelectedIndex(), -1) << row;
        EXPECT_FALSE(page->getPlayButton()->isVisible()) << row;
        EXPECT_FALSE(page->getTable()->cellForRow(row)->getSelectImage()) << row;
    }
    EXPECT_GE(logCount("OmakeStoryScene - row 1: イベントID \"なし\" is no number"), 1);
    EXPECT_GE(logCount("OmakeStoryScene - row 2: イベントID \"x7\" is no number"), 1);
    // The control row shows that the bad rows before it do not block the page. Its id 4 leads to
    // load number 304.
    choose(*page, 4);
    EXPECT_EQ(page->getSelectedIndex(), 4);
    page->onPlay();
    EXPECT_TRUE(runUntilOnTop<EventScene>(60, false));
    EXPECT_EQ(dynamic_cast<EventScene*>(runningLayer())->getLoadNumber(), 304);
}
