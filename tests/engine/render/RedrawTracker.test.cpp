// A still screen costs no GL work: the director draws a frame only when something changed what it
// would draw, and then only the rectangles the change touched. Counted through the renderer.
#include "support/GLTestSupport.hpp"

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/render/RedrawTracker.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"

#include <functional>
#include <string>

using namespace engine;
using namespace enginetest;

namespace {

// Builds a small scene on the shared director: an opaque backdrop with two sprites far enough
// apart that a change to one need not touch the other's pixels. The tests change a node, run
// frames by hand and read the counters.
class RedrawTrackerTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before anything uses GL.
        if (IsSkipped()) return;
        Director::shared().reset();
        m_scene = Scene::create();
        m_backdrop = LayerColor::create(Color4B(0, 0, 80, 255));
        m_scene->addChild(m_backdrop.get());
        m_texture = solidTexture(4, 4, {255, 0, 0, 255});
        m_sprite = Sprite::createWithTexture(m_texture.get());
        m_sprite->setPosition(50, 50);
        m_sprite->setScale(5);
        m_scene->addChild(m_sprite.get());
        m_other = Sprite::createWithTexture(solidTexture(4, 4, {0, 255, 0, 255}).get());
        m_other->setPosition(150, 50);
        m_scene->addChild(m_other.get());
        Director::shared().runWithScene(m_scene.get());
        // The first drawing of the new scene happens here, so that the counts in the tests start
        // from a screen that is already up to date.
        frames(2);
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp, when there may be no context and the director
        // was not set up here. The director is reset before the base class tears its part down.
        if (m_context) Director::shared().reset();
        GLTest::TearDown();
    }
    static void frames(int n)
    {
        for (int i = 0; i < n; ++i) Director::shared().mainLoop();
    }
    // Draw calls and presented frames over `n` frames.
    static std::pair<std::uint64_t, std::uint64_t> countOver(int n)
    {
        // The counters are running totals, so they are read before and after and subtracted. What
        // earlier frames drew does not matter.
        const std::uint64_t calls = Renderer::shared().totalDrawCalls();
        const std::uint64_t shown = Director::shared().getPresentedFrames();
        frames(n);
        return {Renderer::shared().totalDrawCalls() - calls, Director::shared().getPresentedFrames() - shown};
    }

    RefPtr<Scene> m_scene;
    RefPtr<LayerColor> m_backdrop;
    RefPtr<Texture2D> m_texture;
    RefPtr<Sprite> m_sprite;
    RefPtr<Sprite> m_other;
};

} // namespace

TEST_F(RedrawTrackerTest, AStillScreenIssuesNoDrawCallUntilSomethingChanges)
{
    EXPECT_EQ(countOver(120), std::make_pair(std::uint64_t{0}, std::uint64_t{0}));

    m_sprite->setPosition(60, 50);
    const auto [calls, shown] = countOver(1);
    EXPECT_GT(calls, 0u);
    EXPECT_EQ(shown, 1u);
    // Only where the sprite was and is: the other sprite's side is left as it was.
    const Renderer::FrameReport& report = Renderer::shared().lastFrameReport();
    // These are assertions because an empty pass list would let the loop below succeed without
    // checking anything.
    ASSERT_FALSE(report.full);
    ASSERT_FALSE(report.passes.empty());
    // The other sprite is centred at x = 150 and 4 points wide, so it starts near 148. The moved
    // sprite is 20 wide at scale 5 and goes from 40-60 to 50-70, which leaves plenty of room below
    // 130.
    for (const PixelRect& pass : report.passes) EXPECT_LT(pass.x1, 130) << "a pass reaches the other sprite";
    const Grab g = grab();
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {60, 50}), {255, 0, 0, 255}));
    // x = 43 lay inside the old place and lies outside the new one, so the backdrop has to be
    // drawn again there.
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {43, 50}), {0, 0, 80, 255})) << "uncovered where it was";
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {150, 50}), {0, 255, 0, 255}));

    EXPECT_EQ(countOver(60).first, 0u) << "still again";
}

