/*
 * Runs sequences, parallel groups and endless repeats on a plain node in a started scene, then
 * checks positions, calls and completion after exact frame counts. A frame is 1/60 s, so 0.1 s is
 * 6 frames. Instant actions write to a local log or counter, which shows when each step was
 * reached and that it ran once.
 */
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"

#include "support/EngineTestSupport.hpp"

#include <string>
#include <vector>

using namespace engine;
using enginetest::EngineTest;
using enginetest::runFrames;

namespace {
struct CompositeActionTest : EngineTest {
    RefPtr<Node> node;
    void SetUp() override
    {
        EngineTest::SetUp();
        auto scene = Scene::create();
        start(scene);
        node = Node::create();
        scene->addChild(node.get());
    }
};
} // namespace

TEST_F(CompositeActionTest, SequenceRunsStepsInOrderEachFromWhereThePreviousLeftOff)
{
    std::vector<std::string> log;
    // The timed steps add up to 0.1 + 0.2 + 0.1 = 0.4 s; the two calls take no time.
    const std::vector<RefPtr<FiniteTimeAction>> steps{
        MoveBy::create(0.1f, {30, 0}), CallFunc::create([&] { log.push_back("moved"); }), DelayTime::create(0.2f),
        CallFuncN::create([&](Node* n) { log.push_back("at " + std::to_string(int(n->getPositionX()))); }),
        MoveTo::create(0.1f, {0, 0})};
    auto sequence = Sequence::createWithArray(steps);
    EXPECT_NEAR(sequence->getDuration(), 0.4f, 1e-6);
    node->runAction(sequence);
    // Three of the first move's six frames: half of 30 is 15.
    runFrames(3);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    runFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"moved"}));
    // Frame 18 ends the delay at 0.3 s. The second call then sees x = 30, proving that the move
    // had finished and the way back had not begun.
    runFrames(12);
    EXPECT_EQ(log, (std::vector<std::string>{"moved", "at 30"}));
    // MoveTo takes its start when its turn comes, so it travels from 30 to 0 and is at 15 halfway.
    runFrames(3);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3);
    runFrames(3);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, StepsSkippedOverByALongFrameStillAllHappen)
{
    // Frames are fixed, but steps shorter than one frame land inside a single frame.
    std::vector<int> order;
    node->runAction(Sequence::create(DelayTime::create(0.001f), CallFunc::create([&] { order.push_back(1); }),
                                     MoveBy::create(0.002f, {5, 0}), CallFunc::create([&] { order.push_back(2); }),
                                     DelayTime::create(0.1f), CallFunc::create([&] { order.push_back(3); })));
    // Delay and move need 0.003 s together, well inside one frame of about 0.0167 s. Both calls
    // must run in order, and the move must land on its full 5 even though no frame falls within
    // it.
    runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getPositionX(), 5);
    // The whole sequence takes 0.103 s, a little over 6 frames, so the last call comes on frame 7.
    runFrames(6);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(CompositeActionTest, SpawnRunsStepsTogetherAndLastsAsLongAsTheLongest)
{
    node->setOpacity(255);
    int calls = 0;
    auto spawn = Spawn::create(FadeIn::create(0.2f), MoveBy::create(0.4f, {40, 0}), CallFunc::create([&] { ++calls; }));
    node->runAction(spawn);
    // The fade sets its start value when the action is run, before a frame has passed; the node
    // was opaque until then.
    EXPECT_EQ(node->getOpacity(), 0);
    runFrames(1);
    EXPECT_EQ(calls, 1);
    // At frame 12 (0.2 s) the fade is over while the move is halfway through its 40, so the group
    // must not be done yet.
    runFrames(11);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
    EXPECT_FALSE(spawn->isDone());
    runFrames(12);
    EXPECT_TRUE(spawn->isDone());
    EXPECT_NEAR(node->getPositionX(), 40, 1e-3);
    EXPECT_EQ(calls, 1);
}

TEST_F(CompositeActionTest, RepeatForeverRestartsWithoutLosingTimeAndStopsWithItsNode)
{
    int rounds = 0;
    auto pulse = RepeatForever::create(
        Sequence::create(MoveBy::create(0.05f, {1, 0}), CallFunc::create([&] { ++rounds; })));
    pulse->setTag(3);
    node->runAction(pulse);
    // A round is 3 frames long. If the time left over at the end of a round were thrown away,
    // rounding could push a round to a fourth frame and the count would fall short of 20.
    runFrames(60);   // one second: 20 rounds of 0.05 s
    EXPECT_EQ(rounds, 20);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-2);
    EXPECT_EQ(node->getActionByTag(3), pulse.get());

    // The test still holds both node and action, so the count stands still because the action was
    // stopped, not because it was destroyed.
    node->removeFromParent();
    runFrames(10);
    EXPECT_EQ(rounds, 20);
    EXPECT_EQ(node->getActionByTag(3), nullptr);
}
