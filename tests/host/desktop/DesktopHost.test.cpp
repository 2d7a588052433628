// The desktop host run headless, as tests and CI run the game: reports arrive at the start of
// the frame after they happen and in order; movies play on the frame clock, end once, give way
// to a tap; a movie or sound that cannot play still lets the game go on; the text box, share
// posts, web pages, dialogs and alarms without a display.
#include "engine/base/Clock.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/input/TouchHandler.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "support/GLTestSupport.hpp"
#include "support/TestAssets.hpp"
#include "tests/host/support/RecordingListener.hpp"
#include "tools/moviegen/MovieEncoder.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

using hosttest::Signal;
using Heard = std::vector<std::string>;

namespace {

// A movie whose every frame is one flat colour, with or without sound.
void writeMovie(const std::filesystem::path& path, int frames, int fps, bool sound)
{
    std::filesystem::create_directories(path.parent_path());
    moviegen::MovieSpec spec;
    spec.width = 64;
    spec.height = 36;
    spec.fps = fps;
    spec.frames = frames;
    // Ignores the frame number and fills the RGBA buffer with opaque (40, 200, 60), the colour the
    // drawing test looks for.
    spec.drawFrame = [](int, std::vector<std::uint8_t>& rgba) {
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = 40;
            rgba[i + 1] = 200;
            rgba[i + 2] = 60;
            rgba[i + 3] = 255;
        }
    };
    // The tone lasts as long as the pictures: 30 frames at 30 a second give one second. Swapping
    // takes the samples from the temporary without a copy.
    if (sound) Signal().tone(static_cast<double>(frames) / fps, 0.3f).samples.swap(spec.sound);
    std::string error;
    ASSERT_TRUE(moviegen::encodeMovie(path.string(), spec, error)) << error;
}

// Stands in for the game and notes the touches that reach it. Returning true from touchBegan
// claims the touch, so its end is delivered here too.
struct TouchRecorder : engine::TouchHandler {
    std::vector<std::string> seen;
    bool touchBegan(engine::Touch* t) override
    {
        // Rounds to whole points, so small float errors in the location do not change the text.
        seen.push_back("began " + std::to_string(static_cast<int>(std::lround(t->getLocation().x))) + "," +
                       std::to_string(static_cast<int>(std::lround(t->getLocation().y))));
        return true;
    }
    void touchEnded(engine::Touch*) override { seen.push_back("ended"); }
};

class DesktopHostTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so host must stay last: config() reads the
    // two directories, and the host is destroyed before the listener it points to.
    DesktopHostTest() : host(config())
    {
        host.setListener(&listener);
        host.start();
    }
    host::DesktopHostConfig config()
    {
        host::DesktopHostConfig c;
        c.resourceDirectory = resources.str();
        c.writableDirectory = data.str();
        c.headless = true;
        return c;
    }
    // Runs n frames, then takes what the listener has heard since the last take, so successive
    // calls split the reports into stretches of time.
    Heard frames(int n)
    {
        for (int i = 0; i < n; ++i) host.beginFrame();
        return listener.take();
    }
    host::SoundRequest sound(int channel, const std::string& path)
    {
        host::SoundRequest r;
        r.channel = channel;
        r.path = path;
        return r;
    }

    hosttest::LogRecorder log;
    hosttest::ScratchDir resources, data;
    hosttest::RecordingListener listener;
    host::DesktopHost host;
};

TEST_F(DesktopHostTest, SoundReportsArriveAtTheStartOfTheFrameAfterTheyHappenInOrder)
{
    Signal voice;
    voice.tone(0.1).silence(0.2).tone(0.1).silence(0.2).tone(0.1);   // 0.7 s = 42 frames
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "voice/0010001.sg", voice));
    Signal effect;
    // 735 samples are one frame of 44100 Hz sound at 60 frames a second, so this effect lasts ten
    // frames.
    effect.frames(735 * 10, 0.1f);
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "sound/seev/SEEV001.sg", effect));
    host.playSound(sound(2, "voice/0010001.sg"));
    host.playSound(sound(3, "sound/seev/SEEV001.sg"));

    // The first syllable closes 60 ms into its pause, during the frame the effect ends in.
    EXPECT_EQ(frames(9), (Heard{"in 2"}));
    EXPECT_EQ(frames(1), (Heard{"out 2", "finished 3"}));
    // Up to frame 41. The second syllable opens at 0.3 s and closes 60 ms after its end at 0.4 s;
    // the third opens at 0.6 s, which is frame 36.
    EXPECT_EQ(frames(31), (Heard{"in 2", "out 2", "in 2"}));
    // The voice ends at frame 42 with its last syllable still open, so the "out" comes first and
    // then the end.
    EXPECT_EQ(frames(1), (Heard{"out 2", "finished 2"}));
    EXPECT_TRUE(frames(30).empty());
    EXPECT_FALSE(host.isSoundPlaying(2));
}

