// Sound and movies: music is not restarted when it already plays, fades and volumes come from the
// attributes (and vanish while skipping), the looping effect stops over 3 s unless told otherwise,
// a one-shot effect holds the story until the host reports its end unless "待ち" is "なし", and a
// movie holds it until the movie ends; a missing file never holds the story.
#include "support/StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"

namespace {

// Fixture for the sound tests. The host records each start and stop by channel: 0 is the music, 1
// the looping effect and 2 the voice, and the tests read those records instead of listening.
class EventSceneSound : public storytest::StoryTest {
protected:
    // Collects the fade lengths of the stops recorded on one channel, oldest first, so a test can
    // match them to its commands in order. The cast lets this const method call desktop().
    std::vector<float> stopFades(int channel) const
    {
        std::vector<float> fades;
        for (const auto& stop : const_cast<EventSceneSound*>(this)->desktop().stops)
            if (stop.channel == channel) fades.push_back(stop.fadeSeconds);
        return fades;
    }
};

} // namespace

TEST_F(EventSceneSound, MusicKeepsPlayingWhenAskedAgainAndTakesItsFadeAndVolume)
{
    // The second 曲再生 names the number already playing, with a different fade of 5, so a restart or
    // an overwritten attribute would show. Fades are in tenths of a second: 20 becomes 2.0 s.
    writePack(R"(<サブイベント 名前="イベント・序章"><曲再生 フェード時間="20" 音量="50">1</曲再生><曲再生 フェード時間="5">1</曲再生><話者>-1</話者>一■<曲再生>2</曲再生><話者>-1</話者>二■</サブイベント>)");
    EventScene& s = start();
    auto music = desktop().playsOn(0);
    ASSERT_EQ(music.size(), 1u) << "the same number is not started again";
    EXPECT_EQ(music[0].path, "sound/bgm/bgm01.sg");
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(music[0].fadeInSeconds, 2.0f);
    EXPECT_FLOAT_EQ(music[0].volume, 0.25f) << "half of the music volume 0.5";
    EXPECT_EQ(var("進行状況.現在ＢＧＭ"), "1");
    EXPECT_EQ(GameDataUtil::getCoreDataObject("進行状況")->get("現在ＢＧＭ属性").get("フェード時間").asString(), "20")
        << "the attributes of the music that plays stay";
    EXPECT_EQ(var("想い出.曲鑑賞済フラグ[1]"), "1");

    // Skipping starts while line 一 is still up, so the command for music 2 is the first one to run
    // under it.
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_TRUE(runUntil([&] { return shownText() == "二"; }, 60));
    // The earlier list is a copy, so it has to be read again to include the second start.
    music = desktop().playsOn(0);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[1].path, "sound/bgm/bgm02.sg");
    EXPECT_FLOAT_EQ(music[1].fadeInSeconds, 0.0f) << "nothing fades while skipping";
}

TEST_F(EventSceneSound, StopsFadeByTheirDefaultsOrAttributesAndAreImmediateWhileSkipping)
{
    // Each channel gets three stops: one without attributes, one with a fade, and one that runs
    // after the test has switched skipping on.
    writePack(R"(<サブイベント 名前="イベント・序章"><曲再生>3</曲再生><ループ音再生 音量="60">SEEV101</ループ音再生>
<ループ音停止/><曲停止/><ループ音停止 フェード時間="20"/><曲停止 フェード時間="5"/><話者>-1</話者>一■
<ループ音停止/><曲停止/><話者>-1</話者>二■</サブイベント>)");
    EventScene& s = start();
    const auto loops = desktop().playsOn(1);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].path, "sound/seev/SEEV101.sg");
    EXPECT_TRUE(loops[0].loop);
    EXPECT_TRUE(loops[0].buffer) << "the loop table has a row for it";
    // A volume of 60 means 60 percent, applied on top of the effect's base volume of 0.999.
    EXPECT_FLOAT_EQ(loops[0].volume, 0.999f * 0.6f);
    EXPECT_TRUE(logged("[Function] -- Play Loop SE : SEEV101"));
    EXPECT_EQ(var("進行状況.継続ＢＧＭ"), "なし");
    EXPECT_EQ(var("進行状況.現在ＢＧＭ"), "なし");

    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_TRUE(runUntil([&] { return shownText() == "二"; }, 60));
    // Read from the end, because stops recorded before the script's own may come first. The size
    // checks must pass before the indexing, as size() - 3 would wrap around on a shorter list.
    auto loopFades = stopFades(1), musicFades = stopFades(0);
    ASSERT_GE(loopFades.size(), 3u);
    ASSERT_GE(musicFades.size(), 3u);
    EXPECT_FLOAT_EQ(loopFades[loopFades.size() - 3], 3.0f);
    // The attribute 20 gives 2.0 s in place of the default 3.0 s; for the music below, 5 gives 0.5
    // s in place of 1.0 s.
    EXPECT_FLOAT_EQ(loopFades[loopFades.size() - 2], 2.0f);
    EXPECT_FLOAT_EQ(loopFades.back(), 0.0f);
    EXPECT_FLOAT_EQ(musicFades[musicFades.size() - 3], 1.0f);
    EXPECT_FLOAT_EQ(musicFades[musicFades.size() - 2], 0.5f);
    EXPECT_FLOAT_EQ(musicFades.back(), 0.0f);
}

