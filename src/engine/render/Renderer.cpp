#include "engine/render/Renderer.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLCheck.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/GLProgram.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/RedrawTracker.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/GLView.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace engine {

const BlendFunc BlendFunc::kAlphaPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAlphaNonPremultiplied{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kAdditive{GL_SRC_ALPHA, GL_ONE};
const BlendFunc BlendFunc::kDisable{GL_ONE, GL_ZERO};

namespace {
// 16-bit indices address at most 65536 vertices per draw call.
constexpr std::size_t kMaxQuadsPerBatch = 65536 / 4;
constexpr std::uint32_t kUnknown = 0xffffffffu;
// A partial frame is drawn in at most this many scissored passes.
constexpr int kMostPasses = 64;
// What a draw call costs besides its pixels, as pixels of fill (measured on llvmpipe: bench/frame;
// a full 1280 x 720 frame of the prologue costs about 20 ms there, a call a few microseconds).
// Every pass submits again each batch it touches; a partial frame is drawn only when its pixels
// and calls cost less than one full pass.
constexpr long kDrawCallPixels = 16 * 16;
// The bottom draws are composed into one copy once at least this many of them have stayed the
// same over this many frames drawn.
constexpr std::size_t kLeastUnderlaid = 2;
constexpr int kFramesBeforeUnderlay = 3;

struct Target {
    std::uint32_t framebuffer = 0;
    bool isScreen = false;
    Rect viewport;      // pixels of the framebuffer, origin bottom left
    Size pixelSize;     // the whole framebuffer
    Size pointSize;     // what the projection spans
    bool scissorOn = false;
    Rect scissor;       // design points of this target
    // The scissor as the GL scissor test would apply it: whole pixels of the framebuffer, and
    // those pixel edges mapped back into design points through the viewport actually set.
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
    float clipMinX = 0, clipMinY = 0, clipMaxX = 0, clipMaxY = 0;
};

std::uint8_t toByte(float value)
{
    float v = std::round(value * 255.0f);
    return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// Exact at both ends (t = 0 gives a, t = 1 gives b), so an uncut corner keeps its values bit for bit.
float lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }

bool near(float a, float b) { return std::fabs(a - b) <= 1e-5f * (1.0f + std::fabs(a) + std::fabs(b)); }

// One axis of a quad's cut: the coordinate runs from e0 (parameter 0) to e1 (parameter 1) and
// keeps to [lo, hi]. Gives the parameter range left and the coordinates at its ends; false when
// nothing of the quad is left on this axis.
bool cutAxis(float e0, float e1, float lo, float hi, float& p0, float& p1, float& c0, float& c1)
{
    p0 = 0, p1 = 1, c0 = e0, c1 = e1;
    if (std::max(e0, e1) <= lo || std::min(e0, e1) >= hi) return false;
    if (e0 == e1) return true;
    const float range = e1 - e0;
    const float start = e0 < e1 ? lo : hi, end = e0 < e1 ? hi : lo;
    if (e0 < e1 ? e0 < lo : e0 > hi) p0 = (start - e0) / range, c0 = start;
    if (e0 < e1 ? e1 > hi : e1 < lo) p1 = (end - e0) / range, c1 = end;
    return true;
}

enum class Cut { kKept, kDropped, kNeedsGLScissor };

// Cuts a quad to the clip rectangle on the CPU, texture coordinates with the positions, when that
// draws exactly what the scissor test would: the quad is an axis-aligned rectangle (any of its
// eight orientations), its texture coordinates are affine over it and its corners share one
// colour. The cut edges fall on whole pixels, which no pixel centre touches, so coverage and the
// interpolated values inside match the scissored original.
Cut cutQuad(Quad& q, float minX, float minY, float maxX, float maxY)
{
    const bool sAlongX = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x;
    const bool sAlongY = q.bl.x == q.br.x && q.tl.x == q.tr.x && q.bl.y == q.tl.y && q.br.y == q.tr.y;
    if (!sAlongX && !sAlongY) return Cut::kNeedsGLScissor;
    if (!(q.bl.color == q.br.color && q.bl.color == q.tl.color && q.bl.color == q.tr.color))
        return Cut::kNeedsGLScissor;
    if (!near(q.tr.u, q.br.u + q.tl.u - q.bl.u) || !near(q.tr.v, q.br.v + q.tl.v - q.bl.v))
        return Cut::kNeedsGLScissor;

    // s runs bl -> br, t runs bl -> tl.
    float s0, s1, cs0, cs1, t0, t1, ct0, ct1;
    if (sAlongX) {
        if (!cutAxis(q.bl.x, q.br.x, minX, maxX, s0, s1, cs0, cs1)) return Cut::kDropped;
        if (!cutAxis(q.bl.y, q.tl.y, minY, maxY, t0, t1, ct0, ct1)) return Cut::kDropped;
    } else {
        if (!cutAxis(q.bl.y, q.br.y, minY, maxY, s0, s1, cs0, cs1)) return Cut::kDropped;
        if (!cutAxis(q.bl.x, q.tl.x, minX, maxX, t0, t1, ct0, ct1)) return Cut::kDropped;
    }
    if (s0 == 0 && s1 == 1 && t0 == 0 && t1 == 1) return Cut::kKept;

    const Quad o = q;
    auto corner = [&](Vertex& out, float s, float t, float cs, float ct) {
        out.x = sAlongX ? cs : ct;
        out.y = sAlongX ? ct : cs;
        out.u = lerp(lerp(o.bl.u, o.br.u, s), lerp(o.tl.u, o.tr.u, s), t);
        out.v = lerp(lerp(o.bl.v, o.br.v, s), lerp(o.tl.v, o.tr.v, s), t);
    };
    corner(q.bl, s0, t0, cs0, ct0);
    corner(q.br, s1, t0, cs1, ct0);
    corner(q.tl, s0, t1, cs0, ct1);
    corner(q.tr, s1, t1, cs1, ct1);
    return Cut::kKept;
}
} // namespace


namespace {
// The rectangle a quad is, when it is one: sides along the axes, in any of eight orientations.
bool isAxisAligned(const Quad& q)
{
    const bool sAlongX = q.bl.y == q.br.y && q.tl.y == q.tr.y && q.bl.x == q.tl.x && q.br.x == q.tr.x;
    const bool sAlongY = q.bl.x == q.br.x && q.tl.x == q.tr.x && q.bl.y == q.tl.y && q.br.y == q.tr.y;
    return sAlongX || sAlongY;
}

bool isOpaqueColour(const Quad& q)
{
    return q.bl.color.a == 255 && q.br.color.a == 255 && q.tl.color.a == 255 && q.tr.color.a == 255;
}

// With the standard program: blends that give the source alone when its alpha is 1.
bool blendsOver(const BlendFunc& b)
{
    return b.dst == GL_ONE_MINUS_SRC_ALPHA && (b.src == GL_ONE || b.src == GL_SRC_ALPHA);
}

// With the standard program: a quad that leaves every pixel as it was.
bool drawsNothing(const BlendFunc& b, const Quad& q)
{
    const Vertex* corners[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    bool clear = true, black = true;
    for (const Vertex* v : corners) {
        clear = clear && v->color.a == 0;
        black = black && v->color.r == 0 && v->color.g == 0 && v->color.b == 0;
    }
    if (!clear) return false;
    if (b.src == GL_SRC_ALPHA) return b.dst == GL_ONE_MINUS_SRC_ALPHA || b.dst == GL_ONE;
    return b.src == GL_ONE && b.dst == GL_ONE_MINUS_SRC_ALPHA && black;
}

// Where the screen's framebuffer is and what it shows: a frame is compared with the one before
// only when both went to the same pixels the same way.
// A texture of the screen's pixel size and a framebuffer drawing into it, copied to the screen
// pixel for pixel.
struct ScreenBuffer {
    RefPtr<Texture2D> texture;
    GLuint framebuffer = 0;
    std::uint32_t attached = 0;
    std::uint64_t generation = 0;   // the context `framebuffer` belongs to
    bool failed = false;

    bool isReady(std::uint64_t current) const
    {
        return framebuffer != 0 && generation == current && texture && texture->name() == attached;
    }

    // Ready at that size; `made` when it was made anew (its pixels are undefined). False, logged
    // once with `otherwise`, when it cannot be made.
    bool ensure(int width, int height, std::uint64_t current, const char* what, const char* otherwise, bool& made)
    {
        made = false;
        if (failed) return false;
        if (isReady(current) && texture->pixelsWide() == width && texture->pixelsHigh() == height) return true;
        release(current);
        texture = Texture2D::createEmpty(width, height);
        if (!texture) {
            failed = true;
            return false;
        }
        Renderer::shared().bindTexture(texture->name());
        glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
        glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
        glCheck(glGenFramebuffers(1, &framebuffer));
        glCheck(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
        glCheck(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0));
        GLenum status = GL_FRAMEBUFFER_COMPLETE;
        glCheck(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            log("[Error] -- %s framebuffer incomplete: %dx%d (status 0x%x), %s", what, width, height, status, otherwise);
            release(current);
            failed = true;
            return false;
        }
        attached = texture->name();
        generation = current;
        made = true;
        return true;
    }

    // Lets the texture go; the framebuffer is deleted when it belongs to the current context.
    void release(std::uint64_t current)
    {
        if (framebuffer != 0 && generation == current) glCheck(glDeleteFramebuffers(1, &framebuffer));
        framebuffer = 0;
        attached = 0;
        texture.reset();
    }
};

struct ScreenIdentity {
    std::uint32_t framebuffer = 0;
    int width = 0, height = 0;
    int viewportX = 0, viewportY = 0, viewportW = 0, viewportH = 0;
    float pointsWide = 0, pointsHigh = 0;
    std::uint64_t generation = 0;
    bool operator==(const ScreenIdentity&) const = default;
};

struct Batch {
    std::uint32_t mode = GL_TRIANGLES;
    std::uint32_t textureName = 0;   // 0: the white texture
    GLProgram* program = nullptr;    // held by the commands being drawn
    BlendFunc blend = BlendFunc::kAlphaPremultiplied;
    bool allReplace = true;          // every quad in it hides what is below: no blending needed
    GLClip clip;
};
} // namespace

struct Renderer::Impl {
    // GL objects of the current context, created on first use.
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint whiteTexture = 0;
    bool defaultsSet = false;

    // What is believed bound.
    std::uint32_t boundTexture = kUnknown;
    std::uint32_t usedProgram = kUnknown;
    BlendFunc blend{kUnknown, kUnknown};
    GLClip glClip;
    bool glClipKnown = false;

    // Draws of the current render target (executed when it is flushed or left) and of the
    // screen's frame (executed at endFrame, or on an explicit flush).
    std::vector<DrawCommand> pending;
    DrawList frame;
    DrawList drawnEarly;    // screen draws of this frame already executed by an explicit flush
    Batch batch;
    std::vector<Vertex> vertices;

    std::vector<Target> targets;
    bool inFrame = false;
    FrameMode frameMode = FrameMode::Full;
    bool screenCleared = false;    // this frame's full clear has been done (explicit flushes)
    bool frameUnreliable = false;  // the screen was cleared mid-frame: its record means nothing
    std::uint32_t frameFramebuffer = 0;

    // What the screen's framebuffer holds: the last frame drawn into it.
    DrawList previous;
    ScreenIdentity previousIdentity;
    bool previousValid = false;
    DamageRegion damage;
    FrameReport report;

    // The offscreen copy frames go into where the context does not keep its framebuffer.
    ScreenBuffer scene;
    bool lastFrameInSceneBuffer = false;

    // The frame's bottom draws, unchanged over a few frames drawn and starting with one that
    // paints the whole viewport (a background's picture and the layers right above it), composed
    // into one texture of the screen's size and drawn from it as one opaque quad until one of
    // them changes.
    ScreenBuffer underlay;
    std::vector<DrawKey> underlayKeys;   // the draws it holds; empty when it holds none
    ScreenIdentity underlayId;
    std::size_t underlayCandidate = 0;   // the unchanged run's length, and for how many frames
    int underlayStableFrames = 0;

    std::uint64_t generation = 1;
    int drawCalls = 0;
    int quads = 0;
    int drawCallsLast = 0;
    std::uint64_t totalDrawCalls = 0;

    bool hasContext() const { return GLView::shared().hasContext(); }
    bool onScreen() const { return inFrame && !targets.empty() && targets.back().isScreen; }

    Target screenTarget() const
    {
        const GLView& view = GLView::shared();
        Target t;
        t.isScreen = true;
        t.framebuffer = frameFramebuffer;
        t.pixelSize = view.getContext()->framebufferSize();
        t.viewport = view.getViewportRect();
        t.pointSize = view.getDesignResolutionSize();
        return t;
    }

    static ScreenIdentity identityOf(const Target& t, std::uint64_t generation)
    {
        ScreenIdentity id;
        id.framebuffer = t.framebuffer;
        id.width = static_cast<int>(t.pixelSize.width);
        id.height = static_cast<int>(t.pixelSize.height);
        id.viewportX = static_cast<int>(std::lround(t.viewport.origin.x));
        id.viewportY = static_cast<int>(std::lround(t.viewport.origin.y));
        id.viewportW = static_cast<int>(std::lround(t.viewport.size.width));
        id.viewportH = static_cast<int>(std::lround(t.viewport.size.height));
        id.pointsWide = t.pointSize.width;
        id.pointsHigh = t.pointSize.height;
        id.generation = generation;
        return id;
    }

    static PixelRect viewportPixels(const Target& t)
    {
        const int x = static_cast<int>(std::lround(t.viewport.origin.x));
        const int y = static_cast<int>(std::lround(t.viewport.origin.y));
        return {x, y, x + static_cast<int>(std::lround(t.viewport.size.width)),
                y + static_cast<int>(std::lround(t.viewport.size.height))};
    }

    // Design points of the target → its framebuffer pixels, through the rounded viewport GL uses.
    static void toPixels(const Target& t, float x, float y, float& px, float& py)
    {
        const PixelRect vp = viewportPixels(t);
        const float sx = t.pointSize.width > 0 ? float(vp.x1 - vp.x0) / t.pointSize.width : 0;
        const float sy = t.pointSize.height > 0 ? float(vp.y1 - vp.y0) / t.pointSize.height : 0;
        px = float(vp.x0) + x * sx;
        py = float(vp.y0) + y * sy;
    }

    // Every pixel the vertices can reach (a pixel of margin for rounding and line ends), kept
    // to the viewport, where GL clips them.
    static PixelRect boundsOf(const Target& t, const Vertex* v, int count)
    {
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        for (int i = 0; i < count; ++i) {
            float px, py;
            toPixels(t, v[i].x, v[i].y, px, py);
            if (!std::isfinite(px) || !std::isfinite(py)) return viewportPixels(t);
            if (i == 0 || px < minX) minX = px;
            if (i == 0 || py < minY) minY = py;
            if (i == 0 || px > maxX) maxX = px;
            if (i == 0 || py > maxY) maxY = py;
        }
        const PixelRect r{static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                          static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1};
        return r.intersection(viewportPixels(t));
    }

    // The pixels whose centres lie well inside an axis-aligned quad: those it surely paints.
    static PixelRect coverOf(const Target& t, const Quad& q)
    {
        float x0, y0, x1, y1;
        toPixels(t, std::min({q.bl.x, q.br.x, q.tl.x}), std::min({q.bl.y, q.br.y, q.tl.y}), x0, y0);
        toPixels(t, std::max({q.bl.x, q.br.x, q.tl.x}), std::max({q.bl.y, q.br.y, q.tl.y}), x1, y1);
        constexpr float kMargin = 1e-3f;
        const PixelRect r{static_cast<int>(std::floor(x0 - 0.5f + kMargin)) + 1,
                          static_cast<int>(std::floor(y0 - 0.5f + kMargin)) + 1,
                          static_cast<int>(std::ceil(x1 - 0.5f - kMargin)),
                          static_cast<int>(std::ceil(y1 - 0.5f - kMargin))};
        return r.intersection(viewportPixels(t));
    }

    void ensureObjects()
    {
        if (vertexBuffer == 0) {
            glCheck(glGenBuffers(1, &vertexBuffer));
            glCheck(glGenBuffers(1, &indexBuffer));
            std::vector<GLushort> indices(kMaxQuadsPerBatch * 6);
            for (std::size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
                const auto base = static_cast<GLushort>(q * 4);
                // bl, br, tl and tl, br, tr
                GLushort* i = &indices[q * 6];
                i[0] = base; i[1] = base + 1; i[2] = base + 2;
                i[3] = base + 2; i[4] = base + 1; i[5] = base + 3;
            }
            glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer));
            glCheck(glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                                 indices.data(), GL_STATIC_DRAW));
        }
        if (whiteTexture == 0) {
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glCheck(glGenTextures(1, &whiteTexture));
            glCheck(glBindTexture(GL_TEXTURE_2D, whiteTexture));
            boundTexture = whiteTexture;
            glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
            glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
            glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
            glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
            glCheck(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white));
        }
    }

    void applyTarget(const Target& t)
    {
        glCheck(glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer));
        glCheck(glViewport(static_cast<GLint>(std::lround(t.viewport.origin.x)), static_cast<GLint>(std::lround(t.viewport.origin.y)),
                           static_cast<GLsizei>(std::lround(t.viewport.size.width)),
                           static_cast<GLsizei>(std::lround(t.viewport.size.height))));
    }

    // Works out the target's clip in whole pixels and in design points.
    static void computeClip(Target& t)
    {
        if (!t.scissorOn) return;
        Rect pixels = t.isScreen ? GLView::shared().convertDesignToPixels(t.scissor) : t.scissor;
        // Round the edges, not origin and size apart, so neighbouring boxes share their border.
        t.clipX0 = static_cast<int>(std::lround(pixels.minX()));
        t.clipY0 = static_cast<int>(std::lround(pixels.minY()));
        t.clipX1 = std::max(t.clipX0, static_cast<int>(std::lround(pixels.maxX())));
        t.clipY1 = std::max(t.clipY0, static_cast<int>(std::lround(pixels.maxY())));
        // Vertices reach pixels through the projection and the rounded GL viewport; going back the
        // same way puts the design-point clip on those pixel edges.
        const float vx = static_cast<float>(std::lround(t.viewport.origin.x));
        const float vy = static_cast<float>(std::lround(t.viewport.origin.y));
        const float vw = static_cast<float>(std::lround(t.viewport.size.width));
        const float vh = static_cast<float>(std::lround(t.viewport.size.height));
        const float sx = vw > 0 ? t.pointSize.width / vw : 0, sy = vh > 0 ? t.pointSize.height / vh : 0;
        t.clipMinX = (static_cast<float>(t.clipX0) - vx) * sx;
        t.clipMaxX = (static_cast<float>(t.clipX1) - vx) * sx;
        t.clipMinY = (static_cast<float>(t.clipY0) - vy) * sy;
        t.clipMaxY = (static_cast<float>(t.clipY1) - vy) * sy;
    }

    static GLClip glClipOf(const Target& t)
    {
        GLClip c;
        if (!t.scissorOn) return c;
        c.on = true;
        c.x0 = t.clipX0, c.y0 = t.clipY0, c.x1 = t.clipX1, c.y1 = t.clipY1;
        return c;
    }

    void applyGLClip(const GLClip& c)
    {
        if (glClipKnown && glClip == c) return;
        if (!c.on) {
            glCheck(glDisable(GL_SCISSOR_TEST));
        } else {
            glCheck(glEnable(GL_SCISSOR_TEST));
            glCheck(glScissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0));
        }
        glClip = c;
        glClipKnown = true;
    }

    void setBlend(const BlendFunc& b)
    {
        if (blend == b) return;
        // Alpha always composes "over" (or replaces, for a disabled blend): with straight-alpha
        // factors a render texture would come out translucent wherever a fade was drawn.
        glCheck(glBlendFuncSeparate(b.src, b.dst, GL_ONE, b.dst == GL_ZERO ? GL_ZERO : GL_ONE_MINUS_SRC_ALPHA));
        blend = b;
    }

    // The batch can take the command: same texture, program, blend and kind of primitive, and a
    // clip it fits (a cut quad already lies inside the current clip, so it also fits a batch
    // scissored to that same clip).
    bool batchTakes(const DrawCommand& c, std::uint32_t textureName) const
    {
        if (batch.mode != c.key.mode || batch.textureName != textureName || batch.program != c.program.get() ||
            !(batch.blend == c.blend) || vertices.size() >= kMaxQuadsPerBatch * 4)
            return false;
        if (c.needsGLClip) return batch.clip == c.clip;
        return !batch.clip.on || batch.clip == c.clip;
    }

    // Draws the collected batch; under `pass`, only inside that rectangle.
    void drawBatch(const Target& target, const PixelRect* pass)
    {
        if (vertices.empty()) return;
        GLClip clip = batch.clip;
        if (pass) {
            const PixelRect r = clip.on ? clip.rect().intersection(*pass) : *pass;
            clip = GLClip{true, r.x0, r.y0, std::max(r.x0, r.x1), std::max(r.y0, r.y1)};
        }
        GLProgram* program = batch.program;
        if (!program || !program->isLinked()) program = GLProgramCache::shared().defaultProgram();
        if ((clip.on && clip.rect().isEmpty()) || !program || !program->isLinked()) {
            vertices.clear();
            return;
        }
        ensureObjects();
        Renderer& self = Renderer::shared();
        self.useProgram(program->programId());
        if (program->mvpMatrixLocation() >= 0) {
            const Size size = target.pointSize;
            const float w = size.width > 0 ? size.width : 1, h = size.height > 0 ? size.height : 1;
            const GLfloat matrix[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
            glCheck(glUniformMatrix4fv(program->mvpMatrixLocation(), 1, GL_FALSE, matrix));
        }
        self.bindTexture(batch.textureName != 0 ? batch.textureName : whiteTexture);
        setBlend(batch.allReplace && batch.mode == GL_TRIANGLES ? BlendFunc::kDisable : batch.blend);
        applyGLClip(clip);

        glCheck(glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer));
        glCheck(glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                             GL_STREAM_DRAW));
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glCheck(glEnableVertexAttribArray(GLProgram::kAttribPosition));
        glCheck(glEnableVertexAttribArray(GLProgram::kAttribColor));
        glCheck(glEnableVertexAttribArray(GLProgram::kAttribTexCoord));
        glCheck(glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(offsetof(Vertex, x))));
        glCheck(glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                      reinterpret_cast<const void*>(offsetof(Vertex, color))));
        glCheck(glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(offsetof(Vertex, u))));
        if (batch.mode == GL_LINES) {
            glCheck(glLineWidth(1.0f));
            glCheck(glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size())));
        } else {
            glCheck(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer));
            glCheck(glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr));
        }
        ++drawCalls;
        ++totalDrawCalls;
        vertices.clear();
    }

    // Draws the commands in order, consecutive ones that share their state in one call; under
    // `pass`, only those that touch it, scissored to it.
    void execute(std::span<const DrawCommand> commands, const Target& target, const PixelRect* pass)
    {
        vertices.clear();
        for (const DrawCommand& c : commands) {
            if (pass && !c.bounds.intersects(*pass)) continue;
            const std::uint32_t textureName = c.texture ? c.texture->name() : 0;
            if (!vertices.empty() && !batchTakes(c, textureName)) drawBatch(target, pass);
            if (vertices.empty()) {
                batch.mode = c.key.mode;
                batch.textureName = textureName;
                batch.program = c.program.get();
                batch.blend = c.blend;
                batch.allReplace = true;
                batch.clip = c.needsGLClip ? c.clip : GLClip{};
            }
            batch.allReplace = batch.allReplace && c.replaces;
            const int count = c.key.mode == GL_LINES ? 2 : 4;
            vertices.insert(vertices.end(), c.key.vertices, c.key.vertices + count);
        }
        drawBatch(target, pass);
    }

    // How many draw calls the commands make drawn whole (at least one).
    std::size_t countBatches(const std::vector<DrawCommand>& commands) const
    {
        std::size_t batches = 1;
        for (std::size_t i = 1; i < commands.size(); ++i) {
            const DrawCommand& a = commands[i - 1];
            const DrawCommand& b = commands[i];
            if (a.key.mode != b.key.mode || a.texture != b.texture || a.program != b.program || !(a.blend == b.blend) ||
                !(a.clip == b.clip) || a.needsGLClip != b.needsGLClip)
                ++batches;
        }
        return batches;
    }

    // Draws what the current (non-screen) target has queued.
    void executePending()
    {
        if (pending.empty()) return;
        if (hasContext() && !targets.empty()) execute(pending, targets.back(), nullptr);
        pending.clear();
    }

    void clearWholeScreen(const Target& screen)
    {
        // The whole framebuffer: what the viewport leaves out are the letterbox bars.
        glCheck(glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer));
        applyGLClip(GLClip{});
        glCheck(glViewport(0, 0, static_cast<GLsizei>(screen.pixelSize.width), static_cast<GLsizei>(screen.pixelSize.height)));
        glCheck(glClearColor(0, 0, 0, 1));
        glCheck(glClear(GL_COLOR_BUFFER_BIT));
        applyTarget(screen);
        screenCleared = true;
    }

    // The offscreen copy of the screen for contexts that do not keep their framebuffer; false
    // (once logged) when it cannot be made, and frames are then drawn whole into the window.
    bool ensureSceneBuffer(int width, int height)
    {
        bool made = false;
        if (!scene.ensure(width, height, generation, "screen copy", "every frame drawn whole", made)) return false;
        if (made) previousValid = false;
        return true;
    }

    // Draws the composed bottom draws, scissored to `pass` when there is one.
    void drawUnderlay(const Target& target, const PixelRect* pass)
    {
        const PixelRect vp = viewportPixels(target);
        const float w = target.pixelSize.width, h = target.pixelSize.height;
        // The copy holds its rows bottom first, as GL wrote them: v runs up with y.
        const float u0 = float(vp.x0) / w, u1 = float(vp.x1) / w, v0 = float(vp.y0) / h, v1 = float(vp.y1) / h;
        const Size points = target.pointSize;
        const Color4B white{255, 255, 255, 255};
        vertices = {Vertex{0, 0, white, u0, v0}, Vertex{points.width, 0, white, u1, v0},
                    Vertex{0, points.height, white, u0, v1}, Vertex{points.width, points.height, white, u1, v1}};
        batch = Batch{};
        batch.textureName = underlay.texture->name();
        batch.program = GLProgramCache::shared().defaultProgram();
        batch.blend = BlendFunc::kDisable;
        drawBatch(target, pass);
    }

    // How many of the frame's first draws come from the composed copy (0: none), composing them
    // anew once a run of them has stayed the same for a few frames drawn.
    std::size_t prepareUnderlay(const Target& screen, ScreenIdentity id)
    {
        const std::vector<DrawCommand>& commands = frame.commands();
        id.framebuffer = 0;   // the window or the screen copy: the same pixels either way
        const bool paintsViewport = !commands.empty() && commands.front().replaces &&
                                    commands.front().covers.contains(viewportPixels(screen));
        if (!paintsViewport) {
            dropUnderlay();
            return 0;
        }
        auto sameKey = [](const DrawKey& a, const DrawKey& b) { return std::memcmp(&a, &b, sizeof(DrawKey)) == 0; };
        std::size_t held = 0;
        while (held < underlayKeys.size() && held < commands.size() && sameKey(commands[held].key, underlayKeys[held]))
            ++held;
        if (held > 0 && held == underlayKeys.size() && underlayId == id && underlay.isReady(generation)) return held;
        underlayKeys.clear();
        // The run of first draws unchanged since the last frame drawn.
        const std::vector<DrawCommand>& old = previous.commands();
        std::size_t run = 0;
        while (run < commands.size() && run < old.size() && sameKey(commands[run].key, old[run].key)) ++run;
        if (run < kLeastUnderlaid) {
            dropUnderlay();
            return 0;
        }
        if (run != underlayCandidate) {
            underlayCandidate = run;
            underlayStableFrames = 0;
        }
        if (++underlayStableFrames < kFramesBeforeUnderlay) return 0;
        bool made = false;
        const int width = static_cast<int>(screen.pixelSize.width), height = static_cast<int>(screen.pixelSize.height);
        if (!underlay.ensure(width, height, generation, "background copy", "its draws drawn one by one", made))
            return 0;
        Target into = screen;
        into.isScreen = false;
        into.framebuffer = underlay.framebuffer;
        glCheck(glBindFramebuffer(GL_FRAMEBUFFER, into.framebuffer));
        applyGLClip(GLClip{});
        glCheck(glClearColor(0, 0, 0, 1));
        glCheck(glClear(GL_COLOR_BUFFER_BIT));
        applyTarget(into);
        execute(std::span(commands).first(run), into, nullptr);
        applyTarget(screen);
        for (std::size_t i = 0; i < run; ++i) underlayKeys.push_back(commands[i].key);
        underlayId = id;
        return run;
    }

    void dropUnderlay()
    {
        underlayKeys.clear();
        underlayCandidate = 0;
        underlayStableFrames = 0;
        underlay.release(generation);
    }
};

