// GLView: the drawing surface as the director sees it. Keeps the frame size in pixels, the design
// resolution with the show-all policy (whole design area visible, aspect kept, letterbox bars),
// and converts between screen pixels and design points. Both can change at run time (the voice
// clock turns the screen to portrait); visible size, touch conversion and scissor follow at once.
#pragma once

#include "engine/base/Geometry.hpp"

namespace engine {

class GLContext;

class GLView {
public:
    static GLView& shared();
    GLView();

    // The context provider that presents frames (EGL surfaceless or an SDL window); borrowed.
    void setContext(GLContext* context);
    GLContext* getContext() const { return m_context; }
    bool hasContext() const { return m_context != nullptr; }

    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return m_frameSize; }

    enum class Policy { ShowAll };
    void setDesignResolutionSize(const Size& points, Policy policy = Policy::ShowAll);
    const Size& getDesignResolutionSize() const { return m_designSize; }

    // Show-all: the visible size equals the design size and the origin is (0, 0).
    Size getVisibleSize() const { return m_designSize; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Pixels per design point, and the viewport (pixels, origin bottom left) the design area fills.
    float getScale() const { return m_scale; }
    const Rect& getViewportRect() const { return m_viewport; }

    // Screen pixels (origin top left, y down) → design points (origin bottom left, y up).
    // Points in the letterbox bars map outside the design area; they are not clamped.
    Vec2 convertScreenToDesign(const Vec2& screenPixels) const;
    // Screen pixels → design points measured from the top left, y down ("view space").
    Vec2 convertScreenToView(const Vec2& screenPixels) const;
    // View space (y down) ↔ design space (y up).
    Vec2 convertViewToDesign(const Vec2& viewPoint) const { return {viewPoint.x, m_designSize.height - viewPoint.y}; }
    Vec2 convertDesignToView(const Vec2& designPoint) const { return {designPoint.x, m_designSize.height - designPoint.y}; }
    // Design rectangle → pixel rectangle of the frame (origin bottom left), for the scissor.
    Rect convertDesignToPixels(const Rect& designRect) const;

private:
    void updateViewport();

    GLContext* m_context = nullptr;
    Size m_frameSize{1280, 720};
    Size m_designSize{480, 270};
    float m_scale = 1;
    Rect m_viewport;
};

} // namespace engine
