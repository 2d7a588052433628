/*
 * Runs fades, moves, scales and delays on a node and checks their state at set frames, with 1/60 s
 * per frame. The node is a Panel that stores opacity itself and counts the writes, so a fade that
 * bypassed the virtual accessors would be noticed. The tables put the same node through one case
 * after another, which is why each case first resets what the previous one changed.
 */
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"

#include "support/EngineTestSupport.hpp"

#include <functional>

using namespace engine;
using enginetest::EngineTest;
using enginetest::runFrames;

namespace {
// A panel that keeps its opacity elsewhere and hands it to a child, as game panels do: fades
// must go through the overridden getter and setter.
class Panel : public Node {
public:
    static RefPtr<Panel> create() { return RefPtr<Panel>::adopt(new Panel()); }
    bool supportsColorOpacity() const override { return true; }
    // The base setter is not called, so the opacity held by Node stays out of step with this one.
    // A fade that used the base value would neither start nor end where the tests expect.
    void setOpacity(std::uint8_t opacity) override { m_panelOpacity = opacity; ++setterCalls; }
    std::uint8_t getOpacity() const override { return m_panelOpacity; }
    int setterCalls = 0;

private:
    std::uint8_t m_panelOpacity = 255;
};

// Keeps the node as a Panel, not a Node, so that tests can reach setterCalls.
struct IntervalActionTest : EngineTest {
    RefPtr<Panel> node;
    void SetUp() override
    {
        EngineTest::SetUp();
        auto scene = Scene::create();
        start(scene);
        node = Panel::create();
        scene->addChild(node.get());
    }
};
} // namespace

TEST_F(IntervalActionTest, FadesStartWhereTheirKindSaysAndGoThroughTheVirtualAccessors)
{
    struct Case {
        const char* what;
        std::uint8_t before;
        std::function<RefPtr<ActionInterval>()> make;
        std::uint8_t atHalf, atEnd;
    };
    // Halfway values are midpoints: 255 / 2 = 127.5 is listed as 128, and 128 to 255 gives 191.5,
    // listed as 192.
    const Case cases[] = {
        {"fade in starts from 0 even on an opaque node", 255, [] { return FadeIn::create(0.2f); }, 128, 255},
        {"fade out starts from 255 even on a clear node", 0, [] { return FadeOut::create(0.2f); }, 128, 0},
        {"fade to starts from the current value", 100, [] { return FadeTo::create(0.2f, 0); }, 50, 0},
        {"fade to upwards", 128, [] { return FadeTo::create(0.2f, 255); }, 192, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setOpacity(c.before);
        // Cleared after the opacity is prepared, so that only writes made by the fade are counted.
        node->setterCalls = 0;
        node->runAction(c.make());
        runFrames(6);
        // The tolerance of 1 leaves open which way a half is rounded.
        EXPECT_NEAR(node->getOpacity(), c.atHalf, 1);
        runFrames(6);
        EXPECT_EQ(node->getOpacity(), c.atEnd);
        // A fade of 0.2 s spans 12 frames and has to write on each of them; a further write at the
        // start is allowed.
        EXPECT_GE(node->setterCalls, 12);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(IntervalActionTest, TimedActionsReachTheirEndOnTheLastFrameOfTheirDuration)
{
    struct Case {
        const char* what;
        std::function<RefPtr<ActionInterval>()> make;
        int frames;
        Vec2 position;
        float scaleX, scaleY;
    };
    // Each frame count is the duration times 60. MoveBy is relative to the reset position: (10,
    // 10) plus (-30, 0) ends at (-20, 10).
    const Case cases[] = {
        {"move to over 0.5 s", [] { return MoveTo::create(0.5f, {130, 40}); }, 30, {130, 40}, 1, 1},
        {"move by over 0.1 s", [] { return MoveBy::create(0.1f, {-30, 0}); }, 6, {-20, 10}, 1, 1},
        {"scale to 0.9 over 0.2 s", [] { return ScaleTo::create(0.2f, 0.9f); }, 12, {10, 10}, 0.9f, 0.9f},
        {"scale x and y", [] { return ScaleTo::create(0.2f, 2, 0.5f); }, 12, {10, 10}, 2, 0.5f},
        {"delay changes nothing", [] { return DelayTime::create(0.3f); }, 18, {10, 10}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, MoveBy would start from wherever the case before it ended, and the
        // delay case would see the scale left by its predecessor.
        node->setPosition(10, 10);
        node->setScale(1);
        auto action = c.make();
        node->runAction(action);
        // Stops one frame short. Adding up steps of 1/60 s is inexact, so both sides are checked:
        // a 0.5 s move must be unfinished after 29 frames and done after 30.
        runFrames(c.frames - 1);
        EXPECT_FALSE(action->isDone());
        runFrames(1);
        // The local reference keeps the action alive, so it can still be asked after the node has
        // let go of it.
        EXPECT_TRUE(action->isDone());
        EXPECT_NEAR(node->getPositionX(), c.position.x, 1e-4);
        EXPECT_NEAR(node->getPositionY(), c.position.y, 1e-4);
        EXPECT_NEAR(node->getScaleX(), c.scaleX, 1e-5);
        EXPECT_NEAR(node->getScaleY(), c.scaleY, 1e-5);
    }
}

TEST_F(IntervalActionTest, ZeroLengthMoveCompletesAndItsFollowingCallsFireInTheSameFrame)
{
    // A move whose distance ÷ speed is 0 (equal points) must still end and call back.
    int calls = 0;
    // Puts the node on the first move's target, so that move has neither length nor distance.
    node->setPosition(50, 50);
    // The calls add 1 and 10, so a total of 11 shows that each ran exactly once. The second move
    // has a distance but no duration, and must jump to its target without dividing by zero.
    node->runAction(Sequence::create(MoveTo::create(0.0f, {50, 50}), CallFunc::create([&] { ++calls; }),
                                     MoveTo::create(0.0f, {80, 20}), CallFunc::create([&] { calls += 10; })));
    // Running the action only starts it; even steps of zero length wait for the next frame.
    EXPECT_EQ(calls, 0);
    runFrames(1);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(node->getPosition(), Vec2(80, 20));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    runFrames(3);
    EXPECT_EQ(calls, 11) << "calls fire once";
}