Renderer& Renderer::shared()
{
    // Never destroyed: textures and programs released during exit still reach it.
    static Renderer* instance = new Renderer();
    return *instance;
}

Renderer::Renderer() : m_impl(new Impl) {}

void Renderer::addQuad(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad& quad)
{
    Impl& d = *m_impl;
    ++d.quads;
    if (d.targets.empty()) return;   // outside a frame and a render target: nothing to draw into
    const Target& t = d.targets.back();
    Quad q = quad;
    const GLClip current = Impl::glClipOf(t);
    bool needsGL = false;
    if (t.scissorOn) {
        const Cut cut = cutQuad(q, t.clipMinX, t.clipMinY, t.clipMaxX, t.clipMaxY);
        if (cut == Cut::kDropped) return;
        needsGL = cut == Cut::kNeedsGLScissor;
    }
    GLProgram* standard = GLProgramCache::shared().defaultProgram();
    if (!program) program = standard;
    if (program == standard && drawsNothing(blend, q)) return;

    const bool screen = d.onScreen();
    DrawCommand& c = screen ? d.frame.commands().emplace_back() : d.pending.emplace_back();
    c.key = DrawKey{};
    c.key.mode = GL_TRIANGLES;
    c.key.vertices[0] = q.bl;
    c.key.vertices[1] = q.br;
    c.key.vertices[2] = q.tl;
    c.key.vertices[3] = q.tr;
    c.texture = texture;
    c.program = program;
    c.blend = blend;
    c.clip = current;
    c.needsGLClip = needsGL;
    const bool axisAligned = isAxisAligned(q);
    c.replaces = false;
    if (program == standard && blendsOver(blend) && isOpaqueColour(q) && axisAligned) {
        const float u0 = std::min({q.bl.u, q.br.u, q.tl.u, q.tr.u}), u1 = std::max({q.bl.u, q.br.u, q.tl.u, q.tr.u});
        const float v0 = std::min({q.bl.v, q.br.v, q.tl.v, q.tr.v}), v1 = std::max({q.bl.v, q.br.v, q.tl.v, q.tr.v});
        c.replaces = !texture || texture->isOpaqueIn(u0, v0, u1, v1);
    }
    if (!screen) return;

    c.bounds = Impl::boundsOf(t, c.key.vertices, 4);
    if (needsGL && current.on) c.bounds = c.bounds.intersection(current.rect());
    if (c.bounds.isEmpty()) {
        d.frame.commands().pop_back();   // wholly outside the viewport or the clip
        return;
    }
    c.covers = PixelRect{};
    if (axisAligned && (c.replaces || blend == BlendFunc::kDisable)) {
        c.covers = Impl::coverOf(t, q);
        if (current.on) c.covers = c.covers.intersection(current.rect());
    }
    if (c.texture) {
        c.key.textureSerial = c.texture->serial();
        c.key.textureVersion = c.texture->version();
    }
    c.key.programSerial = program->serial();
    c.key.blendSrc = blend.src;
    c.key.blendDst = blend.dst;
    c.finishKey();
}

