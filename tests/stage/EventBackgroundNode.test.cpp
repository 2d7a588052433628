/*
 * Runs backgrounds, stills, effects, animations and the shake in a real scene and checks them by
 * frame count. A test usually creates a node from its number in the data tables, adds it to the
 * scene, shows it and steps frames, at 60 to the second, before reading child tags, z orders,
 * opacity or positions. Tags matter because parts are looked up by them. The tests also follow
 * what happens at the end: nodes leave their parent, callbacks fire and textures drop out of the
 * shared cache. Missing pictures or rows must cost only the part concerned, except that a missing
 * main picture yields no node.
 */
#include "StagePictureTestSupport.hpp"

#include "engine/particles/ParticleSystem.hpp"
#include "stage/EventAnimeSprite.hpp"
#include "stage/EventBackgroundNode.hpp"
#include "stage/EventEffectNode.hpp"
#include "stage/EventStillNode.hpp"
#include "stage/StagePicture.hpp"
#include "stage/VNShakeNode.hpp"

#include <cmath>

using namespace engine;
using stagetest::PictureTest;

namespace {

// Rows of the demo tables: background 1 has clouds and white birds, 3 two particle systems and an
// animation, 4 faint clouds and black birds, 5 three layers and an animation.
class BackgroundTest : public PictureTest {
protected:
    RefPtr<EventBackgroundNode> background(int number)
    {
        // Creation gives null when the main picture is missing, so the node is added and shown
        // only if it exists. The returned reference keeps the node alive after it has left the
        // scene.
        auto node = EventBackgroundNode::createWithBgId(number);
        if (node) {
            scene().addChild(node.get(), 0, 1);
            node->show(0);
        }
        return node;
    }
};

} // namespace

TEST_F(BackgroundTest, LayersParticlesAndAnimationsTakeTheirTagsAndZOrders)
{
    auto layered = background(5);
    ASSERT_TRUE(layered);
    // The picture and the layers share one texture, each layer trimmed to what it paints.
    EXPECT_EQ(layered->getLayer(2)->getTexture(), layered->getSprite()->getTexture());
    EXPECT_EQ(layered->getLayer(2)->getContentSize(), Size(480, 270));
    // The content size stays 480 × 270 while the texture rectangle is shorter, so a trimmed layer
    // still lines up with the picture under it.
    EXPECT_LT(layered->getLayer(2)->getTextureRect().size.height, 270);
    struct Case {
        // Tags run in steps of two, index × 2 + 1, so layer 2 has tag 5. The last two layers share
        // z 20.
        int index, tag, z;
    } layers[] = {{0, 1, 10}, {1, 3, 20}, {2, 5, 20}};
    for (const Case& c : layers) {
        Sprite* layer = layered->getLayer(c.index);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layered->getChildByTag(c.tag), layer);
        EXPECT_EQ(layer->getZOrder(), c.z);
        EXPECT_EQ(layer->getPosition(), Vec2(240, 135));
    }
    // C is drawn above B.
    const auto& children = layered->getChildren();
    // With equal z orders only the place in the child list tells which layer is drawn later. The
    // loop above has already found both layers among the children, so neither search runs off the
    // end.
    auto at = [&](Node* n) { return std::find_if(children.begin(), children.end(), [&](auto& c) { return c.get() == n; }); };
    EXPECT_LT(at(layered->getLayer(1)), at(layered->getLayer(2)));
    auto* anime = dynamic_cast<EventAnimeSprite*>(layered->getChildByTag(8));
    ASSERT_NE(anime, nullptr);
    EXPECT_EQ(anime->getZOrder(), 35);

    auto particles = background(3);
    ASSERT_EQ(particles->getParticles().size(), 2u);
    EXPECT_EQ(particles->getChildByTag(7), particles->getParticles()[0]);
    // Two children carry tag 8, and the lookup must give the particle system.
    EXPECT_EQ(particles->getChildByTag(8), particles->getParticles()[1]);   // 7 + 1; the animation also uses 8
    EXPECT_EQ(particles->getParticles()[0]->getZOrder(), 15);
    EXPECT_EQ(particles->getParticles()[0]->getPosition(), Vec2(240, 200));
    EXPECT_EQ(particles->getParticles()[0]->getPositionType(), ParticleSystem::PositionType::Free);
}

