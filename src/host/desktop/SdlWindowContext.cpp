#include "host/desktop/SdlWindowContext.hpp"

#include "engine/base/Log.hpp"

#include <EGL/egl.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>

namespace host {

using engine::log;

namespace {
// The part of the display a window may take: the screen less its panels and docks, less the
// window's frame where the window manager has told SDL of it (not before the window is shown).
std::optional<SDL_Rect> usableArea(int display, SDL_Window* window)
{
    SDL_Rect area{};
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0)
        return std::nullopt;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
        area.w > left + right && area.h > top + bottom) {
        area.x += left;
        area.y += top;
        area.w -= left + right;
        area.h -= top + bottom;
    }
    return area;
}

SdlWindowContext::WindowSize fitDisplay(const std::optional<SDL_Rect>& area, SdlWindowContext::WindowSize wanted)
{
    if (!area) return wanted;
    SdlWindowContext::WindowSize fitted = SdlWindowContext::fitInside(wanted, {area->w, area->h});
    if (!(fitted == wanted))
        log("[Host] window %dx%d shrunk to %dx%d to fit the display's usable %dx%d", wanted.width, wanted.height,
            fitted.width, fitted.height, area->w, area->h);
    return fitted;
}
} // namespace

SdlWindowContext::WindowSize SdlWindowContext::fitInside(WindowSize wanted, WindowSize usable)
{
    if (wanted.width <= usable.width && wanted.height <= usable.height) return wanted;
    if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
    // Whichever side meets its edge first; the other is rounded down so the window still fits.
    const long long w = wanted.width, h = wanted.height;
    if (static_cast<long long>(usable.width) * h <= static_cast<long long>(usable.height) * w)
        return {usable.width, std::max(1, static_cast<int>(h * usable.width / w))};
    return {std::max(1, static_cast<int>(w * usable.height / h)), usable.height};
}

SdlWindowContext::WindowSize SdlWindowContext::placeOnDisplay(SDL_Window* window, WindowSize wanted)
{
    if (!window) return wanted;
    std::optional<SDL_Rect> area = usableArea(SDL_GetWindowDisplayIndex(window), window);
    WindowSize size = fitDisplay(area, wanted);
    SDL_SetWindowSize(window, size.width, size.height);
    if (area) SDL_SetWindowPosition(window, area->x + (area->w - size.width) / 2, area->y + (area->h - size.height) / 2);
    return size;
}

std::unique_ptr<SdlWindowContext> SdlWindowContext::create(const std::string& title, int width, int height,
                                                           bool resizable)
{
    if (width <= 0 || height <= 0) {
        log("[Error] -- create window failed: size %dx%d, no window", width, height);
        return nullptr;
    }
    engine::chooseSoftwareRendererThreads();   // before the driver starts
    // EGL on X11 too: the engine calls GLES 2 entry points, which EGL contexts serve everywhere.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("[Error] -- create window failed: no video (%s), no window", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindowContext> context(new SdlWindowContext());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Sized before it opens: some drivers keep the drawing surface at the first size.
    std::optional<SDL_Rect> area = usableArea(0, nullptr);
    WindowSize size = fitDisplay(area, {width, height});
    int x = area ? area->x + (area->w - size.width) / 2 : SDL_WINDOWPOS_CENTERED;
    int y = area ? area->y + (area->h - size.height) / 2 : SDL_WINDOWPOS_CENTERED;
    context->m_window = SDL_CreateWindow(title.c_str(), x, y, size.width, size.height, flags);
    if (!context->m_window) {
        log("[Error] -- create window failed: %s, no window", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (!context->createContext()) return nullptr;   // the destructor closes the window
    return context;
}

SdlWindowContext::~SdlWindowContext()
{
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) {
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool SdlWindowContext::createContext()
{
    SDL_GLContext context = SDL_GL_CreateContext(m_window);
    if (!context) {
        log("[Error] -- create window GL context failed: %s, no window", SDL_GetError());
        return false;
    }
    m_context = context;
    setVsync(m_vsync);
    if (!makeCurrent()) return false;
    // A back buffer that keeps its pixels over a swap lets a frame draw only what changed, straight
    // into the window; without it frames go into the renderer's own copy, put on the window whole.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
    m_keepsFramebuffer = display != EGL_NO_DISPLAY && surface != EGL_NO_SURFACE &&
                         eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE;
    return true;
}

bool SdlWindowContext::makeCurrent()
{
    if (!m_context) return false;
    if (SDL_GL_GetCurrentContext() == static_cast<SDL_GLContext>(m_context)) return true;
    if (SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) != 0) {
        log("[Error] -- make window GL current failed: %s", SDL_GetError());
        return false;
    }
    return true;
}

void SdlWindowContext::present()
{
    if (m_window && m_context) SDL_GL_SwapWindow(m_window);
}

engine::Size SdlWindowContext::framebufferSize() const
{
    int width = 0, height = 0;
    if (m_window) SDL_GL_GetDrawableSize(m_window, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void SdlWindowContext::setWindowSize(int width, int height)
{
    if (!m_window || width <= 0 || height <= 0) {
        log("[Error] -- resize window failed: %dx%d, size kept", width, height);
        return;
    }
    SDL_SetWindowSize(m_window, width, height);
}

bool SdlWindowContext::isPortrait() const
{
    int width = 0, height = 0;
    if (m_window) SDL_GetWindowSize(m_window, &width, &height);
    return height > width;
}

void SdlWindowContext::setPortrait(bool portrait)
{
    if (!m_window || isPortrait() == portrait) return;
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    placeOnDisplay(m_window, {height, width});
}

void SdlWindowContext::setVsync(bool on)
{
    m_vsync = on;
    // Not every driver can wait for the refresh; the host paces frames itself then.
    if (m_context) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

bool SdlWindowContext::recreateContext()
{
    if (m_context) {
        SDL_GL_MakeCurrent(m_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
        m_context = nullptr;
    }
    return createContext();
}

} // namespace host