void Renderer::addLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    Impl& d = *m_impl;
    if (d.targets.empty()) return;
    const Target& t = d.targets.back();
    GLProgram* program = GLProgramCache::shared().defaultProgram();
    const bool screen = d.onScreen();
    DrawCommand& c = screen ? d.frame.commands().emplace_back() : d.pending.emplace_back();
    const Color4B rgba(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    c.key = DrawKey{};
    c.key.mode = GL_LINES;
    c.key.vertices[0] = Vertex{from.x, from.y, rgba, 0, 0};
    c.key.vertices[1] = Vertex{to.x, to.y, rgba, 0, 0};
    c.texture.reset();
    c.program = program;
    c.blend = BlendFunc::kAlphaNonPremultiplied;
    // Lines are not cut on the CPU: under a clip they take the GL scissor test.
    c.clip = Impl::glClipOf(t);
    c.needsGLClip = true;
    c.replaces = false;
    c.covers = PixelRect{};
    if (!screen) return;
    c.bounds = Impl::boundsOf(t, c.key.vertices, 2);
    if (c.clip.on) c.bounds = c.bounds.intersection(c.clip.rect());
    if (c.bounds.isEmpty()) {
        d.frame.commands().pop_back();
        return;
    }
    c.key.programSerial = program ? program->serial() : 0;
    c.key.blendSrc = c.blend.src;
    c.key.blendDst = c.blend.dst;
    c.finishKey();
}

