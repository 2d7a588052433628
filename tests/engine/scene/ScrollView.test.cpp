// The engine's scroll view: the finger drags the container, a release glides and springs back
// into range, and every offset change is reported in the frame it happens.
#include "engine/scene/ScrollView.hpp"

#include "support/InputTestSupport.hpp"
#include "support/EngineTestSupport.hpp"

using namespace engine;
using enginetest::runFrames;
using enginetest::screenOf;

namespace {

class ScrollViewTest : public enginetest::EngineTest {
protected:
    // A 100 × 100 window at (50, 50) on a 100 × 300 column, showing its top.
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        view = ScrollView::create({100, 100});
        view->setDirection(ScrollView::Direction::Vertical);
        view->getContainer()->setContentSize({100, 300});
        view->setPosition(50, 50);
        view->setContentOffset({0, -200});
        view->setScrollCallback([this](ScrollView*) { ++reports; });
        scene->addChild(view.get());
        start(scene);
        reports = 0;
    }

    // Down at `from`, one move per frame towards `to` in `steps`, then up where the finger is.
    void drag(Vec2 from, Vec2 to, int steps)
    {
        auto& dispatcher = TouchDispatcher::shared();
        dispatcher.handleTouchBegan(1, screenOf(from));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            dispatcher.handleTouchMoved(1, screenOf(from + (to - from) * t));
            runFrames(1);
        }
        dispatcher.handleTouchEnded(1, screenOf(to));
    }

    RefPtr<Scene> scene;
    RefPtr<ScrollView> view;
    int reports = 0;
};

} // namespace

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAlongItsDirectionOnly)
{
    // A slow drag (the last step is under the glide speed) moves the content with the finger,
    // less the travel a touch needs to count as a drag.
    drag({100, 60}, {130, 140}, 160);
    runFrames(30);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0);
    EXPECT_NEAR(view->getContentOffset().y, -200 + 80 - ScrollView::kDragThreshold, 0.6f);
    EXPECT_GT(reports, 100);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, ATapMovesNothing)
{
    drag({100, 100}, {100, 103}, 3);
    runFrames(30);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
    EXPECT_EQ(reports, 0);
}

TEST_F(ScrollViewTest, APullPastTheEdgeSpringsBackReportingEachFrame)
{
    // Pulled down at the top: past the edge the content follows at half speed.
    drag({100, 140}, {100, 60}, 20);
    const float pulled = view->getContentOffset().y;
    EXPECT_LT(pulled, -200);
    EXPECT_GT(pulled, -200 - 80);
    runFrames(60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -200);
    EXPECT_FALSE(view->isScrolling());
    // The glide, the spring (9 frames of 0.15 s) and their last positions were all reported.
    const int before = reports;
    runFrames(10);
    EXPECT_EQ(reports, before);
}

TEST_F(ScrollViewTest, AFlingGlidesOnAndSlowsDown)
{
    drag({100, 60}, {100, 120}, 4);   // 15 points a frame
    const float released = view->getContentOffset().y;
    runFrames(5);
    const float early = view->getContentOffset().y;
    runFrames(5);
    const float later = view->getContentOffset().y;
    EXPECT_GT(early, released);
    EXPECT_GT(later - early, 0);
    EXPECT_LT(later - early, early - released);
    runFrames(300);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_LE(view->getContentOffset().y, 0);
}

TEST_F(ScrollViewTest, WithoutBouncingADragStopsAtTheEdge)
{
    view->setBounceable(false);
    drag({100, 140}, {100, 40}, 20);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -200);
}

TEST_F(ScrollViewTest, ATouchOutsideTheWindowIsNotClaimed)
{
    std::vector<std::string> log;
    enginetest::RecordingHandler behind("behind", &log);
    TouchDispatcher::shared().addClaimingHandler(&behind, 10, true);
    enginetest::tap({20, 20});
    enginetest::tap({100, 100});
    TouchDispatcher::shared().removeClaimingHandler(&behind);
    EXPECT_EQ(log, (std::vector<std::string>{"behind began", "behind ended"}));
}

TEST_F(ScrollViewTest, TheWheelScrollsWithinTheRangeOnlyOverTheWindow)
{
    auto& wheel = WheelDispatcher::shared();
    EXPECT_FALSE(wheel.handleWheel(screenOf({20, 20}), 1));
    // Down (a negative turn) shows what lies below: the content moves up, 30 points a notch.
    EXPECT_TRUE(wheel.handleWheel(screenOf({100, 100}), -2));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -140);
    EXPECT_TRUE(wheel.handleWheel(screenOf({100, 100}), 10));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -200);
    EXPECT_EQ(reports, 2);
    // Content no longer than the window has nothing to scroll: the turn is left to others.
    view->getContainer()->setContentSize({100, 100});
    EXPECT_FALSE(wheel.handleWheel(screenOf({100, 100}), 1));
}
