// The bridge and GameManager's sound façade on the real desktop host, headless: the cases the
// story and the shell depend on — music with its loop row and the default fade-out, volumes from
// the settings, completions that find their delegate gone, movies that end once, text entry and
// share posts coming back to the screen that asked.
#include "app/bridge/HostEntryPoints.hpp"
#include "app/bridge/MovieEngine.hpp"
#include "app/bridge/NativeLauncher.hpp"
#include "app/bridge/SoundEngine.hpp"
#include "app/bridge/SoundEngineDelegate.hpp"
#include "data/GameManager.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "support/TestAssets.hpp"
#include "tools/moviegen/MovieEncoder.hpp"

#include <gtest/gtest.h>

using hosttest::Signal;

namespace {

// Writes each callback down with its channel, so a test can compare the whole order of events at
// once.
struct VoiceScene : SoundEngineDelegate {
    std::vector<std::string> heard;
    void soundEngineDidStoped(SoundEngine*, int c) override { heard.push_back("stopped " + std::to_string(c)); }
    void soundEngineInToSound(SoundEngine*, int c) override { heard.push_back("in " + std::to_string(c)); }
    void soundEngineOutOfSound(SoundEngine*, int c) override { heard.push_back("out " + std::to_string(c)); }
};

struct MovieLayer : MovieEngineDelegate {
    int stopped = 0;
    void movieEngineDidStoped(MovieEngine*) override { ++stopped; }
};

struct NameScreen : engine::Node {
    std::vector<std::string> texts;
    int posted = 0;
    void onText(engine::Node*, const std::string& text) { texts.push_back(text); }
    void onPosted() { ++posted; }
};

engine::Value row(std::initializer_list<std::pair<const char*, const char*>> fields)
{
    engine::Value d = engine::Value::makeDictionary();
    for (auto& [k, v] : fields) d.set(k, v);
    return d;
}

// Runs a real headless host on scratch directories and fills the shared GameManager with the
// settings and loop rows the tests rely on. The manager outlives each test, so the destructor has
// to undo what would still point at this host.
class HostBridgeTest : public ::testing::Test {
protected:
    HostBridgeTest() : host(config())
    {
        host.start();
        HostEntryPoints::attach(&host);
        GameData& store = GameManager::sharedGameManager().getGameData();
        // Volumes are stored as text in thousandths: "500" is read back as 0.5 and "250" as 0.25.
        store.setCategory("環境設定", row({{"BGM音量", "500"}, {"SE音量", "800"}, {"音声音量", "250"}}));
        engine::Value loops = engine::Value::makeArray();
        loops.push(row({{"ファイル名", "bgm05"}, {"ループ開始サンプル数", "22050"}, {"ループ終了サンプル数", "44100"}}));
        // Both counts are malformed on purpose, one negative and one not a number. There is no row
        // at all for bgm07.
        loops.push(row({{"ファイル名", "bgm06"}, {"ループ開始サンプル数", "-3"}, {"ループ終了サンプル数", "x"}}));
        store.setCategory("ループサウンド", loops);
    }
    ~HostBridgeTest() override
    {
        // The music is stopped while the host is still attached; after that the bridge lets go of
        // the host, which is about to be destroyed.
        GameManager::sharedGameManager().getSoundEngine()->stopWithFadeTime(0, 0);
        HostEntryPoints::attach(nullptr);
        NativeManager::sharedNativeManager()->clear();
    }
    host::DesktopHostConfig config()
    {
        host::DesktopHostConfig c;
        c.resourceDirectory = resources.str();
        c.writableDirectory = data.str();
        c.headless = true;
        return c;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) host.beginFrame();
    }

    hosttest::LogRecorder log;
    hosttest::ScratchDir resources, data;
    // Declared after the scratch directories because config() reads their paths while the host is
    // being constructed, and members are built in order of declaration.
    host::DesktopHost host;
    GameManager& game = GameManager::sharedGameManager();
};