void Renderer::flush()
{
    Impl& d = *m_impl;
    if (!d.onScreen()) {
        d.executePending();
        return;
    }
    // Someone needs the screen's pixels now: this frame is drawn whole, in the order it came.
    if (!d.hasContext()) return;
    if (!d.screenCleared) d.clearWholeScreen(d.targets.back());
    d.execute(d.frame.commands(), d.targets.back(), nullptr);
    auto& early = d.drawnEarly.commands();
    early.insert(early.end(), std::make_move_iterator(d.frame.commands().begin()),
                 std::make_move_iterator(d.frame.commands().end()));
    d.frame.clear();
}

void Renderer::setScissor(const Rect* designRect)
{
    Impl& d = *m_impl;
    if (d.targets.empty()) return;
    // No flush: quads are cut to the clip as they arrive, and a batch that needs the GL scissor
    // test is split from its neighbours when it is drawn.
    Target& t = d.targets.back();
    t.scissorOn = designRect != nullptr;
    if (designRect) t.scissor = *designRect;
    Impl::computeClip(t);
}

bool Renderer::isScissorEnabled() const
{
    return !m_impl->targets.empty() && m_impl->targets.back().scissorOn;
}

void Renderer::beginFrame(FrameMode mode)
{
    Impl& d = *m_impl;
    d.frame.clear();
    d.drawnEarly.clear();
    d.pending.clear();
    d.drawCalls = 0;
    d.quads = 0;
    d.targets.clear();
    d.inFrame = true;
    d.frameMode = mode;
    d.screenCleared = false;
    d.frameUnreliable = false;
    d.report = FrameReport{};
    if (!d.hasContext()) return;
    GLContext* context = GLView::shared().getContext();
    context->makeCurrent();
    if (!d.defaultsSet) setGLDefaults();
    d.frameFramebuffer = context->defaultFramebuffer();
    d.lastFrameInSceneBuffer = false;
    if (mode == FrameMode::ChangesOnly && !context->keepsFramebuffer()) {
        const Size size = context->framebufferSize();
        if (d.ensureSceneBuffer(static_cast<int>(size.width), static_cast<int>(size.height))) {
            d.frameFramebuffer = d.scene.framebuffer;
            d.lastFrameInSceneBuffer = true;
        }
    }
    Target screen = d.screenTarget();
    d.targets.push_back(screen);
    d.applyTarget(screen);
}

