/*
 * Drives the batching renderer directly and checks both the number of draw calls and the pixels on
 * the screen. Quads are queued inside a frame and joined while texture, program and blending stay
 * the same, so the counts are read after the frame has ended. Positions are in design points with
 * y upwards; the view scales them to the screen and leaves black bars where the proportions
 * differ. The clipping tests compare quads cut on the CPU with what the GL scissor keeps, using
 * rotated quads, which still take the GL route.
 */
#include "support/GLTestSupport.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/GLView.hpp"

#include <cmath>
#include <utility>
#include <vector>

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
    // Only neighbours can join, because the drawing order has to be kept: a, b, a, b needs four
    // calls although there are two textures.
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
            // Counts quads as they are queued, so it is right before the frame is flushed.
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
    // Between the two quads, which end at 50 and start at 150. One call for both must not fill the
    // gap.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 50}), kBlack));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {175, 50}), {0, 255, 0, 255}));
}

TEST_F(RendererTest, ShowAllLeavesBlackBarsAroundTheDesignArea)
{
    // Landscape 100x50 points on 200x150 pixels: scale 2, bars of 25 pixels above and below.
    // Portrait 50x100 on 150x200: bars of 25 pixels left and right.
    struct Case {
        // Each bar is probed at its outer and inner edge, and the design area at its first and
        // last pixel, so a viewport off by one pixel fails.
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
    // Covers x from 10 to 30 and y from 20 to 30. The scales here are 1, 2 and 2, so the edges
    // fall on whole pixels and the probes just inside and outside are unambiguous.
    const Rect clip(10, 20, 20, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.w, c.h, c.design);
        drawFrame([&](Renderer& r) {
            r.setScissor(&clip);
            EXPECT_TRUE(r.isScissorEnabled());
            // Queued while the clip is set and followed by a change of clip in the same frame, so
            // each quad has to keep the clip it was added under.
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
        // This corner is outside the clip, so it turns blue only if clipping really ended.
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {c.design.width - 1, c.design.height - 1}), {0, 0, 255, 255}));
    }
}

TEST_F(RendererTest, LineIsOnePixelWideInTheLineColour)
{
    useScreen(200, 150, {100, 50});   // scale 2: still one pixel, not two
    drawFrame([&](Renderer& r) { r.addLine({0, 20.25f}, {100, 20.25f}, Color4F{0, 1, 0, 1}); });
    Grab g = grab();
    int lit = 0;
    // Scans the whole column, bars included, so a line that is too thick or drawn twice is
    // counted.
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
    // Premultiplied: red is added as it is, and the blue below keeps 255 * (1 - 128 / 255) = 127.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {50, 50}), {128, 0, 127, 255}));
    // Straight: red is first scaled by its alpha, 255 * 128 / 255 = 128, and then gives the same
    // result.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {150, 50}), {128, 0, 127, 255}));
}

TEST_F(RendererTest, DrawingWithoutAContextQueuesNothingAndDoesNotCrash)
{
    // Without a context the whole sequence of frame calls still has to run through, as it does
    // when a frame comes while no GL surface exists.
    GLView::shared().setContext(nullptr);
    Renderer& r = Renderer::shared();
    r.beginFrame();
    r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 10, 10)));
    r.setScissor(nullptr);
    r.endFrame();
    EXPECT_EQ(r.drawCallsLastFrame(), 0);
    // The view is shared, so the fixture's context is put back for the teardown and the tests that
    // follow.
    GLView::shared().setContext(m_context);
}

namespace {
// A texture whose every texel differs, so a texture coordinate off by a fraction of a texel shows.
RefPtr<Texture2D> patternTexture()
{
    // Red grows with the column and green with the row, 32 steps a texel, so a shift in either
    // direction changes the colour. Column 3 is half transparent, which brings blending into the
    // comparison as well.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x * 32), std::uint8_t(y * 32), std::uint8_t(255 - x * 16 - y * 8),
                                         std::uint8_t(x == 3 ? 128 : 255)});
    return Texture2D::createWithImage(Image(8, 8, std::move(pixels)));
}

