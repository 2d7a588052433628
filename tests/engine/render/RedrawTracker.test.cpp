// A still screen costs no GL work: the director draws a frame only when something changed what it
// would draw, and then only the rectangles the change touched. Counted through the renderer.
#include "support/GLTestSupport.hpp"

#include "engine/actions/IntervalActions.hpp"
#include "engine/render/RedrawTracker.hpp"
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

class RedrawTrackerTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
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
        frames(2);
    }
    void TearDown() override
    {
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
    ASSERT_FALSE(report.full);
    ASSERT_FALSE(report.passes.empty());
    for (const PixelRect& pass : report.passes) EXPECT_LT(pass.x1, 130) << "a pass reaches the other sprite";
    const Grab g = grab();
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {60, 50}), {255, 0, 0, 255}));
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {43, 50}), {0, 0, 80, 255})) << "uncovered where it was";
    EXPECT_TRUE(colorNear(pixelAtDesign(g, {150, 50}), {0, 255, 0, 255}));

    EXPECT_EQ(countOver(60).first, 0u) << "still again";
}

TEST_F(RedrawTrackerTest, EveryChangeOfWhatIsDrawnDrawsAFrameAndSettingTheSameValueDoesNot)
{
    auto blue = solidTexture(4, 4, {0, 0, 255, 255});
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
        EXPECT_EQ(countOver(1).second, c.draws ? 1u : 0u);
        EXPECT_EQ(countOver(5).second, 0u) << "still after the change";
    }
}

TEST_F(RedrawTrackerTest, ARunningActionDrawsEachFrameAndTheScreenIsStillOnceItEnds)
{
    m_sprite->runAction(MoveBy::create(0.5f, Vec2(30, 0)));
    EXPECT_EQ(countOver(30).second, 30u);
    frames(1);
    EXPECT_EQ(countOver(30).second, 0u);
    EXPECT_EQ(m_sprite->getPosition(), Vec2(80, 50));
}

TEST_F(RedrawTrackerTest, DrawnEveryFrameTheDirectorPresentsEveryFrameWhole)
{
    Director::shared().setRedrawEveryFrame(true);
    const auto [calls, shown] = countOver(10);
    EXPECT_EQ(shown, 10u);
    EXPECT_GE(calls, 10u);
    EXPECT_TRUE(Renderer::shared().lastFrameReport().full);
}

TEST_F(RedrawTrackerTest, OnDemandTheDirectorDrawsOnlyWhenAsked)
{
    Director& director = Director::shared();
    director.setDrawOnDemand(true);
    m_sprite->setPosition(120, 80);
    EXPECT_EQ(countOver(30), std::make_pair(std::uint64_t{0}, std::uint64_t{0}));
    EXPECT_TRUE(director.drawFrame());
    EXPECT_TRUE(colorNear(pixelAtDesign(grab(), {120, 80}), {255, 0, 0, 255}));
    EXPECT_FALSE(director.drawFrame()) << "nothing changed since";
}
