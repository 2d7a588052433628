// SelectiveScroll: touch paths over a fixture list, each checked for the highlights, selections,
// long selections and scroll phases the delegate hears, in order; and the settle that follows a
// release, sampled frame by frame against its easing.
//
// The fixture: a 200 × 100 view centred at (240, 135), so its box is (140, 85, 200, 100), over a
// column of six 50-point rows (300 points of content) shown from the top. Row 0 then covers
// y 135–185 and row 1 y 85–135. The view compares the touch's start with its previous position,
// as of the last move event: a drag that stops at 5 points only counts as moved at the next move
// event, which the paths below give as a small sideways step.
#include "ui/SelectiveScroll.hpp"

#include "engine/actions/Easing.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

using engine::Vec2;

namespace {

// Applies the view's own conversion, then its scale and viewport origin, so a test can name design
// points while the dispatchers are handed frame coordinates. The frame and design sizes must be
// set first.
engine::Vec2 screenOf(Vec2 design)
{
    const engine::GLView& view = engine::GLView::shared();
    const Vec2 v = view.convertDesignToView(design);
    return {v.x * view.getScale() + view.getViewportRect().origin.x,
            v.y * view.getScale() + view.getViewportRect().origin.y};
}

// Runs the main loop without waiting for real time. The tests count 60 passes as one second, so 15
// frames stand for t = 0.25 of a one-second settle.
void runFrames(int frames)
{
    for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop();
}

// Writes every call into a log; rows named by their tag ("row2"). Highlights are remembered so
// that isLayerSelected answers as a list would.
class RecordingDelegate : public SelectiveScrollDelegate {
public:
    std::vector<std::string> log;
    std::set<engine::Node*> highlighted;
    // Empty outside the paging test, so isPagingPointNode answers no there. The set holds bare
    // addresses and keeps no node alive.
    std::set<engine::Node*> pages;

    // The tag is the index given at addChild, counted from the top row, or from the left page in
    // the paging test. The node is dereferenced unchecked.
    static std::string name(engine::Node* node) { return "row" + std::to_string(node->getTag()); }
    bool isLayerSelected(engine::Node* node, SelectiveScroll*) override { return highlighted.count(node) > 0; }
    void selectiveScrollHighlightLayer(bool on, engine::Node* node, SelectiveScroll*) override
    {
        if (on) highlighted.insert(node);
        else highlighted.erase(node);
        log.push_back((on ? "highlight " : "unhighlight ") + name(node));
    }
    void selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll*) override { log.push_back("select " + name(node)); }
    void selectiveScrollDidLongSelectLayer(engine::Node* node, SelectiveScroll*) override { log.push_back("long " + name(node)); }
    bool isPagingPointNode(engine::Node* node, SelectiveScroll*) override { return pages.count(node) > 0; }
    void pagingScrollWillEnd(engine::Node* node, SelectiveScroll*) override { log.push_back("page will end " + name(node)); }
    void pagingScrollDidEnd(engine::Node* node, SelectiveScroll*) override { log.push_back("page did end " + name(node)); }
    void scrollWillBegan(SelectiveScroll*) override { log.push_back("will begin"); }
    void scrollDidBegan(SelectiveScroll*) override { log.push_back("did begin"); }
    void scrollWillEnd(SelectiveScroll*) override { log.push_back("will end"); }
    void scrollDidEnd(SelectiveScroll*) override { log.push_back("did end"); }
};

// One step of a finger (design points) or of time.
struct Step {
    enum Kind { Down, Move, Up, Cancel, Frames } kind;
    Vec2 at;
    int frames = 0;
};
Step down(float x, float y) { return {Step::Down, {x, y}}; }
Step move(float x, float y) { return {Step::Move, {x, y}}; }
Step up(float x, float y) { return {Step::Up, {x, y}}; }
Step cancel(float x, float y) { return {Step::Cancel, {x, y}}; }
Step frames(int n) { return {Step::Frames, {}, n}; }

class SelectiveScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::logging::setQuiet(true);
        engine::Director::shared().reset();
        engine::GLView::shared().setFrameSize({1280, 720});
        engine::GLView::shared().setDesignResolutionSize({480, 270});
        scene = engine::Scene::create();
        view = SelectiveScroll::create();
        view->setContentSize({200, 100});
        view->setPosition(240, 135);
        view->setScrollSize({200, 300});
        // Rows hang from their top left corner, so row i reaches from 300 − 50i down to 250 − 50i
        // in the layer: row 0 takes 300 to 250, row 5 takes 50 to 0.
        for (int i = 0; i < 6; ++i) {
            engine::RefPtr<engine::Node> row = engine::Node::create();
            row->setContentSize({200, 50});
            row->setAnchorPoint({0, 1});
            row->setPosition(0, 300 - 50.0f * static_cast<float>(i));
            view->getScrollLayer()->addChild(row.get(), 0, i);
        }
        // With 300 points of content in a 100-point view the top is layer position 100 − 300 =
        // −200, the number the tests below count from. This precedes setDelegate, so nothing the
        // placement causes can enter the log.
        view->scrollToTop();
        view->setDelegate(&delegate);
        scene->addChild(view.get());
        engine::Director::shared().runWithScene(scene.get());
        runFrames(1);
    }
    void TearDown() override { engine::Director::shared().reset(); }

    // Feeds the steps to the dispatcher as one finger with id 1. Nothing is reset between calls,
    // so a test can break off with the finger down, check the log and go on with the same touch in
    // the next call.
    void play(const std::vector<Step>& steps)
    {
        auto& touches = engine::TouchDispatcher::shared();
        for (const Step& step : steps) {
            switch (step.kind) {
            case Step::Down: touches.handleTouchBegan(1, screenOf(step.at)); break;
            case Step::Move: touches.handleTouchMoved(1, screenOf(step.at)); break;
            case Step::Up: touches.handleTouchEnded(1, screenOf(step.at)); break;
            case Step::Cancel: touches.handleTouchCancelled(1, screenOf(step.at)); break;
            case Step::Frames: runFrames(step.frames); break;
            }
        }
    }
    // Runs from −200 at the top of the list to 0 at its bottom; a drag upwards raises it, and a
    // pull past the top takes it below −200.
    float offsetY() const { return view->getScrollLayer()->getPositionY(); }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<SelectiveScroll> view;
    RecordingDelegate delegate;
};

using Log = std::vector<std::string>;

} // namespace

