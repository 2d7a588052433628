// The voice clock's transitions, drawn headless: a red scene leaves, a blue one comes in. The
// screen is sampled at design points while the change runs; the stack changes as for any
// transition (entry at the start, the swap at the end).
#include "support/GLTestSupport.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionSlideIn.hpp"
#include "engine/scene/TransitionZoomFlipX.hpp"

#include <functional>

using namespace engine;
using namespace enginetest;

namespace {
const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

RefPtr<Scene> colourScene(Color4B colour)
{
    auto scene = Scene::create();
    scene->addChild(LayerColor::create(colour).get());
    return scene;
}

class TransitionDrawTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped()) return;
        logging::setQuiet(true);
        useScreen(270, 480, Size(270, 480));
        Director::shared().reset();
        m_red = colourScene(kRed);
        m_blue = colourScene(kBlue);
        Director::shared().runWithScene(m_red.get());
        frames(1);
    }
    void TearDown() override
    {
        Director::shared().reset();
        GLTest::TearDown();
    }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) Director::shared().mainLoop();
    }
    Color4B at(Vec2 design) const { return pixelAtDesign(grab(), design); }

    RefPtr<Scene> m_red, m_blue;
};
} // namespace

TEST_F(TransitionDrawTest, SlideInBringsTheSceneFromItsEdgeAndPushesTheOldOneOut)
{
    struct Case {
        TransitionSlideIn::Edge edge;
        const char* what;
        Vec2 incomingSide, outgoingSide;   // points inside each half at the midpoint
    } cases[] = {
        {TransitionSlideIn::Edge::Left, "from the left", {60, 240}, {210, 240}},
        {TransitionSlideIn::Edge::Right, "from the right", {210, 240}, {60, 240}},
        {TransitionSlideIn::Edge::Top, "from the top", {135, 420}, {135, 60}},
        {TransitionSlideIn::Edge::Bottom, "from the bottom", {135, 60}, {135, 420}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Director::shared().reset();
        Director::shared().runWithScene(m_red.get());
        frames(1);
        // Replace, 0.1 s: six frames; after three the seam is in the middle.
        Director::shared().replaceScene(TransitionSlideIn::create(0.1f, m_blue.get(), c.edge).get());
        frames(3);
        EXPECT_TRUE(colorNear(at(c.incomingSide), kBlue));
        EXPECT_TRUE(colorNear(at(c.outgoingSide), kRed));
        frames(3);
        EXPECT_FALSE(Director::shared().isTransitionRunning());
        EXPECT_EQ(Director::shared().getRunningScene(), m_blue.get());
        EXPECT_TRUE(colorNear(at(c.outgoingSide), kBlue));
    }
}

TEST_F(TransitionDrawTest, SlideInAsAPushKeepsTheCoveredSceneBelow)
{
    Director::shared().pushScene(TransitionSlideIn::create(0.1f, m_blue.get(), TransitionSlideIn::Edge::Right).get());
    frames(7);
    EXPECT_EQ(Director::shared().getSceneCount(), 2u);
    EXPECT_EQ(Director::shared().getPreviousScene(), m_red.get());
    EXPECT_TRUE(colorNear(at({135, 240}), kBlue));
}

TEST_F(TransitionDrawTest, ZoomFlipTurnsTheOldSceneAwayAtHalfSizeThenTheNewOneBack)
{
    // 0.3 s: 18 frames. Four frames in, the red scene is a shrunken strip about the centre.
    Director::shared().replaceScene(TransitionZoomFlipX::create(0.3f, m_blue.get()).get());
    frames(4);
    auto* flip = dynamic_cast<TransitionZoomFlipX*>(Director::shared().getRunningScene());
    ASSERT_NE(flip, nullptr);
    const Vec2 scale = flip->shownScale();
    EXPECT_LT(scale.x, scale.y);
    EXPECT_GT(scale.y, 0.5f);
    EXPECT_TRUE(colorNear(at({135, 240}), kRed));
    EXPECT_TRUE(colorNear(at({20, 240}), kBlack)) << "the sides are uncovered";
    EXPECT_TRUE(colorNear(at({135, 20}), kBlack)) << "the zoom shrinks it vertically too";
    // Edge-on at the midpoint; then the blue scene opens out again.
    frames(5);
    EXPECT_NEAR(flip->shownScale().x, 0.0f, 1e-3f);
    EXPECT_NEAR(flip->shownScale().y, 0.5f, 1e-3f);
    frames(5);
    EXPECT_EQ(flip->shownScene(), m_blue.get());
    EXPECT_TRUE(colorNear(at({135, 240}), kBlue));
    EXPECT_TRUE(colorNear(at({20, 240}), kBlack));
    frames(4);
    EXPECT_FALSE(Director::shared().isTransitionRunning());
    EXPECT_TRUE(colorNear(at({20, 240}), kBlue));
}
