/*
 * Moves a container node under a fixed window in answer to touches, wheel notches and calls, with
 * the container's position as the one record of the offset. A touch passes through touchBegan(),
 * touchMoved() and touchEnded(); the last hands over to glideStep() or springBack(), and a
 * finished glide ends in springBack() too. Drags leave their last step in m_glideStep, which the
 * glide then starts from. A new touch, wheel turn or offset call first runs stopAnimations(), so
 * no timer or spring pulls against it.
 */
#include "engine/scene/ScrollView.hpp"

#include "engine/actions/IntervalActions.hpp"
#include "engine/input/Touch.hpp"
#include "engine/render/Renderer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr const char* kGlideTimer = "scrollViewGlide";
constexpr const char* kFollowTimer = "scrollViewFollow";
constexpr int kSpringActionTag = 0x5c01;
// A glide slower than this (points per frame) has ended.
constexpr float kGlideStopSpeed = 0.5f;

} // namespace

RefPtr<ScrollView> ScrollView::create(const Size& viewSize, Node* container)
{
    return adoptIfInit(new ScrollView(), &ScrollView::initWithViewSize, viewSize, container);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init()) return false;
    setContentSize(viewSize);
    RefPtr<Node> content = container;
    if (!content) {
        content = Node::create();
        content->setContentSize(viewSize);
    }
    setContainer(content.get());
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size)
{
    setContentSize(size);
}

void ScrollView::setContainer(Node* container)
{
    if (!container || container == m_container.get()) return;
    if (m_container) m_container->removeFromParent();
    m_container = container;
    // With the anchor ignored, the position is the container's bottom-left corner, which the
    // offset arithmetic relies on.
    m_container->ignoreAnchorPointForPosition(true);
    m_container->setAnchorPoint({0, 0});
    addChild(m_container.get());
    m_container->setPosition(0, 0);
}

Vec2 ScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : Vec2();
}

Vec2 ScrollView::minContainerOffset() const
{
    if (!m_container) return {};
    const Size& content = m_container->getContentSize();
    // Scale counts towards the scrolled size: content 400 wide at scale 2 in a view 300 wide gives
    // 300 − 800 = −500.
    return {getViewSize().width - content.width * m_container->getScaleX(),
            getViewSize().height - content.height * m_container->getScaleY()};
}

// A view 200 high over content 500 high has the range −300 to 0, so 40 becomes 0 and −350 becomes
// −300. Content 120 high gives a minimum of 80, and each offset becomes 80.
Vec2 ScrollView::clampedOffset(const Vec2& offset) const
{
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    // Content smaller than the view: the minimum wins, keeping it at the top (or right).
    return {std::max(std::min(offset.x, high.x), low.x), std::max(std::min(offset.y, high.y), low.y)};
}

Vec2 ScrollView::restrictToDirection(const Vec2& delta) const
{
    switch (m_direction) {
    case Direction::Horizontal: return {delta.x, 0};
    case Direction::Vertical: return {0, delta.y};
    default: return delta;
    }
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (!m_container) return;
    stopAnimations();
    // With bouncing on, the offset is taken as given, even outside the range; only a table or view
    // without bouncing clamps it here.
    const Vec2 target = m_bounceable ? offset : clampedOffset(offset);
    if (animated) {
        auto move = MoveTo::create(kSpringBackSeconds, target);
        move->setTag(kSpringActionTag);
        m_container->runAction(move.get());
        followAnimation();
        return;
    }
    // An unchanged offset is not reported, so a caller that needs a layout regardless must ask for
    // it itself.
    if (m_container->getPosition() == target) return;
    m_container->setPosition(target);
    scrollViewDidScroll();
}

bool ScrollView::isScrolling() const
{
    return m_gliding || (m_container && m_container->getActionByTag(kSpringActionTag));
}

void ScrollView::scrollViewDidScroll()
{
    if (m_scrollCallback) m_scrollCallback(this);
}

void ScrollView::stopAnimations()
{
    m_gliding = false;
    unschedule(kGlideTimer);
    unschedule(kFollowTimer);
    // Stopping by tag leaves other actions on the container running.
    if (m_container) m_container->stopActionByTag(kSpringActionTag);
}

// Reports each frame of a spring or animated offset until the move ends.
void ScrollView::followAnimation()
{
    schedule(kFollowTimer, [this](float) {
        // Reporting comes before the check for the action, so the frame that finds the move
        // finished still passes on its final position.
        scrollViewDidScroll();
        if (!m_container || !m_container->getActionByTag(kSpringActionTag)) unschedule(kFollowTimer);
    }, 0);
}

// Does nothing when the offset is already in range. It stops no earlier movement itself:
// touchBegan() or the end of the glide has done that by the time it runs.
void ScrollView::springBack()
{
    const Vec2 target = clampedOffset(getContentOffset());
    if (target == getContentOffset()) return;
    auto move = MoveTo::create(kSpringBackSeconds, target);
    move->setTag(kSpringActionTag);
    m_container->runAction(move.get());
    followAnimation();
}

