/*
 * Checks how a stage picture is placed, shown, dismissed, panned and tinted sepia, and how
 * brightness text becomes a tint. The fixture writes an image file, creates the sprite from it and
 * adds it to the scene; the tests then step frames and look at the sprite's children, opacity and
 * position. Effect times are counted in frames at 60 per second, with one frame of tolerance. The
 * last two tests read drawn pixels back instead.
 */
#include "StagePictureTestSupport.hpp"

#include "engine/scene/LayerColor.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/BrightColor.hpp"
#include "stage/StagePicture.hpp"

using namespace engine;
using stagetest::PictureTest;

namespace {

class AnimationSpriteTest : public PictureTest {
protected:
    // Writes the file before loading it, and returns null without touching the scene when loading
    // fails. The pictures share z 30 and tag 4, which the reorder test depends on. A scale of -1
    // asks for the automatic scale.
    RefPtr<AnimationSprite> picture(const std::string& path = "still/test_screen.pg", int w = 480, int h = 270,
                                    int alignment = kAnimationSpriteAlignmentTopLeft, float scale = -1)
    {
        writePicture(path, w, h);
        auto sprite = AnimationSprite::createWithPath(path, alignment, scale);
        if (sprite) scene().addChild(sprite.get(), 30, 4);
        return sprite;
    }
    // Frames until `done` holds (at most `limit`); -1 when it never does.
    template <typename Done>
    int framesUntil(Done done, int limit = 200)
    {
        // The condition is tested before a frame is stepped, so 0 means it held already.
        for (int n = 0; n <= limit; ++n) {
            if (done()) return n;
            frames(1);
        }
        return -1;
    }
};

} // namespace