bool Renderer::endFrame()
{
    Impl& d = *m_impl;
    d.executePending();   // a render target left open
    bool drew = false;
    if (d.hasContext() && !d.targets.empty() && d.targets.front().isScreen) {
        // Render targets left open are dropped; the screen is at the bottom.
        d.targets.resize(1);
        const Target& screen = d.targets.front();
        const ScreenIdentity id = Impl::identityOf(screen, d.generation);
        GLContext* context = GLView::shared().getContext();
        if (!d.drawnEarly.commands().empty() || d.screenCleared) {
            // Flushed on request mid-frame: the rest in order, and no comparison.
            d.execute(d.frame.commands(), screen, nullptr);
            auto& early = d.drawnEarly.commands();
            early.insert(early.end(), std::make_move_iterator(d.frame.commands().begin()),
                         std::make_move_iterator(d.frame.commands().end()));
            d.frame.commands().swap(early);
            d.drawnEarly.clear();
            drew = true;
            d.report.full = true;
        } else {
            d.frame.dropHidden();
            const std::size_t underlaid = d.prepareUnderlay(screen, id);
            auto drawFrame = [&](const PixelRect* pass) {
                if (underlaid > 0) d.drawUnderlay(screen, pass);
                d.execute(std::span(d.frame.commands()).subspan(underlaid), screen, pass);
            };
            d.report.underlaid = underlaid;
            bool full = d.frameMode == FrameMode::Full || !d.previousValid ||
                        !(d.previousIdentity == id) || RedrawTracker::isScreenLost();
            std::vector<PixelRect> passes;
            if (!full) {
                const PixelRect viewport = Impl::viewportPixels(screen);
                d.damage.reset(viewport);
                d.frame.damageAgainst(d.previous, d.damage);
                if (!d.damage.isEmpty()) {
                    const long callsCost = d.countBatches(d.frame.commands()) * kDrawCallPixels;
                    passes = d.damage.passes(kMostPasses, callsCost);
                    long partialCost = 0;
                    for (const PixelRect& r : passes) partialCost += r.area() + callsCost;
                    if (partialCost >= viewport.area() + callsCost) full = true;
                }
            }
            if (full) {
                d.clearWholeScreen(screen);
                drawFrame(nullptr);
                drew = true;
                d.report.full = true;
            } else if (!passes.empty()) {
                glCheck(glClearColor(0, 0, 0, 1));
                for (const PixelRect& pass : passes) {
                    // The full frame's clear, then every draw that reaches the pass.
                    d.applyGLClip(GLClip{true, pass.x0, pass.y0, pass.x1, pass.y1});
                    glCheck(glClear(GL_COLOR_BUFFER_BIT));
                    drawFrame(&pass);
                }
                drew = true;
                d.report.passes = std::move(passes);
            }
        }
        if (drew) {
            std::swap(d.previous, d.frame);
            d.previous.releaseResources();
            d.previousIdentity = id;
            // In Full mode a window's framebuffer does not keep the frame for the next one.
            d.previousValid = !d.frameUnreliable && (d.lastFrameInSceneBuffer || context->keepsFramebuffer());
            if (d.report.full && d.previousValid) RedrawTracker::clearScreenLost();
        }
        d.applyGLClip(GLClip{});
    }
    d.frame.clear();
    d.report.drew = drew;
    d.drawCallsLast = d.drawCalls;
    d.targets.clear();
    d.inFrame = false;
    return drew;
}

