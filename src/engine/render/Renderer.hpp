// Renderer: collects the quads of one frame and draws them with as few GL calls as it can.
// Consecutive quads that share texture, program and blend go out in one draw call; anything else
// (a new texture, program or blend, a render-target switch) flushes the batch. Under a scissor,
// axis-aligned quads are cut to it on the CPU, so clipping does not break a batch; rotated or
// skewed quads (and lines) take the GL scissor test and batch only with quads under the same clip.
// Vertices arrive already in design (world) space; the renderer applies the projection of the
// current target (the screen through the show-all viewport, or a render texture).
//
// The screen's frame is recorded, then drawn at endFrame(). A frame in ChangesOnly mode is
// compared with the last one the screen's framebuffer holds: only the rectangles where a draw
// was added, removed or changed are drawn again (cleared, then every draw touching them, under a
// scissor), which gives exactly the pixels of a full redraw; a frame with no change draws nothing.
// Where the context's framebuffer does not keep its pixels (a window), frames go into an
// offscreen copy that resolveScreen() puts on the window. Draws nothing can see are left out: a
// quad of opacity 0, and anything wholly under a later opaque quad; an opaque quad is drawn
// without blending.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/render/DamageRegion.hpp"

#include <cstdint>
#include <vector>

namespace engine {

class GLProgram;
class Texture2D;

struct BlendFunc {
    std::uint32_t src;
    std::uint32_t dst;
    bool operator==(const BlendFunc&) const = default;
    static const BlendFunc kAlphaPremultiplied;     // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc kAlphaNonPremultiplied;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc kAdditive;               // SRC_ALPHA, ONE
    static const BlendFunc kDisable;                // ONE, ZERO
};

struct Vertex {
    float x = 0, y = 0;   // design points, world space
    Color4B color;
    float u = 0, v = 0;   // texture coordinates, v = 0 at the top of the image
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex bl, br, tl, tr;
};

class Renderer {
public:
    static Renderer& shared();

    // Queues a quad. A null texture draws the vertex colours alone; a null program uses the
    // engine's standard position-texture-colour program.
    void addQuad(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad& quad);
    // A one-pixel line in design points (list separators).
    void addLine(const Vec2& from, const Vec2& to, const Color4F& color);

    // Scissor in design points of the current target, mapped through the show-all viewport and
    // rounded to whole pixels; null turns clipping off. Applies to the quads added after it.
    void setScissor(const Rect* designRect);
    bool isScissorEnabled() const;

    // Draws what is queued.
    void flush();

    // Frame bookkeeping, called by the director around each frame's visit. Full draws the
    // whole frame straight into the context's framebuffer; ChangesOnly draws what changed since
    // the frame the screen holds (the director's frames).
    enum class FrameMode { Full, ChangesOnly };
    void beginFrame(FrameMode mode = FrameMode::Full);
    // Draws the frame. False when a ChangesOnly frame found nothing to draw: the screen is as it was.
    bool endFrame();
    // Puts the last frame into the context's default framebuffer, where frames are drawn into the
    // renderer's own copy; call before the context presents. Nothing to do otherwise.
    void resolveScreen();

    int drawCallsLastFrame() const;
    int drawCallsThisFrame() const;
    int quadsThisFrame() const;
    // Draw calls since the program started, every target included.
    std::uint64_t totalDrawCalls() const;
    // What the last frame drew: nothing, everything, or these rectangles (framebuffer pixels).
    struct FrameReport {
        bool drew = false;
        bool full = false;
        std::vector<PixelRect> passes;   // empty for a full frame
        std::size_t underlaid = 0;       // bottom draws drawn from their composed copy
    };
    const FrameReport& lastFrameReport() const;

    // --- render targets ----------------------------------------------------
    // Draws go to a framebuffer of the given pixel size whose projection covers the same number
    // of points (render textures: one pixel per point). Targets nest; popping returns to the
    // previous one, the screen at the bottom. Both flush.
    void pushRenderTarget(std::uint32_t framebuffer, int pixelsWide, int pixelsHigh);
    void popRenderTarget();
    // Clears the whole current target (scissor ignored) to the colour. On the screen it also
    // means the frame is drawn whole.
    void clearTarget(const Color4F& color);
    // The size in points that the current projection covers.
    Size currentTargetSize() const;

    // --- GL state ------------------------------------------------------------
    // Bindings go through here so that repeated binds cost nothing.
    void bindTexture(std::uint32_t texture);
    void useProgram(std::uint32_t program);
    // A texture or program is being deleted: stop drawing with it and forget the binding.
    void forgetTexture(std::uint32_t texture);
    void forgetProgram(std::uint32_t program);
    // Forget what is believed bound (someone else touched GL state).
    void invalidateStateCache();
    // The context is gone: drop queued vertices and every GL name the renderer owns.
    void contextLost();
    // Counts contexts: objects that hold GL names of their own (render-texture framebuffers)
    // compare it to know their names died with an earlier context.
    std::uint64_t contextGeneration() const;
    // Blending on, depth off, byte-aligned unpacking, clear colour black.
    void setGLDefaults();

    struct Impl;
    Impl& impl() { return *m_impl; }

private:
    Renderer();
    Impl* m_impl;
};

} // namespace engine