// The rectangle turned about its centre; texture coordinates turn with it.
Quad turned(const Rect& r, float degrees, Color4B color = {255, 255, 255, 255})
{
    // Only the positions are turned; the corners keep the texture coordinates quadFor gave them.
    Quad q = quadFor(r, color);
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    const float cx = r.origin.x + r.size.width / 2, cy = r.origin.y + r.size.height / 2;
    for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        // Both offsets are taken before either coordinate is written, since each new value needs
        // both old ones.
        const float x = v->x - cx, y = v->y - cy;
        v->x = cx + x * c - y * s;
        v->y = cy + x * s + y * c;
    }
    return q;
}
} // namespace

TEST_F(RendererTest, CutQuadsDrawExactlyWhatTheScissorTestDraws)
{
    // Reference: the GL scissor test itself, which rotated quads still take. A rotated quad that
    // covers everything shows which pixels the scissor keeps; axis-aligned quads cut on the CPU
    // must draw exactly the unclipped picture there and nothing elsewhere.
    auto texture = patternTexture();
    // Uneven channels and an alpha below 255, so that swapped channels or a lost tint would show.
    const Color4B tint{230, 210, 255, 220};
    std::vector<Quad> quads;
    quads.push_back(quadFor(Rect(3.7f, 2.2f, 25.6f, 30.9f), tint));   // cut left, bottom and top
    Quad mirrored = quadFor(Rect(28.1f, 5.3f, 12.4f, 12.9f), tint);    // drawn right to left
    // Swapping only x leaves the texture coordinates in place, so u falls as x grows and cutting
    // the left edge has to move the other end of the range.
    std::swap(mirrored.bl.x, mirrored.br.x);
    std::swap(mirrored.tl.x, mirrored.tr.x);
    quads.push_back(mirrored);
    quads.push_back(turned(Rect(14.2f, 11.1f, 9.3f, 22.7f), 90, tint));  // a quarter turn: s runs along y
    Quad frame = quadFor(Rect(9.1f, 20.6f, 8.8f, 7.7f), tint);         // part of a sheet
    // Maps u from 0-1 to 0.25-0.75 and v to 0.125-0.625. A cut must then work from the quad's own
    // range and not assume that it spans the whole texture.
    for (Vertex* v : {&frame.bl, &frame.br, &frame.tl, &frame.tr}) v->u = 0.25f + v->u * 0.5f, v->v = 0.125f + v->v * 0.5f;
    quads.push_back(frame);
    // Must vanish completely; in the unclipped picture it is present only where the design area
    // reaches that high.
    quads.push_back(quadFor(Rect(40, 60, 5, 5), tint));                 // wholly outside

    // The fractional sizes give scales of 1.73 and 1.77, so edges of the clip and the quads fall
    // inside pixels and the rounding has to agree with the scissor's.
    struct Case {
        const char* name;
        int w, h;
        Size design;
    } cases[] = {
        {"no bars", 100, 50, {100, 50}},
        {"landscape letterbox", 200, 150, {100, 50}},
        {"fractional scale", 173, 131, {100, 50}},
        {"portrait letterbox", 150, 200, {50, 100}},
        {"portrait fractional", 131, 177, {50, 100}},
    };
    const Rect clip(10.3f, 7.6f, 23.45f, 17.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useScreen(c.w, c.h, c.design);
        auto drawAll = [&](Renderer& r) {
            for (const Quad& q : quads) r.addQuad(texture.get(), nullptr, BlendFunc::kAlphaPremultiplied, q);
        };
        drawFrame(drawAll);
        // Grabbed before the next frame is drawn, since each frame replaces the screen.
        const Grab unclipped = grab();
        drawFrame([&](Renderer& r) {
            r.setScissor(&clip);
            drawAll(r);
            r.setScissor(nullptr);
        });
        // The cut quads need no change of GL scissor, so all of them still go out together.
        EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 1);
        const Grab cut = grab();
        drawFrame([&](Renderer& r) {
            r.setScissor(&clip);
            // Centred on (50, 50) with its sides 150 away, while the farthest design corner is
            // about 71 away, so it covers the whole area. Turned by 45 degrees it cannot be cut as
            // an upright rectangle.
            r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, turned(Rect(-100, -100, 300, 300), 45));
            r.setScissor(nullptr);
        });
        const Grab mask = grab();

        int kept = 0, wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                // The mask quad is white on black, so red alone tells whether the scissor kept the
                // pixel.
                const bool inside = mask.at(x, y).r == 255;
                kept += inside;
                const Color4B want = inside ? unclipped.at(x, y) : kBlack;
                // The count goes up only on a mismatch, and just the first five are reported one
                // by one; the total is checked after the loops.
                if (!(cut.at(x, y) == want) && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " inside" : " outside");
            }
        }
        EXPECT_EQ(wrong, 0);
        // An empty mask would let a renderer that draws nothing pass.
        EXPECT_GT(kept, 0);
    }
}

