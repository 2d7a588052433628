/*
 * Lets the director draw on a GL context and compares pixels read back from the frame: layer fill,
 * blending, letterbox bars and a fade. Samples are taken either at design points or, for the bars,
 * at raw frame pixels, since the bars lie outside the design area.
 */
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/LayerRGBA.hpp"
#include "engine/scene/TransitionFade.hpp"

#include "support/EngineTestSupport.hpp"
#include "support/GLTestSupport.hpp"

using namespace engine;
using enginetest::runFrames;

namespace {
// Frames drawn by the director itself on the headless context, letterboxed: a 200×100 design
// on a 200×150 frame leaves 25-pixel bars above and below.
struct LayerColorTest : enginetest::GLTest {
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        Director::shared().reset();
        useScreen(200, 150, Size(200, 100));
    }
    void TearDown() override
    {
        Director::shared().reset();
        GLTest::TearDown();
    }
    // Allows 2 steps of rounding per channel; alpha is not compared.
    static void expectColor(Color4B actual, Color4B expected)
    {
        EXPECT_NEAR(actual.r, expected.r, 2);
        EXPECT_NEAR(actual.g, expected.g, 2);
        EXPECT_NEAR(actual.b, expected.b, 2);
    }
    static RefPtr<Scene> sceneOf(Color4B color)
    {
        auto scene = Scene::create();
        scene->addChild(LayerColor::create(color).get());
        return scene;
    }
};
} // namespace

TEST_F(LayerColorTest, ColourLayersFillTheirRectangleWithStraightAlphaAndPanelsDrawNothing)
{
    auto scene = sceneOf({255, 0, 0, 255});
    auto shade = LayerColor::create({0, 0, 255, 128}, 100, 50);
    shade->setPosition(50, 25);
    scene->addChild(shade.get());
    auto panel = LayerRGBA::create();   // opaque white by its colour, yet draws no fill
    scene->addChild(panel.get());
    Director::shared().runWithScene(scene.get());
    runFrames(1);

    const auto g = grab();
    expectColor(pixelAtDesign(g, {10, 10}), {255, 0, 0, 255});
    // The shade covers x 50–150 and y 25–75. At alpha 128/255 ≈ 0.502, red keeps 255 × 0.498 = 127
    // and blue adds 255 × 0.502 = 128.
    expectColor(pixelAtDesign(g, {100, 50}), {127, 0, 128, 255});
    expectColor(pixelAtDesign(g, {160, 80}), {255, 0, 0, 255});
    expectColor(g.at(100, 5), {0, 0, 0, 255});     // top bar
    expectColor(g.at(100, 145), {0, 0, 0, 255});   // bottom bar
}

TEST_F(LayerColorTest, FadeThroughWhiteCoversTheScreenAtItsMidpoint)
{
    Director& director = Director::shared();
    director.runWithScene(sceneOf({255, 0, 0, 255}).get());
    runFrames(1);
    director.pushScene(TransitionFade::create(0.3f, sceneOf({0, 255, 0, 255}).get(), Color3B::white()).get());
    runFrames(3);
    const Color4B early = pixelAtDesign(grab(), {100, 50});
    EXPECT_EQ(early.r, 255);
    // 0.3 s is 18 frames, 9 to white and 9 from it, so after 3 frames green is near 255 × 3/9 =
    // 85.
    EXPECT_GT(early.g, 60) << "the outgoing scene whitens";
    EXPECT_LT(early.g, 200);
    runFrames(6);   // 9 of 18 frames
    expectColor(pixelAtDesign(grab(), {100, 50}), {255, 255, 255, 255});
    runFrames(9);
    EXPECT_FALSE(director.isTransitionRunning());
    expectColor(pixelAtDesign(grab(), {100, 50}), {0, 255, 0, 255});
}