void ScrollView::glideStep()
{
    const Vec2 offset = getContentOffset() + m_glideStep;
    const Vec2 inRange = clampedOffset(offset);
    m_container->setPosition(m_bounceable ? offset : inRange);
    scrollViewDidScroll();
    // Past an edge the content brakes hard, then springs back.
    const bool outside = !(offset == inRange);
    m_glideStep = m_glideStep * (outside ? 0.5f : kDeceleration);
    // Both axes must be slow before the glide ends: from 10 points per frame at 0.95 it takes 59
    // frames to fall below 0.5. Without bouncing, reaching past an edge ends it at once, since the
    // position is already clamped.
    if ((std::fabs(m_glideStep.x) < kGlideStopSpeed && std::fabs(m_glideStep.y) < kGlideStopSpeed) ||
        (outside && !m_bounceable)) {
        m_gliding = false;
        unschedule(kGlideTimer);
        springBack();
    }
}

bool ScrollView::containsWorldPoint(const Vec2& point) const
{
    const Vec2 local = convertToNodeSpace(point);
    const Size& size = getViewSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

bool ScrollView::touchBegan(Touch* touch)
{
    if (!isVisibleInTree() || !m_container || !containsWorldPoint(touch->getLocation())) return false;
    // A touch catches moving content where it is. If the finger then lifts without dragging, the
    // cleared step means no glide, and touchEnded() springs back content caught past an edge.
    stopAnimations();
    m_dragging = true;
    m_touchMoved = false;
    m_touchStart = m_lastTouch = touch->getLocation();
    m_glideStep = {};
    return true;
}

void ScrollView::touchMoved(Touch* touch)
{
    if (!m_dragging) return;
    const Vec2 location = touch->getLocation();
    if (!m_touchMoved) {
        // Only travel along the allowed direction counts: in a vertical view a move of (12, 3)
        // measures 3 and stays below the threshold of 5.
        const Vec2 travel = restrictToDirection(location - m_touchStart);
        if (travel.length() < kDragThreshold) return;
        m_touchMoved = true;
        m_lastTouch = location;   // the content starts to follow from here, without a jump
        return;
    }
    Vec2 delta = restrictToDirection(location - m_lastTouch);
    m_lastTouch = location;
    const Vec2 current = getContentOffset();
    const Vec2 next = current + delta;
    const Vec2 inRange = clampedOffset(next);
    Vec2 applied = next;
    if (!m_bounceable) {
        applied = inRange;
    } else if (!(next == inRange)) {
        // Past an edge the content follows the finger at half its speed.
        applied = current + delta * 0.5f;
    }
    // The step kept is the one applied, not the finger's: at offset 0, a pull of 10 past the edge
    // moves the content by 5, and a release would glide from 5.
    m_glideStep = applied - current;
    if (applied == current) return;
    m_container->setPosition(applied);
    scrollViewDidScroll();
}

void ScrollView::touchEnded(Touch* touch)
{
    (void)touch;
    if (!m_dragging) return;
    m_dragging = false;
    // The flag is tested as well as the speed, and is cleared only at the end of this method, so
    // subclasses must read isTouchMoved() before calling it.
    if (m_touchMoved && (std::fabs(m_glideStep.x) >= kGlideStopSpeed || std::fabs(m_glideStep.y) >= kGlideStopSpeed)) {
        m_gliding = true;
        schedule(kGlideTimer, [this](float) { glideStep(); }, 0);
    } else {
        springBack();
    }
    m_touchMoved = false;
}

void ScrollView::touchCancelled(Touch* touch)
{
    touchEnded(touch);
}

bool ScrollView::wheelScrolled(const Vec2& point, float notches)
{
    if (!isVisibleInTree() || !m_container || !containsWorldPoint(point)) return false;
    const Vec2 low = minContainerOffset();
    // An axis scrolls only if its content is larger than the view, which is when its minimum is
    // negative. When both can scroll, the wheel moves the vertical one.
    const bool alongY = m_direction != Direction::Horizontal && low.y < 0;
    const bool alongX = m_direction != Direction::Vertical && low.x < 0;
    if (!alongY && !alongX) return false;
    // Wheel up shows what lies above (or to the left): the content moves down (or right).
    Vec2 step;
    if (alongY) step.y = -notches * kWheelStep;
    else step.x = notches * kWheelStep;
    stopAnimations();
    const Vec2 target = clampedOffset(getContentOffset() + step);
    if (!(target == getContentOffset())) {
        m_container->setPosition(target);
        scrollViewDidScroll();
    }
    // The notch counts as handled even when the content already rests at its edge.
    return true;
}

void ScrollView::visit(Renderer& renderer, const VisitState& parent)
{
    if (!m_clipping || !isVisible()) {
        Layer::visit(renderer, parent);
        return;
    }
    const AffineTransform world = parent.transform.concat(nodeToParentTransform());
    const Size& size = getViewSize();
    // The view's rectangle is carried through the parent's transform and its own, because the
    // scissor is set outside Layer::visit().
    const Rect clip = world.applyToRect({0, 0, size.width, size.height});
    renderer.setScissor(&clip);
    Layer::visit(renderer, parent);
    renderer.setScissor(nullptr);
}

void ScrollView::onEnter()
{
    Layer::onEnter();
    WheelDispatcher::shared().addHandler(this, getTouchPriority());
}

void ScrollView::onExit()
{
    WheelDispatcher::shared().removeHandler(this);
    stopAnimations();
    // Later move or end events of a touch cut off by leaving are ignored, as both handlers return
    // early without this flag.
    m_dragging = false;
    Layer::onExit();
}

} // namespace engine
