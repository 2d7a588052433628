// The nine-piece stretch sprite: the pieces tile the asked size exactly, the corners keep their
// pixels, and a size below the corners shrinks them with the centre gone.
#include "WidgetTestSupport.hpp"

#include "ui/VNStretchSprite.hpp"

using namespace engine;

namespace {

// A 60 × 40 picture cut at x 10 | 40 and y 8 | 28 (from the top), each cell its own colour.
const Rect kCentre(10, 8, 30, 20);
// Row by row from the top left, so a cell's index is row * 3 + column, as writeNinePicture() reads
// it. All nine colours differ, so a pixel tells which cell it came from.
const Color4B kCells[9] = {
    {255, 0, 0, 255},   {0, 255, 0, 255},     {0, 0, 255, 255},   //
    {255, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}, //
    {255, 0, 255, 255}, {128, 128, 128, 255}, {255, 128, 0, 255},
};

class VNStretchSpriteTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        if (IsSkipped()) return;
        writeNinePicture("plate.pg", 60, 40, kCentre, kCells);
    }
    // The union of the pieces' boxes in the sprite's space.
    static Rect covered(const VNStretchSprite& sprite)
    {
        // The limits start inside out, so the first box replaces all four of them.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        // The union gives only the outer extent; the scales and the pixel probes in the tests
        // check how the pieces lie within it.
        for (int i = 0; i < 9; ++i) {
            Rect box = sprite.piece(static_cast<VNStretchSprite::Piece>(i))->boundingBox();
            x0 = std::min(x0, box.minX());
            y0 = std::min(y0, box.minY());
            x1 = std::max(x1, box.maxX());
            y1 = std::max(y1, box.maxY());
        }
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
};

} // namespace

TEST_F(VNStretchSpriteTest, PiecesCoverTheAskedSizeWithTheCornersUnstretched)
{
    auto sprite = VNStretchSprite::createWithFile("plate.pg", kCentre);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(60, 40));
    EXPECT_EQ(covered(*sprite), Rect(0, 0, 60, 40));

    // The cut leaves columns of 10 and 20 and rows of 8 and 12, so the corners need 30 × 20. A
    // width of 31 is just above that and leaves the centre a single point.
    for (Size size : {Size(300, 100), Size(60, 40), Size(31, 200)}) {
        SCOPED_TRACE(size.width);
        sprite->setContentSize(size);
        // Resizing must leave the anchor in the middle, or a placed sprite would shift.
        EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(covered(*sprite), Rect(Vec2(), size));
        for (auto corner : {VNStretchSprite::kTopLeft, VNStretchSprite::kTopRight, VNStretchSprite::kBottomLeft,
                            VNStretchSprite::kBottomRight}) {
            EXPECT_FLOAT_EQ(sprite->piece(corner)->getScaleX(), 1);
            EXPECT_FLOAT_EQ(sprite->piece(corner)->getScaleY(), 1);
        }
        // The qualified kCentre is the middle piece, while the plain one is the cut rectangle. The
        // piece is 30 × 20 and fills what the corners leave: at 300 × 100 it scales by 270 / 30 =
        // 9 across and 80 / 20 = 4 up.
        EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kCentre)->getScaleX(), (size.width - 30) / 30);
        EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kCentre)->getScaleY(), (size.height - 20) / 20);
        EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kTop)->getScaleY(), 1);   // edges stretch along their side
        EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kLeft)->getScaleX(), 1);
    }
}

TEST_F(VNStretchSpriteTest, PixelsShowTheCornersAtTheirOwnSize)
{
    auto sprite = VNStretchSprite::createWithFile("plate.pg", kCentre);
    ASSERT_TRUE(sprite);
    sprite->setContentSize({300, 100});
    sprite->setPosition(240, 135);   // covers x 90..390, y 85..185
    screen().addChild(sprite.get());
    frames(1);
    enginetest::Grab g = grab();
    struct Probe {
        Vec2 at;
        int cell;
    };
    // The centre cell covers x 100 to 370 and y 97 to 177. The probes at half points lie just
    // inside a corner's inner edge, so a corner drawn even one point too small would show a
    // neighbour's colour there.
    const Probe probes[] = {
        {{95, 180}, 0},  {{99.5f, 177.5f}, 0},   // top-left: 10 × 8 px, x 90..100 and y 177..185
        {{110, 170}, 4}, {{240, 180}, 1},  {{385, 180}, 2}, {{370.5f, 177.5f}, 2},
        {{95, 135}, 3},  {{240, 135}, 4},  {{385, 135}, 5},
        {{95, 90}, 6},   {{240, 90}, 7},   {{385, 90}, 8},  {{370.5f, 96.5f}, 8},   // bottom-right: 20 × 12 px
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
        EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, p.at), kCells[p.cell]));
    }
    // One point beyond the left and right edges, at x 90 and 390, the background must still show.
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, {89, 135}), {0, 0, 0, 255}));
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, {391, 135}), {0, 0, 0, 255}));
}

TEST_F(VNStretchSpriteTest, ASizeBelowTheCornersShrinksThemAndDropsTheCentre)
{
    auto sprite = VNStretchSprite::createWithFile("plate.pg", kCentre);
    ASSERT_TRUE(sprite);
    sprite->setContentSize({15, 10});   // half the corners' 30 × 20
    EXPECT_EQ(covered(*sprite), Rect(0, 0, 15, 10));
    // Both axes shrink by half: 15 / 30 and 10 / 20. The top left becomes 5 × 4 and the bottom
    // right 10 × 6, which together fill 15 × 10 and leave the centre nothing.
    EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kTopLeft)->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kBottomRight)->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kCentre)->getScaleX(), 0);
    EXPECT_FLOAT_EQ(sprite->piece(VNStretchSprite::kCentre)->getScaleY(), 0);
    sprite->setContentSize({-5, 0});   // nonsense sizes draw nothing rather than turning inside out
    // A negative width counts as zero; a negative scale would mirror the pieces and give them an
    // area again.
    EXPECT_EQ(covered(*sprite).size, Size(0, 0));
}

TEST_F(VNStretchSpriteTest, ColourAndOpacityReachAllNinePieces)
{
    auto sprite = VNStretchSprite::createWithFile("plate.pg", kCentre);
    ASSERT_TRUE(sprite);
    // The pieces already exist when these setters are called, so each setter has to pass its value
    // on to all nine.
    sprite->setOpacity(80);
    sprite->setColor({10, 20, 30});
    sprite->setOpacityModifyRGB(false);
    for (int i = 0; i < 9; ++i) {
        Sprite* piece = sprite->piece(static_cast<VNStretchSprite::Piece>(i));
        EXPECT_EQ(piece->getOpacity(), 80);
        EXPECT_EQ(piece->getColor(), Color3B(10, 20, 30));
        EXPECT_FALSE(piece->isOpacityModifyRGB());
    }
    EXPECT_EQ(sprite->getOpacity(), 80);
}

TEST_F(VNStretchSpriteTest, AMissingPictureOrACentreOutsideItGivesNone)
{
    EXPECT_FALSE(VNStretchSprite::createWithFile("missing.pg", kCentre));
    // This centre runs from x 40 to 70 in a picture 60 wide.
    EXPECT_FALSE(VNStretchSprite::createWithFile("plate.pg", Rect(40, 8, 30, 20)));
    // A count of one shows that the missing file above did not give this message too.
    EXPECT_EQ(log.count("lies outside its 60x40 pixels"), 1);
}