void Renderer::resolveScreen()
{
    Impl& d = *m_impl;
    if (!d.lastFrameInSceneBuffer || !d.scene.texture || !d.hasContext()) return;
    GLContext* context = GLView::shared().getContext();
    const Size size = context->framebufferSize();
    Target window;
    window.framebuffer = context->defaultFramebuffer();
    window.pixelSize = size;
    window.viewport = Rect(0, 0, size.width, size.height);
    window.pointSize = size;
    d.applyTarget(window);
    // The copy holds its rows bottom first, as GL wrote them: v runs up with y.
    const Color4B white{255, 255, 255, 255};
    d.vertices = {Vertex{0, 0, white, 0, 0}, Vertex{size.width, 0, white, 1, 0}, Vertex{0, size.height, white, 0, 1},
                  Vertex{size.width, size.height, white, 1, 1}};
    d.batch = Batch{};
    d.batch.textureName = d.scene.texture->name();
    d.batch.program = GLProgramCache::shared().defaultProgram();
    d.batch.blend = BlendFunc::kDisable;
    d.drawBatch(window, nullptr);
}


int Renderer::drawCallsLastFrame() const { return m_impl->drawCallsLast; }
int Renderer::drawCallsThisFrame() const { return m_impl->drawCalls; }
int Renderer::quadsThisFrame() const { return m_impl->quads; }
std::uint64_t Renderer::totalDrawCalls() const { return m_impl->totalDrawCalls; }
const Renderer::FrameReport& Renderer::lastFrameReport() const { return m_impl->report; }

