// The nine-slice sprite: corners keep their pixels, edges and centre stretch, and a size below
// the corners shrinks them instead of turning the picture inside out.
#include "support/GLTestSupport.hpp"

#include "engine/render/NineSliceSprite.hpp"

using namespace engine;
using namespace enginetest;

namespace {
const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// 12 × 12: a 4-pixel red frame around a blue centre, so the cap rectangle (4, 4, 4, 4) cuts the
// frame into corners and edges and leaves the centre blue.
RefPtr<Texture2D> framed()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool edge = x < 4 || x >= 8 || y < 4 || y >= 8;
            const Color4B c = edge ? kRed : kBlue;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    return Texture2D::createWithImage(Image(12, 12, std::move(pixels)));
}

class NineSliceSpriteTest : public GLTest {};
} // namespace

TEST_F(NineSliceSpriteTest, StretchedPiecesCoverTheSizeAndKeepTheCorners)
{
    RefPtr<NineSliceSprite> sprite = NineSliceSprite::createWithTexture(framed().get(), {0, 0, 12, 12}, {4, 4, 4, 4});
    ASSERT_TRUE(sprite);
    sprite->setPreferredSize({100, 60});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(50, 20);
    drawFrame([&](Renderer& r) { sprite->visit(r, VisitState{}); });
    const Grab g = grab();

    // Corners stay 4 points: red up to 4 points in, blue from 5 points in, on every side.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {51.5f, 21.5f}), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {148.5f, 78.5f}), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {55.5f, 25.5f}), kBlue));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {144.5f, 74.5f}), kBlue));
    // The stretched edges and centre fill the whole size, and nothing is drawn beyond it.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 21.5f}), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 50}), kBlue));
    EXPECT_EQ(pixelAtDesign(g, {100, 81}).r, 0);
    EXPECT_EQ(pixelAtDesign(g, {151, 50}).r, 0);
}

TEST_F(NineSliceSpriteTest, ASizeBelowTheCornersShrinksThemAndHidesTheMiddle)
{
    RefPtr<NineSliceSprite> sprite = NineSliceSprite::createWithTexture(framed().get(), {0, 0, 12, 12}, {4, 4, 4, 4});
    ASSERT_TRUE(sprite);
    sprite->setPreferredSize({4, 30});
    // Columns: 2 + 0 + 2 points (the centre column gets nothing); rows keep 4 + 22 + 4.
    EXPECT_FLOAT_EQ(sprite->getPiece(0)->getScaleX(), 0.5f);
    EXPECT_FALSE(sprite->getPiece(1)->isVisible());
    EXPECT_FLOAT_EQ(sprite->getPiece(2)->getPositionX(), 2);
    EXPECT_FLOAT_EQ(sprite->getPiece(3)->getScaleY(), 22.0f / 3);   // from texel centre to texel centre
    EXPECT_FLOAT_EQ(sprite->getPiece(0)->getPositionY(), 26);
}

TEST_F(NineSliceSpriteTest, AMissingFileGivesNoSprite)
{
    LogCapture log;
    EXPECT_FALSE(NineSliceSprite::create("no/such/bar.png", {0, 0, 10, 20}, {2, 5, 6, 10}));
    EXPECT_TRUE(log.contains("no/such/bar.png"));
}
