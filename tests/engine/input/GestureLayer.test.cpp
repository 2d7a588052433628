/*
 * Sends synthetic touches through the TouchDispatcher to a gesture layer and compares the
 * resulting log. Frames run between touch events because gestures depend on how long the finger is
 * down. The layer and the claiming handlers write to the same log, so a test can check their order
 * relative to each other as well as what was reported.
 */
#include "engine/input/GestureLayer.hpp"
#include "engine/input/TouchDispatcher.hpp"

#include "support/EngineTestSupport.hpp"
#include "support/InputTestSupport.hpp"

#include <cstdio>

using namespace engine;
using enginetest::RecordingHandler;
using enginetest::runFrames;
using enginetest::screenOf;
using enginetest::tap;

namespace {
using Log = std::vector<std::string>;

// Rounds to whole points, so tiny errors from converting to screen pixels and back do not upset
// the text comparison.
std::string at(const char* what, Vec2 p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s %.0f,%.0f", what, p.x, p.y);
    return text;
}

class RecordingGestures : public GestureLayer {
public:
    static RefPtr<RecordingGestures> create(Log* log)
    {
        auto layer = RefPtr<RecordingGestures>::adopt(new RecordingGestures());
        layer->init();
        // The callbacks use this pointer unchecked, so it is set before the layer is handed out.
        // The layer does not own the log, which must outlive it.
        layer->m_log = log;
        return layer;
    }
    void xtTouchesBegan(const Vec2& p) override { m_log->push_back(at("began", p)); }
    void xtTouchesEnded(const Vec2& p) override { m_log->push_back(at("ended", p)); }
    void xtTapGesture(const Vec2& p) override { m_log->push_back(at("tap", p)); }
    void xtLongTapGesture(const Vec2& p) override { m_log->push_back(at("long", p)); }
    // Logs the direction alone. Distance and speed are kept in fields because they need a
    // tolerance, which a text comparison cannot give.
    void xtSwipeGesture(int direction, float distance, float speed) override
    {
        m_log->push_back("swipe " + std::to_string(direction));
        lastDistance = distance;
        lastSpeed = speed;
    }
    float lastDistance = 0, lastSpeed = 0;

private:
    Log* m_log = nullptr;
};

struct GestureLayerTest : enginetest::EngineTest {
    Log log;
    RefPtr<RecordingGestures> gestures;
    void SetUp() override
    {
        EngineTest::SetUp();
        auto scene = Scene::create();
        gestures = RecordingGestures::create(&log);
        scene->addChild(gestures.get());
        start(scene);
    }
    // Finger down at `from`, `frames` frames of travel, up at `to`.
    void drag(Vec2 from, Vec2 to, int frames)
    {
        auto& dispatcher = TouchDispatcher::shared();
        dispatcher.handleTouchBegan(7, screenOf(from));
        // Each round lets one frame pass before the finger moves, so `frames` also sets how long
        // the touch lasts. From x 100 to 200 in 10 frames the moves go to 110, 120 and so on up to
        // 200; the last one already lands on `to`, and lifting adds no travel.
        for (int i = 1; i <= frames; ++i) {
            runFrames(1);
            dispatcher.handleTouchMoved(7, screenOf(from + (to - from) * (float(i) / frames)));
        }
        dispatcher.handleTouchEnded(7, screenOf(to));
    }
};
} // namespace

TEST_F(GestureLayerTest, SeesOnlyTouchesNoClaimingHandlerSwallowed)
{
    // A button that claims touches in its corner; a swallow-all overlay switched on later.
    RecordingHandler button("button", &log, true);
    TouchDispatcher::shared().addClaimingHandler(&button, -128, true);
    tap({200, 100});
    EXPECT_EQ(log, (Log{"button began", "button ended"})) << "a button tap must not advance the story";

    TouchDispatcher::shared().removeClaimingHandler(&button);
    RecordingHandler watcher("watcher", &log, true);
    // Claims without swallowing, so the same tap now reaches both. The watcher comes first in each
    // phase, and the layer reports the tap before the end of the touch.
    TouchDispatcher::shared().addClaimingHandler(&watcher, -128, false);
    log.clear();
    tap({200, 100});
    EXPECT_EQ(log, (Log{"watcher began", "began 200,100", "watcher ended", "tap 200,100", "ended 200,100"}));
}

TEST_F(GestureLayerTest, SwipeIsReportedBeforeTheTouchEndOfTheSameTouch)
{
    struct Case {
        const char* what;
        Vec2 from, to;
        int frames;
        Log expected;
    };
    // Design y grows upwards, so "down" runs from 200 to 100. The four swipes drift 10 points on
    // the other axis, which must not change their direction. The slow case covers 200 points in 70
    // frames, about 171 points a second. It also outlasts the 30 frames of a long tap, yet a
    // travelling finger must not report one.
    const Case cases[] = {
        {"right", {100, 100}, {200, 110}, 10, {"began 100,100", "swipe 0", "ended 200,110"}},
        {"left", {300, 100}, {240, 90}, 10, {"began 300,100", "swipe 1", "ended 240,90"}},
        {"down", {200, 200}, {210, 100}, 10, {"began 200,200", "swipe 2", "ended 210,100"}},
        {"up", {200, 100}, {190, 160}, 10, {"began 200,100", "swipe 3", "ended 190,160"}},
        {"too short for a swipe, too far for a tap", {100, 100}, {120, 100}, 5, {"began 100,100", "ended 120,100"}},
        {"too slow for a swipe", {100, 100}, {300, 100}, 70, {"began 100,100", "ended 300,100"}},
        {"a quick tap", {100, 100}, {103, 102}, 3, {"began 100,100", "tap 103,102", "ended 103,102"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        drag(c.from, c.to, c.frames);
        EXPECT_EQ(log, c.expected);
    }
    log.clear();
    drag({100, 100}, {220, 100}, 12);   // 120 pt in 0.2 s
    EXPECT_NEAR(gestures->lastDistance, 120, 1e-3);
    // Speed is distance over time held: 120 / 0.2 = 600 points a second.
    EXPECT_NEAR(gestures->lastSpeed, 600, 1);
}

TEST_F(GestureLayerTest, LongTapIsReportedWhileHeldAndNoTapFollows)
{
    auto& dispatcher = TouchDispatcher::shared();
    dispatcher.handleTouchBegan(3, screenOf({50, 60}));
    // Checking after 29 frames and again after one more pins the long tap to the 30th frame, half
    // a second at 60 frames a second.
    runFrames(29);
    EXPECT_EQ(log, (Log{"began 50,60"}));
    runFrames(1);
    EXPECT_EQ(log, (Log{"began 50,60", "long 50,60"}));
    dispatcher.handleTouchEnded(3, screenOf({50, 60}));
    EXPECT_EQ(log, (Log{"began 50,60", "long 50,60", "ended 50,60"}));

    // A cancelled touch reports nothing more, and neither does a layer switched off meanwhile.
    log.clear();
    dispatcher.handleTouchBegan(4, screenOf({10, 10}));
    dispatcher.handleTouchCancelled(4, screenOf({10, 10}));
    dispatcher.handleTouchBegan(5, screenOf({10, 10}));
    // Switching off and on again leaves the layer enabled but without touch 5. The 40 frames that
    // follow exceed the 30 a long tap needs, so a hold still being timed would show up in the log.
    gestures->setTouchEnabled(false);
    gestures->setTouchEnabled(true);
    runFrames(40);
    dispatcher.handleTouchEnded(5, screenOf({10, 10}));
    EXPECT_EQ(log, (Log{"began 10,10", "began 10,10"}));
}