namespace {
struct TouchPathCase {
    const char* name;
    std::function<void(SelectiveScroll&)> arrange;
    std::vector<Step> path;
    Log expected;
};

// Built on the first call and kept for the rest of the run, so the table does not depend on the
// order in which file-level objects are initialised.
const std::vector<TouchPathCase>& touchPathCases()
{
    // The expected list is the whole log, so an unwanted call fails a case as surely as a missing
    // one. In the wobble path x swings by 60 points while y stays at 160, which leaves the tap
    // intact, yet 90 frames, well past the 60 of a long tap, bring no "long row0". The unclipped
    // touch at x 100 finds no row, as the rows cover x 140 to 340.
    static const std::vector<TouchPathCase> cases = {
        {"a still tap selects the row under it", nullptr, {down(240, 160), up(240, 160)},
         {"highlight row0", "will end", "unhighlight row0", "select row0", "did end"}},
        {"a tap on the second row selects that row", nullptr, {down(240, 100), up(240, 100)},
         {"highlight row1", "will end", "unhighlight row1", "select row1", "did end"}},
        {"a drag of 4 points along the axis still selects", nullptr,
         {down(240, 160), move(240, 162), move(240, 164), move(241, 164), up(241, 164)},
         {"highlight row0", "will begin", "did begin", "will end", "unhighlight row0", "select row0", "did end"}},
        {"5 points removes the highlight and selects nothing", nullptr,
         {down(240, 160), move(240, 165), move(241, 165), up(241, 165)},
         {"highlight row0", "will begin", "did begin", "unhighlight row0", "will end", "did end"}},
        {"coming back within 4 points highlights again", nullptr,
         {down(240, 160), move(240, 165), move(241, 165), move(240, 163), move(241, 163), up(241, 163)},
         {"highlight row0", "will begin", "did begin", "unhighlight row0", "highlight row0", "will end",
          "unhighlight row0", "select row0", "did end"}},
        {"a sideways wobble still selects and cancels the long tap",
         [](SelectiveScroll& v) { v.enableLongTap(true); },
         {down(240, 160), move(270, 160), move(210, 160), frames(90), up(210, 160)},
         {"highlight row0", "will begin", "did begin", "will end", "unhighlight row0", "select row0", "did end"}},
        {"a cancelled touch selects like a release", nullptr, {down(240, 160), cancel(240, 160)},
         {"highlight row0", "will end", "unhighlight row0", "select row0", "did end"}},
        {"with scrolling disabled nothing is selected", [](SelectiveScroll& v) { v.enableToScroll(false); },
         {down(240, 160), up(240, 160)}, {"highlight row0", "will end", "did end"}},
        {"a touch outside the view is not claimed", nullptr, {down(100, 160), up(100, 160)}, {}},
        {"without clipping a touch outside the view is claimed",
         [](SelectiveScroll& v) { v.clipToBounds(false); }, {down(100, 160), up(100, 160)},
         {"will end", "did end"}},
    };
    return cases;
}

// "a still tap selects" becomes "AStillTapSelects", the case's test name.
std::string caseName(const ::testing::TestParamInfo<TouchPathCase>& test)
{
    std::string name;
    bool upper = true;
    for (const char* c = test.param.name; *c; ++c) {
        // Test names may hold no spaces or punctuation, so these are dropped and the next
        // character kept is raised; digits pass through, as in 5PointsRemovesTheHighlight. Names
        // must stay distinct after this. The cast matters because isalnum is undefined for a
        // negative char.
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return name;
}

class SelectiveScrollTouchPath : public SelectiveScrollTest, public ::testing::WithParamInterface<TouchPathCase> {};
} // namespace

TEST_P(SelectiveScrollTouchPath, DecidesBetweenTapAndScroll)
{
    const TouchPathCase& c = GetParam();
    if (c.arrange) c.arrange(*view);
    play(c.path);
    EXPECT_EQ(delegate.log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(SelectiveScrollTest, SelectiveScrollTouchPath, ::testing::ValuesIn(touchPathCases()),
                         caseName);

TEST_F(SelectiveScrollTest, ALongTapFiresOnceAtFrameSixtyAndTheLaterReleaseSelectsNothing)
{
    view->enableLongTap(true);
    // 59 frames leave the touch one short; the single frame after the first check makes 60 and
    // fires the long tap. The finger stays down until the last call to play.
    play({down(240, 160), frames(59)});
    EXPECT_EQ(delegate.log, (Log{"highlight row0"}));
    play({frames(1)});
    EXPECT_EQ(delegate.log, (Log{"highlight row0", "will end", "unhighlight row0", "long row0", "did end"}));
    play({frames(60), up(240, 160)});
    EXPECT_EQ(delegate.log.size(), 5u);
    EXPECT_TRUE(view->isTouchEnabled());
}

TEST_F(SelectiveScrollTest, TheLastStepDecidesTheGlide)
{
    struct Case {
        const char* name;
        float startY;        // scroll layer position before the touch
        float step;          // the finger's last move, upwards
        float settledY;      // where the content rests 1.0 s after the release
    };
    // The expected glide is 12 times the last step, 14 × 12 = 168, while 13 points start none.
    // From −100 a step of 14 would rest at −100 + 14 + 168 = 82, beyond the bottom, so 0 is
    // expected; downwards it would be −282, so −200.
    const std::vector<Case> cases = {
        {"13 points: no glide", -200, 13, -187},
        {"14 points: a glide of 168", -200, 14, -200 + 14 + 168},
        {"14 points past the bottom edge: clamped to it", -100, 14, 0},
        {"14 points downwards past the top edge: clamped to it", -100, -14, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->scrollToPoint({0, c.startY});
        // With a single move between down and release, that move is the last step. 61 frames cover
        // a full second and one more, so the offset is read at rest.
        play({down(240, 120), move(240, 120 + c.step), up(240, 120 + c.step), frames(61)});
        EXPECT_NEAR(offsetY(), c.settledY, 1e-3);
    }
}

TEST_F(SelectiveScrollTest, APullPastTheTopSettlesInOneSecondWithEachEffect)
{
    struct Case {
        int effect;
        std::function<engine::RefPtr<engine::ActionEase>(engine::ActionInterval*)> easing;
    };
    auto exponential = [](engine::ActionInterval* a) -> engine::RefPtr<engine::ActionEase> { return engine::EaseExponentialOut::create(a); };
    const std::vector<Case> cases = {
        {BoundingEffectExponential, exponential},
        {BoundingEffectBack, [](engine::ActionInterval* a) -> engine::RefPtr<engine::ActionEase> { return engine::EaseBackOut::create(a); }},
        {BoundingEffectBounce, [](engine::ActionInterval* a) -> engine::RefPtr<engine::ActionEase> { return engine::EaseBounceOut::create(a); }},
        {BoundingEffectElastic, [](engine::ActionInterval* a) -> engine::RefPtr<engine::ActionEase> { return engine::EaseElasticOut::create(a); }},
        {4, exponential},    // no name: as 0
        {77, exponential},   // any other value: as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        view->scrollToTop();
        view->setBoundingEffectKind(static_cast<BoundingEffect>(c.effect));
        // Pulled 10 points down past the top (the last step is too short to fling).
        play({down(240, 120), move(240, 115), move(240, 110), up(240, 110)});
        ASSERT_FLOAT_EQ(offsetY(), -210);
        // Wraps a one-second action that is never run, just to ask the engine's own curve for its
        // value at t. The 10 points back to −200 are scaled by it: a value of 0.5 would put the
        // content at −205.
        auto reference = c.easing(engine::DelayTime::create(1).get());
        int done = 0;
        for (int frame : {15, 30, 60}) {
            runFrames(frame - done);
            done = frame;
            const float t = static_cast<float>(frame) / 60;
            EXPECT_NEAR(offsetY(), -210 + 10 * reference->ease(t), 1e-3) << "frame " << frame;
        }
    }
}

TEST_F(SelectiveScrollTest, AnInRangeGlideTakesPointEightySevenSecondsWithSineOut)
{
    play({down(240, 110), move(240, 124), up(240, 124)});   // from -186, 168 further
    auto reference = engine::EaseSineOut::create(engine::DelayTime::create(1).get());
    int done = 0;
    // 0.87 s is 52.2 frames, so at frame 52 the glide is still under way, at t of about 0.996, and
    // the one frame after the loop brings the content to −186 + 168 = −18.
    for (int frame : {15, 30, 52}) {
        runFrames(frame - done);
        done = frame;
        const float t = std::min(1.0f, static_cast<float>(frame) / 60 / SelectiveScroll::kGlideSeconds);
        EXPECT_NEAR(offsetY(), -186 + 168 * reference->ease(t), 1e-2) << "frame " << frame;
    }
    runFrames(1);
    EXPECT_FLOAT_EQ(offsetY(), -18);
}

TEST_F(SelectiveScrollTest, ATouchDownFreezesARunningSettle)
{
    play({down(240, 110), move(240, 124), up(240, 124), frames(10)});
    const float frozen = offsetY();
    // The finger goes down and rests there: without the freeze these 30 frames would carry the
    // content on, since only 10 of the glide's 52 had run.
    play({down(240, 150), frames(30)});
    EXPECT_FLOAT_EQ(offsetY(), frozen);
}

TEST_F(SelectiveScrollTest, AShortListMovesAndSpringsBackButNotWithClamp)
{
    for (BoundingEffect effect : {BoundingEffectExponential, BoundingEffectClamp}) {
        SCOPED_TRACE(effect);
        view->setBoundingEffectKind(effect);
        // As a list of rows shorter than the view sizes it: one spare point, none with Clamp.
        view->setScrollSize({200, effect == BoundingEffectClamp ? 100.0f : 101.0f});
        // The range has changed, so the content is placed anew: the top is 100 − 101 = −1 with the
        // spare point and 0 with Clamp. The 20-point pull then takes the first list to −21.
        view->scrollToTop();
        const float top = offsetY();
        play({down(240, 120), move(240, 115), move(240, 110), move(240, 100)});
        EXPECT_FLOAT_EQ(offsetY(), effect == BoundingEffectClamp ? top : top - 20);
        play({up(240, 100), frames(60)});
        EXPECT_FLOAT_EQ(offsetY(), top);
    }
}

TEST_F(SelectiveScrollTest, ClampKeepsADragInsideTheRange)
{
    view->setBoundingEffectKind(BoundingEffectClamp);
    play({down(240, 120), move(240, 100), move(240, 60)});
    EXPECT_FLOAT_EQ(offsetY(), -200);
    play({move(240, 200), move(240, 260), move(240, 265)});
    // The finger is now 145 points above where it went down (265 − 120), and −200 + 145 is the −55
    // expected: the result matches the net travel since the touch began, and the detour past the
    // top leaves no trace.
    EXPECT_FLOAT_EQ(offsetY(), -55);
}

TEST_F(SelectiveScrollTest, PagingPicksTheNearestStopAndTheEarliestOnATie)
{
    // A wide strip: 600 points of content in the 200-point view, pages centred at x 100, 300, 500.
    view->getScrollLayer()->removeAllChildren();
    view->setScrollSize({600, 100});
    for (int i = 0; i < 3; ++i) {
        engine::RefPtr<engine::Node> page = engine::Node::create();
        page->setContentSize({200, 100});
        page->setAnchorPoint({0.5f, 0.5f});
        page->setPosition(100 + 200.0f * static_cast<float>(i), 50);
        view->getScrollLayer()->addChild(page.get(), 0, i);
        delegate.pages.insert(page.get());
    }
    struct Case {
        const char* name;
        float dragTo;        // the finger ends here, having started at x 300 (slowly: no fling)
        float settledX;
        const char* page;
    };
    // The content rests where a page's centre meets the view's, 100 points in. Dragged by 150,
    // that middle lies over content x 250, 50 from the second page and 150 from the first; dragged
    // by 100 it lies over 200, 100 from both.
    const std::vector<Case> cases = {
        {"150 points along: the second page is nearer", 150, -200, "row1"},
        {"100 points along: a tie, the first page wins", 200, 0, "row0"},
        {"30 points along: the first page", 270, 0, "row0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->scrollToPoint({0, 0});
        // The last two cases both end on row0, so an entry left over from one would satisfy the
        // search of the other.
        delegate.log.clear();
        std::vector<Step> path{down(300, 135)};
        // Steps of at most 10 points stay below the 14 that start a glide, so the drag distance
        // alone picks the page. For 270 the moves go to 295, 285 and 275, and the one after the
        // loop ends on 270.
        for (float x = 300; x > c.dragTo + 5; x -= 10) path.push_back(move(x - 5, 135));
        path.push_back(move(c.dragTo, 135));
        path.push_back(up(c.dragTo, 135));
        play(path);
        const std::string willEnd = std::string("page will end ") + c.page;
        const std::string didEnd = std::string("page did end ") + c.page;
        EXPECT_NE(std::find(delegate.log.begin(), delegate.log.end(), willEnd), delegate.log.end());
        // The choice is announced within the release itself, while the end is due only after the
        // settle, which the 53 frames below complete.
        EXPECT_EQ(std::find(delegate.log.begin(), delegate.log.end(), didEnd), delegate.log.end());
        runFrames(53);
        EXPECT_FLOAT_EQ(view->getScrollLayer()->getPositionX(), c.settledX);
        EXPECT_EQ(delegate.log.back(), didEnd);
    }
}

TEST_F(SelectiveScrollTest, TheWheelScrollsWithinTheRangeOverTheViewOnly)
{
    auto& wheel = engine::WheelDispatcher::shared();
    EXPECT_FALSE(wheel.handleWheel(screenOf({100, 135}), -1));
    // Down a notch shows what lies below: the content moves up 30 points, then settles in place.
    EXPECT_TRUE(wheel.handleWheel(screenOf({240, 135}), -1));
    EXPECT_FLOAT_EQ(offsetY(), -170);
    EXPECT_TRUE(wheel.handleWheel(screenOf({240, 135}), 5));
    // Five notches back are 150 points; from −170 that would be −320, so the wheel stops at the
    // top, with no overshoot for the next 60 frames to undo.
    EXPECT_FLOAT_EQ(offsetY(), -200);
    runFrames(60);
    EXPECT_FLOAT_EQ(offsetY(), -200);
    view->enableToScroll(false);
    EXPECT_FALSE(wheel.handleWheel(screenOf({240, 135}), -1));
}