TEST_F(DesktopHostTest, SoundHoldsStillWhileTheWindowIsAway)
{
    Signal s;
    s.frames(735 * 10, 0.2f);
    ASSERT_TRUE(hosttest::writeSound(resources.path() / "sound/bgm/bgm01.sg", s));
    std::vector<bool> told;
    host.setLifecycleHandler([&](bool background) { told.push_back(background); });
    host.playSound(sound(0, "sound/bgm/bgm01.sg"));
    frames(4);
    host.setInBackground(true);
    // The repeat must not reach the handler, which is told of changes: one true and one false in
    // the end.
    host.setInBackground(true);
    EXPECT_TRUE(frames(30).empty());
    // The position after 30 frames away is still that of the four frames played before.
    EXPECT_EQ(host.sound().mixer().channelPosition(0), 735u * 4);
    host.setInBackground(false);
    // Four of the ten frames were played before the pause, so six remain.
    EXPECT_EQ(frames(6), (Heard{"finished 0"}));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST_F(DesktopHostTest, MoviePlaysOnTheFrameClockAndReportsItsEndOnce)
{
    writeMovie(resources.path() / "movie/movie_001.mg", 30, 30, true);   // one second
    ASSERT_TRUE(host.playMovie("movie/movie_001.mg", {}));
    ASSERT_TRUE(host.isMoviePlaying());
    EXPECT_EQ(host.movie().width(), 64);
    EXPECT_EQ(host.movie().pixels().size(), 64u * 36 * 4);
    // One second is 60 host frames. After 59 the last of the 30 pictures is up, but the movie has
    // not ended.
    EXPECT_TRUE(frames(59).empty());
    EXPECT_TRUE(host.isMoviePlaying());
    EXPECT_EQ(host.movie().framesShown(), 30);
    // 59 frames of sound are 59 * 735 = 43365 samples; the check asks for more than 39690, leaving
    // some room for buffering.
    EXPECT_GT(host.sound().mixer().streamPlayedFrames(), 44100u * 9 / 10);   // its sound went through the mixer
    EXPECT_EQ(frames(1), (Heard{"movie"}));
    EXPECT_FALSE(host.isMoviePlaying());
    EXPECT_TRUE(frames(30).empty());
}

TEST_F(DesktopHostTest, TapOnAMovieEndsItOnceAndGoesNoFurther)
{
    writeMovie(resources.path() / "movie/movie_002.mg", 90, 30, false);
    TouchRecorder game;
    engine::TouchDispatcher::shared().addClaimingHandler(&game, 0, true);
    ASSERT_TRUE(host.playMovie("movie/movie_002.mg", {}));
    frames(10);
    host.touchBegan(240, 135);
    host.touchEnded(240, 135);
    EXPECT_FALSE(host.isMoviePlaying());
    // The tap ends the movie at once, but the report waits for the next frame, as others do.
    EXPECT_EQ(frames(1), (Heard{"movie"}));
    EXPECT_TRUE(frames(120).empty());
    EXPECT_TRUE(game.seen.empty());

    // Without a movie the same tap reaches the game, at the design point it was made.
    host.touchBegan(100, 50);
    host.touchEnded(100, 50);
    EXPECT_EQ(game.seen, (std::vector<std::string>{"began 100,50", "ended"}));
    // The dispatcher is shared and holds a pointer to this local recorder, so it must be removed
    // before the test returns.
    engine::TouchDispatcher::shared().removeClaimingHandler(&game);
}

TEST_F(DesktopHostTest, MovieOrSoundThatCannotPlayIsLoggedAndStillEndsSoTheGameGoesOn)
{
    hosttest::writeText(resources.path() / "movie/movie_009.mg", "not a movie at all");
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {{"movie/movie_009.mg", "movie does not open"},
                          {"movie/movie_404.mg", "asset not found"},
                          {"../movie.mg", "asset path refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Without this, a message from an earlier case could satisfy the check of a later one.
        log.clear();
        host.playMovie(c.path, {});
        EXPECT_FALSE(host.isMoviePlaying());
        EXPECT_TRUE(log.has(c.logged));
        // Nothing was played, yet the end is reported once on the next frame; a game waiting for
        // the movie would otherwise wait for good.
        EXPECT_EQ(frames(1), (Heard{"movie"}));
        EXPECT_TRUE(frames(5).empty());
    }
    hosttest::writeText(resources.path() / "voice/bad.sg", "RIFF....WAVEfmt broken");
    host.playSound(sound(2, "voice/bad.sg"));
    // The broken voice gives its end alone, with no "in" or "out" before it.
    EXPECT_EQ(frames(1), (Heard{"finished 2"}));
}

TEST_F(DesktopHostTest, StoppedMovieLeavesTheScreenWithoutAReport)
{
    writeMovie(resources.path() / "movie/movie_003.mg", 60, 30, false);
    host.playMovie("movie/movie_003.mg", {});
    frames(3);
    host.stopMovie();
    EXPECT_FALSE(host.isMoviePlaying());
    // The movie would have run for 120 host frames, so 200 go well past its natural end. Unlike a
    // tap, stopMovie() reports nothing.
    EXPECT_TRUE(frames(200).empty());
}

TEST_F(DesktopHostTest, MovieIsDrawnOverTheSceneInsideBlackBars)
{
    auto context = engine::HeadlessContext::create(200, 150);
    if (!context) MIRAV_SKIP_WITHOUT_GL("no EGL device");
    writeMovie(resources.path() / "movie/movie_004.mg", 30, 30, false);
    engine::GLView& view = engine::GLView::shared();
    view.setFrameSize({200, 150});
    view.setDesignResolutionSize({480, 270});
    // The view draws through the host's wrapper, while the pixels are read back from the context
    // underneath.
    view.setContext(host.wrapContext(context.get()));
    engine::Director& director = engine::Director::shared();
    // The director is shared between tests, so it is reset here and again at the end.
    director.reset();
    auto scene = engine::Scene::create();
    auto red = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255));
    scene->addChild(red.get());
    director.runWithScene(scene.get());

    auto pixelAt = [&](int x, int y) {
        auto pixels = context->readPixels();
        // Four bytes a pixel in rows of 200: the point (100, 75) starts at byte (75 * 200 + 100) *
        // 4 = 60400.
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * 200 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    host.beginFrame();
    director.mainLoop();
    EXPECT_EQ(pixelAt(100, 75), (std::vector<int>{255, 0, 0}));   // the scene alone

    host.playMovie("movie/movie_004.mg", {});
    host.beginFrame();
    director.mainLoop();
    auto centre = pixelAt(100, 75);
    // The colour has gone through movie coding and back, so it is compared within 12 and not
    // exactly.
    EXPECT_NEAR(centre[0], 40, 12);
    EXPECT_NEAR(centre[1], 200, 12);
    EXPECT_NEAR(centre[2], 60, 12);
    // At 200 wide a 16:9 picture is 112.5 high, which leaves bars of 18.75 in a height of 150; row
    // 2 lies inside one.
    EXPECT_EQ(pixelAt(100, 2), (std::vector<int>{0, 0, 0}));   // 16:9 in 4:3: bars above and below

    host.stopMovie();
    // No beginFrame() here: the stop alone must make the director draw the still scene again.
    director.mainLoop();
    EXPECT_EQ(pixelAt(100, 75), (std::vector<int>{255, 0, 0}));
    // The view is shared and outlives the local context, so it must let go of the wrapper before
    // the context is destroyed.
    view.setContext(nullptr);
    director.reset();
}

// The director draws only what changed: a ring that begins or ends over a still scene must still
// bring its banner and take it away.
TEST_F(DesktopHostTest, AlarmBannerShowsOverAStillSceneAndGoesWithTheRing)
{
    auto context = engine::HeadlessContext::create(200, 150);
    if (!context) MIRAV_SKIP_WITHOUT_GL("no EGL device");
    // The host started in the fixture's constructor, before this database existed. The row has to
    // be there by addAlarm(), which is given just the id.
    std::filesystem::create_directories(data.path() / "databases");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "databases/ovg_mirav.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE ch_alarm_tbl (alarm_id integer primary key, alaram_enabled integer, "
                           "alarm_hour integer, alarm_minutes integer, alarm_snooze integer, alarm_days_of_week "
                           "text, alert_id integer, alaram_vibrate integer, sound_file_name text, alert_message "
                           "text); INSERT INTO ch_alarm_tbl VALUES (1, 1, 7, 30, 0, '0000000', 1, 0, 'rz_001.sg', "
                           "'おはよう')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    engine::Clock::shared().setFixed(*engine::Clock::parse("2026-05-10 07:29"));
    host.addAlarm(1);

    engine::GLView& view = engine::GLView::shared();
    view.setFrameSize({200, 150});
    view.setDesignResolutionSize({480, 270});
    view.setContext(host.wrapContext(context.get()));
    engine::Director& director = engine::Director::shared();
    director.reset();
    auto scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)).get());
    director.runWithScene(scene.get());
    auto frame = [&] {
        host.beginFrame();
        director.mainLoop();
        auto pixels = context->readPixels();
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(30) * 200 + 12) * 4];   // in the box
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Lets the scene settle first, so a later change in the picture can come only from the ring
    // and not from a first draw.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(frame(), (std::vector<int>{255, 0, 0}));

    engine::Clock::shared().setFixed(*engine::Clock::parse("2026-05-10 07:30"));
    // The clock now stands at the alarm's minute, so this frame's beginFrame() starts the ring and
    // the same frame must already show the banner.
    EXPECT_EQ(frame(), (std::vector<int>{20, 24, 40})) << "the banner over the still scene";
    EXPECT_EQ(frame(), (std::vector<int>{20, 24, 40}));
    // Stops the ring at the service itself, without a touch, so the redraw must follow from the
    // ring's end.
    host.launcher().alarms().stop();
    EXPECT_EQ(frame(), (std::vector<int>{255, 0, 0})) << "gone with the ring";
    view.setContext(nullptr);
    director.reset();
    engine::Clock::shared().setSystem();
}

