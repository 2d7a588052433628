// SelectiveScroll: the program's scrolling container. A touch is either a scroll or a selection,
// decided by how far the finger travelled along the scrolling axis (more than 4 points: a scroll);
// highlight, selection, long selection and the scroll phases go to the delegate.
// Content lives in the scroll layer, whose position is the scroll offset: (0, 0) puts the
// content's bottom-left at the view's bottom-left, so each axis ranges over [view − content, 0].
// Naming hazard: canScrollVertical() is true when the content is WIDER than the view, and
// canScrollHorizontal() when it is TALLER; every rule uses them so, and a tall list follows the
// finger along y because it answers canScrollHorizontal().
// Touch points are kept in view coordinates (design points, y down), as the touch reports them.
#pragma once

#include "engine/actions/Action.hpp"
#include "engine/input/RightClickDispatcher.hpp"
#include "engine/input/WheelDispatcher.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/LayerColor.hpp"
#include "ui/SelectiveScrollBar.hpp"
#include "ui/SelectiveScrollDelegate.hpp"

#include <cstdint>

// How content dragged or flung past an edge settles (a 32-bit value in stored form).
enum BoundingEffect : std::int32_t {
    BoundingEffectExponential = 0,   // the default of both list views
    BoundingEffectBack = 1,
    BoundingEffectBounce = 2,
    BoundingEffectElastic = 3,
    // Dragging stays inside the range, and a list shorter than its view cannot move at all.
    BoundingEffectClamp = 5,
};

class SelectiveScroll : public engine::Layer, public engine::WheelHandler, public engine::RightClickHandler {
public:
    // A drag longer than this along the scrolling axis is a scroll, not a tap.
    static constexpr float kTapSlop = 4;
    // A last finger step this long or longer (per axis) flings the content 12 steps further.
    static constexpr float kFlingMinimumStep = 14;
    static constexpr float kFlingFactor = 12;
    static constexpr float kSettleSeconds = 1.0f;
    static constexpr float kGlideSeconds = 0.87f;
    static constexpr float kLongTapSeconds = 1.0f;
    static constexpr float kAnimatedScrollSeconds = 1.0f;
    static constexpr int kLongTapActionTag = 10;
    static constexpr int kScrollBarZ = 2;
    // Points one wheel notch moves the content.
    static constexpr float kWheelStep = 30;
    // Ancestors walked for the absolute box.
    static constexpr int kMaxAncestors = 100;

    static engine::RefPtr<SelectiveScroll> create();
    bool init();

    void setDelegate(SelectiveScrollDelegate* delegate) { m_delegate = delegate; }
    SelectiveScrollDelegate* getDelegate() const { return m_delegate; }
    void setScrollSize(const engine::Size& size);
    const engine::Size& getScrollSize() const { return m_scrollSize; }
    engine::LayerColor* getBGLayer() const { return m_backgroundLayer.get(); }
    engine::LayerColor* getScrollLayer() const { return m_scrollLayer.get(); }
    // Replace the references only (the layers stay where they are in the tree).
    void setBGLayer(engine::LayerColor* layer) { m_backgroundLayer = layer; }
    void setScrollLayer(engine::LayerColor* layer) { m_scrollLayer = layer; }

    void scrollToPoint(const engine::Vec2& point);
    // Shows the top of the content.
    void scrollToTop();
    void scrollToPointWithAnimation(const engine::Vec2& point);

    bool canScrollVertical() const;
    bool canScrollHorizontal() const;

    bool clipToBounds() const { return m_clipsToBounds; }
    // Sets the drawing clip and the touch clip together.
    void clipToBounds(bool clip);
    void setBoundingEffectKind(BoundingEffect effect) { m_boundingEffect = effect; }
    BoundingEffect getBoundingEffectKind() const { return m_boundingEffect; }
    bool enableToScroll() const { return m_scrollEnabled; }
    void enableToScroll(bool enabled) { m_scrollEnabled = enabled; }
    bool enableLongTap() const { return m_longTapEnabled; }
    void enableLongTap(bool enabled) { m_longTapEnabled = enabled; }
    bool getScrolling() const { return m_scrolling; }
    void setScrollBarVisible(bool visible);
    void setScrollBarColor(const engine::Color3B& color);
    SelectiveScrollBar* getScrollBar() const { return m_scrollBar.get(); }
    void setScrollLayerColor(const engine::Color4B& color);
    void setBackgroundColor(const engine::Color4B& color);

    // The view's box in its parent's space plus the box origins of every ancestor below the
    // running scene: the view's rectangle on screen while no ancestor is scaled.
    engine::Rect absoluteBoundingBox() const;

    // The touch state, for screens and tests.
    engine::Node* getSelectedItem() const { return m_selectedItem.get(); }
    const engine::Vec2& getTouchStartPoint() const { return m_touchStartPoint; }
    const engine::Vec2& getPreviousTouchPoint() const { return m_previousTouchPoint; }
    engine::Action* getSettleAction() const { return m_settleAction.get(); }
    // The action that settles the content after a release moved it by `displacement`
    // (scene coordinates); paging stops are asked here.
    engine::RefPtr<engine::ActionInterval> fitToAction(const engine::Vec2& displacement);
    static engine::RefPtr<engine::ActionInterval> easeAction(engine::ActionInterval* move, BoundingEffect effect);

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    // Desktop: the wheel over the view scrolls it within its range, then it settles as after a
    // release (paging stops included).
    bool wheelScrolled(const engine::Vec2& point, float notches) override;
    // Desktop: with long taps on, a right-click on an item is its long tap;
    // anywhere else on the view it is taken and does nothing.
    bool rightClicked(const engine::Vec2& point) override;

    void setContentSize(const engine::Size& size) override;
    void visit(engine::Renderer& renderer, const engine::VisitState& parent) override;
    void onEnter() override;
    void onExit() override;

protected:
    SelectiveScroll() = default;
    // The lists' reload: content of the view's width for rows `rowsHeight` tall; the bar shows only
    // when they are taller than the view. Returns the content height used.
    float sizeContentForRows(float rowsHeight);

private:
    void detectSelectedItem(const engine::Vec2& location);
    void touchFinished(const engine::Vec2& location, bool isLong);
    void longTapped();
    void startSettle(const engine::Vec2& displacement);
    void layoutParts();

    bool m_clipsToBounds = true;
    bool m_clipsTouches = true;
    bool m_scrollEnabled = true;
    bool m_longTapEnabled = false;
    engine::Color4B m_scrollLayerColor{0, 0, 0, 0};
    engine::Color4B m_backgroundColor{0, 0, 0, 0};
    BoundingEffect m_boundingEffect = BoundingEffectExponential;
    engine::Vec2 m_touchStartPoint;
    engine::Vec2 m_previousTouchPoint;
    engine::Vec2 m_scrollStartPosition;
    engine::RefPtr<engine::Action> m_settleAction;   // kept, so stopping a finished one is safe
    engine::RefPtr<engine::Node> m_selectedItem;     // kept: a reload may remove it mid-touch
    engine::RefPtr<SelectiveScrollBar> m_scrollBar;
    bool m_scrolling = false;
    SelectiveScrollDelegate* m_delegate = nullptr;   // borrowed
    engine::Size m_scrollSize{600, 600};
    engine::RefPtr<engine::LayerColor> m_backgroundLayer;
    engine::RefPtr<engine::LayerColor> m_scrollLayer;
};
