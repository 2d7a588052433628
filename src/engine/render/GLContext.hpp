// GLContext: a provider of a current OpenGL ES 2.0 context and a default framebuffer.
// Two exist: HeadlessContext (EGL on Mesa's surfaceless platform, drawing into an offscreen
// framebuffer) and the SDL window of the desktop host. The same drawing code runs on both.
#pragma once

#include "engine/base/Geometry.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class GLContext {
public:
    virtual ~GLContext() = default;
    virtual bool makeCurrent() = 0;
    // Shows the frame just drawn (a window swaps; headless does nothing).
    virtual void present() = 0;
    // Size of the default framebuffer in pixels.
    virtual Size framebufferSize() const = 0;
    // The framebuffer object frames are drawn into (0 for a window).
    virtual std::uint32_t defaultFramebuffer() const = 0;
    // Whether the default framebuffer still holds the last frame when the next one begins (an
    // offscreen framebuffer does; a window's back buffer is undefined after a swap). Where it
    // does, a frame redraws only what changed; elsewhere the renderer keeps its own copy.
    virtual bool keepsFramebuffer() const { return false; }
    // Something the context draws itself (over the frame, at present) changed since it was last
    // presented: the frame has to be presented even when the scene is still.
    virtual bool hasOwnChanges() const { return false; }
    // What the context draws itself covers the whole frame (a movie on screen): the scene need
    // not be drawn under it.
    virtual bool hidesFrame() const { return false; }
    // Reads the default framebuffer as RGBA rows, top row first.
    std::vector<std::uint8_t> readPixels() const;
};

// Mesa's software renderer (llvmpipe) rasterises on as many threads as there are cores unless
// LP_NUM_THREADS says otherwise. The engine's frames are light and mostly partial: spread over
// every core they cost a third more CPU in handing out and waiting than on a few threads, while
// a few still keep a full frame off the engine's thread (bench/frame measures both). Sets it to
// kSoftwareRendererThreads unless the user chose; the engine's contexts call it before the driver
// starts. Other drivers ignore it.
constexpr int kSoftwareRendererThreads = 2;
void chooseSoftwareRendererThreads();

} // namespace engine