TEST_F(BackgroundTest, CloudsDriftAcrossInTwentyFiveSecondsAndBirdsFlyInFlightsOfTwoToFour)
{
    auto sky = background(1);
    ASSERT_TRUE(sky);
    // The size of a flight varies between two and four, so it is read once here and serves as the
    // expected number for the checks below.
    const int flight = sky->getBirdCount();
    EXPECT_GE(flight, 2);
    EXPECT_LE(flight, 4);
    ASSERT_EQ(static_cast<int>(sky->getBirds().size()), flight);
    for (Sprite* bird : sky->getBirds()) {
        EXPECT_EQ(bird->getZOrder(), 5);
        EXPECT_FLOAT_EQ(bird->getScale(), 0.15f);
        EXPECT_FALSE(bird->isFlipX());
        EXPECT_EQ(bird->getPositionX(), -20);
    }
    ASSERT_EQ(sky->getClouds().size(), 1u);
    Sprite* first = sky->getClouds()[0];
    EXPECT_EQ(first->getTag(), 10);
    EXPECT_EQ(first->getZOrder(), 3);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(first->getPosition(), Vec2(0, 260));
    frames(10 * 60);   // the slowest bird: 0.9 s + 3 s of wait, 6 s across
    // The slowest bird needs 0.9 + 3 + 6 = 9.9 s, just inside the 600 frames. Birds that have
    // finished are counted and leave the list.
    EXPECT_EQ(sky->getBirdsDone(), flight);
    EXPECT_TRUE(sky->getBirds().empty());
    // Steps on from frame 600 to frame 750, which is 12.5 s. A cloud covering 480 points in 25 s
    // is then at x = 240.
    frames(25 * 60 / 2 - 10 * 60);
    EXPECT_NEAR(first->getPositionX(), 240, 1);
    // Another 752 frames make 1502 in all, two past the full 25 s crossing.
    frames(25 * 60 / 2 + 2);
    ASSERT_EQ(sky->getClouds().size(), 2u);   // the second cloud set off behind the first
    EXPECT_EQ(sky->getClouds()[1]->getTag(), 11);
    EXPECT_FALSE(sky->getBirds().empty());    // the next flight is under way

    auto faint = background(4);
    ASSERT_FALSE(faint->getClouds().empty());
    EXPECT_EQ(faint->getCloudOpacity(), 80);
    EXPECT_EQ(faint->getClouds()[0]->getOpacity(), 80);
    ASSERT_FALSE(faint->getBirds().empty());
    EXPECT_TRUE(faint->getBirds()[0]->isFlipX());   // black birds fly the other way
    // Fading the background takes the clouds along, never above their own opacity.
    faint->setOpacity(40);
    // The cloud takes the smaller of the two values and not their product: 40 against its own 80
    // gives 40, where scaling would give about 12. Back at 255 it stops at 80.
    EXPECT_EQ(faint->getClouds()[0]->getOpacity(), 40);
    faint->setOpacity(255);
    EXPECT_EQ(faint->getClouds()[0]->getOpacity(), 80);
}

TEST_F(BackgroundTest, SepiaHidesParticlesAndAnimationsAndGivesEveryPictureTheSepiaProgram)
{
    // Sepia is switched on before either background exists, so they must pick it up while being
    // created or shown.
    setSepia(true);
    auto busy = background(3);
    auto layered = background(5);
    ASSERT_TRUE(busy && layered);
    for (ParticleSystem* p : busy->getParticles()) EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(busy->getChildByTag(8)->isVisible());
    EXPECT_TRUE(StagePicture::isSepiaProgram(layered->getSprite()));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(StagePicture::isSepiaProgram(layered->getLayer(i)));
    // Turning sepia off for one node brings back its particles and its normal program while the
    // general setting stays on.
    busy->setEnableSepia(false);
    for (ParticleSystem* p : busy->getParticles()) EXPECT_TRUE(p->isVisible());
    EXPECT_FALSE(StagePicture::isSepiaProgram(busy->getSprite()));
}

