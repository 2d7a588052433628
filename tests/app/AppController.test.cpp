// The application delegate: its launch settings, and background and foreground with a story on screen.
#include "support/StoryTestSupport.hpp"

#include "app/frame/AppController.hpp"
#include "data/GameManager.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "engine/scene/Director.hpp"
#include "story/player/EventScene.hpp"

namespace {

class AppControllerStory : public storytest::StoryTest {};

const char* const kLines = R"(<サブイベント 名前="イベント・序章">
<話者>-1</話者>
あいうえお■
かきくけこ■
さしすせそ■
</サブイベント>)";

} // namespace

TEST_F(AppControllerStory, GoingToTheBackgroundCancelsTheSkipAndStopsTheLoopUntilTheForeground)
{
    writePack(kLines, {{"イベント・序章", "あいうえお", 1}, {"イベント・序章", "かきくけこ", 2},
                       {"イベント・序章", "さしすせそ", 3}});
    EventScene& s = start();
    // The mode is set through the menu's own callback, and the assertion after it makes sure that
    // skipping was really on, so the later change to none can be put down to the background call.
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_EQ(s.getSkipMode(), kEventSkipModeAll);

    AppController app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeNone);
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(logged("enter background"));

    // Nothing moves while in the background.
    const std::string shown = shownText();
    // Read after the loop has stopped: the 120 frames asked for next must leave this count as it
    // is.
    const auto framesBefore = engine::Director::shared().getTotalFrames();
    frames(120);
    EXPECT_EQ(engine::Director::shared().getTotalFrames(), framesBefore);
    EXPECT_EQ(shownText(), shown);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(logged("enter foreground"));
    frames(1);
    EXPECT_GT(engine::Director::shared().getTotalFrames(), framesBefore);
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeNone);   // the skip does not come back by itself
}

namespace {
class AppControllerLaunch : public enginetest::GLTest {};
} // namespace

// Launches the application once without and once with an SD directory, each time on a new headless
// host, and checks the search paths, the log and the display settings.
TEST_F(AppControllerLaunch, SearchPathsAreTheInternalDirectoryThenTheSdCardWhenMounted)
{
    struct Case {
        std::string sd;
        std::vector<std::string> paths;
        bool logsSd;
    };
    const std::string internal = std::string(MIRAV_CONTENT_DIR) + "/";
    // The internal directory comes first, so it stays ahead of the card. The card path is
    // configured without a final slash and must come out with one: "/media/card/mirav" becomes
    // "/media/card/mirav/".
    const Case cases[] = {
        {"", {internal}, false},
        {"/media/card/mirav", {internal, "/media/card/mirav/"}, true},
    };
    for (const Case& c : cases) {
        host::DesktopHostConfig config;
        config.resourceDirectory = MIRAV_CONTENT_DIR;
        config.sdResourceDirectory = c.sd;
        config.headless = true;
        host::DesktopHost desktop(config);
        host::Host::setCurrent(&desktop);
        enginetest::LogCapture log;
        // A leftover path shows that launching replaces the list; if it only appended, the exact
        // comparison below would fail.
        engine::FileUtils::shared().setSearchPaths({"/left/over/"});

        AppController app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(engine::FileUtils::shared().searchPaths(), c.paths) << c.sd;
        EXPECT_TRUE(log.contains("NativeLauncher::getResourceDirectory() = " + internal));
        // With no card the text looked for ends in "= /", and it must be absent from the log.
        EXPECT_EQ(log.contains("NativeLauncher::getResourceDirectoryForSD() = " + c.sd + "/"), c.logsSd);
        EXPECT_EQ(engine::GLView::shared().getDesignResolutionSize(), engine::Size(480, 270));
        EXPECT_DOUBLE_EQ(engine::Director::shared().getAnimationInterval(), 1.0 / 60.0);
        EXPECT_EQ(GameManager::sharedGameManager().getPixelSize(), engine::GLView::shared().getFrameSize());
        // The host is local to this pass of the loop, so the global pointer is cleared before it
        // is destroyed. The director is shared too and is reset for the next case.
        host::Host::setCurrent(nullptr);
        engine::Director::shared().reset();
    }
}
