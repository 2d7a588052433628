/*
 * Draws small sprite trees on a GL test screen, reads pixels back and compares them with colours
 * worked out by hand. Test textures are built in memory from solid colours or blocks, so an
 * expected value follows from the texel, tint, opacity and place of the probe. A test usually
 * builds a sprite, lets the fixture centre and scale it, draws one frame and probes points in
 * design units, where y grows upwards. Draw-call checks read the shared renderer's count for the
 * last frame, so they must follow the draw they are about.
 */
#include "support/GLTestSupport.hpp"

#include "engine/render/GLProgram.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Scene.hpp"

using namespace engine;
using namespace enginetest;

namespace {
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

// 8x8 in 4x4 blocks, top first: red, green / blue, white. Blocks, not single texels, so that
// linear filtering at the probes never mixes two colours.
RefPtr<Texture2D> quadrants()
{
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Image rows run from the top, so y < 4 is the upper half: texel (6, 1) is green and
            // (1, 6) is blue.
            const Color4B c = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    return Texture2D::createWithImage(Image(8, 8, std::move(pixels)));
}

class SpriteTest : public GLTest {
protected:
    // Draws the tree as the director does.
    Grab drawTree(Node* root)
    {
        // The default VisitState makes this node the top of the tree, with no state handed down
        // from a parent.
        drawFrame([&](Renderer& r) { root->visit(r, VisitState{}); });
        return grab();
    }
    // A sprite centred on the 200x100 screen, scaled to fill `size`.
    RefPtr<Sprite> placed(RefPtr<Sprite> sprite, float size = 80)
    {
        sprite->setPosition(100, 50);
        // An empty sprite has width 0; without this test the scale would be a division by zero.
        // The scale is worked out from the present content size, so call this again after the
        // texture rect changes.
        if (sprite->getContentSize().width > 0) {
            // The axes are scaled apart, so the picture fills the square whatever its shape: at
            // size 80 it covers x 60 to 140 and y 10 to 90, and an 8x4 rect gets scales 10 and 20.
            sprite->setScaleX(size / sprite->getContentSize().width);
            sprite->setScaleY(size / sprite->getContentSize().height);
        }
        return sprite;
    }
};
} // namespace