TEST_F(HostBridgeTest, BackgroundMusicLoopsOnItsTableRowAndStopsWithASecondsFade)
{
    Signal s;
    s.frames(88200, 0.5f);
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "sound/bgm/bgm05.sg", s));
    // Number 5 leads to the file bgm05 and to the loop row of that name. No volume is passed, so
    // the 0.500 in the log comes from the settings.
    game.playBackgroundMusic(5);
    EXPECT_EQ(game.currentBgmNumber, 5);
    EXPECT_TRUE(log.has("playSoundJNI - pType:0 loop:1 vol:0.500 fadeTime:0.000000 loopStartFrame:22050 "
                        "loopEndFrame:44100 loop1 buffer:0"));
    frames(90);   // 1.5 s: past the loop end twice
    auto position = host.sound().mixer().channelPosition(0);
    ASSERT_TRUE(position);
    // Reaching the loop end twice takes 44100 + 22050 = 66150 samples. The file has 88200, so
    // without the jump back it would still be playing, but beyond the upper bound.
    EXPECT_GE(*position, 22050u);
    EXPECT_LT(*position, 44100u);
    EXPECT_TRUE(game.isMusicPlaying(0));

    game.stopBackgroundMusic();
    // The number is cleared at once, although the sound itself goes on fading for a second.
    EXPECT_EQ(game.currentBgmNumber, -1);
    frames(30);
    EXPECT_NEAR(host.sound().mixer().channelGain(0), 0.25f, 0.02f);   // half way down from 0.5
    // Makes 61 frames since the stop, one more than the 60 of the one-second fade.
    frames(31);
    EXPECT_FALSE(game.isMusicPlaying(0));
}

TEST_F(HostBridgeTest, MusicWithoutALoopRowLoopsWholeAndMalformedCountsReadZero)
{
    Signal s;
    s.frames(4000, 0.5f);
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "sound/bgm/bgm06.sg", s));
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "sound/bgm/bgm07.sg", s));
    game.playBackgroundMusic(6, 0.5f);
    // One log line for each bad count, the start and the end; both then read as 0 and the whole
    // file loops.
    EXPECT_EQ(log.count("is not a sample count"), 2);
    EXPECT_TRUE(log.has("loopStartFrame:0 loopEndFrame:0"));
    game.playBackgroundMusic(7, 0.3f, 2.0f);
    EXPECT_TRUE(log.has("pType:0 loop:1 vol:0.300 fadeTime:2.000000 loopStartFrame:0 loopEndFrame:0"));
    frames(20);
    EXPECT_TRUE(game.isMusicPlaying(0));   // 4000 samples, looping
}

TEST_F(HostBridgeTest, VolumesComeFromTheSettings)
{
    // Channel 3 has no setting of its own here and follows the effect volume, like channel 1.
    // Channel numbers outside 0 to 3 read as silence.
    const float expected[] = {0.5f, 0.8f, 0.25f, 0.8f};
    for (int channel = 0; channel < 4; ++channel) EXPECT_FLOAT_EQ(game.getMusicVolume(channel), expected[channel]);
    EXPECT_EQ(game.getMusicVolume(-1), 0.0f);
    EXPECT_EQ(game.getMusicVolume(4), 0.0f);
    EXPECT_FLOAT_EQ(game.getVoiceVolume(), 0.25f);

    // System sounds play through the effect player at the effect volume.
    Signal click;
    click.frames(2000, 0.5f);
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "sound/sesy/SESY004.sg", click));
    game.playSystemMusic(4);
    // Room for one stereo frame. Mixing it directly gives the click's level times the effect
    // volume, 0.5 * 0.8 = 0.4.
    std::vector<float> out(2);
    host.sound().mixer().mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.5f * 0.8f, 0.002f);
}

