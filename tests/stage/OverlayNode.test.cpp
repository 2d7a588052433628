/*
 * Checks that a full-screen overlay takes touches from the layers beneath it while shown, with or
 * without a fade, and gives them back when dismissed or when its scene is covered. A tap meets the
 * overlay first, then the button layer, then the gesture layer, and the two layers write a word to
 * a shared log, so an empty log means the overlay took it. The scene is started before the overlay
 * is added, so that the button registers first.
 */
#include "stage/OverlayNode.hpp"

#include "engine/input/GestureLayer.hpp"
#include "engine/scene/Director.hpp"

#include "support/EngineTestSupport.hpp"
#include "support/InputTestSupport.hpp"

using namespace engine;
using enginetest::runFrames;
using enginetest::tap;

namespace {
using Log = std::vector<std::string>;

// Stands for a screen's button menu: claims at the menus' priority, registered before the overlay.
class ButtonLayer : public Layer {
public:
    // The log is kept as a plain pointer, so it must outlive the layer.
    static RefPtr<ButtonLayer> create(Log* log)
    {
        auto layer = RefPtr<ButtonLayer>::adopt(new ButtonLayer());
        layer->init();
        layer->m_log = log;
        layer->setTouchPriority(-128);
        layer->setTouchEnabled(true);
        return layer;
    }
    // Returning true claims the touch, which keeps it from the screen's gesture layer: a tap logs
    // "button" alone.
    bool touchBegan(Touch*) override
    {
        m_log->push_back("button");
        return true;
    }

private:
    Log* m_log = nullptr;
};

// Stands for the screen's own gesture layer (sees what nobody swallowed).
class Screen : public GestureLayer {
public:
    static RefPtr<Screen> create(Log* log)
    {
        auto layer = RefPtr<Screen>::adopt(new Screen());
        layer->init();
        layer->m_log = log;
        return layer;
    }
    void xtTouchesEnded(const Vec2&) override { m_log->push_back("screen"); }

private:
    Log* m_log = nullptr;
};

struct Stage {
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Screen> screen;
    RefPtr<OverlayNode> overlay = OverlayNode::create();
    explicit Stage(Log* log) : screen(Screen::create(log))
    {
        scene->addChild(screen.get());
        screen->addChild(ButtonLayer::create(log).get());
        overlay->setContentSize(Director::shared().getVisibleSize());
        overlay->setPosition(240, 135);
    }
};

using OverlayNodeTest = enginetest::EngineTest;
} // namespace

TEST_F(OverlayNodeTest, ShownWithoutFadeStaysInvisibleAndBlocksEveryTouchUntilDismissed)
{
    Log log;
    Stage stage(&log);
    start(stage.scene);
    tap({100, 100});
    EXPECT_EQ(log, (Log{"button"}));

    stage.screen->addChild(stage.overlay.get(), 12345, 906);
    stage.overlay->show(false);
    // Half a second, longer than the third of a second a fade takes, so an opacity of 0 is no
    // early stage of one.
    runFrames(30);
    EXPECT_EQ(stage.overlay->getOpacity(), 0);
    EXPECT_EQ(stage.overlay->boundingBox(), Rect(0, 0, 480, 270));   // centred over the screen
    log.clear();
    for (Vec2 p : {Vec2{100, 100}, Vec2{1, 1}, Vec2{479, 269}}) tap(p);
    EXPECT_TRUE(log.empty()) << log.front();

    stage.overlay->dismiss();
    EXPECT_EQ(stage.screen->getChildByTag(906), nullptr);
    tap({100, 100});
    EXPECT_EQ(log, (Log{"button"}));
}

TEST_F(OverlayNodeTest, ShownWithFadeTurnsOpaqueBlackInAThirdOfASecond)
{
    Log log;
    Stage stage(&log);
    start(stage.scene);
    stage.screen->addChild(stage.overlay.get(), 12345, 906);
    stage.overlay->show(true);
    // 0.15 s of a 0.33 s fade: about 255 * 9 / 20 = 115, well inside the bounds. The 12 further
    // frames make 21, one past the end.
    runFrames(9);
    EXPECT_GT(stage.overlay->getOpacity(), 60);
    EXPECT_LT(stage.overlay->getOpacity(), 200);
    runFrames(12);
    EXPECT_EQ(stage.overlay->getOpacity(), 255);
    EXPECT_EQ(stage.overlay->getColor(), Color3B::black());
    tap({240, 135});
    EXPECT_TRUE(log.empty());
}

TEST_F(OverlayNodeTest, BlockingEndsWhenItsSceneLeavesTheScreen)
{
    // An overlay left on a covered screen must not freeze the screen pushed over it.
    Log log;
    Stage first(&log);
    start(first.scene);
    first.screen->addChild(first.overlay.get(), 12345, 906);
    first.overlay->show(false);

    Log secondLog;
    Stage second(&secondLog);
    // The first scene stays alive under the second with its overlay never dismissed; only leaving
    // the screen can end its hold on touches.
    Director::shared().pushScene(second.scene.get());
    runFrames(2);
    tap({100, 100});
    EXPECT_EQ(secondLog, (Log{"button"}));
    EXPECT_TRUE(log.empty());
}
