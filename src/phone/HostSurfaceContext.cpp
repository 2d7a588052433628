/*
 * Reports the frame size kept by the shared GL view, read afresh each call.
 */
#include "phone/HostSurfaceContext.hpp"

#include "engine/scene/GLView.hpp"

engine::Size HostSurfaceContext::framebufferSize() const { return engine::GLView::shared().getFrameSize(); }