TEST_F(DesktopHostTest, TextEntryTakesNoTouchesAndSendsItsTextOnTheNextFrame)
{
    TouchRecorder game;
    engine::TouchDispatcher::shared().addClaimingHandler(&game, 0, true);
    std::string whyNot;
    // With no entry open the call returns false and puts the reason in whyNot; the text is
    // dropped.
    EXPECT_FALSE(host.finishTextEntry("early", whyNot));
    EXPECT_EQ(whyNot, "no text entry is open");

    host.showTextField("さやね");
    EXPECT_TRUE(host.isTextEntryOpen());
    EXPECT_EQ(host.textEntryText(), "さやね");
    host.touchBegan(10, 10);
    host.touchEnded(10, 10);
    EXPECT_TRUE(game.seen.empty());
    EXPECT_TRUE(host.finishTextEntry("朱音", whyNot));
    EXPECT_FALSE(host.isTextEntryOpen());
    // Finishing closes the box at once, but the listener hears the text when the next frame
    // begins.
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(frames(1), (Heard{"text 朱音"}));
    engine::TouchDispatcher::shared().removeClaimingHandler(&game);
}

TEST_F(DesktopHostTest, SharePostIsKeptInTheWritableDirectoryAndReportedAsSuccess)
{
    host.postShareText("さやねと話した #mirav");
    host.postShareText("second");
    // Posts are not merged: two before one frame give two reports.
    EXPECT_EQ(frames(1), (Heard{"posted", "posted"}));
    std::ifstream in(data.path() / "shared_posts.log");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // The search begins at the tab that stands before the text, so the part of the line in front
    // of it is left open.
    EXPECT_NE(first.find("\tさやねと話した #mirav"), std::string::npos);
    EXPECT_NE(second.find("\tsecond"), std::string::npos);

    // Without a writable directory the post is lost: logged, and no success is reported.
    host::DesktopHostConfig c = config();
    c.writableDirectory.clear();
    // A second host with the same resources and listener, used without start(): posting and
    // beginFrame() are enough here.
    host::DesktopHost bare(c);
    bare.setListener(&listener);
    bare.postShareText("lost");
    bare.beginFrame();
    EXPECT_TRUE(listener.take().empty());
    EXPECT_TRUE(log.has("post not kept"));
}

