/*
 * Checks which handlers hear a touch, in what order, and at which coordinates. Claiming handlers
 * are asked first, sorted by priority; a standard handler gets what none of them swallowed. A
 * handler that claims a touch at its start also receives its end. The dispatcher is shared and
 * holds plain pointers, so handlers must leave it before they die or when they do. The tests also
 * change handlers, layers and scenes in the middle of a touch to show when such changes count.
 */
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/TransitionFade.hpp"

#include "support/EngineTestSupport.hpp"
#include "support/InputTestSupport.hpp"

#include <memory>

using namespace engine;
using enginetest::RecordingHandler;
using enginetest::runFrames;
using enginetest::screenOf;
using enginetest::tap;
using TouchDispatcherTest = enginetest::EngineTest;

namespace {
using Log = std::vector<std::string>;

// Sees what the claiming handlers left over.
class LeftoverHandler : public TouchesHandler {
public:
    explicit LeftoverHandler(Log* log) : m_log(log) {}
    void touchesBegan(const std::vector<Touch*>&) override { m_log->push_back("all began"); }
    void touchesEnded(const std::vector<Touch*>&) override { m_log->push_back("all ended"); }

private:
    Log* m_log;
};

// A layer that claims every touch and logs it.
class ClaimingLayer : public Layer {
public:
    static RefPtr<ClaimingLayer> create(std::string name, Log* log)
    {
        auto layer = RefPtr<ClaimingLayer>::adopt(new ClaimingLayer());
        layer->init();
        layer->m_name = std::move(name);
        layer->m_log = log;
        return layer;
    }
    // Returning true claims the touch; without that, touchEnded would not be called for it.
    bool touchBegan(Touch*) override { m_log->push_back(m_name + " began"); return true; }
    void touchEnded(Touch*) override { m_log->push_back(m_name + " ended"); }

private:
    std::string m_name;
    Log* m_log = nullptr;
};
} // namespace