TEST_F(BackgroundTest, DelayedParticlesComeBackAfterAFlashOrASlowFade)
{
    auto busy = background(3);
    for (int type : {6, 8}) {
        // Each call hides the particles again, so the second pass starts from the visible state
        // that the first one left.
        busy->delayShowPerticle(type);
        EXPECT_FALSE(busy->getParticles()[0]->isVisible());
        // The two waits bracket the delay: type 6 must still be hidden after 15 frames and shown
        // after 22, type 8 hidden after 55 and shown after 62, about one second.
        frames(type == 8 ? 55 : 15);
        EXPECT_FALSE(busy->getParticles()[0]->isVisible());
        frames(7);
        EXPECT_TRUE(busy->getParticles()[0]->isVisible());
    }
}

TEST_F(BackgroundTest, ARemovedBackgroundTakesItsPicturesLayersAndParticleTexturesOutOfTheCache)
{
    // Taken before anything is created, so the final comparison also catches textures that the
    // path list below does not name.
    const std::size_t before = TextureCache::shared().count();
    auto layered = background(5);
    auto busy = background(3);
    EXPECT_TRUE(cached("bg/bg_talk_005.pg"));   // the picture and its layers, in one sheet
    EXPECT_TRUE(cached("particle/common/petal.png"));
    EXPECT_GT(TextureCache::shared().count(), before + 4);
    layered->dismiss(0);
    busy->dismiss(kAnimationSpriteTypeFade);
    // One background leaves at once and the other fades, so the frames let the fade finish before
    // the test gives up its own references. Those references would otherwise keep the nodes alive
    // while the cache is checked.
    frames(15);
    layered = nullptr;
    busy = nullptr;
    frames(1);
    for (const char* path : {"bg/bg_talk_005.pg", "bg/bg_talk_003.pg", "particle/common/petal.png",
                             "effect/sakura/sakura_01.pg", "effect/hotaru/hotaru_01.pg"})
        EXPECT_FALSE(cached(path)) << path;
    EXPECT_EQ(TextureCache::shared().count(), before);
}

TEST_F(BackgroundTest, AMissingPictureLayerOrParticleFileLeavesANeutralStage)
{
    // Background 2's picture is this pack's own; its layers point at pictures that are missing.
    Value* row = const_cast<Value*>(GameDataUtil::getBackgroundData(6));
    row->set("表示CG", Value("321"));
    EXPECT_FALSE(EventBackgroundNode::createWithBgId(6));   // no picture: no background
    row->set("表示CG", Value("6"));
    row->find("レイヤーCG")->atOrNull(0)->mutableString()->assign("77");
    row->find("パーティクル")->atOrNull(3)->mutableString()->assign("10 10");   // no file 04: skipped
    row->find("アニメ")->atOrNull(0)->mutableString()->assign("199");          // an empty animation row
    // Starts after the failed creation above, so the captured lines belong to the partial
    // background alone.
    enginetest::LogCapture log;
    auto partial = background(6);
    ASSERT_TRUE(partial);
    // A missing layer leaves null in its slot, so callers of getLayer must expect that.
    EXPECT_EQ(partial->getLayer(0), nullptr);
    EXPECT_EQ(partial->getParticles().size(), 1u);
    EXPECT_EQ(partial->getChildByTag(8), nullptr);
    EXPECT_TRUE(log.contains("background 6 layer missing: bg/bg_talk_077_a.pg"));
    EXPECT_TRUE(log.contains("animation row 199 missing"));
}