TEST_F(DesktopHostTest, LauncherServicesWithoutADisplayAreLogged)
{
    host.openWebPage("https://example.org/info");
    EXPECT_TRUE(log.has("web page (no display): https://example.org/info"));
    host.openWebPage("file:///etc/passwd");
    host.openWebPage("-x https://example.org");
    // Refused are a scheme other than a web one and a text that starts with a dash, even though a
    // web address follows it.
    EXPECT_EQ(log.count("web page refused"), 2);

    host.showDialog(std::string("確認"), "保存しました", "OK");
    host.showDialog(std::nullopt, "message", "Close");
    EXPECT_TRUE(log.has("dialog: 確認 / 保存しました [OK]"));
    // Without a title the line has no " / " part.
    EXPECT_TRUE(log.has("dialog: message [Close]"));

    host.changeOrientation(1);
    EXPECT_EQ(host.orientation(), 1);
    EXPECT_TRUE(frames(1).empty());
}

TEST_F(DesktopHostTest, PackagedAssetsAndResourceDirectories)
{
    hosttest::writeText(resources.path() / "other/bgmdata.tg", "<root/>");
    EXPECT_EQ(host.decryptString("other/bgmdata.tg"), "<root/>");
    auto bytes = host.decrypt("other/bgmdata.tg");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 7u);
    // This path leaves the resource directory and comes straight back to the file just read. It is
    // refused for its "..", not because the file is missing.
    EXPECT_EQ(host.decrypt("../" + resources.path().filename().string() + "/other/bgmdata.tg"), std::nullopt);
    EXPECT_EQ(host.decrypt("/etc/hostname"), std::nullopt);
    EXPECT_EQ(host.resourceDirectory(), resources.str());
    // The config names no second directory, so none counts as mounted and its path is empty.
    EXPECT_FALSE(host.isMountSdcard());
    EXPECT_EQ(host.resourceDirectoryForSD(), std::nullopt);
}

} // namespace
