// Skip and auto: read skip stops at new text and lets its voice be heard, skip-all passes it,
// the skip speed sets how many frames a skipped line stays, auto waits for the voice, or for a
// reveal when the person's voice is missing, or for the window's delay on narration; a person
// whose voice is switched off still speaks, silently. Nothing is auto-saved while skipping.
#include "support/StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "stage/EventNovelNode.hpp"

namespace {

class EventSceneModes : public storytest::StoryTest {
protected:
    // Frames until the shown line changes from `text`; -1 when it does not within `limit`.
    int framesUntilLeaving(const std::string& text, int limit = 600)
    {
        for (int i = 0; i < limit; ++i) {
            if (shownText() != text) return i;
            frames(1);
        }
        return -1;
    }
};

const char* const kThreeSpoken = R"(<サブイベント 名前="イベント・序章">
<代入 変数名="名前知り・朱雀">1</代入>
<話者>1</話者>いちばん■
<話者>1</話者>にばんめ■
<話者>1</話者>さんばん■
<話者>-1</話者>おわり■
</サブイベント>)";

const std::vector<storytest::Mark> kThreeMarks = {
    {"イベント・序章", "いちばん", 1}, {"イベント・序章", "にばんめ", 2}, {"イベント・序章", "さんばん", 3}, {"イベント・序章", "おわり", 4}};
const std::vector<storytest::Voice> kThreeVoices = {
    {1, "イベント・序章", "いちばん", 1}, {1, "イベント・序章", "にばんめ", 2}, {1, "イベント・序章", "さんばん", 3}};

} // namespace

namespace {
struct SkipSpeedCase {
    const char* speed;
    int framesPerLine;   // the dispatch, the frames up to the skip step, one to advance
};

class EventSceneSkipSpeed : public EventSceneModes, public ::testing::WithParamInterface<SkipSpeedCase> {};
} // namespace

TEST_P(EventSceneSkipSpeed, SetsHowManyFramesASkippedLineStays)
{
    const SkipSpeedCase& c = GetParam();
    writePack(kThreeSpoken, kThreeMarks, kThreeVoices);
    for (int voice : {10001, 10002, 10003}) writeVoice(voice, 3);
    loadData();
    setSetting("スキップ速度", c.speed);
    EventScene& s = start();
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_GE(framesUntilLeaving("いちばん"), 0);
    EXPECT_EQ(framesUntilLeaving("にばんめ"), c.framesPerLine);
    EXPECT_EQ(s.getAutoSaveCount(98), 1) << "only the line shown before the skip was saved";
    EXPECT_EQ(desktop().playsOn(2).size(), 1u) << "skipped lines play no voice";
}

// Speed 5: a step on every frame; speed 3: every 20th; speed 4: every 10th.
INSTANTIATE_TEST_SUITE_P(EventSceneModes, EventSceneSkipSpeed,
                         ::testing::Values(SkipSpeedCase{"5", 3}, SkipSpeedCase{"3", 22}, SkipSpeedCase{"4", 12}),
                         [](const auto& test) { return std::string("speed") + test.param.speed; });

TEST_F(EventSceneModes, ReadSkipStopsAtUnreadTextAndPlaysItsVoice)
{
    writePack(kThreeSpoken, kThreeMarks, kThreeVoices);
    for (int voice : {10001, 10002, 10003}) writeVoice(voice, 3);
    loadData();
    GameDataUtil::setKidokuFlg(1, true);
    GameDataUtil::setKidokuFlg(2, true);
    EventScene& s = start();
    ASSERT_TRUE(s.getNovelNode()->isKidoku());
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeKidoku);
    ASSERT_TRUE(runUntil([&] { return s.getSkipMode() == kEventSkipModeNone; }, 200));
    EXPECT_EQ(shownText(), "さんばん");
    const auto voices = desktop().playsOn(2);
    ASSERT_EQ(voices.size(), 2u) << "the first line's voice, then the unread line's";
    EXPECT_EQ(voices[1].path, "voice/0010003.sg");
    EXPECT_EQ(s.getHistory().back()->getVoiceId(), 10003) << "the number was kept while skipping";
}

