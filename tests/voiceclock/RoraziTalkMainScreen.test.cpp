// The talk screen with the clock set: the visit (rise, fall, nothing), the gauge and its
// animation, the effects, taps and figures, the clock and the backgrounds, the menu, bad input.
#include "VoiceClockScreenTest.hpp"

#include "engine/menu/MenuItemSprite.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziCharacterNode.hpp"
#include "voiceclock/RoraziTalkMainScreen.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <gtest/gtest.h>

#include <cstdio>

using namespace engine;
using voiceclocktest::ScreenTest;

namespace {
// Drives the talk screen from outside with stored values, a set clock, taps and whole frames, and
// reads the outcome from the node tree, the stored values, the log and the sound timeline. The
// visit is decided while the screen opens, so whatever it depends on has to be stored before
// open(). A rise or fall keeps the screen busy until effect and gauge are done, and a test that
// needs touch or the menu after one settles the screen first. The tests of taps, clock and
// backgrounds store today as the last visit, which gives a visit without an effect.
constexpr int kSuzaku = 0;
using Screen = RoraziTalkMainScreen;

class TalkScreenTest : public ScreenTest {
protected:
    Screen* open(int characterIndex = kSuzaku)
    {
        // The temporary scene handle ends with this statement, so the scene lives on only through
        // what start() keeps.
        start(Screen::scene(characterIndex).get());
        return screen<Screen>();
    }
    // Frames until the visit's effect and gauge are done (at most `limit`); the frames it took.
    int settle(Screen* talk, int limit = 600)
    {
        int n = 0;
        // A screen that stays busy ends the loop at the limit instead of hanging the run, so the
        // caller still has to check isBusy() or compare the count with the limit.
        while (talk->isBusy() && n < limit) {
            frames(1);
            ++n;
        }
        return n;
    }
    // Sets up what an earlier visit would have left. An empty lastLogin leaves the date key
    // untouched rather than clearing it, and the key is fixed, so this helper fits character 0
    // only.
    static void store(float friendPoint, int highest, const std::string& lastLogin)
    {
        RoraziUtils::setFriendPoint(kSuzaku, friendPoint);
        RoraziUtils::setMaxFriendPoint(kSuzaku, highest);
        if (!lastLogin.empty()) UserDefaults::shared().setString("VoicLastLoginKey00", lastLogin);
    }
    static std::string lastLogin() { return UserDefaults::shared().getString("VoicLastLoginKey00", ""); }
    // Null means either that the frame is missing or that it holds no fill, which is the normal
    // state at friendship 0.
    static Node* fill(Screen* talk)
    {
        Node* frame = talk->getChildByTag(Screen::kTagGaugeFrame);
        return frame ? frame->getChildByTag(Screen::kTagGaugeFill) : nullptr;
    }
    // A talk list for suzaku in the pack: one any-time voice per entry given.
    void writeTalkList(const std::vector<std::pair<std::string, std::string>>& wuAndFile)
    {
        // Ids count up from 1 in the order given. One pair of "00010021" and "rz_001.sg" becomes
        // [{"id": 1, "wu_id": "wu_00010021", "fileName": "rz_001.sg"}]. The strings go in
        // unescaped, so they must not hold quotes or backslashes.
        std::string text = "[";
        int id = 1;
        for (const auto& [wu, file] : wuAndFile) {
            if (id > 1) text += ",";
            text += "{\"id\": " + std::to_string(id++) + ", \"wu_id\": \"wu_" + wu + "\", \"fileName\": \"" + file + "\"}";
        }
        writeText("crono/rorazi_talk_00.json", text + "]");
    }
    // Counts the timeline entries that begin with "play 2 ". Searching from position 0 matches the
    // prefix only at the start, and effect sounds are left out because theirs is "play 3".
    int voicesPlayed() const
    {
        return static_cast<int>(std::count_if(timeline.begin(), timeline.end(), [](const std::string& entry) {
            return entry.rfind("play 2 ", 0) == 0;
        }));
    }
    // Taps the middle of the screen and lets the voice play out.
    void talkOnce(Screen* talk)
    {
        tap({135, 240});
        // Gives up after 900 frames, 15 seconds at 60 frames a second, so a voice that never ends
        // cannot hang the test.
        for (int i = 0; i < 900 && talk->isTalking(); ++i) frames(1);
    }
};
} // namespace

