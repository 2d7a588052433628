/*
 * Plays sprite animations one fixed frame at a time and compares the picture on the sprite with a
 * written-out list. The fixture cuts a 4x1 strip into three animation cells and one resting cell,
 * so a single number tells which picture shows. The tests cover looping, returning to the resting
 * picture at the end or on a stop, the hold an animation keeps on its textures, and input that can
 * only end in a log line.
 */
#include "engine/actions/Animate.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"

#include "support/EngineTestSupport.hpp"

using namespace engine;
using enginetest::EngineTest;
using enginetest::runFrames;

namespace {
struct AnimateTest : EngineTest {
    RefPtr<Scene> scene;
    RefPtr<Texture2D> strip;
    std::vector<RefPtr<SpriteFrame>> frames;
    RefPtr<Sprite> sprite;
    RefPtr<SpriteFrame> original;

    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        start(scene);
        // Four cells of 1x1: three animation frames and the sprite's own picture.
        strip = Texture2D::createWithImage(Image(4, 1, std::vector<std::uint8_t>(16, 255)));
        for (int i = 0; i < 3; ++i) frames.push_back(SpriteFrame::create(strip.get(), Rect(float(i), 0, 1, 1)));
        original = SpriteFrame::create(strip.get(), Rect(3, 0, 1, 1));
        sprite = Sprite::createWithSpriteFrame(original.get());
        scene->addChild(sprite.get());
    }

    // Which frame shows: 0-2 for the animation's, 3 for the original, -1 for anything else.
    int shown() const
    {
        for (int i = 0; i < 3; ++i)
            if (sprite->isFrameDisplayed(frames[static_cast<std::size_t>(i)].get())) return i;
        return sprite->isFrameDisplayed(original.get()) ? 3 : -1;
    }

    std::vector<int> playFrames(int count)
    {
        std::vector<int> seen;
        for (int i = 0; i < count; ++i) {
            // The picture is read after the frame has run, so the first entry is the state after
            // frame 1, not the state at the start.
            runFrames(1);
            seen.push_back(shown());
        }
        return seen;
    }
};
} // namespace

TEST_F(AnimateTest, FramesFollowTheDelayAndLoopsThenRestoreOrStay)
{
    struct Case {
        const char* name;
        unsigned loops;
        bool restore;
        std::vector<int> expected;   // frame shown after each of the frames run
    } cases[] = {
        {"once, last frame stays", 1, false, {0, 1, 1, 2, 2, 2, 2, 2}},
        {"once, original restored", 1, true, {0, 1, 1, 2, 2, 3, 3, 3}},
        {"twice", 2, true, {0, 1, 1, 2, 2, 0, 0, 1, 1, 2, 2, 3, 3}},
    };
    // With 2/60 s per picture, frame 1 still shows 0, frames 2 and 3 show 1, frames 4 and 5 show
    // 2. Frame 6 reaches the end of a round: picture 2 stays, the original returns, or a second
    // round begins with 0 and ends on frame 12.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves picture 2 on the sprite. Each case has to start from the original,
        // or a 3 in its list would not mean a restore.
        sprite->setDisplayFrame(original.get());
        // Two frames of 1/60 s per picture.
        auto animation = Animation::createWithSpriteFrames(frames, 2.0f / 60, c.loops);
        animation->setRestoreOriginalFrame(c.restore);
        auto animate = Animate::create(animation.get());
        // Three pictures of 2/60 s make 6/60 s per loop, so the case with two loops lasts 12/60 s.
        EXPECT_FLOAT_EQ(animate->getDuration(), 6.0f / 60 * c.loops);
        sprite->runAction(animate);
        EXPECT_EQ(shown(), 0);   // at once, not one frame late
        EXPECT_EQ(playFrames(static_cast<int>(c.expected.size())), c.expected);
        // Each list is longer than its animation (8 frames against 6, 13 against 12), so the
        // action must have been removed by now.
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(AnimateTest, StoppingEarlyRestoresTheOriginalAndForeverKeepsCycling)
{
    auto animation = Animation::createWithSpriteFrames(frames, 1.0f / 60);
    animation->setRestoreOriginalFrame(true);
    auto forever = RepeatForever::create(Animate::create(animation.get()));
    // Picture 0 shows as soon as the action runs, which is why the list after the first frame
    // begins with 1. Frame 3 ends a round and must already show the 0 of the next one, although
    // restoring is switched on.
    sprite->runAction(forever);
    // Each picture for one frame, and the original never shows between rounds.
    EXPECT_EQ(playFrames(7), (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    // The stop comes in the middle of a round, with picture 1 showing, so the restore cannot come
    // from a round reaching its end.
    sprite->stopAllActions();
    EXPECT_EQ(shown(), 3);

}

TEST_F(AnimateTest, AnAnimationKeepsItsTexturesUsedForTheCache)
{
    TextureCache& cache = TextureCache::shared();
    // The cache hands back a plain pointer, so this test holds no reference that would keep the
    // texture in use.
    Texture2D* texture = cache.addImage(Image(2, 1, std::vector<std::uint8_t>(8, 255)), "anim/strip");
    ASSERT_TRUE(texture);
    auto animation = Animation::create();
    animation->addSpriteFrameWithTexture(texture, Rect(0, 0, 1, 1));
    animation->addSpriteFrameWithTexture(texture, Rect(1, 0, 1, 1));
    // Only the animation's two frames use the texture here. It survives the purge because they
    // count as users.
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("anim/strip"), texture);
    animation.reset();
    cache.removeUnusedTextures();
    // Looked up by key, because the pointer from above must not be followed once the texture has
    // been dropped.
    EXPECT_EQ(cache.textureForKey("anim/strip"), nullptr);
}

TEST_F(AnimateTest, NonSpriteTargetsAndMissingInputsAreLoggedNotFatal)
{
    std::vector<std::string> lines;
    // The listener writes into a local vector through a reference, so it has to be removed before
    // the test returns. That happens ahead of the ASSERT below, which can leave early.
    const int id = logging::addListener([&](const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(Animate::create(nullptr));
    auto plain = Node::create();
    scene->addChild(plain.get());
    // A plain node cannot show sprite frames. The action is accepted, logs its complaint and lets
    // the frames go on.
    plain->runAction(Animate::create(Animation::createWithSpriteFrames(frames, 1.0f / 60).get()));
    runFrames(5);
    auto empty = Animation::create();
    // A picture that cannot be loaded adds no frame, so the animation stays empty instead of
    // holding a null entry.
    empty->addSpriteFrameWithFile("no/such/picture.png");
    EXPECT_TRUE(empty->getFrames().empty());
    sprite->runAction(Animate::create(empty.get()));
    runFrames(2);
    // An animation without pictures leaves the sprite's own picture in place.
    EXPECT_EQ(shown(), 3);
    logging::removeListener(id);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("no animation"), std::string::npos);
    EXPECT_NE(lines[1].find("not a sprite"), std::string::npos);
    EXPECT_NE(lines[2].find("no/such/picture.png"), std::string::npos);
}