namespace {
// One row of the table below: the command placed before the only line, how long that line may
// take, and the log text that shows which path was taken.
struct OneShotCase {
    const char* name;
    const char* command;
    int framesBefore;   // the line appears after this many frames at the most
    const char* logLine;
};

class EventSceneOneShot : public EventSceneSound, public ::testing::WithParamInterface<OneShotCase> {};
} // namespace

TEST_P(EventSceneOneShot, AnEffectHoldsTheStoryUntilItEndsUnlessToldNotTo)
{
    const OneShotCase& c = GetParam();
    // Only SEEVT01 is written, so the case that asks for SEEVT99 finds no file.
    writeSound("sound/seev/SEEVT01.sg", 0.5);
    writePack(std::string("<サブイベント 名前=\"イベント・序章\">") + c.command + "<話者>-1</話者>後■</サブイベント>");
    start();
    // Counts the frames until the line appears; it stays 0 if start() already shows it. The limit
    // of 120 ends the loop when the story never goes on.
    int waited = 0;
    while (shownText() != "後" && waited < 120) {
        frames(1);
        ++waited;
    }
    EXPECT_LE(waited, c.framesBefore);
    // The lower bound applies only to the case that waits. At 60 frames a second 0.5 s is 30
    // frames, so 28 to 36 is accepted.
    if (c.framesBefore > 1) {
        EXPECT_GE(waited, 28) << "0.5 s of sound is 30 frames";
    }
    EXPECT_TRUE(logged(c.logLine));
}

// The case's name becomes the end of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EventSceneSound, EventSceneOneShot,
    ::testing::Values(
        OneShotCase{"Waits", "<単発音再生>SEEVT01</単発音再生>", 36, "[Function] -- Touch Un Lock And Next Event"},
        OneShotCase{"ToldNotToWait", "<単発音再生 待ち=\"なし\">SEEVT01</単発音再生>", 1,
                    "SoundEngine::setDelegate : NULL 3"},
        OneShotCase{"MissingFile", "<単発音再生>SEEVT99</単発音再生>", 1,
                    "[Error] -- Single Sound Get From File Failed sound/seev/SEEVT99.sg"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EventSceneSound, AMovieHoldsTheStoryUntilItEndsAndAMissingOneDoesNot)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><ムービー再生>1</ムービー再生><話者>-1</話者>後■<ムービー再生>99</ムービー再生><話者>-1</話者>最後■</サブイベント>)");
    EventScene& s = start();
    EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Movie);
    EXPECT_TRUE(s.isOverlayScene());
    EXPECT_TRUE(desktop().isMoviePlaying());
    // Half a second without input: the line must stay away because the movie holds it, not because
    // too little time has passed.
    frames(30);
    EXPECT_EQ(shownText(), "");
    EXPECT_EQ(s.getState(), EventScene::State::Hold);
    tap();   // the desktop host ends a movie on a tap
    frames(2);
    EXPECT_EQ(shownText(), "後");
    EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Normal);
    EXPECT_FALSE(s.getChildByTag(EventScene::kMovieTag)) << "the movie layer left the stage";
    // Movie 99 comes right after this line. One advance has to get past it to the last line, which
    // shows that the missing file added no hold.
    advanceLine();
    EXPECT_TRUE(logged("[Error] -- movie file missing: movie/movie_099.mg"));
    EXPECT_EQ(shownText(), "最後");
}

TEST_F(EventSceneSound, AVoiceRecordingLendsTheNextLineItsKeyEventAndSpeaker)
{
    // The table's number 1364 of speaker 1 is the file voice/0011364.sg; the repeated line has
    // no voice of its own and borrows the recording's.
    writePack(R"(<サブイベント 名前="イベント・序章">
<音声収録時 イベント名="テスト・収録" 話者="進行状況.収録者">最初の言葉■</音声収録時>
<話者>3</話者>繰り返す言葉■
<話者>3</話者>自分の言葉■
</サブイベント>
<サブイベント 名前="イベント・データ初期化"><代入 変数名="進行状況.収録者">1</代入></サブイベント>)",
              {}, {{1, "テスト・収録", "最初の言葉", 1364}, {3, "イベント・序章", "自分の言葉", 2}});
    // Voice numbers are speaker * 10000 + table number: 1 * 10000 + 1364 = 11364 here and 3 *
    // 10000 + 2 = 30002 below, padded to seven digits in the file name.
    writeVoice(11364, 2);
    writeVoice(30002, 2);
    EventScene& s = start();
    // The recording's own words are not the first line shown; the story is already at the line
    // that follows it.
    EXPECT_EQ(shownText(), "繰り返す言葉");
    EXPECT_EQ(s.getLastVoiceNumber(), 11364);
    advanceLine();
    EXPECT_EQ(shownText(), "自分の言葉");
    const auto voices = desktop().playsOn(2);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].path, "voice/0011364.sg");
    EXPECT_EQ(voices[1].path, "voice/0030002.sg") << "the recording lends itself to one line only";
}