TEST_F(EventSceneModes, SkipAllPassesUnreadTextAndABreakPointStopsIt)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>はじめ■<話者>-1</話者>未読■<ブレイクポイント/><話者>-1</話者>止まる■<話者>-1</話者>先■</サブイベント>)");
    EventScene& s = start();
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_TRUE(runUntil([&] { return s.getSkipMode() == kEventSkipModeNone; }, 200));
    frames(30);
    EXPECT_EQ(shownText(), "止まる");
}

TEST_F(EventSceneModes, ATapEndsSkipAndAutoWithoutAdvancing)
{
    writePack(kThreeSpoken, kThreeMarks);
    EventScene& s = start();
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAuto);
    EXPECT_TRUE(s.getNovelNode()->isShowAuto());
    tap();
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeNone);
    EXPECT_FALSE(s.getNovelNode()->isShowAuto());
    frames(120);
    EXPECT_EQ(shownText(), "いちばん");
}

TEST_F(EventSceneModes, AutoWaitsForTheVoiceTheRevealOrTheWindowsDelay)
{
    writePack(R"(<サブイベント 名前="イベント・序章">
<話者>-1</話者>はじめ■
<話者>1</話者>こえあり■
<話者>2</話者>こえなし■
<話者>-1</話者>あいう■
<話者>0</話者>わたし■
<話者>-1</話者>おわり■
</サブイベント>)",
              {}, {{1, "イベント・序章", "こえあり", 7}});
    writeVoice(10007, 5);   // 1.3 s: five syllables and four pauses
    EventScene& s = start();
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAuto);
    // On a line already shown, auto starts after a fixed second.
    const int first = framesUntilLeaving("はじめ");
    EXPECT_GE(first, 58);
    EXPECT_LE(first, 63);

    ASSERT_TRUE(runUntil([&] { return shownText() == "こえあり"; }, 5));
    const int voiced = framesUntilLeaving("こえあり");
    EXPECT_GE(voiced, 78) << "not before the voice ends";
    EXPECT_LE(voiced, 84);

    ASSERT_TRUE(runUntil([&] { return shownText() == "こえなし"; }, 5));
    EXPECT_TRUE(logged("[Error] -- VOICE NUMBER NULL!! イベント・序章 : こえなし"));
    const int missing = framesUntilLeaving("こえなし");
    EXPECT_LE(missing, 20) << "a person without a voice goes on as soon as the text is out";

    // Narration and the heroine wait for the window: 3 characters at 0.3 s each.
    for (const char* line : {"あいう", "わたし"}) {
        ASSERT_TRUE(runUntil([&] { return shownText() == line; }, 5));
        const int narration = framesUntilLeaving(line);
        EXPECT_GE(narration, 53) << line;
        EXPECT_LE(narration, 58) << line;
    }
}

TEST_F(EventSceneModes, APersonWhoseVoiceIsSwitchedOffStillSpeaksSilently)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><話者>7</話者>ななの声■<話者>6</話者>ろくの声■</サブイベント>)", {},
              {{7, "イベント・序章", "ななの声", 1}, {6, "イベント・序章", "ろくの声", 1}});
    writeVoice(70001, 2);
    writeVoice(60001, 2);
    loadData();
    setSetting("人物別音声フラグ", "1111101111111");   // the sixth flag belongs to person 7
    EventScene& s = start();
    tap();
    tap();
    ASSERT_TRUE(runUntil([&] { return shownText() == "ろくの声"; }, 10));
    const auto voices = desktop().playsOn(2);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].path, "voice/0070001.sg");
    EXPECT_FLOAT_EQ(voices[0].volume, 0.0f);
    EXPECT_EQ(voices[1].path, "voice/0060001.sg");
    EXPECT_FLOAT_EQ(voices[1].volume, 0.999f);
    EXPECT_TRUE(logged("volume : 0.000000"));
    EXPECT_TRUE(desktop().isSoundPlaying(2));
    (void)s;
}