TEST_F(TouchDispatcherTest, ClaimingHandlersAreServedByPriorityLaterFirstAndSwallowingStopsTheRest)
{
    struct Handler {
        const char* name;
        int priority;
        bool swallows;
        bool claims;
    };
    struct Case {
        const char* what;
        std::vector<Handler> handlers;   // in order of registration
        Log expected;
    };
    // Swallowing counts only together with a claim. In the first case all three handlers are set
    // to swallow, but none claims, so the touch passes through them all and reaches the leftover
    // handler. Those that decline log "began" and nothing further.
    const Case cases[] = {
        {"lower number first, whatever the registration order",
         {{"menu", -128, true, false}, {"dialog", -130, true, false}, {"layer", 0, true, false}},
         {"dialog began", "menu began", "layer began", "all began", "all ended"}},
        {"equal priority: the later registration first (the alert's buttons above its shade)",
         {{"shade", -128, true, true}, {"buttons", -128, true, true}},
         {"buttons began", "buttons ended"}},
        {"a swallowing claim hides the touch from later claimers and the leftover handler",
         {{"list", -129, true, true}, {"menu", -128, true, true}},
         {"list began", "list ended"}},
        {"a claim without swallowing passes the touch on",
         {{"watcher", -200, false, true}, {"menu", -128, true, false}},
         {"watcher began", "menu began", "all began", "watcher ended", "all ended"}},
        {"only claimers hear the rest of the touch",
         {{"declines", -10, true, false}, {"claims", 0, false, true}},
         {"declines began", "claims began", "all began", "claims ended", "all ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        LeftoverHandler leftover(&log);
        // Registered before the claiming handlers and with priority 0, yet it is served after
        // them, even after "layer", which has priority 0 too.
        TouchDispatcher::shared().addStandardHandler(&leftover, 0);
        // The dispatcher keeps the addresses of the handlers. Holding them by unique_ptr keeps
        // those addresses fixed when the vector grows; handlers stored by value would move.
        std::vector<std::unique_ptr<RecordingHandler>> handlers;
        for (const Handler& h : c.handlers) {
            handlers.push_back(std::make_unique<RecordingHandler>(h.name, &log, h.claims));
            TouchDispatcher::shared().addClaimingHandler(handlers.back().get(), h.priority, h.swallows);
        }
        tap({100, 100});
        EXPECT_EQ(log, c.expected);
        // Empties the dispatcher while this round's handlers are still alive, so the next case
        // starts with none registered.
        TouchDispatcher::shared().removeAllHandlers();
    }
}

TEST_F(TouchDispatcherTest, HandlersChangedDuringADispatchTakeEffectSafely)
{
    Log log;
    auto& dispatcher = TouchDispatcher::shared();
    auto alert = std::make_unique<RecordingHandler>("alert", &log);
    auto button = std::make_unique<RecordingHandler>("button", &log, false);
    auto popup = std::make_unique<RecordingHandler>("popup", &log);
    dispatcher.addClaimingHandler(alert.get(), -128, true);
    // Declines and does not swallow, so it hears each touch ahead of the alert without keeping the
    // touch from it.
    dispatcher.addClaimingHandler(button.get(), -200, false);
    // The button opens a popup (registered mid-dispatch: it must not see this touch) and the
    // alert dismisses itself on touch end (destroyed while its own callback returns).
    button->onBegan = [&] { dispatcher.addClaimingHandler(popup.get(), -300, true); };
    // Ends the registration from inside the handler's own callback. The object itself stays alive
    // in `alert`.
    alert->onEnded = [&] { dispatcher.removeClaimingHandler(alert.get()); };
    tap({50, 50});
    EXPECT_EQ(log, (Log{"button began", "alert began", "alert ended"}));
    EXPECT_FALSE(dispatcher.isRegistered(alert.get()));

    log.clear();
    // Without this, the last tap would reach the button after popup.reset() and register a null
    // pointer.
    button->onBegan = nullptr;
    tap({50, 50});
    // The popup now comes first and swallows, so the button at -200 hears nothing. The alert
    // removed itself during the first tap.
    EXPECT_EQ(log, (Log{"popup began", "popup ended"}));

    // A handler destroyed while registered leaves by itself.
    log.clear();
    popup.reset();
    tap({50, 50});
    EXPECT_EQ(log, (Log{"button began"}));
}

TEST_F(TouchDispatcherTest, SwitchingALayersTouchOffAndOnDropsItsTouchInProgress)
{
    auto scene = Scene::create();
    Log log;
    auto layer = ClaimingLayer::create("layer", &log);
    layer->setTouchEnabled(true);
    scene->addChild(layer.get());
    start(scene);
    auto& dispatcher = TouchDispatcher::shared();
    dispatcher.handleTouchBegan(1, screenOf({10, 10}));
    // The layer is registered again by the time the finger lifts, but its claim on touch 1 was
    // dropped with the old registration. It must not receive an end for a press it has forgotten.
    layer->setTouchEnabled(false);
    layer->setTouchEnabled(true);
    dispatcher.handleTouchEnded(1, screenOf({10, 10}));
    EXPECT_EQ(log, (Log{"layer began"})) << "lifting the finger later does not select again";
    tap({10, 10}, 2);
    EXPECT_EQ(log, (Log{"layer began", "layer began", "layer ended"}));
}

TEST_F(TouchDispatcherTest, LayersListenWhileTheirSceneRunsHandRegisteredHandlersStayUntilRemoved)
{
    Director& director = Director::shared();
    Log log;
    auto below = Scene::create();
    auto layer = ClaimingLayer::create("below", &log);
    layer->setTouchEnabled(true);
    layer->setTouchPriority(5);
    below->addChild(layer.get());
    start(below);
    // Registered as swallowing but never claims, so it hears each touch first and still lets it
    // through to the layers.
    RecordingHandler overlay("overlay", &log, false);
    TouchDispatcher::shared().addClaimingHandler(&overlay, -128, true);

    auto above = Scene::create();
    auto aboveLayer = ClaimingLayer::create("above", &log);
    aboveLayer->setTouchEnabled(true);
    above->addChild(aboveLayer.get());
    director.pushScene(above.get());
    runFrames(1);
    // Only the layer of the pushed scene answers. The layer below keeps its touch setting and is
    // heard again after popScene without being switched on anew.
    tap({1, 1});
    EXPECT_EQ(log, (Log{"overlay began", "above began", "above ended"}));

    log.clear();
    director.popScene();
    runFrames(1);
    tap({1, 1});
    EXPECT_EQ(log, (Log{"overlay began", "below began", "below ended"}));

    log.clear();
    // Clears the layer of the running scene as well as the overlay added by hand, so the tap below
    // finds nobody.
    TouchDispatcher::shared().removeAllHandlers();
    tap({1, 1});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchDispatcherTest, TouchLocationsFollowTheDesignResolutionAndLetterbox)
{
    struct Case {
        const char* what;
        Size frame, design;
        Vec2 screen;
        Vec2 design_, view;
    };
    // Design y counts from the bottom, view y from the top. In the portrait case the scale is 720
    // / 480 = 1.5, so the picture is 405 pixels wide with bars of (1280 - 405) / 2 = 437.5. Screen
    // x 467.5 is 30 pixels into it, or 20 points. Screen y 705 is 470 points from the top, which
    // leaves 10 from the bottom.
    const Case cases[] = {
        {"landscape, full frame", {1280, 720}, {480, 270}, {640, 360}, {240, 135}, {240, 135}},
        {"landscape, top-left corner", {1280, 720}, {480, 270}, {0, 0}, {0, 270}, {0, 0}},
        {"portrait design, bars left and right", {1280, 720}, {270, 480}, {437.5f + 30, 720 - 15}, {20, 10},
         {20, 470}},
        {"portrait after the frame turned", {720, 1280}, {270, 480}, {720, 0}, {270, 480}, {270, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GLView::shared().setFrameSize(c.frame);
        GLView::shared().setDesignResolutionSize(c.design);
        Vec2 seen, seenInView;
        // A local struct cannot use the variables of the function around it, so the results go out
        // through pointers. It returns false because reading the location at the start of the
        // touch is enough.
        struct Reader : TouchHandler {
            Vec2 *location, *view;
            bool touchBegan(Touch* t) override { *location = t->getLocation(); *view = t->getLocationInView(); return false; }
        } reader;
        reader.location = &seen;
        reader.view = &seenInView;
        TouchDispatcher::shared().addClaimingHandler(&reader, 0, true);
        TouchDispatcher::shared().handleTouchBegan(1, c.screen);
        // Finishes touch 1, so the next case can begin a touch with the same id.
        TouchDispatcher::shared().handleTouchCancelled(1, c.screen);
        EXPECT_NEAR(seen.x, c.design_.x, 1e-3);
        EXPECT_NEAR(seen.y, c.design_.y, 1e-3);
        EXPECT_NEAR(seenInView.x, c.view.x, 1e-3);
        EXPECT_NEAR(seenInView.y, c.view.y, 1e-3);
        TouchDispatcher::shared().removeAllHandlers();
    }
}

TEST_F(TouchDispatcherTest, TouchesStartedDuringATransitionAreIgnoredWholly)
{
    Director& director = Director::shared();
    Log log;
    auto first = Scene::create();
    start(first);
    RecordingHandler handler("handler", &log);
    TouchDispatcher::shared().addClaimingHandler(&handler, 0, true);
    // The fade lasts 0.3 s, 18 frames at 60 a second. The touch begins after 2 of them and ends 20
    // frames later, when the fade is over. The handler must not hear that end either, since it
    // never heard the beginning.
    director.pushScene(TransitionFade::create(0.3f, Scene::create().get()).get());
    runFrames(2);
    TouchDispatcher::shared().handleTouchBegan(1, screenOf({5, 5}));
    runFrames(20);
    TouchDispatcher::shared().handleTouchEnded(1, screenOf({5, 5}));
    EXPECT_TRUE(log.empty());
    // The handler stayed registered through the scene change: a touch begun after the fade reaches
    // it as usual.
    tap({5, 5});
    EXPECT_EQ(log, (Log{"handler began", "handler ended"}));
    // Moves and ends for touches never begun are quiet.
    TouchDispatcher::shared().handleTouchMoved(42, {1, 1});
    TouchDispatcher::shared().handleTouchEnded(42, {1, 1});
    // Unknown touch ids must not leave an entry behind.
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
}
