// SdlWindowContext: a desktop window with an OpenGL ES 2.0 context, made by SDL2. The desktop
// host runs its event loop on window(); the engine draws into framebuffer 0 and present() swaps.
// The window can be resized by the player and turned between landscape and portrait by the
// program (width and height swapped); framebufferSize() always reports the drawable pixels.
// A window never opens or turns larger than the display's usable area: it shrinks, aspect kept.
#pragma once

#include "engine/render/GLContext.hpp"

#include <memory>
#include <string>

struct SDL_Window;

namespace host {

class SdlWindowContext : public engine::GLContext {
public:
    struct WindowSize {
        int width = 0;
        int height = 0;
        bool operator==(const WindowSize&) const = default;
    };

    // Size in window units (pixels unless the desktop scales), shrunk to fit the first display's
    // usable area. Null with a log line when SDL has no video device or no GLES 2 context can be made.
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

    // The largest size with the aspect of `wanted` inside `usable`; `wanted` itself when it fits.
    static WindowSize fitInside(WindowSize wanted, WindowSize usable);
    // Gives `window` the size `wanted`, shrunk to the usable area of its display (less panels,
    // docks and the window's own frame where known), and centres it there; the size it got.
    static WindowSize placeOnDisplay(SDL_Window* window, WindowSize wanted);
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
