#include "GLTestSupport.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/scene/GLView.hpp"

using namespace engine;
using namespace enginetest;

namespace {
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

class RendererTest : public GLTest {};
} // namespace

TEST_F(RendererTest, QuadsSharingTextureProgramAndBlendGoOutInOneDrawCall)
{
    auto a = solidTexture(2, 2, {255, 0, 0, 255});
    auto b = solidTexture(2, 2, {0, 0, 255, 255});
    struct Case {
        const char* name;
        std::vector<Texture2D*> textures;
        std::vector<BlendFunc> blends;  // empty: premultiplied for all
        int drawCalls;
    } cases[] = {
        {"one texture", {a.get(), a.get(), a.get(), a.get(), a.get()}, {}, 1},
        {"alternating textures", {a.get(), b.get(), a.get(), b.get()}, {}, 4},
        {"runs of textures", {a.get(), a.get(), b.get(), b.get(), a.get()}, {}, 3},
        {"blend change splits a run", {a.get(), a.get(), a.get()},
         {BlendFunc::kAlphaPremultiplied, BlendFunc::kAdditive, BlendFunc::kAdditive}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawFrame([&](Renderer& r) {
            for (std::size_t i = 0; i < c.textures.size(); ++i) {
                const BlendFunc blend = c.blends.empty() ? BlendFunc::kAlphaPremultiplied : c.blends[i];
                r.addQuad(c.textures[i], nullptr, blend, quadFor(Rect(float(i) * 10, 0, 10, 10)));
            }
            EXPECT_EQ(r.quadsThisFrame(), static_cast<int>(c.textures.size()));
        });
        EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), c.drawCalls);
    }
}

TEST_F(RendererTest, BatchedQuadsEachKeepTheirPlaceAndColour)
{
    drawFrame([&](Renderer& r) {
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 50, 100), {255, 0, 0, 255}));
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(150, 0, 50, 100), {0, 255, 0, 255}));
    });
    EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 1);
    Grab g = grab();
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {25, 50}), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 50}), kBlack));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {175, 50}), {0, 255, 0, 255}));
}

TEST_F(RendererTest, ShowAllLeavesBlackBarsAroundTheDesignArea)
{
    // Landscape 100x50 points on 200x150 pixels: scale 2, bars of 25 pixels above and below.
    // Portrait 50x100 on 150x200: bars of 25 pixels left and right.
    struct Case {
        int w, h;
        Size design;
        std::vector<std::pair<int, int>> barPixels, insidePixels;  // (x, y from top)
    } cases[] = {
        {200, 150, {100, 50}, {{100, 0}, {100, 24}, {100, 125}, {100, 149}}, {{100, 25}, {0, 75}, {199, 124}}},
        {150, 200, {50, 100}, {{0, 100}, {24, 100}, {125, 100}, {149, 100}}, {{25, 100}, {75, 0}, {124, 199}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        useScreen(c.w, c.h, c.design);
        drawFrame([&](Renderer& r) {
            // Larger than the design area: the viewport, not the quad, decides what is covered.
            r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied,
                      quadFor(Rect(-50, -50, c.design.width + 100, c.design.height + 100)));
        });
        Grab g = grab();
        for (auto [x, y] : c.barPixels) EXPECT_TRUE(colorNear(g.at(x, y), kBlack)) << x << "," << y;
        for (auto [x, y] : c.insidePixels) EXPECT_TRUE(colorNear(g.at(x, y), kWhite)) << x << "," << y;
    }
}

TEST_F(RendererTest, ScissorInDesignPointsFollowsLetterboxAndPortrait)
{
    struct Case {
        const char* name;
        int w, h;
        Size design;
    } cases[] = {
        {"no bars", 100, 50, {100, 50}},
        {"landscape letterbox", 200, 150, {100, 50}},
        {"portrait letterbox", 150, 200, {50, 100}},
    };
    const Rect clip(10, 20, 20, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.w, c.h, c.design);
        drawFrame([&](Renderer& r) {
            r.setScissor(&clip);
            EXPECT_TRUE(r.isScissorEnabled());
            r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied,
                      quadFor(Rect(0, 0, c.design.width, c.design.height)));
            r.setScissor(nullptr);
            EXPECT_FALSE(r.isScissorEnabled());
            // Drawn after clipping is off: reaches the whole design area.
            r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied,
                      quadFor(Rect(0, c.design.height - 5, c.design.width, 5), {0, 0, 255, 255}));
        });
        Grab g = grab();
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {10.25f, 20.25f}), kWhite));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {29.75f, 29.75f}), kWhite));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {9.5f, 25}), kBlack));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {30.5f, 25}), kBlack));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {20, 19.5f}), kBlack));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {20, 30.5f}), kBlack));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {c.design.width - 1, c.design.height - 1}), {0, 0, 255, 255}));
    }
}

TEST_F(RendererTest, LineIsOnePixelWideInTheLineColour)
{
    useScreen(200, 150, {100, 50});   // scale 2: still one pixel, not two
    drawFrame([&](Renderer& r) { r.addLine({0, 20.25f}, {100, 20.25f}, Color4F{0, 1, 0, 1}); });
    Grab g = grab();
    int lit = 0;
    for (int y = 0; y < g.height; ++y)
        if (g.at(100, y).g > 128) ++lit;
    EXPECT_EQ(lit, 1);
    // 20.25 points up from the bottom bar: pixel row 25 + 40.5.
    EXPECT_TRUE(colorNear(g.at(100, g.height - 1 - 65), {0, 255, 0, 255}));
}

TEST_F(RendererTest, OpacityBlendsPremultipliedQuadsOverWhatIsBelow)
{
    drawFrame([&](Renderer& r) {
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 200, 100), {0, 0, 255, 255}));
        // Half-transparent red, premultiplied: (128, 0, 0, 128).
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 100, 100), {128, 0, 0, 128}));
        // The same colour straight, blended by its alpha.
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaNonPremultiplied,
                  quadFor(Rect(100, 0, 100, 100), {255, 0, 0, 128}));
    });
    Grab g = grab();
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {50, 50}), {128, 0, 127, 255}));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {150, 50}), {128, 0, 127, 255}));
}

TEST_F(RendererTest, DrawingWithoutAContextQueuesNothingAndDoesNotCrash)
{
    GLView::shared().setContext(nullptr);
    Renderer& r = Renderer::shared();
    r.beginFrame();
    r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 10, 10)));
    r.setScissor(nullptr);
    r.endFrame();
    EXPECT_EQ(r.drawCallsLastFrame(), 0);
    GLView::shared().setContext(m_context);
}
