// SelectiveScroll: touch handling, settling and drawing. One touch at a time: down claims it (inside
// the view when touches are clipped), moves drag the content along one axis, and the end flings,
// settles and selects. A long tap ends the touch early by switching the view's touch off and on,
// which drops the finger so that its later lift selects nothing.
#include "ui/SelectiveScroll.hpp"

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/Easing.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

engine::RefPtr<SelectiveScroll> SelectiveScroll::create()
{
    return engine::adoptIfInit(new SelectiveScroll(), &SelectiveScroll::init);
}

bool SelectiveScroll::init()
{
    if (!engine::Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});

    m_backgroundLayer = engine::LayerColor::create(m_backgroundColor);
    m_scrollLayer = engine::LayerColor::create(m_scrollLayerColor);
    m_scrollBar = SelectiveScrollBar::create();
    // The calls below, and later the setters, use these parts without testing them, so init()
    // fails if one is missing.
    if (!m_backgroundLayer || !m_scrollLayer || !m_scrollBar) return false;
    m_backgroundLayer->setPosition(0, 0);
    addChild(m_backgroundLayer.get(), 0);
    m_scrollLayer->setPosition(0, 0);
    addChild(m_scrollLayer.get(), 1);
    m_scrollBar->ignoreAnchorPointForPosition(false);
    // layoutParts() gives the position of the bar's top right corner, which this anchor makes the
    // reference point.
    m_scrollBar->setAnchorPoint({1, 1});
    m_scrollBar->setContentSize({3, 50});
    addChild(m_scrollBar.get(), kScrollBarZ);
    layoutParts();

    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// ---- settings ----------------------------------------------------------------------------------

void SelectiveScroll::setScrollSize(const engine::Size& size)
{
    // Negative sizes become 0. A height of 0 also makes layoutParts() leave the bar alone.
    m_scrollSize = engine::Size(std::max(0.0f, size.width), std::max(0.0f, size.height));
    layoutParts();
}

// Returns the content height it set, which can exceed the rows. In a view 300 high, rows of 200
// give 301, or 300 with Clamp; rows of 500 give 500 and show the bar.
float SelectiveScroll::sizeContentForRows(float rowsHeight)
{
    const engine::Size& view = getContentSize();
    float height = rowsHeight;
    if (rowsHeight <= view.height) {
        setScrollBarVisible(false);
        // One spare point lets a short list be pulled and spring back; Clamp keeps it still.
        height = m_boundingEffect == BoundingEffectClamp ? view.height : view.height + 1;
    } else {
        setScrollBarVisible(true);
    }
    setScrollSize({view.width, height});
    return height;
}

void SelectiveScroll::setContentSize(const engine::Size& size)
{
    engine::Layer::setContentSize(size);
    layoutParts();
}

void SelectiveScroll::scrollToPoint(const engine::Vec2& point)
{
    // The point is taken as given, with no clamping to the scroll range.
    m_scrollLayer->setPosition(point);
}

void SelectiveScroll::scrollToTop()
{
    // The layer is placed by its bottom edge with y upwards, so its top meets the view's top at
    // view minus content: 300 - 500 = -200. Position 0 shows the bottom.
    scrollToPoint({0, getContentSize().height - m_scrollSize.height});
}

void SelectiveScroll::scrollToPointWithAnimation(const engine::Vec2& point)
{
    // The running settle has to stop first, or two actions would move the layer at once.
    if (m_settleAction) m_scrollLayer->stopAction(m_settleAction.get());
    // Kept as the settle, so that a touch-down freezes it like any other settle.
    m_settleAction = engine::EaseInOut::create(engine::MoveTo::create(kAnimatedScrollSeconds, point).get(), 2);
    m_scrollLayer->runAction(m_settleAction.get());
}

bool SelectiveScroll::canScrollVertical() const
{
    // True when the content is wider than the view. Callers take it as leave to move the layer
    // along x.
    return getContentSize().width < m_scrollSize.width;
}