TEST_F(SpriteTest, ColourTintAndOpacityReachThePixels)
{
    // Each row expects texel times tint times both opacities, laid over black. A grey texel of 90
    // with a red tint keeps 90 in red and loses green and blue; a green texel with alpha 128 shows
    // 255 * 128 / 255 = 128.
    struct Case {
        const char* name;
        Color4B texel;
        Color3B color;
        std::uint8_t opacity;
        std::uint8_t parentOpacity;   // handed down by a cascading parent
        Color4B expected;             // over black
    } cases[] = {
        {"plain", kWhite, Color3B::white(), 255, 255, kWhite},
        {"pressed tint", kWhite, {105, 105, 105}, 255, 255, {105, 105, 105, 255}},
        {"half opacity", kWhite, Color3B::white(), 128, 255, {128, 128, 128, 255}},
        {"red tint at half opacity", kWhite, {255, 0, 0}, 128, 255, {128, 0, 0, 255}},
        {"half-transparent texel", {0, 255, 0, 128}, Color3B::white(), 255, 255, {0, 128, 0, 255}},
        // Colourless pictures are kept as luminance and alpha: they must draw as they would in colour.
        {"half-transparent white texel", {255, 255, 255, 128}, Color3B::white(), 255, 255, {128, 128, 128, 255}},
        {"grey texel, red tint", {90, 90, 90, 255}, {255, 0, 0}, 255, 255, {90, 0, 0, 255}},
        {"cascading parent at half", kWhite, Color3B::white(), 255, 128, {128, 128, 128, 255}},
        {"transparent", kWhite, Color3B::white(), 0, 255, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = Node::create();
        root->setOpacity(c.parentOpacity);
        // The parent's opacity reaches the sprite only through this switch; without it the row
        // with a parent at 128 would draw plain white.
        root->setCascadeOpacityEnabled(true);
        auto sprite = placed(Sprite::createWithTexture(solidTexture(4, 4, c.texel).get()));
        EXPECT_TRUE(sprite->supportsColorOpacity());
        sprite->setColor(c.color);
        sprite->setOpacity(c.opacity);
        root->addChild(sprite.get());
        // The tolerance of 3 leaves room for rounding where 8-bit values are multiplied several
        // times. The probe is the sprite's centre, far from its edges.
        EXPECT_TRUE(colorNear(pixelAtDesign(drawTree(root.get()), {100, 50}), c.expected, 3));
    }
}

TEST_F(SpriteTest, TextureRectIsMeasuredFromTheTopAndFlipsMirrorThePicture)
{
    auto texture = quadrants();
    struct Case {
        const char* name;
        bool flipX, flipY;
        // The corners are named as seen on the screen, after flipping.
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"as drawn", false, false, kRed, kGreen, kBlue, kWhite},
        {"flip x", true, false, kGreen, kRed, kWhite, kBlue},
        {"flip y", false, true, kBlue, kWhite, kRed, kGreen},
        {"both", true, true, kWhite, kBlue, kGreen, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = placed(Sprite::createWithTexture(texture.get()));
        sprite->setFlipX(c.flipX);
        sprite->setFlipY(c.flipY);
        Grab g = drawTree(sprite.get());
        // The probes lie 10 units inside the sprite's edges. With 10 units to a texel that is the
        // border of the first two texels, which share a colour, so filtering between them changes
        // nothing.
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {70, 80}), c.topLeft));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {130, 80}), c.topRight));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {70, 20}), c.bottomLeft));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {130, 20}), c.bottomRight));
    }
    // The rect is in texels from the top left: x 4 to 8, y 0 to 4 is the green block. Measured
    // from the bottom it would give white.
    auto cell = Sprite::createWithTexture(texture.get(), Rect(4, 0, 4, 4));
    EXPECT_EQ(cell->getContentSize(), Size(4, 4));
    EXPECT_TRUE(colorNear(pixelAtDesign(drawTree(placed(cell).get()), {100, 50}), kGreen));
    cell->setTextureRect(Rect(0, 4, 8, 4));   // the bottom half
    EXPECT_EQ(cell->getContentSize(), Size(8, 4));
    // Placing the sprite again refits the scale to the new 8x4 size. At 10 units a texel, x 80 is
    // 2 texels in (blue) and x 120 is 6 texels in (white).
    Grab g = drawTree(placed(cell).get());
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {80, 50}), kBlue));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {120, 50}), kWhite));
}

TEST_F(SpriteTest, RotatedAndTrimmedSheetFramesShowUprightAtTheirOffset)
{
    // A 1x2 picture (red over blue) stored a quarter turn clockwise: on the sheet it lies as
    // blue, red from left to right.
    auto sheet = Texture2D::createWithImage(Image(2, 1, {0, 0, 255, 255, 255, 0, 0, 255}));
    // The rect gives the upright size, 1x2, though the turned picture takes up 2x1 texels on the
    // sheet.
    auto frame = SpriteFrame::create(sheet.get(), Rect(0, 0, 1, 2), true, Vec2(), Size(1, 2));
    auto sprite = placed(Sprite::createWithSpriteFrame(frame.get()));
    EXPECT_TRUE(sprite->isFrameDisplayed(frame.get()));
    Grab g = drawTree(sprite.get());
    // Each texel is 40 units high here, so y 70 and y 30 are the middles of the upper and lower
    // texel, where linear filtering gives the pure colour.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 70}), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 30}), kBlue));

    // Trimmed: 1x2 of pixels inside a 5x2 original, centre moved 2 points right.
    auto trimmed = SpriteFrame::create(sheet.get(), Rect(0, 0, 1, 2), true, Vec2(2, 0), Size(5, 2));
    auto other = Sprite::createWithSpriteFrame(trimmed.get());
    EXPECT_EQ(other->getContentSize(), Size(5, 2));
    // With the anchor in the bottom left corner, the quad's numbers count from the corner of the
    // untrimmed 5x2 box.
    other->setAnchorPoint({0, 0});
    const Quad q = other->makeQuad(VisitState{});
    // The trimmed part is centred and then moved: (5 - 1) / 2 + 2 = 4 on the left, and one point
    // of width ends it at 5. Its height fills the box, so the top is at 2.
    EXPECT_FLOAT_EQ(q.bl.x, 4);
    EXPECT_FLOAT_EQ(q.tr.x, 5);
    EXPECT_FLOAT_EQ(q.tr.y, 2);
}