// ---- the visit --------------------------------------------------------------------------------------

struct VisitCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold no
    // spaces or punctuation.
    const char* what;
    bool stored;          // false: a first visit, nothing stored
    // This and the next two fields are ignored when stored is false.
    float friendPoint;
    int highest;
    const char* lastLogin;
    int figure;           // the first figure's waist-up id
    const char* effect;   // the sound of the effect, or "" for none
    // The stored friendship once the visit is over. The shown value is compared with it only when
    // an effect ran.
    float after;
};
class TalkVisitTest : public TalkScreenTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(TalkVisitTest, RisesFallsOrShowsTheNormalFigureByTheDaysSinceTheLastVisit)
{
    const VisitCase& c = GetParam();
    // Skipped for a first visit, so that the keys are absent instead of holding zeros.
    if (c.stored) store(c.friendPoint, c.highest, c.lastLogin);
    Screen* talk = open();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(talk->getCharacter(), nullptr);
    EXPECT_EQ(talk->getCharacter()->getWuId(), c.figure);
    const bool effect = c.effect[0] != '\0';
    // Checked before any frame has run: a visit with an effect locks the screen from the moment it
    // opens, although the effect itself starts later.
    EXPECT_EQ(talk->isBusy(), effect);
    settle(talk);
    EXPECT_FALSE(talk->isBusy());
    if (effect) {
        EXPECT_TRUE(inTimeline(c.effect));
    } else {
        // Both effect sounds begin with "play 3", so a quiet visit must leave no such entry at
        // all.
        EXPECT_TRUE(std::none_of(timeline.begin(), timeline.end(), [](auto& e) { return e.rfind("play 3", 0) == 0; }));
    }
    EXPECT_FLOAT_EQ(RoraziUtils::getFriendPoint(kSuzaku), c.after);
    if (effect) {
        EXPECT_FLOAT_EQ(talk->getShownFriendPoint(), c.after);
    }
    // Even a visit that changes nothing stamps today's date. Otherwise the next visit would count
    // its days from an older one.
    EXPECT_EQ(lastLogin(), "2026/05/10");
    // Whatever the visit, touch and the hardware keys are on once it is over.
    EXPECT_TRUE(talk->isKeypadEnabled());
    EXPECT_TRUE(talk->isTouchEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Visits, TalkVisitTest,
    ::testing::Values(VisitCase{"FirstVisit", false, 0, 0, "", 10010, "play 3 sound/seev/SEEV002.sg", 1.0f},
                      VisitCase{"SameDay", true, 1.0f, 1, "2026/05/10", 10000, "", 1.0f},
                      VisitCase{"NextDay", true, 1.0f, 1, "2026/05/09", 10010, "play 3 sound/seev/SEEV002.sg", 1.5f},
                      VisitCase{"ThreeDaysLater", true, 1.5f, 1, "2026/05/07", 10021, "play 3 sound/seev/SEEV003.sg", 0.0f},
                      VisitCase{"GapWithNothingToLose", true, 0.0f, 1, "2026/05/07", 10000, "", 0.0f},
                      VisitCase{"NextDayAtTheTop", true, 6.0f, 6, "2026/05/09", 10000, "", 6.0f}),
    [](const auto& test) { return std::string(test.param.what); });

class DailyResetTest : public TalkScreenTest, public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(DailyResetTest, PlayCountsResetWhenTheStoredDateIsBeforeToday)
{
    const auto [stored, resets] = GetParam();
    // An empty string stands for no stored date, which must count as a day before today.
    if (stored[0]) UserDefaults::shared().setString("TalkPlayCountDaylyKey", stored);
    open();
    // The stored date ends as today in all three cases, so only this log line tells a reset from a
    // day that needed none.
    EXPECT_EQ(log.has("再生回数初期化日時更新 - 2026/05/10"), resets);
    EXPECT_EQ(UserDefaults::shared().getString("TalkPlayCountDaylyKey", ""), "2026/05/10");
}

INSTANTIATE_TEST_SUITE_P(StoredDates, DailyResetTest,
                         ::testing::Values(std::make_pair("", true), std::make_pair("2026/05/09", true),
                                           std::make_pair("2026/05/10", false)));

// ---- the gauge --------------------------------------------------------------------------------------

class FillTest : public TalkScreenTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

// The cases follow 130 units a point up to 2 and 65 a point above it: 1.5 gives 195, 3 gives 260 +
// 65 = 325 and 6 gives 260 + 4 * 65 = 520.
TEST_P(FillTest, HeightFollowsTheFriendshipAndSitsAt16And173InTheFrame)
{
    const auto [friendPoint, height] = GetParam();
    store(friendPoint, 6, "2026/05/10");   // same day: no animation
    Screen* talk = open();
    EXPECT_FLOAT_EQ(Screen::fillHeightFor(friendPoint), height);
    Node* bar = fill(talk);
    // At friendship 0 there is no fill node at all, rather than one of height 0, so the box below
    // must not be read.
    if (height == 0) {
        EXPECT_EQ(bar, nullptr);
        return;
    }
    ASSERT_NE(bar, nullptr);
    const Rect box = bar->boundingBox();
    EXPECT_NEAR(box.size.width, 30, 0.01f);
    EXPECT_NEAR(box.size.height, height, 0.01f);
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 16 + 15, 0.01f);
    // The bottom edge stays at 173 and the bar grows upwards: a height of 130 puts the centre at
    // 238 and the top at 303.
    EXPECT_NEAR(box.origin.y + box.size.height / 2, 173 + height / 2, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Levels, FillTest,
                         ::testing::Values(std::make_pair(1.0f, 130.0f), std::make_pair(1.5f, 195.0f),
                                           std::make_pair(2.0f, 260.0f), std::make_pair(3.0f, 325.0f),
                                           std::make_pair(6.0f, 520.0f), std::make_pair(0.0f, 0.0f)));

TEST_F(TalkScreenTest, GaugeAnimatesOneHundredthPerFrameFromZeroToOne)
{
    // A first visit: 0.0 → 1.0 in 100 frames once the effect has ended.
    Screen* talk = open();
    std::vector<float> shown;   // from the frame the target was set in
    while (talk->isBusy() && shown.size() < 200) {
        frames(1);
        // The target stays 0 while the effect runs, so those frames are not recorded. The frame
        // that sets the target already takes the first step, which makes the first entry 0.01 and
        // not 0.
        if (talk->getTargetFriendPoint() != 0.0f) shown.push_back(talk->getShownFriendPoint());
    }
    // Exactly 100 entries also means that the screen stops being busy on the frame of the last
    // step, not a frame later.
    ASSERT_EQ(shown.size(), 100u);
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_NEAR(shown[i], 0.01f * float(i + 1), 1e-4f) << i;
    // Adding 0.01 a hundred times in floats may miss 1.0 slightly. The exact comparison requires
    // the last step to land on the target itself.
    EXPECT_EQ(shown.back(), 1.0f);
    EXPECT_TRUE(talk->isTouchEnabled());
}

TEST_F(TalkScreenTest, TheLastClimbEndsOnSixAndRecovers)
{
    // 5.85 → 6.0 is 14.99996 hundredths in floats: fifteen steps, the last one on 6.0 exactly.
    store(5.85f, 5, "2026/05/09");
    Screen* talk = open();
    // Cutting 14.99996 down to 14 steps would stop the gauge near 5.99. A count below the limit
    // shows that the animation reached its end and released the screen.
    EXPECT_LT(settle(talk), 600);
    EXPECT_EQ(talk->getShownFriendPoint(), 6.0f);
    EXPECT_EQ(RoraziUtils::getFriendPoint(kSuzaku), 6.0f);
    EXPECT_FALSE(talk->isBusy());
    EXPECT_TRUE(talk->isKeypadEnabled());
    EXPECT_NEAR(fill(talk)->boundingBox().size.height, 520, 0.01f);
}

TEST_F(TalkScreenTest, AnUpdateThatChangesNothingRecoversAtOnce)
{
    // With no difference there is no step to take, and the screen must not wait for one.
    store(2.0f, 2, "2026/05/10");
    Screen* talk = open();
    talk->userActionContronl();
    talk->updateFriendPoint();
    EXPECT_FALSE(talk->isBusy());
    EXPECT_TRUE(talk->isTouchEnabled());
    EXPECT_TRUE(talk->isKeypadEnabled());
    EXPECT_EQ(talk->getShownFriendPoint(), 2.0f);
}

TEST_F(TalkScreenTest, AScreenLeftOpenPastMidnightKeepsItsVisitUntilTheNextOne)
{
    setClock("2026-05-10 23:59");
    store(1.0f, 1, "2026/05/10");
    Screen* talk = open();
    setClock("2026-05-11 00:00");
    // Three seconds give the once-a-second clock several chances to see the new day. The stored
    // login stays 2026/05/10, so opening the screen again on the 11th would still count as a
    // next-day visit.
    frames(180);
    EXPECT_FALSE(talk->isBusy());
    EXPECT_EQ(talk->getCharacter()->getWuId(), 10000);
    EXPECT_EQ(lastLogin(), "2026/05/10");
    EXPECT_EQ(RoraziUtils::getFriendPoint(kSuzaku), 1.0f);
}

TEST_F(TalkScreenTest, TheEffectStartsOneSecondInAndLeavesNoTextureBehind)
{
    Screen* talk = open();
    int frame = 0;
    // The limit is twice the expected 60 frames, so an effect that never starts fails the check
    // below instead of looping on.
    while (!inTimeline("play 3 sound/seev/SEEV002.sg") && frame < 120) {
        frames(1);
        ++frame;
    }
    EXPECT_NEAR(frame, 60, 1);
    EXPECT_TRUE(cached("crono/frame/eni_up_15.pg")) << "the effect's pictures load when it starts";
    settle(talk);
    char path[64];
    for (int i = 1; i <= 15; ++i) {
        std::snprintf(path, sizeof path, "crono/frame/eni_up_%02d.pg", i);
        // The pictures are held in two caches under the same paths, as textures and as sprite
        // frames, and the effect has to clear both.
        EXPECT_FALSE(cached(path)) << path;
        EXPECT_EQ(SpriteFrameCache::shared().spriteFrameByName(path), nullptr) << path;
    }
}

TEST_F(TalkScreenTest, GaugeClosesFiveSecondsAfterItWasBuilt)
{
    store(2.0f, 2, "2026/05/10");
    Screen* talk = open();
    Node* frame = talk->getChildByTag(Screen::kTagGaugeFrame);
    // 0.375 scales the picture's size to screen units. With the centre at width / 2 the left edge
    // touches the screen's left side; at -width / 2 the whole frame lies just outside it.
    const float width = frame->getContentSize().width * 0.375f;
    EXPECT_FLOAT_EQ(frame->getPositionX(), width / 2);
    EXPECT_FLOAT_EQ(frame->getPositionY(), 480 * 0.55f);
    // Two frames short of the 300 that make five seconds, so the gauge must still be shown. The
    // ten frames after it cover the timer and the slide out.
    frames(298);
    EXPECT_TRUE(talk->isGaugeShown());
    frames(10);
    EXPECT_FALSE(talk->isGaugeShown());
    EXPECT_FLOAT_EQ(frame->getPositionX(), -width / 2);
}

// ---- taps and figures -------------------------------------------------------------------------------

TEST_F(TalkScreenTest, TapsDrawAVoiceShowItsFigureAndAlternateTheFigureTags)
{
    // With a single entry the draw has only one possible result, so the figure and file expected
    // below are certain.
    writeTalkList({{"00010021", "rz_001.sg"}});
    store(1.0f, 1, "2026/05/10");
    Screen* talk = open();
    frames(30);
    EXPECT_EQ(talk->getFigureTag(), Screen::kTagFigureA);

    // The menu corner is not the screen's (here beside the menu button); the edge below it is.
    tap({215, 425});
    frames(2);
    EXPECT_EQ(voicesPlayed(), 0);
    tap({250, 300});
    frames(2);
    EXPECT_EQ(voicesPlayed(), 1);
    EXPECT_TRUE(inTimeline("play 2 sound/voice/rorazi/rz_001.sg"));
    EXPECT_TRUE(talk->isTalking());
    EXPECT_EQ(talk->getFigureTag(), Screen::kTagFigureB);
    EXPECT_EQ(talk->getCharacter()->getWuId(), 10021);
    // The new figure carries the other tag, so finding nothing under the old one proves that the
    // old figure was removed and not just covered.
    EXPECT_EQ(talk->getChildByTag(Screen::kTagFigureA), nullptr) << "the old figure left";
    EXPECT_FALSE(cached("crono/wu/wu_00010000.pg")) << "with its textures";

    // A second tap while the voice plays does nothing.
    tap({135, 240});
    frames(2);
    EXPECT_EQ(voicesPlayed(), 1);
    // The mouth moves while the voice is audible and rests at the end.
    bool spoke = false;
    for (int i = 0; i < 900 && talk->isTalking(); ++i) {
        frames(1);
        // Latched: one frame with a mouth state below 4 is enough, whatever the later frames show.
        spoke = spoke || talk->getCharacter()->getMouthState() < 4;
    }
    EXPECT_TRUE(spoke);
    EXPECT_FALSE(talk->isTalking());
    // Allows the mouth two frames to come to rest after the voice has ended.
    frames(2);
    EXPECT_EQ(talk->getCharacter()->getMouthState(), RoraziCharacterNode::kMouthRest);

    // The only voice in the list is drawn again, so the tag goes from B back to A and the count
    // reaches 2.
    talkOnce(talk);
    EXPECT_EQ(talk->getFigureTag(), Screen::kTagFigureA);
    EXPECT_EQ(voicesPlayed(), 2);
}

TEST_F(TalkScreenTest, AMissingVoiceShowsTheFigureLogsAndLetsTheNextTapTalk)
{
    // The list names a file that this test never writes, so the draw succeeds and only the playing
    // fails.
    writeTalkList({{"00010021", "missing.sg"}});
    store(1.0f, 1, "2026/05/10");
    Screen* talk = open();
    tap({135, 240});
    frames(1);
    EXPECT_EQ(talk->getCharacter()->getWuId(), 10021);
    // Were the screen still marked as talking here, it would ignore the next tap, as it does while
    // a voice plays.
    EXPECT_FALSE(talk->isTalking());
    EXPECT_EQ(voicesPlayed(), 0);
    EXPECT_TRUE(log.has("[Error] -- File Not Found Exception sound/voice/rorazi/missing.sg"));
    tap({135, 240});
    frames(1);
    // The failed first tap had already moved the tag from A to B, so A here means that a second
    // figure was put up.
    EXPECT_EQ(talk->getFigureTag(), Screen::kTagFigureA) << "the next tap drew again";
}

TEST_F(TalkScreenTest, AnUnreadableTalkListKeepsTheFigureAndTheScreenResponsive)
{
    writeText("crono/rorazi_talk_00.json", "{ this is not a list");
    store(1.0f, 1, "2026/05/10");
    Screen* talk = open();
    tap({135, 240});
    frames(1);
    EXPECT_EQ(talk->getCharacter()->getWuId(), 10000);
    // Without a drawn voice no figure is swapped, so the tag does not alternate either.
    EXPECT_EQ(talk->getFigureTag(), Screen::kTagFigureA);
    EXPECT_FALSE(talk->isTalking());
    EXPECT_TRUE(log.has("no voice to play"));
}

// ---- clock and backgrounds --------------------------------------------------------------------------

TEST_F(TalkScreenTest, ClockPlacesSixPicturesAndTheHourSignTurnsAt23And01)
{
    setClock("2026-05-10 22:59");
    store(1.0f, 1, "2026/05/10");
    Screen* talk = open();
    // A picture of the sheet is known by its rectangle there.
    auto frameOf = [&](int tag) {
        auto* sprite = dynamic_cast<Sprite*>(talk->getChildByTag(tag));
        return sprite ? sprite->getTextureRect() : Rect();
    };
    auto frameNamed = [](const std::string& name) {
        SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(name);
        // A missing frame gives a size of -1 while a missing sprite gives an empty rectangle, so
        // two failed lookups never compare equal.
        return frame ? frame->getRect() : Rect(0, 0, -1, -1);
    };
    const struct {
        int tag;
        // Counted in picture widths from the left. Place 5 stays empty, which sets the sign apart
        // from the minutes.
        int place;
    } places[] = {{Screen::kTagClockHourTens, 0}, {Screen::kTagClockHourOnes, 1}, {Screen::kTagClockColon, 2},
                  {Screen::kTagClockMinuteTens, 3}, {Screen::kTagClockMinuteOnes, 4}, {Screen::kTagClockSign, 6}};
    for (const auto& p : places) {
        Node* picture = talk->getChildByTag(p.tag);
        ASSERT_NE(picture, nullptr) << p.tag;
        // One place is 64 * 0.375 = 24 wide, so the hour's ones start at 29 and the sign at 149.
        // With the anchor at the top left, 475 is the top edge.
        EXPECT_FLOAT_EQ(picture->getPositionX(), 5 + 64 * 0.375f * p.place) << p.tag;
        EXPECT_FLOAT_EQ(picture->getPositionY(), 475) << p.tag;
        EXPECT_EQ(picture->getAnchorPoint(), Vec2(0, 1));
        EXPECT_FLOAT_EQ(picture->getScale(), 0.375f);
    }
    EXPECT_EQ(frameOf(Screen::kTagClockHourTens), frameNamed("clock_2.png"));
    EXPECT_EQ(frameOf(Screen::kTagClockMinuteOnes), frameNamed("clock_9.png"));
    EXPECT_EQ(frameOf(Screen::kTagClockSign), frameNamed("koku_0011.png"));
    // The sign holds for two hours and turns at the odd ones. The cases agree with (hour + 1) / 2
    // modulo 12 in whole numbers: 22 gives 11, 23 and 0 give 0, and 1 gives 1.
    const struct {
        const char* when;
        const char* sign;
    } turns[] = {{"2026-05-10 23:00", "koku_0000.png"}, {"2026-05-11 00:59", "koku_0000.png"},
                 {"2026-05-11 01:00", "koku_0001.png"}};
    for (const auto& turn : turns) {
        setClock(turn.when);
        // One frame more than a second, so a clock check falls inside the wait wherever the last
        // one was.
        frames(61);
        EXPECT_EQ(frameOf(Screen::kTagClockSign), frameNamed(turn.sign)) << turn.when;
    }
    EXPECT_EQ(frameOf(Screen::kTagClockHourOnes), frameNamed("clock_1.png"));
}

TEST_F(TalkScreenTest, BackgroundCrossesToNightAt18WithOneSecondFades)
{
    setClock("2026-05-10 17:59");
    store(1.0f, 1, "2026/05/10");
    Screen* talk = open();
    frames(60);
    Node* day = talk->getChildByTag(RoraziBaseScreen::kTagDayBackground);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->getOpacity(), 255);
    EXPECT_FALSE(talk->isNightShown());
    setClock("2026-05-10 18:00");
    frames(60);   // the clock checks once a second
    Node* night = talk->getChildByTag(RoraziBaseScreen::kTagSecondBackground);
    ASSERT_NE(night, nullptr);
    EXPECT_TRUE(talk->isNightShown());
    EXPECT_EQ(night->getZOrder(), -1);
    // Keeps the day background alive after the screen drops it. Without this reference the checks
    // after the fade would read a freed node.
    RefPtr<Node> leaving(day);
    // Half of the one-second fade: both opacities should be near 128, and the wide bounds leave
    // room for the frame on which it started.
    frames(30);
    EXPECT_GT(night->getOpacity(), 60);
    EXPECT_LT(night->getOpacity(), 200);
    EXPECT_LT(leaving->getOpacity(), 200);
    EXPECT_TRUE(leaving->hasParent());
    // Brings the total to 65 frames, just past the end of the fade and the removal that follows
    // it.
    frames(35);
    EXPECT_EQ(night->getOpacity(), 255);
    EXPECT_FALSE(leaving->hasParent()) << "the day background left after its fade";
}