TEST_F(HostBridgeTest, SoundThatEndsAfterItsSceneClearedTheDelegateLeavesOnlyTheManagersLine)
{
    Signal voice;
    // Two tones with a gap give two in and out pairs before the stop. The 0.3 seconds last 18
    // frames, so 30 are enough to hear the end.
    voice.tone(0.1).silence(0.1).tone(0.1);
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "voice/0010001.sg", voice));
    VoiceScene scene;
    game.setMusicDelegate(2, &scene);
    game.playMusic(2, "voice/0010001.sg", game.getVoiceVolume(), 0);
    frames(30);
    EXPECT_EQ(scene.heard, (std::vector<std::string>{"in 2", "out 2", "in 2", "out 2", "stopped 2"}));

    game.playMusic(2, "voice/0010001.sg", game.getVoiceVolume(), 0);
    // Two frames leave the voice in mid-play. The count is taken after them because the scene may
    // already have heard it begin.
    frames(2);
    const std::size_t heardBefore = scene.heard.size();
    game.setMusicDelegate(2, nullptr);
    // The first playing logged the same finish line, so the log is emptied before counting.
    log.clear();
    frames(30);
    EXPECT_EQ(scene.heard.size(), heardBefore);
    EXPECT_EQ(log.count("SoundEngineManager::soundDidFinishPlaying 2"), 1);
}

TEST_F(HostBridgeTest, MovieEndsOnceAndAnEngineThatLeftHearsNothing)
{
    moviegen::MovieSpec spec;
    spec.width = 32;
    spec.height = 18;
    spec.frames = 15;
    // The pictures don't matter here, just that the movie plays and ends, so the frames are left
    // undrawn.
    spec.drawFrame = [](int, std::vector<std::uint8_t>&) {};
    std::string error;
    std::filesystem::create_directories(resources.path() / "movie");
    ASSERT_TRUE(moviegen::encodeMovie((resources.path() / "movie/movie_001.mg").string(), spec, error)) << error;

    MovieLayer layer;
    auto engine = MovieEngine::create();
    engine->setDelegate(&layer);
    engine->playWithContentsOfFile("movie/movie_001.mg");
    EXPECT_TRUE(host.isMoviePlaying());
    frames(40);
    EXPECT_EQ(layer.stopped, 1);
    HostEntryPoints::shared()->hostMovieDidFinish();   // a second report for the same movie
    EXPECT_EQ(layer.stopped, 1);

    // The layer goes away while its movie plays: the movie leaves the screen, nobody is told.
    {
        auto leaving = MovieEngine::create();
        leaving->setDelegate(&layer);
        leaving->playWithContentsOfFile("movie/movie_001.mg");
        frames(2);
        // Stopping by hand takes the movie off the screen without a call to the delegate; the
        // count at the end of the test confirms it.
        leaving->stop();
        EXPECT_FALSE(host.isMoviePlaying());
    }
    auto late = MovieEngine::create();
    late->setDelegate(&layer);
    late->playWithContentsOfFile("movie/movie_001.mg");
    // Dropping the engine without calling stop must have the same effect as stopping it.
    late.reset();
    EXPECT_FALSE(host.isMoviePlaying());   // no orphan movie left covering the game
    frames(40);
    // Still the single end from the first movie: neither the stopped engine nor the destroyed one
    // has reported to the layer.
    EXPECT_EQ(layer.stopped, 1);
}

TEST_F(HostBridgeTest, TextEntryAndSharePostComeBackToTheScreenThatAsked)
{
    // The launcher is handed a plain pointer, so this reference keeps the screen alive until the
    // answers have come in.
    auto screen = engine::makeRef<NameScreen>();
    NativeLauncher::showTextField("さやね", screen.get(), &NameScreen::onText);
    ASSERT_TRUE(host.isTextEntryOpen());
    std::string whyNot;
    ASSERT_TRUE(host.finishTextEntry("朱音", whyNot));
    EXPECT_TRUE(screen->texts.empty());   // delivered at the next frame
    frames(1);
    EXPECT_EQ(screen->texts, (std::vector<std::string>{"朱音"}));

    NativeLauncher::postTwitter("今日の一言", screen.get(), &NameScreen::onPosted);
    // The headless host reports the post as done without any user action, and one frame is enough
    // for the answer to arrive.
    frames(1);
    EXPECT_EQ(screen->posted, 1);
    // The configuration names no SD directory, so no card counts as mounted.
    EXPECT_FALSE(NativeLauncher::isMountSdcard());
    EXPECT_EQ(NativeLauncher::getResourceDirectory(), resources.str());
}

} // namespace