TEST_F(SpriteTest, SpritesOfOneTextureBatchIntoOneDrawCall)
{
    auto a = solidTexture(2, 2, kRed);
    auto b = solidTexture(2, 2, kBlue);
    for (bool alternate : {false, true}) {
        SCOPED_TRACE(alternate ? "alternating" : "one texture");
        auto root = Node::create();
        for (int i = 0; i < 10; ++i) {
            // Odd sprites take the second texture, so no two neighbours in drawing order share
            // one.
            auto sprite = Sprite::createWithTexture((alternate && i % 2) ? b.get() : a.get());
            sprite->setPosition(10.0f + 20 * i, 50);
            root->addChild(sprite.get());
        }
        drawTree(root.get());
        // Sprites are drawn in tree order and not regrouped by texture: ten changes of texture
        // cost ten calls, even though the sprites don't overlap.
        EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), alternate ? 10 : 1);
    }
}

TEST_F(SpriteTest, MissingPictureFileShowsAnEmptySprite)
{
    // Searching only the scratch directory keeps a real asset of the same name from being found.
    FileUtils::shared().setSearchPaths({scratchDirectory("sprite").string()});
    LogCapture log;
    auto sprite = Sprite::create("gallery/none.png");
    // A failed load still gives a sprite, so callers get an object that has no texture, has zero
    // size and adds no draw call.
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(log.contains("gallery/none.png"));
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size());
    sprite->setPosition(100, 50);
    drawTree(sprite.get());
    EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 0);

    LogCapture unknownFrame;
    auto fromName = Sprite::createWithSpriteFrameName("clock_99.png");
    ASSERT_TRUE(fromName);
    EXPECT_TRUE(unknownFrame.contains("clock_99.png"));
    FileUtils::shared().setSearchPaths({});
}

TEST_F(SpriteTest, PerNodeProgramChangesOnlyThatSprite)
{
    // The fragment source must use the varying names written by the engine's vertex source.
    // Reading the result as bgra swaps red and blue, so the red texture comes out blue while green
    // and alpha stay.
    auto swap = GLProgram::createWithSources(GLProgram::positionTextureColorVertexSource(), R"(
precision mediump float;
uniform sampler2D CC_Texture0;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() { gl_FragColor = (v_fragmentColor * texture2D(CC_Texture0, v_texCoord)).bgra; }
)");
    ASSERT_TRUE(swap);
    auto red = solidTexture(2, 2, kRed);
    auto root = Node::create();
    auto left = Sprite::createWithTexture(red.get());
    auto right = Sprite::createWithTexture(red.get());
    left->setPosition(50, 50);
    right->setPosition(150, 50);
    left->setScale(20);
    right->setScale(20);
    right->setShaderProgram(swap.get());
    root->addChild(left.get());
    root->addChild(right.get());
    Grab g = drawTree(root.get());
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {50, 50}), kRed));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {150, 50}), kBlue));
    // Both sprites share a texture, so it is the differing program that splits the batch in two.
    EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 2);
}

TEST_F(SpriteTest, SceneThatIsNotRunningCanBeCapturedIntoARenderTexture)
{
    auto scene = Scene::create();
    // The capture must work on a scene that was never started, so this condition is checked before
    // anything is drawn.
    ASSERT_FALSE(scene->isRunning());
    auto sprite = Sprite::createWithTexture(quadrants().get());
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(2.5f);   // 20x20 points: the whole render texture
    scene->addChild(sprite.get());
    auto rt = RenderTexture::create(20, 20);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 1);
    rt->visitNode(scene.get());
    rt->end();
    auto picture = rt->newImage();
    ASSERT_TRUE(picture);
    auto at = [&](int x, int y) {
        // Four bytes a pixel, rows of 20: (5, 5) starts at byte (5 * 20 + 5) * 4 = 420.
        const std::uint8_t* p = &picture->pixels()[(y * 20 + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // The colour blocks meet at 10, so 5 and 15 are block middles. Red at (5, 5) shows that the
    // image read back has its top row first, unlike the texture drawn below.
    EXPECT_TRUE(colorNear(at(5, 5), kRed));
    EXPECT_TRUE(colorNear(at(15, 15), kWhite));

    // Shown through a sprite the capture is upside down; flipping the sprite undoes it.
    auto shown = placed(Sprite::createWithTexture(rt->getTexture()));
    Grab g = drawTree(shown.get());
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {70, 80}), kBlue));
    shown->setFlipY(true);
    g = drawTree(shown.get());
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {70, 80}), kRed));
}