void Renderer::pushRenderTarget(std::uint32_t framebuffer, int pixelsWide, int pixelsHigh)
{
    Impl& d = *m_impl;
    if (!d.onScreen()) d.executePending();   // the screen's frame waits for endFrame
    if (framebuffer == d.previousIdentity.framebuffer && !(d.onScreen() && framebuffer == d.frameFramebuffer)) {
        // Drawn over from outside the frame (the host's overlay): the next frame starts afresh.
        d.previousValid = false;
        RedrawTracker::noteScreenLost();
    }
    Target t;
    t.framebuffer = framebuffer;
    t.pixelSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    t.viewport = Rect(0, 0, t.pixelSize.width, t.pixelSize.height);
    t.pointSize = t.pixelSize;
    d.targets.push_back(t);
    if (!d.hasContext()) return;
    if (!d.defaultsSet) setGLDefaults();
    d.applyTarget(t);
}

void Renderer::popRenderTarget()
{
    Impl& d = *m_impl;
    if (d.targets.empty() || d.targets.back().isScreen) {
        log("[Error] -- pop render target failed: no render target is active, screen kept");
        return;
    }
    d.executePending();
    d.targets.pop_back();
    if (!d.hasContext()) return;
    if (!d.targets.empty()) {
        // The screen may have been resized or turned since it was pushed.
        if (d.targets.back().isScreen) {
            Target screen = d.screenTarget();
            screen.scissorOn = d.targets.back().scissorOn;
            screen.scissor = d.targets.back().scissor;
            Impl::computeClip(screen);
            d.targets.back() = screen;
        }
        d.applyTarget(d.targets.back());
    } else {
        glCheck(glBindFramebuffer(GL_FRAMEBUFFER, GLView::shared().getContext()->defaultFramebuffer()));
        d.applyGLClip(GLClip{});
    }
}

