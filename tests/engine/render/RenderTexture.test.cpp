/*
 * Draws into off-screen textures and checks which way up the result is in each place it can be
 * read: sampled as a texture, saved as a PNG, or fetched as an image. Drawing coordinates run
 * upwards from the bottom, while images and files have their top row first, so most tests use a
 * red half over a blue one to show a flip. Drawing goes through the shared renderer between
 * beginWithClear and end, and end has to give the renderer back its former target, projection and
 * clip.
 */
#include "support/GLTestSupport.hpp"

#include "engine/render/RenderTexture.hpp"
#include "engine/resources/FileUtils.hpp"

#include <png.h>

#include <cstring>
#include <filesystem>

using namespace engine;
using namespace enginetest;

namespace {
const Color4B kRed{255, 0, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

class RenderTextureTest : public GLTest {
protected:
    // Red over blue: the top half of the picture is red.
    RefPtr<RenderTexture> redOverBlue()
    {
        auto rt = RenderTexture::create(20, 10);
        EXPECT_TRUE(rt);
        // The function returns a value, so a fatal assertion cannot be used in it. The expectation
        // records the failure and the null is passed on to the caller's own check.
        if (!rt) return nullptr;
        rt->beginWithClear(0, 0, 0, 1);
        Renderer& r = Renderer::shared();
        EXPECT_EQ(r.currentTargetSize(), Size(20, 10));
        // y runs upwards, so the rectangle from 5 to 10 is the top half.
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 5, 20, 5), kRed));
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 20, 5), kBlue));
        rt->end();
        return rt;
    }
};
} // namespace

TEST_F(RenderTextureTest, TextureIsBottomUpSoASpriteOfItShowsUpsideDown)
{
    auto rt = redOverBlue();
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->getContentSize(), Size(20, 10));
    drawFrame([&](Renderer& r) {
        r.addQuad(rt->getTexture(), nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 200, 100)));
    });
    Grab g = grab();
    // A height of 90 out of 100 is near the top of the screen, where the blue bottom half appears.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 90}), kBlue));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 10}), kRed));
}

TEST_F(RenderTextureTest, SavedPngIsUprightForAnyDecoder)
{
    const auto dir = scratchDirectory("render-texture");
    // saveToFile is given a bare name, and the file is then read from this directory.
    FileUtils::shared().setWritablePath(dir.string());
    auto rt = redOverBlue();
    ASSERT_TRUE(rt);
    ASSERT_TRUE(rt->saveToFile("savedata001.png"));

    // Read back with libpng itself, not with our own decoder.
    png_image image;
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "savedata001.png").c_str()));
    image.format = PNG_FORMAT_RGBA;
    // The size depends on the format, so it is taken after RGBA has been chosen.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    ASSERT_EQ(image.width, 20u);
    ASSERT_EQ(image.height, 10u);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &pixels[(y * 20 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(colorNear(at(10, 0), kRed));
    EXPECT_TRUE(colorNear(at(10, 9), kBlue));
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTextureTest, DrawingIntoItMidFrameLeavesTheScreenAsItWas)
{
    // 100 x 50 points on 200 x 150 pixels gives scale 2 and bars of 25 pixels at top and bottom.
    useScreen(200, 150, {100, 50});
    RefPtr<RenderTexture> rt;
    drawFrame([&](Renderer& r) {
        const Rect clip(0, 0, 50, 50);
        r.setScissor(&clip);
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 100, 25), kRed));
        // The first quad is already queued for the screen at this point, so it must land there and
        // not in the texture.
        rt = redOverBlue();
        // Back on the screen: design projection, letterbox viewport and the clip all restored.
        EXPECT_EQ(r.currentTargetSize(), Size(100, 50));
        EXPECT_TRUE(r.isScissorEnabled());
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 25, 100, 25), kBlue));
    });
    Grab g = grab();
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {25, 10}), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {25, 40}), kBlue));
    // x = 75 lies inside both quads but outside the clip, which ends at 50, so it stays black only
    // if the clip held for the red quad.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {75, 10}), {0, 0, 0, 255}));
    EXPECT_TRUE(colorNear(g.at(100, 10), {0, 0, 0, 255}));   // top bar
    ASSERT_TRUE(rt);
    auto picture = rt->newImage();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixels()[0], 255);   // top-left red
}

TEST_F(RenderTextureTest, PointsDrawnIntoFewerPixelsComeOutShrunkWithTheirScissor)
{
    // 40 × 20 points into 20 × 10 pixels: red on the left half, blue on the right, clipped to
    // the right half's lower half.
    auto rt = RenderTexture::create(20, 10, Size(40, 20));
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 1);
    Renderer& r = Renderer::shared();
    EXPECT_EQ(r.currentTargetSize(), Size(40, 20));
    r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 20, 20), kRed));
    // In points; at half scale this becomes columns 10 to 19 and the lower five of the ten rows.
    const Rect lowerRight(20, 0, 20, 10);
    r.setScissor(&lowerRight);
    r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(20, 0, 20, 20), kBlue));
    // Clears the clip before the end, so it does not reach later drawing.
    r.setScissor(nullptr);
    rt->end();
    auto image = rt->newImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 20);
    ASSERT_EQ(image->height(), 10);
    auto pixel = [&](int x, int yFromTop) {
        const std::uint8_t* p = image->pixels().data() + (static_cast<std::size_t>(yFromTop) * 20 + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(2, 2), kRed);
    EXPECT_EQ(pixel(8, 8), kRed);
    EXPECT_EQ(pixel(17, 8), kBlue);
    // The blue quad covers this pixel too, but row 2 is above the clip's top edge at row 5, so the
    // clear colour remains.
    EXPECT_EQ(pixel(17, 2), Color4B(0, 0, 0, 255)) << "above the scissor";
}