TEST_F(RedrawTrackerTest, EveryChangeOfWhatIsDrawnDrawsAFrameAndSettingTheSameValueDoesNot)
{
    // Held for the whole test, since the case that uses it captures it by reference and runs
    // later.
    auto blue = solidTexture(4, 4, {0, 0, 255, 255});
    // The cases run in order on one scene and build on each other. "The same position" needs the
    // case before it, and "changed under it" draws nothing only because the sprite was just put
    // below the opaque backdrop. Moving or removing a case can change what the later ones should
    // expect.
    struct Case {
        const char* name;
        std::function<void()> change;
        bool draws;
    } cases[] = {
        {"position", [&] { m_sprite->setPosition(70, 40); }, true},
        {"the same position", [&] { m_sprite->setPosition(70, 40); }, false},
        {"scale", [&] { m_sprite->setScale(6); }, true},
        {"rotation", [&] { m_sprite->setRotation(30); }, true},
        {"opacity", [&] { m_sprite->setOpacity(128); }, true},
        {"colour", [&] { m_sprite->setColor({255, 255, 0}); }, true},
        {"the same colour", [&] { m_sprite->setColor({255, 255, 0}); }, false},
        {"texture", [&] { m_sprite->setTexture(blue.get()); }, true},
        {"texture rectangle", [&] { m_sprite->setTextureRect(Rect(0, 0, 2, 2)); }, true},
        {"flip", [&] { m_sprite->setFlipX(true); }, true},
        {"z order", [&] { m_scene->reorderChild(m_sprite.get(), 1); }, true},
        {"under an opaque layer", [&] { m_scene->reorderChild(m_sprite.get(), -1); }, true},
        {"changed under it", [&] { m_sprite->setOpacity(200); }, false},
        {"back on top", [&] { m_scene->reorderChild(m_sprite.get(), 1); }, true},
        {"hidden", [&] { m_sprite->setVisible(false); }, true},
        {"moved while hidden", [&] { m_sprite->setPosition(20, 20); }, false},
        {"shown again", [&] { m_sprite->setVisible(true); }, true},
        {"a layer's colour", [&] { m_backdrop->setColor({80, 0, 0}); }, true},
        {"removed", [&] { m_other->removeFromParent(); }, true},
        {"added", [&] { m_scene->addChild(m_other.get()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        // The first frame after the change is counted alone; the next five then show that the
        // change was used up and does not keep the screen redrawing.
        EXPECT_EQ(countOver(1).second, c.draws ? 1u : 0u);
        EXPECT_EQ(countOver(5).second, 0u) << "still after the change";
    }
}

TEST_F(RedrawTrackerTest, ARunningActionDrawsEachFrameAndTheScreenIsStillOnceItEnds)
{
    m_sprite->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    EXPECT_EQ(countOver(30).second, 30u);
    // This frame is left out of both counts, so it does not matter whether the action's last step
    // falls in it.
    frames(1);
    EXPECT_EQ(countOver(30).second, 0u);
    // The start at x = 50 plus the move of 30.
    EXPECT_EQ(m_sprite->getPosition(), Vec2(80, 50));
}

TEST_F(RedrawTrackerTest, DrawnEveryFrameTheDirectorPresentsEveryFrameWhole)
{
    Director::shared().setRedrawEveryFrame(true);
    const auto [calls, shown] = countOver(10);
    EXPECT_EQ(shown, 10u);
    // Nothing changes in these ten frames, so at least one draw call for each can only come from
    // the setting.
    EXPECT_GE(calls, 10u);
    EXPECT_TRUE(Renderer::shared().lastFrameReport().full);
}

TEST_F(RedrawTrackerTest, OnDemandTheDirectorDrawsOnlyWhenAsked)
{
    Director& director = Director::shared();
    director.setDrawOnDemand(true);
    m_sprite->setPosition(120, 80);
    // The main loop runs 30 times with a change waiting and must neither draw it nor drop it: the
    // explicit drawFrame below still has to find it.
    EXPECT_EQ(countOver(30), std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
    EXPECT_TRUE(director.drawFrame());
    EXPECT_TRUE(colorNear(pixelAtDesign(grab(), {120, 80}), {255, 0, 0, 255}));
    EXPECT_FALSE(director.drawFrame()) << "nothing changed since";
}

// The bottom draws that stay the same (the opaque backdrop and the two sprites over it) are
// composed into one copy after a few frames and drawn from it, while a moving sprite on top draws
// every frame; a change among them draws them one by one again until they are composed anew. On
// every frame, whole or partial, the screen is what a full redraw of the scene gives.
TEST_F(RedrawTrackerTest, StillBottomDrawsAreDrawnFromOneComposedCopyUntilOneOfThemChanges)
{
    m_sprite->setPosition(50, 70);   // off the middle row: a copy shown upside down would show
    // The mover is partly transparent, so a wrong picture underneath would show through it as well
    // as beside it.
    auto mover = Sprite::createWithTexture(solidTexture(4, 4, {250, 250, 40, 200}).get());
    mover->setPosition(20, 80);
    mover->setScale(3);
    mover->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, {150, -40}), MoveBy::create(0.5f, {-150, 40}))));
    m_scene->addChild(mover.get());
    // Has to match the size of the grabbed screen, because the comparison uses the same x and y
    // for both.
    auto reference = RenderTexture::create(200, 100);
    ASSERT_TRUE(reference);
    auto expectWhatAFullRedrawDraws = [&](int frame) {
        // Drawing the reference visits the real scene and may note changes of its own. They are
        // cleared afterwards only if none were waiting before; otherwise a real change would be
        // lost and the next frame would not draw it.
        const bool changesNoted = RedrawTracker::hasChanges();
        reference->beginWithClear(0, 0, 0, 1);
        reference->visitNode(m_scene.get());
        reference->end();
        auto whole = reference->newImage();
        if (!changesNoted) RedrawTracker::clearChanges();
        ASSERT_TRUE(whole);
        const Grab shown = grab();
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                const std::uint8_t* want = &whole->pixels()[(std::size_t(y) * whole->width() + x) * 4];
                const Color4B got = shown.at(x, y);
                // Colours must match exactly, with no tolerance. Alpha is left out of the
                // comparison.
                if (got.r != want[0] || got.g != want[1] || got.b != want[2]) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    };
    // The number of bottom draws that the last frame took from the composed copy: 3 when the
    // backdrop and both sprites come from it, 0 when they are drawn one by one.
    auto underlaid = [] { return Renderer::shared().lastFrameReport().underlaid; };

    // The same steps run with partial and with whole frames, since both have to use the copy and
    // both have to match the reference.
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "frames drawn whole" : "frames drawn in part");
        Director::shared().setRedrawEveryFrame(whole);
        int composed = 0;
        for (int frame = 0; frame < 12; ++frame) {
            frames(1);
            if (underlaid() == 3) ++composed;
            expectWhatAFullRedrawDraws(frame);
        }
        // Leaves up to four of the twelve frames for the draws to prove still and be composed. The
        // picture is checked in those frames too.
        EXPECT_GE(composed, 8);

        m_other->setColor({0, 0, 255});
        frames(1);
        EXPECT_EQ(underlaid(), 0u) << "the changed sprite is drawn as it is now";
        // 100 and up only label the frames after the change in failure messages, apart from 0 to
        // 11 above.
        expectWhatAFullRedrawDraws(100);
        for (int frame = 0; frame < 6; ++frame) {
            frames(1);
            expectWhatAFullRedrawDraws(101 + frame);
        }
        EXPECT_EQ(underlaid(), 3u) << "composed again once it stayed";
        // Puts the colour back for the second round. Without it, setting blue again would be
        // setting the same value, which is no change, and the copy would not be given up.
        m_other->setColor({255, 255, 255});
    }
}
