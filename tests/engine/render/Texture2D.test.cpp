/*
 * Checks that a texture holds colours multiplied by alpha exactly once, whichever way it was
 * created, and that its opacity query never calls a translucent region opaque. One picture with a
 * translucent corner goes through each way of creation; the query is asked about regions of it,
 * then it is drawn over black and probed.
 */
#include "support/GLTestSupport.hpp"

#include "engine/render/Image.hpp"

#include <functional>

using namespace engine;
using namespace enginetest;

namespace {
class Texture2DTest : public GLTest {};

const Color4B kOpaque{10, 200, 30, 255};
const Color4B kHalf{200, 100, 50, 128};
// kHalf times its alpha: 200 * 128 / 255 is about 100, and likewise 50 and 25.
const Color4B kHalfPremultiplied{100, 50, 25, 128};

// 40x20 (blocks of 16, the last column of blocks 8 wide): opaque but for the top 16 rows of the
// last 8 columns, which are `corner`.
Image picture(Color4B corner, bool premultiplied)
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            // An opaque colour is the same before and after multiplying by alpha, so only `corner`
            // has to match the `premultiplied` flag.
            const Color4B c = x >= 32 && y < 16 ? corner : kOpaque;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    return Image(40, 20, std::move(pixels), premultiplied);
}
} // namespace

TEST_F(Texture2DTest, PicturesArePremultipliedOnceAndTheirTranslucentBlocksAreNeverTakenForOpaque)
{
    struct Case {
        const char* name;
        std::function<RefPtr<Texture2D>()> make;
    };
    const Case cases[] = {
        {"from an image", [] { return Texture2D::createWithImage(picture(kHalf, false)); }},
        {"from an image already premultiplied",
         [] { return Texture2D::createWithImage(picture(kHalfPremultiplied, true)); }},
        {"from PNG bytes",
         [] { return Texture2D::createWithEncodedBytes(picture(kHalf, false).encodePng().value(), "corner.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Texture2D> texture = c.make();
        ASSERT_TRUE(texture);
        // Regions are fractions of the picture, counted from the top left. 0.5 ends at column 20,
        // short of the corner; 0.8 * 40 = 32 is where the corner starts, and 0.85 * 20 = 17 is
        // just below its 16 rows.
        EXPECT_FALSE(texture->isOpaqueIn(0, 0, 1, 1));
        EXPECT_TRUE(texture->isOpaqueIn(0, 0, 0.5f, 1));
        EXPECT_FALSE(texture->isOpaqueIn(0.8f, 0, 1, 0.5f));
        EXPECT_TRUE(texture->isOpaqueIn(0.8f, 0.85f, 1, 1));   // below the translucent rows

        // Drawn 5x over black: the translucent corner shows its colour times its alpha.
        drawFrame([&](Renderer& r) {
            r.addQuad(texture.get(), nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 200, 100)));
        });
        Grab g = grab();
        const Color4B opaque = pixelAtDesign(g, {40, 60});
        // At 5 units a pixel this is column 36, row (100 - 60) / 5 = 8, inside the corner.
        // Multiplying twice would show red near 50, not at all near 200.
        const Color4B corner = pixelAtDesign(g, {180, 60});
        EXPECT_TRUE(colorNear({opaque.r, opaque.g, opaque.b, 255}, kOpaque));
        // Alpha is filled in with the expected value, so only the colour channels are compared.
        EXPECT_TRUE(colorNear({corner.r, corner.g, corner.b, 128}, kHalfPremultiplied));
    }
}