// ---- the menu ---------------------------------------------------------------------------------------

TEST_F(TalkScreenTest, MenuSlidesTheFooterInAndClosesItselfAfterFiveSeconds)
{
    store(1.0f, 1, "2026/05/10");
    Screen* talk = open();
    auto menuImage = [&] {
        // Looks everything up anew on each call, because the button's image changes as the menu
        // opens and closes.
        Node* menu = talk->getChildByTag(RoraziBaseScreen::kTagHeaderMenu);
        auto* button = menu ? dynamic_cast<MenuItemSprite*>(menu->getChildByTag(RoraziBaseScreen::kTagMenuButton)) : nullptr;
        auto* image = button ? dynamic_cast<Sprite*>(button->getNormalImage()) : nullptr;
        return image ? image->getTexture() : nullptr;
    };
    auto texture = [](const char* path) { return TextureCache::shared().textureForKey(path); };
    EXPECT_EQ(menuImage(), texture("crono/ui/ic_head_menu_white.pg"));
    Node* buttons = talk->getChildByTag(RoraziBaseScreen::kTagFooterMenu);
    ASSERT_NE(buttons, nullptr);
    EXPECT_LT(buttons->getChildren().front()->getPositionY(), 0) << "parked below the screen";

    talk->onClickMenu();
    EXPECT_TRUE(talk->isBusy());
    EXPECT_TRUE(inTimeline("sound 5"));
    talk->onClickMenu();   // ignored while it moves
    // Had the second click counted, it would have closed the menu again.
    EXPECT_TRUE(talk->isMenuOpen());
    EXPECT_EQ(menuImage(), texture("crono/ui/ic_head_menu_white_02.pg"));
    frames(7);
    buttons = talk->getChildByTag(RoraziBaseScreen::kTagFooterMenu);
    Node* bar = talk->getChildByTag(RoraziBaseScreen::kTagFooterBar);
    EXPECT_EQ(buttons->getPosition(), Vec2(0, 58));
    // Half the scaled height as the centre puts the bar's lower edge exactly on the bottom of the
    // screen.
    EXPECT_FLOAT_EQ(bar->getPositionY(), bar->getContentSize().height * 0.375f / 2);
    EXPECT_FALSE(talk->isBusy());
    for (const auto& button : buttons->getChildren()) EXPECT_TRUE(static_cast<MenuItem*>(button.get())->isEnabled());

    // Holds the footer so that its parent and final position can still be read after the screen
    // has let it go.
    RefPtr<Node> leaving(buttons);
    frames(300);
    EXPECT_FALSE(talk->isMenuOpen());
    EXPECT_EQ(menuImage(), texture("crono/ui/ic_head_menu_white.pg"));
    // At this point the menu already counts as closed, but the footer may still be sliding. Its
    // 0.15 s are nine frames.
    frames(10);
    EXPECT_FALSE(leaving->hasParent()) << "the footer left after closing in 0.15 s";
    EXPECT_EQ(leaving->getPosition(), Vec2(0, -27));
}

