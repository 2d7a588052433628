/*
 * Checks easing curves in two ways: as plain functions from time fraction to progress, and as the
 * motion of a node whose move is wrapped in one. The table builds each ease around a dummy action
 * and samples its start, its end and one telling point. The second test then runs a real move
 * through the frame loop and looks at the halfway position and the exact landing.
 */
#include "engine/actions/Easing.hpp"
#include "engine/actions/IntervalActions.hpp"

#include "support/EngineTestSupport.hpp"

#include <cmath>
#include <functional>

using namespace engine;
using EasingTest = enginetest::EngineTest;
using enginetest::runFrames;

TEST_F(EasingTest, EasingCurvesStartAtZeroEndAtOneAndHaveTheirShape)
{
    struct Case {
        const char* what;
        std::function<RefPtr<ActionEase>(ActionInterval*)> make;
        float t, expected;
    };
    const float pi = 3.14159265f;
    // Elastic out shifts its sine by a quarter period: 0.3 / 4 = 0.075 and 0.45 / 4 = 0.1125. Ease
    // in-out at rate 2 gives 0.5 * (2 * 0.25)^2 = 0.125 in the first quarter, and its mirror 1 -
    // 0.125 = 0.875 in the third. Back out may exceed 1 on its way, so callers cannot take
    // progress to stay within 0 and 1.
    const Case cases[] = {
        {"exponential out, fast start", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.5f,
         1 - std::pow(2.0f, -5.0f)},
        {"back out overshoots past the end", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.6f,
         1.0994f},
        {"bounce out touches the ground at 1/2.75", [](ActionInterval* a) { return EaseBounceOut::create(a); },
         1 / 2.75f, 1.0f},
        {"bounce out rebounds below 1", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 1.5f / 2.75f,
         0.75f},
        {"elastic out, default period 0.3", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.15f,
         1 + std::pow(2.0f, -1.5f) * std::sin((0.15f - 0.075f) * 2 * pi / 0.3f)},
        {"elastic out, period 0.45", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.45f); }, 0.5f,
         1 + std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.1125f) * 2 * pi / 0.45f)},
        {"ease in-out rate 2, first quarter", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.25f,
         0.125f},
        {"ease in-out rate 2, third quarter", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.75f,
         0.875f},
        {"ease in-out rate 1 is constant speed", [](ActionInterval* a) { return EaseInOut::create(a, 1); }, 0.3f,
         0.3f},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The delay never runs; it is there because an ease needs an action to wrap.
        auto ease = c.make(DelayTime::create(1).get());
        ASSERT_NE(ease, nullptr);
        EXPECT_NEAR(ease->ease(0), 0, 1e-3);
        EXPECT_NEAR(ease->ease(1), 1, 1e-6);
        EXPECT_NEAR(ease->ease(c.t), c.expected, 1e-3);
    }
}

TEST_F(EasingTest, EasedMoveFollowsTheCurveAndLandsOnTheTarget)
{
    auto scene = Scene::create();
    start(scene);
    auto node = Node::create();
    scene->addChild(node.get());
    // Scroll settle: 1.0 s, exponential out.
    node->runAction(EaseExponentialOut::create(MoveTo::create(1.0f, {100, 0}).get()));
    // Half the time gives 1 - 2^-5 = 0.96875 of the way, so the node is already near 96.9.
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 100 * (1 - std::pow(2.0f, -5.0f)), 0.05);
    runFrames(30);
    // Compared exactly: the bare formula gives 1 - 2^-10 at the end, which would leave the node
    // near 99.9, so the curve has to return 1 there.
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Without an inner action there is nothing to ease, and create returns null instead of an
    // object that would fail later.
    EXPECT_EQ(EaseSineOut::create(nullptr), nullptr);
}