// The expected tints are twice the colour byte times k, limited to 255, where k is the first byte
// over 128 and at most 1. In "ff102030" k is 1: red is 2 × 48 = 96, green 2 × 32 = 64, blue 2 × 16
// = 32. In "40404040" k is one half, so 2 × 64 × 0.5 = 64.
TEST(BrightColor, TheBrightnessTextGivesTheTintByTheFourthThirdAndSecondBytes)
{
    logging::setQuiet(true);
    struct Case {
        const char* text;
        Color4B tint;
    } cases[] = {
        {"80404040", {128, 128, 128, 255}},   // halves of white
        {"FF808080", {255, 255, 255, 255}},   // any byte of 128 or more: full scale, limited to 255
        {"80808080", {255, 255, 255, 255}},
        {"40404040", {64, 64, 64, 255}},      // the first byte dims: k = 64 / 128
        {"00102030", {0, 0, 0, 255}},         // k = 0
        {"ff102030", {96, 64, 32, 255}},      // red from the fourth, blue from the second
        {"ff00ff00", {0, 255, 0, 255}},
        {"xyz", {255, 255, 255, 255}},        // not a brightness: white, logged
        {"", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(brightStringToColor3B(c.text), c.tint);
    }
}

TEST(BrightColor, AStoredTintReadsBackAsTheSameTint)
{
    // The stage keeps figure tints as text for a restore; reading them back must not double them.
    for (Color3B tint : {Color3B{255, 255, 255}, Color3B{128, 128, 128}, Color3B{96, 64, 32}, Color3B{0, 0, 0}}) {
        // The tint has no alpha, so the three colour parts alone are compared.
        const Color4B back = brightStringToColor3B(brightColorToString(tint));
        EXPECT_EQ(Color3B(back.r, back.g, back.b), tint) << brightColorToString(tint);
    }
}

// The outer node has the stage's size and centre whatever the image measures; the scale applies to
// the inner sprite. 1280 × 720 gets 480 / 1280 = 0.375. The centred one becomes 180 × 120, leaving
// (480 - 180) / 2 = 150 at the side and (270 - 120) / 2 = 75 below.
TEST_F(AnimationSpriteTest, PicturesFillTheScreenByTheirAlignmentAndAutomaticScale)
{
    auto screen = picture("still/a.pg", 480, 270);
    auto authored = picture("still/b.pg", 1280, 720);
    auto centred = picture("ms/c.pg", 480, 320, kAnimationSpriteAlignmentCenter, 0.375f);
    ASSERT_TRUE(screen && authored && centred);
    for (AnimationSprite* p : {screen.get(), authored.get(), centred.get()}) {
        EXPECT_EQ(p->getContentSize(), Size(480, 270));
        EXPECT_EQ(p->getPosition(), Vec2(240, 135));
        EXPECT_EQ(p->getChildByTag(AnimationSprite::kPictureTag), p->getSprite());
    }
    EXPECT_FLOAT_EQ(screen->getSprite()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(authored->getSprite()->getScale(), 0.375f);
    EXPECT_EQ(authored->getSprite()->boundingBox(), Rect(0, 0, 480, 270));
    EXPECT_EQ(centred->getSprite()->boundingBox(), Rect(150, 75, 180, 120));
    // No file was written at this path, so creation gives null and callers must check for it.
    EXPECT_FALSE(AnimationSprite::createWithPath("still/none.pg", 0, -1));
}

TEST_F(AnimationSpriteTest, ShowEffectsTakeTheirTimeInFramesAndCallBackAtTheEnd)
{
    struct Case {
        int type;
        int framesToCallback;   // 0.2 s = 12 frames, 0.3 s = 18, 1.0 s = 60, covers 0.3 s each way
        std::uint8_t opacityAtStart;
    } cases[] = {
        {0, 0, 255}, {1, 12, 0}, {2, 60, 0}, {3, 36, 0}, {4, 36, 0}, {5, 0, 255}, {6, 18, 0}, {7, 0, 255}, {8, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto p = picture();
        bool called = false;
        p->show(c.type, [&] { called = true; });
        // Read before a frame has run: effects that take time start from a transparent picture,
        // the immediate ones from an opaque one.
        EXPECT_EQ(p->getSprite()->getOpacity(), c.opacityAtStart);
        if (c.type == 3 || c.type == 4) {
            // Types 3 and 4 hide the change behind a black or white cover, a child placed above
            // the picture.
            auto* cover = dynamic_cast<LayerColor*>(p->getChildByTag(AnimationSprite::kCoverTag));
            ASSERT_NE(cover, nullptr);
            EXPECT_EQ(cover->getColor(), c.type == 3 ? Color3B::black() : Color3B::white());
            EXPECT_EQ(cover->getZOrder(), 100);
            frames(18);   // the cover is opaque, and the picture behind it has become opaque
            EXPECT_EQ(cover->getOpacity(), 255);
            EXPECT_EQ(p->getSprite()->getOpacity(), 255);
        }
        const int took = framesUntil([&] { return called; });
        // The 18 frames stepped while the cover closed are added back: 18 + 18 = 36 for types 3
        // and 4.
        EXPECT_NEAR(took + (c.type == 3 || c.type == 4 ? 18 : 0), c.framesToCallback, 1);
        EXPECT_EQ(p->getSprite()->getOpacity(), 255);
        // The cover has to be gone by the callback, or it would stay over the stage.
        EXPECT_EQ(p->getChildByTag(AnimationSprite::kCoverTag), nullptr);
        p->removeFromParent();
    }
}

// Types 0, 2 and 5 remove the picture at once without calling back, so a caller must not wait for
// the callback with them.
TEST_F(AnimationSpriteTest, DismissEffectsRemoveThePictureAfterTheirTimeAndDropItsTexture)
{
    struct Case {
        int type;
        int framesToRemoval;
        bool callsBack;
    } cases[] = {
        {0, 0, false}, {1, 12, true}, {2, 0, false}, {3, 36, true}, {4, 36, true},
        {5, 0, false}, {6, 18, true}, {7, 12, true}, {8, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        auto p = picture();
        p->show(0);
        // Without this check, finding the texture absent at the end would prove nothing.
        ASSERT_TRUE(cached("still/test_screen.pg"));
        bool called = false;
        p->dismiss(c.type, [&] { called = true; });
        // The test's own reference keeps the sprite alive after the scene lets go of it, so it can
        // still be asked for its parent.
        const int took = framesUntil([&] { return !p->hasParent(); });
        EXPECT_NEAR(took, c.framesToRemoval, 1);
        EXPECT_EQ(called, c.callsBack);
        // The texture leaves the cache although the sprite object still exists.
        EXPECT_FALSE(cached("still/test_screen.pg"));
    }
}

TEST_F(AnimationSpriteTest, DismissWithReorderLeavesTheTagToItsSuccessorOneZStepAbove)
{
    auto old = picture();
    old->show(0);
    // The new tag and the lower z apply at once, before the successor is added. Had the old
    // picture kept tag 4, a search by that tag could find it instead of the new one.
    old->dismissWithReoder(kAnimationSpriteTypeKeepShort);
    auto fresh = picture("still/next.pg");
    EXPECT_EQ(old->getTag(), AnimationSprite::kLeavingTag);
    EXPECT_EQ(old->getZOrder(), 29);
    EXPECT_EQ(scene().getChildByTag(4), fresh.get());
    EXPECT_EQ(scene().getChildren().back().get(), fresh.get());   // drawn above the one leaving
}

TEST_F(AnimationSpriteTest, ALargeStillPansOnlyAsFarAsItsEdges)
{
    // 1280 × 1440 at 0.375: 480 × 540 points, top-left aligned at (0, 270).
    auto still = picture("still/tall.pg", 1280, 1440);
    ASSERT_TRUE(still);
    struct Case {
        Vec2 asked, limited;
    } cases[] = {
        {{0, 270}, {0, 270}},      // as shown first
        {{0, 540}, {0, 540}},      // scrolled to its bottom edge
        {{0, 900}, {0, 540}},      // beyond the bottom edge
        {{-50, 100}, {0, 270}},    // never further right or down than the screen's corner
        {{30, 400}, {0, 400}},
    };
    // The picture is as wide as the screen, so x can only be 0. It is 540 high on a 270 screen, so
    // y runs from 270 to 540.
    for (const Case& c : cases) EXPECT_EQ(still->limitSpritePoint(c.asked), c.limited);

    // The time comes from the distance asked for; the picture stops at its edge.
    bool arrived = false;
    // The 7 seconds are spent on the 270 points it can really travel, so it moves slower than
    // asked: at an even pace it is near y 463 after 300 frames. The callback waits for the full
    // time, 420 frames.
    still->move(90, {0, 900}, [&] { arrived = true; });   // 630 points at 90 pt/s: 7 s
    frames(300);
    EXPECT_EQ(still->getSprite()->getPosition(), Vec2(0, still->getSprite()->getPosition().y));
    EXPECT_LT(still->getSprite()->getPosition().y, 540);
    EXPECT_FALSE(arrived);
    // 300 + 125 = 425 frames, just past the 420 the move takes.
    frames(125);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(still->getSprite()->getPosition(), Vec2(0, 540));

    // A picture no larger than the screen stays where it covers it.
    auto screen = picture("still/screen.pg", 480, 270);
    // With equal sizes the range shrinks to the one point (0, 270), so the offset has no effect.
    screen->moveByPosition({40, -40});
    EXPECT_EQ(screen->getSprite()->getPosition(), Vec2(0, 270));
}

TEST_F(AnimationSpriteTest, SepiaSwitchesTheProgramAndFadesThroughABrownCopy)
{
    auto p = picture();
    // The cache hands out shared programs, so comparing pointers tells which one the sprite uses.
    GLProgram* sepia = GLProgramCache::shared().programForKey(kShaderSepiaKey);
    GLProgram* normal = GLProgramCache::shared().programForKey(kShaderNormalKey);
    ASSERT_TRUE(sepia && normal);
    p->setEnableSepia(true);
    EXPECT_EQ(p->getSprite()->getShaderProgram(), sepia);
    p->show(kAnimationSpriteTypeFade);
    auto* copy = dynamic_cast<Sprite*>(p->getChildByTag(AnimationSprite::kSepiaCopyTag));
    ASSERT_NE(copy, nullptr);
    // During the fade the copy stands in for the hidden picture, so it must cover the same box;
    // afterwards it is removed and the picture shows again.
    EXPECT_FALSE(p->getSprite()->isVisible());
    EXPECT_EQ(copy->boundingBox(), p->getSprite()->boundingBox());
    frames(14);
    EXPECT_EQ(p->getChildByTag(AnimationSprite::kSepiaCopyTag), nullptr);
    EXPECT_TRUE(p->getSprite()->isVisible());
    p->setEnableSepia(false);
    EXPECT_EQ(p->getSprite()->getShaderProgram(), normal);
}

TEST_F(AnimationSpriteTest, ASepiaFrameIsBrownWhereTheNormalFrameIsNot)
{
    // A blue picture: sepia turns it into a brown (red over green over blue) of its brightness.
    writePicture("still/blue.pg", 480, 270, {40, 90, 220, 255});
    auto p = AnimationSprite::createWithPath("still/blue.pg", 0, -1);
    scene().addChild(p.get(), 30, 4);
    // A frame has to be drawn before the grab, and another after the switch, or the pixels would
    // be those of the earlier state.
    frames(1);
    const Color4B normal = pixelAtDesign(grab(), {240, 135});
    p->setEnableSepia(true);
    frames(1);
    const Color4B sepia = pixelAtDesign(grab(), {240, 135});
    // Confirms that the source is clearly blue, so the brown below comes from the sepia program.
    EXPECT_GT(normal.b, normal.r + 100);
    EXPECT_GT(sepia.r, sepia.g);
    EXPECT_GT(sepia.g, sepia.b);
    EXPECT_GT(sepia.r, sepia.b + 30);
}

TEST_F(AnimationSpriteTest, OnATallerScreenTheStageStaysInsideItsLetterbox)
{
    // 640 × 480 pixels show the 480 × 270 stage at 4/3: 640 × 360, with 60 pixels of bar above and below.
    useScreen(640, 480, Size(480, 270));
    writePicture("still/red.pg", 480, 270, {220, 30, 30, 255});
    auto p = AnimationSprite::createWithPath("still/red.pg", 0, -1);
    scene().addChild(p.get(), 30, 4);
    frames(1);
    const enginetest::Grab g = grab();
    // The samples lie five pixels either side of the edges at rows 60 and 420, so a shift of the
    // stage by more than that would show.
    for (int y : {5, 55, 425, 475}) EXPECT_TRUE(enginetest::colorNear(g.at(320, y), {0, 0, 0, 255}, 2)) << y;
    for (int y : {65, 240, 415}) EXPECT_TRUE(enginetest::colorNear(g.at(320, y), {220, 30, 30, 255}, 2)) << y;
    // Near the left and right edges the picture's red shows: the stage fills the width and has no
    // side bars.
    for (int x : {2, 637}) EXPECT_TRUE(enginetest::colorNear(g.at(x, 240), {220, 30, 30, 255}, 2)) << x;
}
