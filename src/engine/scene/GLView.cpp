#include "engine/scene/GLView.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/RedrawTracker.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
bool isUsable(const Size& size)
{
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}
} // namespace

GLView& GLView::shared()
{
    static GLView* instance = new GLView();
    return *instance;
}

GLView::GLView() { updateViewport(); }

void GLView::setContext(GLContext* context)
{
    if (m_context != context) RedrawTracker::noteScreenLost();
    m_context = context;
}

void GLView::setFrameSize(const Size& pixels)
{
    if (!isUsable(pixels)) {
        log("[Error] -- frame size: %gx%g, previous size %gx%g kept", static_cast<double>(pixels.width),
            static_cast<double>(pixels.height), static_cast<double>(m_frameSize.width),
            static_cast<double>(m_frameSize.height));
        return;
    }
    m_frameSize = pixels;
    updateViewport();
}

void GLView::setDesignResolutionSize(const Size& points, Policy policy)
{
    (void)policy;   // show-all is the only policy the game uses
    if (!isUsable(points)) {
        log("[Error] -- design resolution: %gx%g, previous size %gx%g kept", static_cast<double>(points.width),
            static_cast<double>(points.height), static_cast<double>(m_designSize.width),
            static_cast<double>(m_designSize.height));
        return;
    }
    m_designSize = points;
    updateViewport();
}

void GLView::updateViewport()
{
    // Show-all: the largest scale at which the whole design area fits, centred, bars around it.
    const float scale = std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    const float width = m_designSize.width * scale;
    const float height = m_designSize.height * scale;
    const Rect viewport((m_frameSize.width - width) / 2, (m_frameSize.height - height) / 2, width, height);
    // A new frame or design size redraws the whole frame, bars included.
    if (scale != m_scale || !(viewport == m_viewport)) RedrawTracker::noteScreenLost();
    m_scale = scale;
    m_viewport = viewport;
}

Vec2 GLView::convertScreenToView(const Vec2& screenPixels) const
{
    // The bars are symmetric, so the top bar is as high as the bottom one (viewport origin y).
    return {(screenPixels.x - m_viewport.origin.x) / m_scale, (screenPixels.y - m_viewport.origin.y) / m_scale};
}

Vec2 GLView::convertScreenToDesign(const Vec2& screenPixels) const
{
    return convertViewToDesign(convertScreenToView(screenPixels));
}

Rect GLView::convertDesignToPixels(const Rect& designRect) const
{
    return {m_viewport.origin.x + designRect.origin.x * m_scale, m_viewport.origin.y + designRect.origin.y * m_scale,
            designRect.size.width * m_scale, designRect.size.height * m_scale};
}

} // namespace engine
