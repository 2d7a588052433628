// The logo sequence, stepped frame by frame: four logos on a 4-second beat after a 1-second wait,
// skippable from the second, then the opening movie, then a 1-second fade to the title.
#include "ShellTestSupport.hpp"

#include "engine/scene/Director.hpp"
#include "shell/LogoScene.hpp"
#include "shell/TitleScene.hpp"

using namespace engine;

namespace {

class LogoSceneTest : public shelltest::ShellTest {
protected:
    LogoScene& logos() { return *static_cast<LogoScene*>(runningLayer()); }
    Node& curtain() { return *logos().getChildByTag(LogoScene::kTagCurtain); }
    // Steps until the title has replaced the logos and its fade has ended.
    bool reachTitle()
    {
        if (!runUntilLogged("TitleScene::init() - END")) return false;
        frames(62);
        return dynamic_cast<TitleScene*>(runningLayer()) != nullptr;
    }
};

} // namespace

TEST_F(LogoSceneTest, LogosComeOnTheirBeatThenTheMovieThenTheTitle)
{
    run(LogoScene::scene());
    const long entered = frame() - 1;
    ASSERT_TRUE(runUntilLogged("logo 1:"));
    EXPECT_NEAR(frameOf("logo 1:") - entered, 60, 1);
    // The curtain: out over 1.0 s, 2.0 s of logo, in over 1.0 s.
    frames(30);
    EXPECT_NEAR(curtain().getOpacity(), 128, 10);
    frames(60);
    EXPECT_EQ(curtain().getOpacity(), 0);
    frames(90);
    EXPECT_LE(curtain().getOpacity(), 10);
    frames(30);
    EXPECT_NEAR(curtain().getOpacity(), 128, 10);

    tap({240, 135});   // the first logo cannot be skipped
    ASSERT_TRUE(runUntilLogged("logo 2:"));
    EXPECT_NEAR(frameOf("logo 2:") - frameOf("logo 1:"), 240, 1);
    ASSERT_TRUE(runUntilLogged("logo 4:"));
    EXPECT_NEAR(frameOf("logo 4:") - frameOf("logo 3:"), 240, 1);
    ASSERT_TRUE(runUntilLogged("OP Movie Start"));
    EXPECT_NEAR(frameOf("OP Movie Start") - frameOf("logo 4:"), 240, 1);
    EXPECT_EQ(requestsLike("movie"), std::vector<std::string>{"movie movie/movie_001.mg"});
    EXPECT_TRUE(logos().getChildByTag(LogoScene::kTagMovie));
    EXPECT_FALSE(logos().getChildByTag(LogoScene::kTagLogo));

    // The movie plays to its end; then the title replaces the logos through a 1.0 s fade.
    ASSERT_TRUE(runUntilLogged("movieDidFinishPlaying", 60 * 8));
    const long finished = frame();
    ASSERT_TRUE(reachTitle());
    EXPECT_GE(frame() - finished, 60);
    EXPECT_EQ(logCount("OP Movie Start"), 1);
    EXPECT_EQ(Director::shared().getPreviousScene(), nullptr);   // replaced, not pushed
}

TEST_F(LogoSceneTest, FromTheSecondLogoATapSkipsAtOnceAndAMovieTapEndsIt)
{
    run(LogoScene::scene());
    ASSERT_TRUE(runUntilLogged("logo 2:"));
    frames(30);
    for (const char* next : {"logo 3:", "logo 4:", "OP Movie Start"}) {
        const long before = frame();
        tap({240, 135});
        EXPECT_LE(frameOf(next) - before, 2) << next;
        EXPECT_GE(curtain().getOpacity(), 240) << next;   // the next one is uncovered from black again
        frames(30);
    }
    EXPECT_EQ(logos().getLogoIndex(), LogoScene::kLogoCount);
    tap({240, 135});   // over the movie: the host ends it
    ASSERT_TRUE(reachTitle());
    EXPECT_EQ(logCount("OP Movie Start"), 1);
}

TEST_F(LogoSceneTest, AMissingLogoIsLeftOutAndAMissingMovieLeadsStraightToTheTitle)
{
    startHost({"in/logo/tessa_logo.pg", "movie/movie_001.mg"});
    run(LogoScene::scene());
    ASSERT_TRUE(runUntilLogged("logo 2:"));
    EXPECT_EQ(logos().getChildByTag(LogoScene::kTagLogo)->getChildrenCount(), 0u);
    ASSERT_TRUE(runUntilLogged("logo 3:"));
    EXPECT_NEAR(frameOf("logo 3:") - frameOf("logo 2:"), 240, 1);   // the beat goes on
    EXPECT_EQ(logos().getChildByTag(LogoScene::kTagLogo)->getChildrenCount(), 2u);   // backdrop and logo
    frames(30);
    tap({240, 135});
    frames(30);
    tap({240, 135});
    EXPECT_EQ(logCount("opening movie movie/movie_001.mg missing"), 1);
    EXPECT_TRUE(requestsLike("movie").empty());
    ASSERT_TRUE(reachTitle());
}