bool SelectiveScroll::canScrollHorizontal() const
{
    // True when the content is taller than the view. Callers take it as leave to move the layer
    // along y.
    return getContentSize().height < m_scrollSize.height;
}

void SelectiveScroll::clipToBounds(bool clip)
{
    // The comparison needs the old value, so it comes before the assignment. Setting the same
    // value again asks for no redraw.
    if (clip != m_clipsToBounds) markChanged();
    m_clipsToBounds = clip;
    m_clipsTouches = clip;
}

void SelectiveScroll::setScrollBarVisible(bool visible)
{
    m_scrollBar->setVisible(visible);
    // layoutParts() skips a hidden bar, so a bar just shown may still have an old size and
    // position until this call.
    layoutParts();
}

void SelectiveScroll::setScrollBarColor(const engine::Color3B& color)
{
    m_scrollBar->setBarColor(color);
}

void SelectiveScroll::setScrollLayerColor(const engine::Color4B& color)
{
    m_scrollLayerColor = color;
    m_scrollLayer->setColor(engine::Color3B(color.r, color.g, color.b));
    m_scrollLayer->setOpacity(color.a);
}

void SelectiveScroll::setBackgroundColor(const engine::Color4B& color)
{
    m_backgroundColor = color;
    m_backgroundLayer->setColor(engine::Color3B(color.r, color.g, color.b));
    m_backgroundLayer->setOpacity(color.a);
}

engine::Rect SelectiveScroll::absoluteBoundingBox() const
{
    engine::Rect box = boundingBox();
    const engine::Node* running = engine::Director::shared().getRunningScene();
    const engine::Node* ancestor = getParent();
    // Adds up the ancestors' origins as far as the running scene or kMaxAncestors steps. Their
    // scale and rotation do not enter, and the size stays the view's own. A box at (10, 20) inside
    // a parent at (100, 50) comes out at (110, 70).
    for (int depth = 0; ancestor && ancestor != running && depth < kMaxAncestors; ++depth) {
        const engine::Rect outer = ancestor->boundingBox();
        box.origin.x += outer.origin.x;
        box.origin.y += outer.origin.y;
        ancestor = ancestor->getParent();
    }
    return box;
}

// ---- touches -----------------------------------------------------------------------------------

bool SelectiveScroll::touchBegan(engine::Touch* touch)
{
    if (!isVisibleInTree()) return false;
    const engine::Vec2 location = touch->getLocationInView();
    if (m_clipsTouches) {
        const engine::Rect box = absoluteBoundingBox();
        const engine::GLView& view = engine::GLView::shared();
        // View coordinates grow downwards, so the box's top left corner in design space becomes
        // the rectangle's smallest corner here.
        const engine::Rect inView(view.convertDesignToView({box.minX(), box.maxY()}), box.size);
        if (!inView.containsPoint(location)) return false;
    }
    // Freezes moving content under the finger. This must happen before the layer's position is
    // stored below, since the whole drag is measured from that position.
    if (m_settleAction) m_scrollLayer->stopAction(m_settleAction.get());
    m_touchStartPoint = location;
    // Equal start and previous points mean no travel yet, so detectSelectedItem() can pick the
    // child under the finger at once.
    m_previousTouchPoint = location;
    m_scrollStartPosition = m_scrollLayer->getPosition();
    detectSelectedItem(location);
    if (m_longTapEnabled) {
        // A timer left from an earlier touch would fire during this one. The timer runs on the
        // view and not on the scroll layer, so it is apart from the settle action.
        stopActionByTag(kLongTapActionTag);
        auto wait = engine::Sequence::create(engine::DelayTime::create(kLongTapSeconds),
                                             engine::CallFunc::create([this] { longTapped(); }));
        wait->setTag(kLongTapActionTag);
        runAction(wait.get());
    }
    return true;
}

