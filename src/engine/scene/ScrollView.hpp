// ScrollView: a window of `viewSize` onto a larger container node that the finger drags. The
// container's position is the content offset: (0, 0) puts the content's bottom-left corner at
// the view's bottom-left, and the range runs from (view − content) up to (0, 0) on each axis.
// A release keeps the finger's speed and slows down; content dragged past an edge springs back.
// Every change of the offset, whether by finger, glide, spring or call, is reported through
// scrollViewDidScroll() (and the scroll callback) in the frame it happens.
// The view's own content size is the view size; the scrolled size is the container's.
#pragma once

#include "engine/input/WheelDispatcher.hpp"
#include "engine/scene/Layer.hpp"

#include <functional>

namespace engine {

class ScrollView : public Layer, public WheelHandler {
public:
    enum class Direction { Horizontal, Vertical, Both };
    using ScrollCallback = std::function<void(ScrollView* view)>;

    // Points a finger travels before a touch counts as a drag.
    static constexpr float kDragThreshold = 5;
    // Per frame, a glide keeps this share of its speed.
    static constexpr float kDeceleration = 0.95f;
    static constexpr float kSpringBackSeconds = 0.15f;
    // Points one wheel notch moves the content.
    static constexpr float kWheelStep = 30;

    // A null container gets an empty node of the view's size.
    static RefPtr<ScrollView> create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return m_container.get(); }
    void setContainer(Node* container);

    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    // The ends of the offset's range; with content smaller than the view the minimum is above 0,
    // which keeps such content at the top (or right).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }
    // Without bouncing a drag stops at the edges.
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clipping)
    {
        if (clipping != m_clipping) markChanged();
        m_clipping = clipping;
    }
    bool isClippingToBounds() const { return m_clipping; }
    void setScrollCallback(ScrollCallback callback) { m_scrollCallback = std::move(callback); }

    bool isDragging() const { return m_dragging; }
    // The current touch has travelled far enough to be a drag, not a tap.
    bool isTouchMoved() const { return m_touchMoved; }
    // A glide or spring is under way.
    bool isScrolling() const;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    bool wheelScrolled(const Vec2& point, float notches) override;

    void visit(Renderer& renderer, const VisitState& parent) override;
    void onEnter() override;
    void onExit() override;

protected:
    ScrollView() = default;
    // The offset changed; subclasses lay out what became visible and call the base.
    virtual void scrollViewDidScroll();
    // True when the design-space point lies in the view's rectangle.
    bool containsWorldPoint(const Vec2& point) const;

private:
    Vec2 clampedOffset(const Vec2& offset) const;
    Vec2 restrictToDirection(const Vec2& delta) const;
    void stopAnimations();
    void glideStep();
    void springBack();
    void followAnimation();

    RefPtr<Node> m_container;
    Direction m_direction = Direction::Both;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    bool m_gliding = false;
    Vec2 m_touchStart;       // design points
    Vec2 m_lastTouch;
    Vec2 m_glideStep;        // points per frame of the glide
    ScrollCallback m_scrollCallback;
};

} // namespace engine
