/*
 * Steps the shared director frame by frame and checks its frame count, scene stack and timers.
 * Scene changes are requests that take effect at the next frame, so the tests ask for a change,
 * run frames, then look at the running scene. Recording scenes add their enter and exit calls to
 * the fixture's events list, which lets a whole history be compared in order, and their update
 * counter shows whether a scene is still being ticked.
 */
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Clock.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"

#include "support/EngineTestSupport.hpp"

using namespace engine;
using DirectorTest = enginetest::EngineTest;
using enginetest::RecordingScene;
using enginetest::runFrames;

namespace {
using Events = std::vector<std::string>;
} // namespace

TEST_F(DirectorTest, FramesAreCountedOnlyWhileAnimatingAndAdvanceTheFixedClock)
{
    Director& director = Director::shared();
    Clock::shared().setFixed(1'000'000);
    auto scene = RecordingScene::create("A", &events);
    scene->scheduleUpdate();
    start(scene);
    // start has already run one frame, so 59 more make the 60 that are expected.
    runFrames(59);
    EXPECT_EQ(director.getTotalFrames(), 60u);
    EXPECT_EQ(scene->updates, 60);
    EXPECT_EQ(Clock::shared().now(), 1'000'001) << "60 frames of 1/60 s are one second";

    director.stopAnimation();
    runFrames(30);
    EXPECT_EQ(director.getTotalFrames(), 60u);
    EXPECT_EQ(scene->updates, 60);
    director.startAnimation();
    // The 30 stopped passes are not made up: the count goes from 60 to 61.
    runFrames(1);
    EXPECT_EQ(director.getTotalFrames(), 61u);
    Clock::shared().setSystem();
}

TEST_F(DirectorTest, SceneChangesApplyOnTheNextFrame)
{
    Director& director = Director::shared();
    auto root = RecordingScene::create("root", &events);
    director.runWithScene(root.get());
    EXPECT_EQ(director.getRunningScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), root.get());

    auto pushed = RecordingScene::create("pushed", &events);
    director.pushScene(pushed.get());
    // Until the next frame the two getters differ: the pushed scene is on top of the stack while
    // the root is still running.
    EXPECT_EQ(director.getRunningScene(), root.get());
    EXPECT_TRUE(root->isRunning());
    EXPECT_EQ(director.getTopScene(), pushed.get());
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), pushed.get());
    EXPECT_EQ(events, (Events{"enter root", "exit root", "enter pushed"}));
}

TEST_F(DirectorTest, EveryUncoveringPopAndPopToRootEntersTheSceneAgain)
{
    Director& director = Director::shared();
    auto root = RecordingScene::create("root", &events);
    auto a = RecordingScene::create("a", &events);
    auto b = RecordingScene::create("b", &events);
    start(root);
    director.pushScene(a.get());
    runFrames(1);
    director.pushScene(b.get());
    runFrames(1);
    EXPECT_EQ(director.getPreviousScene(), a.get());
    director.popScene();
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), a.get());
    director.pushScene(b.get());
    runFrames(1);
    // Goes from b straight to the root: a, in between, is neither entered nor left, so the list
    // ends with exit b, enter root.
    director.popToRootScene();
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), root.get());
    EXPECT_EQ(director.getSceneCount(), 1u);
    EXPECT_EQ(events, (Events{"enter root", "exit root", "enter a", "exit a", "enter b", "exit b", "enter a",
                              "exit a", "enter b", "exit b", "enter root"}));

    // The root stays at the bottom.
    director.popScene();
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), root.get());
    EXPECT_EQ(director.getSceneCount(), 1u);
}

TEST_F(DirectorTest, CoveredSceneIsFrozenButDrawableAndResumesWhenUncovered)
{
    Director& director = Director::shared();
    auto root = RecordingScene::create("root", &events);
    root->scheduleUpdate();
    int timerFires = 0;
    // 0.1 s is 6 frames of 1/60 s, so 12 frames fire the timer twice.
    root->schedule("timer", [&](float) { ++timerFires; }, 0.1f);
    auto mover = Node::create();
    root->addChild(mover.get());
    // 60 points in one second is one point a frame, so the position counts the frames in which the
    // action ran.
    mover->runAction(MoveBy::create(1.0f, {60, 0}));
    start(root);
    runFrames(11);   // 12 frames: 0.2 s
    EXPECT_EQ(root->updates, 12);
    EXPECT_EQ(timerFires, 2);
    EXPECT_NEAR(mover->getPositionX(), 12, 0.01);

    auto cover = RecordingScene::create("cover", &events);
    director.pushScene(cover.get());
    // Two seconds, longer than the whole move and many timer intervals, so any progress under the
    // cover would show.
    runFrames(120);
    EXPECT_EQ(root->updates, 12);
    EXPECT_EQ(timerFires, 2);
    EXPECT_NEAR(mover->getPositionX(), 12, 0.01);
    // A covered scene can still be drawn (render textures visit it for screenshots).
    Renderer::shared().beginFrame();
    root->visit(Renderer::shared(), VisitState{});
    Renderer::shared().endFrame();

    director.popScene();
    // The root ticks in all six frames, the one that applies the pop included: 12 + 6 = 18
    // updates, and the third timer fire falls at frame 18.
    runFrames(6);
    EXPECT_EQ(root->updates, 18);
    EXPECT_EQ(timerFires, 3);
    EXPECT_NEAR(mover->getPositionX(), 18, 0.01);
}

TEST_F(DirectorTest, ReplacedSceneExitsAndItsTimersEnd)
{
    Director& director = Director::shared();
    auto first = RecordingScene::create("first", &events);
    int fires = 0;
    first->schedule("timer", [&](float) { ++fires; }, 0);
    start(first);
    auto second = RecordingScene::create("second", &events);
    director.replaceScene(second.get());
    runFrames(1);
    EXPECT_EQ(director.getRunningScene(), second.get());
    EXPECT_EQ(director.getSceneCount(), 1u);
    EXPECT_FALSE(first->isScheduled("timer"));
    const int firedBefore = fires;
    first->onEnter();   // even back in a tree, its timers are gone
    runFrames(3);
    EXPECT_EQ(fires, firedBefore);
    // Balances the onEnter called by hand above.
    first->onExit();
}

TEST_F(DirectorTest, NullScenesAreRefused)
{
    Director& director = Director::shared();
    director.runWithScene(nullptr);
    director.pushScene(nullptr);
    director.replaceScene(nullptr);
    director.popScene();
    director.popToRootScene();
    runFrames(2);
    EXPECT_EQ(director.getRunningScene(), nullptr);
    EXPECT_EQ(director.getSceneCount(), 0u);
}