void SelectiveScroll::detectSelectedItem(const engine::Vec2& location)
{
    // Only travel along the scrolling axis turns a tap into a scroll; sideways never does.
    const bool alongY = canScrollHorizontal();
    // Travel runs from the touch's start to the previous point, which touchMoved() updates just
    // before calling here. It is a distance and not a sum, so a finger that returns to within
    // kTapSlop can select again.
    const float travel = alongY ? std::fabs(m_touchStartPoint.y - m_previousTouchPoint.y)
                                : std::fabs(m_touchStartPoint.x - m_previousTouchPoint.x);
    const bool moved = travel > kTapSlop;
    const engine::Vec2 scene = engine::GLView::shared().convertViewToDesign(location);
    // Removing the view's origin and the layer's position gives the layer's own coordinates, in
    // which the children's boxes are expressed.
    const engine::Vec2 local = scene - absoluteBoundingBox().origin - m_scrollLayer->getPosition();

    m_selectedItem = nullptr;
    // A copy: the delegate's highlight may change the children.
    const auto children = m_scrollLayer->getChildren();
    for (const auto& child : children) {
        const bool hit = !moved && child->boundingBox().containsPoint(local);
        // The loop runs on after a hit, so where children overlap the last one in child order is
        // kept.
        if (hit) m_selectedItem = child;
        // The delegate is told only when its own answer differs from the new state. Once the
        // finger has travelled too far, `hit` is false for each child, which clears the highlight.
        if (m_delegate && m_delegate->isLayerSelected(child.get(), this) != hit)
            m_delegate->selectiveScrollHighlightLayer(hit, child.get(), this);
    }
}

void SelectiveScroll::touchMoved(engine::Touch* touch)
{
    const engine::Vec2 location = touch->getLocationInView();
    // m_scrolling is set at the end of this method, so this call and scrollDidBegan() come once
    // per drag, around its first move.
    if (!m_scrolling && m_delegate) m_delegate->scrollWillBegan(this);
    // A move of any length ends the wait for a long tap, even with scrolling disabled.
    stopActionByTag(kLongTapActionTag);
    if (m_scrollEnabled) {
        engine::Vec2 position = m_scrollLayer->getPosition();
        const engine::Size& view = getContentSize();
        const bool clamp = m_boundingEffect == BoundingEffectClamp;
        if (canScrollVertical()) {
            // Measured from the touch's start and not added step by step, so content pulled past
            // an edge stays in step with the finger on its way back. When the content is larger
            // both ways, x is the axis that moves.
            position.x = m_scrollStartPosition.x + (location.x - m_touchStartPoint.x);
            // With a view of 300 and content of 500, x stays between -200 and 0. The other effects
            // let the drag leave this range, and the settle brings it back.
            if (clamp) position.x = std::clamp(position.x, std::min(0.0f, view.width - m_scrollSize.width), 0.0f);
        } else if (canScrollHorizontal()) {
            // View coordinates grow downwards: the finger's upward travel is start − now.
            position.y = m_scrollStartPosition.y + (m_touchStartPoint.y - location.y);
            if (clamp) position.y = std::clamp(position.y, std::min(0.0f, view.height - m_scrollSize.height), 0.0f);
        }
        m_scrollLayer->setPosition(position);
    }
    // Keeps the point before this move, so a finger lifted where the move ended still leaves
    // touchFinished() a last step to fling with.
    m_previousTouchPoint = touch->getPreviousLocationInView();
    detectSelectedItem(location);
    if (!m_scrolling && m_delegate) m_delegate->scrollDidBegan(this);
    m_scrolling = true;
}

void SelectiveScroll::touchEnded(engine::Touch* touch)
{
    touchFinished(touch->getLocationInView(), false);
}

void SelectiveScroll::touchCancelled(engine::Touch* touch)
{
    engine::log("touch cancel");
    touchFinished(touch->getLocationInView(), false);
}