TEST_F(TalkScreenTest, TheMenuKeyWorksOnlyAfterRecovery)
{
    Screen* talk = open();   // a first visit: busy with the rise
    // Well before the effect starts at about frame 60, so the key arrives while the visit still
    // holds the screen.
    frames(10);
    menuKey();
    EXPECT_FALSE(talk->isMenuOpen());
    settle(talk);
    menuKey();
    EXPECT_TRUE(talk->isMenuOpen());
    // Lets the footer finish its slide, since a press during the movement could be ignored like
    // the second click in the test above.
    frames(10);
    menuKey();
    EXPECT_FALSE(talk->isMenuOpen());
    EXPECT_TRUE(inTimeline("sound 3"));
}

// ---- bad stored values --------------------------------------------------------------------------------

class ClampTest : public TalkScreenTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(ClampTest, StoredFriendshipOutsideZeroToSixIsTakenAsTheNearestEnd)
{
    const auto [stored, read] = GetParam();
    store(stored, 0, "2026/05/09");
    EXPECT_EQ(RoraziUtils::getFriendPoint(kSuzaku), read);
    EXPECT_TRUE(log.has("outside 0 to 6"));
    // A next-day visit: at 6.0 the normal figure and no rise; at 0.0 the rise to 1.0.
    Screen* talk = open();
    // A stored 7.5 is read as 6.0 and has no room to rise. A stored -1 is read as 0.0 and rises to
    // 1.0 with figure 10010.
    EXPECT_EQ(talk->getCharacter()->getWuId(), read == 6.0f ? 10000 : 10010);
    settle(talk);
    EXPECT_FALSE(talk->isBusy());
    EXPECT_FLOAT_EQ(RoraziUtils::getFriendPoint(kSuzaku), read == 6.0f ? 6.0f : 1.0f);
    // Both cases end above 0, at 6.0 or 1.0, so the fill must exist.
    ASSERT_NE(fill(talk), nullptr);
    // By the slope above 2, an unclamped 7.5 would give 260 + 5.5 * 65 = 617.5, far above the full
    // height of 520.
    EXPECT_LE(fill(talk)->boundingBox().size.height, 520.01f);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, ClampTest,
                         ::testing::Values(std::make_pair(7.5f, 6.0f), std::make_pair(-1.0f, 0.0f)));

TEST_F(TalkScreenTest, ATalkCharacterOutsideTheTablesOpensTheChoice)
{
    // 9 and -1 are no character indexes. 5 is one, but the story has not opened it yet, so it is
    // refused for another reason and with another log line.
    for (int stored : {9, -1, 5}) {
        SCOPED_TRACE(stored);
        UserDefaults::shared().setInteger("TalkMainCharacter", stored);
        EXPECT_FALSE(RoraziUtils::getTalkMainCharacter());
        RefPtr<Scene> scene = RoraziBaseScreen::makeScene(RoraziBaseScreen::kKindTalkMain, stored);
        ASSERT_NE(scene, nullptr);
        auto* opened = dynamic_cast<RoraziBaseScreen*>(scene->getChildren().front().get());
        ASSERT_NE(opened, nullptr);
        // For 5 the test asks only that some screen opens, not which one.
        if (stored != 5) {
            EXPECT_EQ(opened->getScreenKind(), RoraziBaseScreen::kKindTalkSettingList);
        }
    }
    EXPECT_TRUE(log.has("TalkMainCharacter is 9, no character index"));
    EXPECT_TRUE(log.has("TalkMainCharacter 5 is not open in the story yet"));
}
