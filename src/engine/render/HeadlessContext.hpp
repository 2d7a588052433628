// HeadlessContext: an OpenGL ES 2.0 context without any display, through EGL on Mesa's
// surfaceless platform. Frames go into an offscreen framebuffer of the requested pixel size
// (a texture-backed FBO, 8 bits per channel), read back with readPixels(). Used by tests, CI
// and screenshot runs; create() returns null with a log line where no EGL device exists.
#pragma once

#include "engine/render/GLContext.hpp"

#include <memory>

namespace engine {

class HeadlessContext : public GLContext {
public:
    static std::unique_ptr<HeadlessContext> create(int pixelsWide, int pixelsHigh);
    ~HeadlessContext() override;

    bool makeCurrent() override;
    void present() override {}
    Size framebufferSize() const override { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    std::uint32_t defaultFramebuffer() const override { return m_framebuffer; }
    bool keepsFramebuffer() const override { return true; }

    // New framebuffer size (the screen turned, a window resized); the contents are lost.
    bool resize(int pixelsWide, int pixelsHigh);
    // Throws the GL context away and makes a fresh one, as a phone does when the app goes to the
    // background: every texture, program and buffer name of the old context is gone.
    bool recreateContext();

private:
    HeadlessContext() = default;
    bool createContext();
    void destroyContext();
    bool createFramebuffer();

    void* m_display = nullptr;  // EGLDisplay
    void* m_context = nullptr;  // EGLContext
    std::uint32_t m_framebuffer = 0;
    std::uint32_t m_colorTexture = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace engine