// ---- stills, effects and the shake ------------------------------------------------------------

TEST_F(BackgroundTest, AStillHasItsEnvironmentEffectsUntilTheyAreRemoved)
{
    auto still = EventStillNode::createWithStillId(1);
    ASSERT_TRUE(still);
    scene().addChild(still.get(), 30, 4);
    auto* motes = dynamic_cast<ParticleSystem*>(still->getChildByTag(10));
    ASSERT_NE(motes, nullptr);
    EXPECT_EQ(motes->getZOrder(), 5);
    EXPECT_FLOAT_EQ(still->getSprite()->getScale(), 0.375f);
    still->removeEnvironmentEffects();
    // Removal is immediate: no frame is stepped between the call and this check.
    EXPECT_EQ(still->getChildByTag(10), nullptr);
    EXPECT_EQ(still->getChildrenCount(), 1u);   // the picture alone

    enginetest::LogCapture log;
    EXPECT_FALSE(EventStillNode::createWithStillId(250));
    EXPECT_TRUE(log.contains("[Error] -- Still Get From File Failed still/bg_ev_250.pg"));
}

TEST_F(BackgroundTest, AOneShotEffectLeavesAndCallsBackWhenItsLastPartHasGone)
{
    // Effect 19: a burst (0.3 s of particles living 1.2 s ± 0.3 s), three more bursts from frame 10.
    auto effect = EventEffectNode::createWithEffectId(19);
    ASSERT_TRUE(effect);
    scene().addChild(effect.get(), 55, 13);
    // A value of -1 means that the callback has not come yet. It is also what keeps the second
    // loop going, with 300 frames as the limit if it never comes.
    int calledAt = -1, frame = 0;
    effect->show([&] { calledAt = frame; }, true);
    EXPECT_EQ(effect->getChildrenCount(), 1u);
    // Twelve frames are enough to pass frame 10, when three bursts join the first one and make
    // four children.
    for (; frame < 12; ++frame) frames(1);
    EXPECT_EQ(effect->getChildrenCount(), 4u);
    for (; frame < 300 && calledAt < 0; ++frame) frames(1);
    // The late bursts start at frame 10 and emit for 0.3 s, and their particles live 0.9 to 1.5 s.
    // The last one therefore goes between frame 10 + 72 = 82 and frame 10 + 108 = 118, and the
    // limits leave room on both sides.
    EXPECT_GT(calledAt, 60);
    EXPECT_LT(calledAt, 150);
    EXPECT_FALSE(effect->hasParent());
}

TEST_F(BackgroundTest, EffectTwentyOneShowsItsSeventhSystemAtFrameFiftyAndDropsTheFirstSixAtSixty)
{
    auto effect = EventEffectNode::createWithEffectId(21);
    scene().addChild(effect.get(), 55, 9);
    effect->show();
    // The first six systems have tags 15 to 20 from the start, and the seventh follows with 21.
    for (int tag = 15; tag <= 20; ++tag) EXPECT_NE(effect->getChildByTag(tag), nullptr) << tag;
    EXPECT_EQ(effect->getChildByTag(21), nullptr);
    // Frame 52 lies between the two events: the seventh system has joined at 50 and the first six
    // are still there. Ten more frames reach 62, past their removal at 60.
    frames(52);
    EXPECT_NE(effect->getChildByTag(21), nullptr);
    EXPECT_NE(effect->getChildByTag(15), nullptr);
    frames(10);
    for (int tag = 15; tag <= 20; ++tag) EXPECT_EQ(effect->getChildByTag(tag), nullptr) << tag;
    EXPECT_NE(effect->getChildByTag(21), nullptr);
    // A looping effect stays when its parts are done.
    frames(240);
    EXPECT_TRUE(effect->hasParent());
    // Called without arguments, dismiss takes the effect out of the scene at once, with no frame
    // in between.
    effect->dismiss();
    EXPECT_FALSE(effect->hasParent());
}