// Clips that differ from line to line must not split a batch when the quads can be cut on the CPU.
TEST_F(RendererTest, ClippedLinesOfOneTextureGoOutInOneDrawCall)
{
    // Story lines, each revealed to its own width inside its own clip. A rotated quad under a
    // clip needs the GL scissor, so it sits in a batch of its own.
    auto glyphs = solidTexture(4, 4, {255, 255, 255, 255});
    const float revealed[] = {120, 60, 30};
    struct Case {
        const char* name;
        bool rotatedAfterFirst;
        // With the rotated quad there are three batches: the first line, the rotated quad under
        // the GL scissor, and the two remaining lines together.
        int drawCalls;
    } cases[] = {{"three lines", false, 1}, {"a rotated quad between", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawFrame([&](Renderer& r) {
            for (int line = 0; line < 3; ++line) {
                // The lines start at heights 70, 45 and 20 and are 20 tall, so they do not
                // overlap.
                const Rect clip(10, 70.0f - line * 25, revealed[line], 20);
                r.setScissor(&clip);
                // The quad is 180 wide for each line, so the visible width comes from the clip
                // alone.
                r.addQuad(glyphs.get(), nullptr, BlendFunc::kAlphaPremultiplied,
                          quadFor(Rect(10, 70.0f - line * 25, 180, 20)));
                if (line == 0 && c.rotatedAfterFirst)
                    r.addQuad(glyphs.get(), nullptr, BlendFunc::kAlphaPremultiplied,
                              turned(Rect(40, 70, 40, 20), 30, {255, 0, 0, 255}));
                r.setScissor(nullptr);
            }
        });
        EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), c.drawCalls);
        Grab g = grab();
        for (int line = 0; line < 3; ++line) {
            SCOPED_TRACE(line);
            // The middle of the line: 80, 55 and 30.
            const float y = 80.0f - line * 25;
            EXPECT_TRUE(colorNear(pixelAtDesign(g, {10 + revealed[line] - 0.5f, y}), kWhite));
            EXPECT_TRUE(colorNear(pixelAtDesign(g, {10 + revealed[line] + 0.5f, y}), kBlack));
        }
        // The rotated quad is held to the first line's clip by the scissor test.
        if (c.rotatedAfterFirst) {
            // The centre of the rotated quad, (40 + 20, 70 + 10).
            EXPECT_TRUE(colorNear(pixelAtDesign(g, {60, 80}), {255, 0, 0, 255}));
            // One point below the clip's lower edge at 70. The turned quad reaches here by itself:
            // 11 below its centre is 11 * cos 30 = 9.5 across its height, within the half height
            // of 10. So only the scissor can keep the pixel black.
            EXPECT_TRUE(colorNear(pixelAtDesign(g, {60, 69}), kBlack));
        }
    }
}