void SelectiveScroll::touchFinished(const engine::Vec2& location, bool isLong)
{
    // A delegate may take the view off the stage from its selection callback.
    engine::RefPtr<SelectiveScroll> keep(this);
    if (m_delegate) m_delegate->scrollWillEnd(this);
    stopActionByTag(kLongTapActionTag);
    // With scrolling disabled there is neither a settle nor a selection; the begin and end calls
    // to the delegate still happen.
    if (m_scrollEnabled) {
        // The finger's last step, in scene coordinates (y up).
        const engine::Vec2 step(location.x - m_previousTouchPoint.x, -(location.y - m_previousTouchPoint.y));
        // A component below kFlingMinimumStep counts as a still finger and gives 0, so the settle
        // then just corrects the position or seeks a page stop.
        const engine::Vec2 fling(std::fabs(step.x) >= kFlingMinimumStep ? step.x * kFlingFactor : 0,
                                 std::fabs(step.y) >= kFlingMinimumStep ? step.y * kFlingFactor : 0);
        // The settle starts before the selection callbacks, so a delegate that calls
        // scrollToPointWithAnimation() replaces it.
        startSettle(fling);
        if (m_selectedItem && m_delegate) {
            // Holds the child through both callbacks, even if the first one removes it from the
            // layer.
            engine::RefPtr<engine::Node> item = m_selectedItem;
            m_delegate->selectiveScrollHighlightLayer(false, item.get(), this);
            if (isLong) m_delegate->selectiveScrollDidLongSelectLayer(item.get(), this);
            else m_delegate->selectiveScrollDidSelectLayer(item.get(), this);
        }
    }
    // Cleared before scrollDidEnd(), so the delegate finds the touch finished. rightClicked() also
    // reads both fields to tell whether a finger is down.
    m_selectedItem = nullptr;
    m_scrolling = false;
    if (m_delegate) m_delegate->scrollDidEnd(this);
}

void SelectiveScroll::longTapped()
{
    engine::RefPtr<SelectiveScroll> keep(this);
    // Off and on again drops the touch in progress: its lift must not select a second time.
    setTouchEnabled(false);
    // A move would have stopped the timer, so the previous point still equals the start. The step
    // is therefore zero and a long tap never flings.
    touchFinished(m_touchStartPoint, true);
    setTouchEnabled(true);
}

// ---- settling ----------------------------------------------------------------------------------

engine::RefPtr<engine::ActionInterval> SelectiveScroll::easeAction(engine::ActionInterval* move, BoundingEffect effect)
{
    // Back and Elastic swing past the target and Bounce rebounds at it; the default slows into it
    // without overshoot.
    switch (effect) {
    case BoundingEffectBack: return engine::EaseBackOut::create(move);
    case BoundingEffectBounce: return engine::EaseBounceOut::create(move);
    case BoundingEffectElastic: return engine::EaseElasticOut::create(move);
    default: return engine::EaseExponentialOut::create(move);   // Exponential, Clamp and any other value
    }
}