TEST_F(BackgroundTest, AnAnimationChainPlaysItsRowsOneAfterAnotherAndLeavesAtItsEnd)
{
    // Row 2 (kirameki, 3 frames of 0.1 s) is followed by row 1 (hotaru, 4 of 0.25 s) that loops:
    // the first row decides, so the chain plays once here.
    auto anime = EventAnimeSprite::createWithEffectId(2);
    ASSERT_TRUE(anime);
    EXPECT_FALSE(anime->isLoops());
    // The length covers both rows of the chain: 3 × 0.1 s + 4 × 0.25 s = 1.3 s, and the path list
    // likewise has 3 + 4 = 7 entries.
    EXPECT_NEAR(anime->getTotalTime(), 0.3f + 1.0f, 1e-4);
    EXPECT_EQ(anime->getFramePaths().size(), 7u);
    scene().addChild(anime.get());
    anime->show(true);
    // The whole-number arithmetic gives 60 × 13 / 10 = 78 frames for 1.3 s, and three more let the
    // chain finish and leave.
    frames(60 * 13 / 10 + 3);
    EXPECT_FALSE(anime->hasParent());
    // The test still holds the animation here, so its textures must leave the cache when it leaves
    // the scene and not only when it is destroyed.
    EXPECT_FALSE(cached("effect/kirameki/kirameki_01.pg"));
    EXPECT_TRUE(EventAnimeSprite::createWithEffectId(0)->isLoops());
}

TEST_F(BackgroundTest, TheShakeGrowsOverItsRampHoldsFivePointsAndShrinksBackToRest)
{
    // The targets rest at different places, so comparing their offsets shows that both move
    // together, whatever their own positions.
    auto a = Node::create(), b = Node::create();
    a->setPosition(240, 135);
    b->setPosition(10, 20);
    scene().addChild(a.get());
    scene().addChild(b.get());
    auto shake = VNShakeNode::createWithDuration(2.0f, {a.get(), b.get()});
    scene().addChild(shake.get(), 0, VNShakeNode::kTag);
    shake->start();
    float largest = 0;
    auto measure = [&](int n) {
        // Returns the largest offset seen along either axis during n frames, not the length of the
        // offset. The reach of five points therefore applies to x and y separately.
        float most = 0;
        for (int i = 0; i < n; ++i) {
            frames(1);
            const Vec2 d = a->getPosition() - Vec2(240, 135);
            const Vec2 e = b->getPosition() - Vec2(10, 20);   // one offset for every target
            EXPECT_NEAR(e.x, d.x, 1e-3);
            EXPECT_NEAR(e.y, d.y, 1e-3);
            most = std::max({most, std::fabs(d.x), std::fabs(d.y)});
        }
        return most;
    };
    // The reach grows evenly over 120 frames, so after 30 it is 5 × 30 / 120 = 1.25 points. The 90
    // frames measured next complete the ramp.
    EXPECT_LE(measure(30), 5.0f * 30 / 120 + 0.01f);      // first quarter of the 2 s ramp
    EXPECT_NEAR(shake->currentReach(), 5.0f * 30 / 120, 0.1f);
    measure(90);
    largest = measure(120);                                 // at full amplitude
    EXPECT_LE(largest, 5.0f);
    // A single offset may be small, so the lower limit is applied to the largest of 120 frames.
    EXPECT_GT(largest, 3.5f);
    shake->stopWithTime(1.0f);
    // One second of fading is 60 frames: 59 are measured under the limit and three more carry it
    // past the end.
    EXPECT_LE(measure(59), 5.0f);
    frames(3);
    EXPECT_FALSE(shake->hasParent());
    // Compared exactly, so the resting position must be restored and must not carry a remainder of
    // the added offsets.
    EXPECT_EQ(a->getPosition(), Vec2(240, 135));
    EXPECT_EQ(b->getPosition(), Vec2(10, 20));
}