void Renderer::clearTarget(const Color4F& color)
{
    Impl& d = *m_impl;
    flush();
    if (!d.hasContext() || d.targets.empty()) return;
    if (d.onScreen()) {
        d.screenCleared = true;
        d.frameUnreliable = true;
    }
    d.applyGLClip(GLClip{});
    glCheck(glClearColor(color.r, color.g, color.b, color.a));
    glCheck(glClear(GL_COLOR_BUFFER_BIT));
    glCheck(glClearColor(0, 0, 0, 1));
}

Size Renderer::currentTargetSize() const
{
    if (m_impl->targets.empty()) return GLView::shared().getDesignResolutionSize();
    return m_impl->targets.back().pointSize;
}

void Renderer::bindTexture(std::uint32_t texture)
{
    Impl& d = *m_impl;
    if (d.boundTexture == texture) return;
    glCheck(glActiveTexture(GL_TEXTURE0));
    glCheck(glBindTexture(GL_TEXTURE_2D, texture));
    d.boundTexture = texture;
}

void Renderer::useProgram(std::uint32_t program)
{
    Impl& d = *m_impl;
    if (d.usedProgram == program) return;
    glCheck(glUseProgram(program));
    d.usedProgram = program;
}

void Renderer::forgetTexture(std::uint32_t texture)
{
    // Queued draws hold their textures, so none is deleted before it is drawn.
    if (m_impl->boundTexture == texture) m_impl->boundTexture = kUnknown;
}

void Renderer::forgetProgram(std::uint32_t program)
{
    if (m_impl->usedProgram == program) m_impl->usedProgram = kUnknown;
}

void Renderer::invalidateStateCache()
{
    Impl& d = *m_impl;
    d.boundTexture = kUnknown;
    d.usedProgram = kUnknown;
    d.blend = BlendFunc{kUnknown, kUnknown};
    d.glClipKnown = false;
}

void Renderer::contextLost()
{
    Impl& d = *m_impl;
    d.pending.clear();
    d.frame.clear();
    d.drawnEarly.clear();
    d.previous.clear();
    d.previousValid = false;
    d.vertices.clear();
    d.vertexBuffer = d.indexBuffer = d.whiteTexture = 0;
    // Their textures come back blank with every other texture; the copy of the bottom draws is
    // composed again.
    d.scene.framebuffer = 0;
    d.underlay.framebuffer = 0;
    d.underlayKeys.clear();
    d.defaultsSet = false;
    d.targets.clear();
    ++d.generation;
    RedrawTracker::noteScreenLost();
    invalidateStateCache();
}

std::uint64_t Renderer::contextGeneration() const { return m_impl->generation; }

void Renderer::setGLDefaults()
{
    Impl& d = *m_impl;
    invalidateStateCache();
    glCheck(glDisable(GL_DEPTH_TEST));
    glCheck(glDisable(GL_CULL_FACE));
    glCheck(glEnable(GL_BLEND));
    glCheck(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    glCheck(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    glCheck(glClearColor(0, 0, 0, 1));
    d.defaultsSet = true;
}

} // namespace engine