engine::RefPtr<engine::ActionInterval> SelectiveScroll::fitToAction(const engine::Vec2& displacement)
{
    const engine::Vec2 position = m_scrollLayer->getPosition();
    const engine::Vec2 target = position + displacement;
    const engine::Size& view = getContentSize();
    const float minX = view.width - m_scrollSize.width;
    // The lowest y of the range, where the content's top meets the view's top; the highest is 0.
    const float minY = view.height - m_scrollSize.height;
    const bool alongX = canScrollVertical(), alongY = canScrollHorizontal();
    auto clampX = [&](float x) { return x > 0 ? 0.0f : (x < minX ? minX : x); };

    // Past an edge: back to it, with the chosen effect.
    std::optional<engine::Vec2> edge;
    // The test is on the target, not the present position, so a fling that would cross an edge
    // goes straight to it. With minY -200, position -190 and displacement -30 the target is -220
    // and the layer moves to -200.
    if (alongY && target.y < minY) edge = engine::Vec2(clampX(target.x), minY);
    else if (alongY && target.y > 0) edge = engine::Vec2(clampX(target.x), 0);
    else if (alongX && target.x < minX) edge = engine::Vec2(minX, minY);
    else if (alongX && target.x > 0) edge = engine::Vec2(0, minY);
    if (edge) return easeAction(engine::MoveTo::create(kSettleSeconds, *edge).get(), m_boundingEffect);

    // Inside the range: an inertial glide along the scrolling axis, or to the nearest page stop.
    engine::Vec2 glide = position + engine::Vec2(alongX ? displacement.x : 0, alongY ? displacement.y : 0);
    engine::RefPtr<engine::Node> page;
    if (m_delegate) {
        const engine::Vec2 wanted(-glide.x, glide.y);
        float best = 0;
        engine::Vec2 bestStop;
        const auto children = m_scrollLayer->getChildren();
        for (const auto& child : children) {
            if (!m_delegate->isPagingPointNode(child.get(), this)) continue;
            // Along x, a stop is the content offset that centres the child. In a view 300 wide, a
            // child at x 450 has its stop at 300; the layer then goes to -300 and the child
            // appears at 150.
            const engine::Vec2 stop(child->getPositionX() - view.width / 2, child->getPositionY());
            const float distance = stop.distance(wanted);
            // Strictly nearer only: on a tie the earliest stop in child order wins.
            if (!page || distance < best) {
                page = child;
                best = distance;
                bestStop = stop;
            }
        }
        if (page) {
            glide = {alongX ? -bestStop.x : 0, alongY ? bestStop.y : 0};
            // Sent when the page is chosen, before the glide starts. pagingScrollDidEnd() follows
            // only if the glide runs to its end; a touch or another scroll that stops the action
            // drops it.
            m_delegate->pagingScrollWillEnd(page.get(), this);
        }
    }
    auto move = engine::EaseSineOut::create(engine::MoveTo::create(kGlideSeconds, glide).get());
    if (!page) return move;
    // The captured reference keeps the page alive until the glide ends. The delegate is tested
    // again because it may have been cleared meanwhile.
    return engine::Sequence::create(move, engine::CallFunc::create([this, page] {
        if (m_delegate) m_delegate->pagingScrollDidEnd(page.get(), this);
    }));
}

void SelectiveScroll::startSettle(const engine::Vec2& displacement)
{
    // One settle at a time moves the layer, and m_settleAction names it so that the next touch can
    // stop it.
    if (m_settleAction) m_scrollLayer->stopAction(m_settleAction.get());
    m_settleAction = fitToAction(displacement);
    m_scrollLayer->runAction(m_settleAction.get());
}

bool SelectiveScroll::wheelScrolled(const engine::Vec2& point, float notches)
{
    // False tells the caller that the notch was not used here, as it also does below when the
    // content fits the view.
    if (!isVisibleInTree() || !m_scrollEnabled || !absoluteBoundingBox().containsPoint(point)) return false;
    const bool alongX = canScrollVertical(), alongY = canScrollHorizontal();
    if (!alongX && !alongY) return false;
    if (m_settleAction) m_scrollLayer->stopAction(m_settleAction.get());
    const engine::Size& view = getContentSize();
    engine::Vec2 position = m_scrollLayer->getPosition();
    // Wheel up shows what lies above (or to the left): the content moves down (or right). The
    // wheel stays inside the range; only a finger pulls past the edges.
    if (alongY) {
        // Positive notches lower y towards the content's top. The clamp also pulls in a layer that
        // a drag or settle had left past an edge.
        position.y = std::clamp(position.y - notches * kWheelStep, std::min(0.0f, view.height - m_scrollSize.height), 0.0f);
    } else {
        position.x = std::clamp(position.x + notches * kWheelStep, std::min(0.0f, view.width - m_scrollSize.width), 0.0f);
    }
    m_scrollLayer->setPosition(position);
    // With no displacement the layer keeps its place, unless the delegate names paging points;
    // then it glides to the nearest stop.
    startSettle({});
    return true;
}

