/*
 * Checks when actions start, step and end on a node, and what happens to unusable ones. A test
 * starts a scene, adds a node, runs actions on it and advances time with runFrames, at 60 frames
 * to the second. Expected positions and end times follow from that step, so changing it would
 * change the numbers here.
 */
#include "engine/actions/ActionManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"

#include "support/EngineTestSupport.hpp"

using namespace engine;
using ActionManagerTest = enginetest::EngineTest;
using enginetest::runFrames;

TEST_F(ActionManagerTest, ActionByTagIsGoneOnceTheActionFinished)
{
    auto scene = Scene::create();
    start(scene);
    auto node = Node::create();
    scene->addChild(node.get());
    auto move = MoveTo::create(0.1f, {10, 0});
    move->setTag(1);
    node->runAction(move);
    EXPECT_EQ(node->getActionByTag(1), move.get());
    // The move lasts 0.1 s, which is 6 frames: it still runs after 5 and is gone after the sixth.
    runFrames(5);
    EXPECT_EQ(node->getActionByTag(1), move.get());
    runFrames(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));

    // Stopping by tag, and stopping an action that already ended, are both quiet.
    auto delay = DelayTime::create(1);
    delay->setTag(2);
    node->runAction(delay);
    node->stopActionByTag(2);
    EXPECT_EQ(node->getActionByTag(2), nullptr);
    // The local reference keeps the finished move alive, so the pointer passed here is still
    // valid.
    node->stopAction(move.get());
    node->stopActionByTag(99);
}

TEST_F(ActionManagerTest, CallThatRemovesItsNodeEndsTheSequenceSafely)
{
    // The end-of-animation callback removes the node (its last owner lets go): the rest of the
    // sequence must not run and nothing may touch the freed node.
    auto scene = Scene::create();
    start(scene);
    int later = 0;
    {
        // The inner scope drops the local reference, so removal from the scene releases the last
        // one while the sequence is being stepped.
        auto node = Node::create();
        scene->addChild(node.get(), 0, 7);
        node->runAction(Sequence::create(DelayTime::create(0.05f), CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                         CallFunc::create([&] { ++later; }), MoveBy::create(0.1f, {5, 5})));
    }
    // 10 frames are about 0.167 s, longer than the whole 0.15 s sequence, so a later call that
    // wrongly survived would have had time to run.
    runFrames(10);
    EXPECT_EQ(scene->getChildByTag(7), nullptr);
    EXPECT_EQ(later, 0);
}

TEST_F(ActionManagerTest, ActionRunDuringATickFirstStepsNextFrame)
{
    auto scene = Scene::create();
    start(scene);
    auto node = Node::create();
    scene->addChild(node.get());
    node->runAction(CallFunc::create([&] { node->runAction(MoveBy::create(1.0f, {60, 0})); }));
    // The call runs in this frame and adds the move, which must not step until the next one. That
    // step then covers 1/60 of 60, so x becomes 1.
    runFrames(1);
    EXPECT_EQ(node->getPositionX(), 0);
    runFrames(1);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-3);
}

TEST_F(ActionManagerTest, BadActionRunsAreRefused)
{
    auto scene = Scene::create();
    start(scene);
    auto node = Node::create();
    scene->addChild(node.get());
    node->runAction(static_cast<Action*>(nullptr));
    auto move = MoveBy::create(1.0f, {60, 0});
    node->runAction(move);
    node->runAction(move);   // already running
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // With nothing to repeat, create returns null instead of an action.
    EXPECT_EQ(RepeatForever::create(static_cast<ActionInterval*>(nullptr)), nullptr);
    // A null entry is left out of the sequence, so only the 0.5 s of the move count towards its
    // duration.
    auto sequence = Sequence::create(static_cast<FiniteTimeAction*>(nullptr), MoveBy::create(0.5f, {0, 30}));
    EXPECT_NEAR(sequence->getDuration(), 0.5f, 1e-6);
    // The refused runs must not disturb the accepted one: after 60 frames, its full second, the
    // node has moved exactly once by 60.
    runFrames(60);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-3);
}
