// HostSurfaceContext: the GL context of a phone host's renderer. The host makes its context
// current on its rendering thread before it calls the renderer entries, and shows the frame
// when the frame entry returns; so this provider only says where frames go (framebuffer 0, the
// host's surface) and how large that is (the frame size the game keeps, which nativeInit sets
// and the voice clock's turn swaps).
#pragma once

#include "engine/render/GLContext.hpp"

class HostSurfaceContext : public engine::GLContext {
public:
    bool makeCurrent() override { return true; }
    void present() override {}
    engine::Size framebufferSize() const override;
    std::uint32_t defaultFramebuffer() const override { return 0; }
};
