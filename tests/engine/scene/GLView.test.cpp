/*
 * Checks how a fixed design area is fitted into a frame of another shape: the scale, the centred
 * viewport and the conversions between screen points, design points and pixels. The cases run in
 * sequence on the one shared view, so each new pair of sizes must fully replace the last. Sizes
 * that cannot be used must leave the current ones in place.
 */
#include "engine/scene/GLView.hpp"

#include "support/EngineTestSupport.hpp"

using namespace engine;
using GLViewTest = enginetest::EngineTest;

namespace {
void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}
void expectNear(const Rect& actual, const Rect& expected)
{
    expectNear(actual.origin, expected.origin);
    expectNear({actual.size.width, actual.size.height}, {expected.size.width, expected.size.height});
}
} // namespace

TEST_F(GLViewTest, ShowAllKeepsAspectWithLetterboxBarsAndFollowsResolutionSwitches)
{
    struct Case {
        const char* what;
        Size frame, design;
        float scale;
        Rect viewport;
        Vec2 screenPoint, designPoint;
    };
    // The smaller axis ratio is the scale and the leftover is split into two bars. For 270×480 on
    // 1280×720: min(4.74, 1.5) = 1.5, width 270 × 1.5 = 405, left bar (1280 − 405) / 2 = 437.5.
    // Screen y runs down and design y up, so screen (0, 0) maps to (0, 270) in the first case.
    const Case cases[] = {
        {"landscape on a matching frame", {1280, 720}, {480, 270}, 1280 / 480.0f, {0, 0, 1280, 720},
         {0, 0}, {0, 270}},
        {"landscape on a 4:3 frame: bars above and below", {1024, 768}, {480, 270}, 1024 / 480.0f,
         {0, 96, 1024, 576}, {512, 96}, {240, 270}},
        {"portrait design on the landscape frame: bars left and right", {1280, 720}, {270, 480}, 1.5f,
         {437.5f, 0, 405, 720}, {437.5f + 405, 720}, {270, 0}},
        {"portrait design after the frame turned", {720, 1280}, {270, 480}, 720 / 270.0f, {0, 0, 720, 1280},
         {360, 640}, {135, 240}},
        {"landscape design on a portrait frame", {720, 1280}, {480, 270}, 1.5f, {0, 437.5f, 720, 405},
         {0, 437.5f}, {0, 270}},
    };
    GLView& view = GLView::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.setFrameSize(c.frame);
        view.setDesignResolutionSize(c.design);
        EXPECT_NEAR(view.getScale(), c.scale, 1e-4);
        expectNear(view.getViewportRect(), c.viewport);
        EXPECT_EQ(view.getVisibleSize(), c.design);
        expectNear(view.convertScreenToDesign(c.screenPoint), c.designPoint);
        // The design area maps back onto the viewport for the scissor.
        expectNear(view.convertDesignToPixels({0, 0, c.design.width, c.design.height}), c.viewport);
    }
}

TEST_F(GLViewTest, UnusableSizesKeepThePreviousOnes)
{
    GLView& view = GLView::shared();
    // NaN fails every ordered comparison, so a check for width <= 0 alone would let it through.
    for (Size bad : {Size(0, 270), Size(480, -1), Size(NAN, 10)}) {
        view.setDesignResolutionSize(bad);
        view.setFrameSize(bad);
    }
    EXPECT_EQ(view.getDesignResolutionSize(), Size(480, 270));
    EXPECT_EQ(view.getFrameSize(), Size(1280, 720));
}
