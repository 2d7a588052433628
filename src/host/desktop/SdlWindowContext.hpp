// SdlWindowContext: a desktop window with an OpenGL ES 2.0 context, made by SDL2. The desktop
// host runs its event loop on window(); the engine draws into framebuffer 0 and present() swaps.
// The window can be resized by the player and turned between landscape and portrait by the
// program (width and height swapped); framebufferSize() always reports the drawable pixels.
#pragma once

#include "engine/render/GLContext.hpp"

#include <memory>
#include <string>

struct SDL_Window;

namespace host {

class SdlWindowContext : public engine::GLContext {
public:
    // Size in window units (pixels unless the desktop scales). Null with a log line when SDL has
    // no video device or no GLES 2 context can be made.
    static std::unique_ptr<SdlWindowContext> create(const std::string& title, int width, int height,
                                                    bool resizable = true);
    ~SdlWindowContext() override;

    bool makeCurrent() override;
    void present() override;
    engine::Size framebufferSize() const override;
    std::uint32_t defaultFramebuffer() const override { return 0; }
    bool keepsFramebuffer() const override { return m_keepsFramebuffer; }

    SDL_Window* window() const { return m_window; }
    void setWindowSize(int width, int height);
    // Swaps width and height when the window is not already in that orientation.
    void setPortrait(bool portrait);
    bool isPortrait() const;
    // Waits for the display's refresh on present() (on by default where supported).
    void setVsync(bool on);
    // Drops the GL context and makes a new one for the same window: every GL name is gone.
    bool recreateContext();

private:
    SdlWindowContext() = default;
    bool createContext();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;   // SDL_GLContext
    bool m_vsync = true;
    bool m_keepsFramebuffer = false;   // the back buffer keeps its pixels over a swap
};

} // namespace host