bool SelectiveScroll::rightClicked(const engine::Vec2& point)
{
    if (!m_longTapEnabled || !isVisibleInTree() || !absoluteBoundingBox().containsPoint(point)) return false;
    if (m_scrolling || m_selectedItem) return true;   // a finger (the left button) is down on it
    engine::RefPtr<SelectiveScroll> keep(this);
    const engine::Vec2 local = point - absoluteBoundingBox().origin - m_scrollLayer->getPosition();
    const auto children = m_scrollLayer->getChildren();
    // The first child in child order that contains the point is reported as a long selection,
    // without highlight or settle. The copied list stays valid if the callback changes the
    // children, and the click counts as used even when none is hit.
    for (const auto& child : children) {
        if (!child->boundingBox().containsPoint(local) || !m_delegate) continue;
        m_delegate->selectiveScrollDidLongSelectLayer(child.get(), this);
        break;
    }
    return true;
}

// ---- drawing -----------------------------------------------------------------------------------

void SelectiveScroll::layoutParts()
{
    // setContentSize() may arrive before init() has made the parts; it then returns here, and
    // init() lays them out itself.
    if (!m_backgroundLayer || !m_scrollLayer || !m_scrollBar) return;
    const engine::Size& view = getContentSize();
    // Setters only on a change, so that an idle list marks nothing for redrawing.
    if (!(m_backgroundLayer->getContentSize() == view)) m_backgroundLayer->setContentSize(view);
    if (!(m_scrollLayer->getContentSize() == m_scrollSize)) m_scrollLayer->setContentSize(m_scrollSize);
    // A hidden bar needs no layout, and a height of 0 would divide by zero below.
    if (!m_scrollBar->isVisible() || m_scrollSize.height <= 0) return;
    const float share = view.height / m_scrollSize.height;
    const engine::Size barSize(3, view.height * share);
    // For a view of 300 and content of 600 the share is 0.5 and the bar 150 long. At the content's
    // top, y is -300 and the bar's top is at 300; at the bottom, y is 0 and its top is at 150, so
    // it ends at 0.
    const engine::Vec2 barPosition(view.width, (view.height - m_scrollLayer->getPositionY()) * share);
    if (!(m_scrollBar->getContentSize() == barSize)) m_scrollBar->setContentSize(barSize);
    if (!(m_scrollBar->getPosition() == barPosition)) m_scrollBar->setPosition(barPosition);
}

void SelectiveScroll::visit(engine::Renderer& renderer, const engine::VisitState& parent)
{
    // Drags and actions move the scroll layer without calling layoutParts(), so the bar catches up
    // here on each visit.
    layoutParts();
    if (!m_clipsToBounds || !isVisible()) {
        engine::Layer::visit(renderer, parent);
        return;
    }
    const engine::Rect clip = absoluteBoundingBox();
    renderer.setScissor(&clip);
    engine::Layer::visit(renderer, parent);
    // Lifted after the children are drawn, or whatever is drawn next would be cut to this view
    // too.
    renderer.setScissor(nullptr);
}

void SelectiveScroll::onEnter()
{
    engine::Layer::onEnter();
    // Registered while on the stage and removed in onExit(), so the dispatchers do not call a view
    // that has left it. The wheel uses the same priority as touches.
    engine::WheelDispatcher::shared().addHandler(this, getTouchPriority());
    engine::RightClickDispatcher::shared().addHandler(this);
}

void SelectiveScroll::onExit()
{
    engine::WheelDispatcher::shared().removeHandler(this);
    engine::RightClickDispatcher::shared().removeHandler(this);
    engine::Layer::onExit();
}
