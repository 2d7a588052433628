// The application delegate's background and foreground with a story on screen.
#include "../story/StoryTestSupport.hpp"

#include "app/AppController.hpp"
#include "engine/scene/Director.hpp"
#include "story/EventScene.hpp"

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
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_EQ(s.getSkipMode(), kEventSkipModeAll);

    AppController app;
    app.applicationDidEnterBackground();
    EXPECT_EQ(s.getSkipMode(), kEventSkipModeNone);
    EXPECT_FALSE(engine::Director::shared().isAnimating());
    EXPECT_TRUE(logged("enter background"));

    // Nothing moves while in the background.
    const std::string shown = shownText();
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
