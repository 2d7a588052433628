#include "engine/render/Renderer.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/GLProgram.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/GLView.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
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

// The GL scissor state a batch needs: off, or one pixel rectangle.
struct GLClip {
    bool on = false;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const GLClip&) const = default;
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

    // The batch being collected.
    std::vector<Vertex> vertices;
    GLenum mode = GL_TRIANGLES;
    std::uint32_t batchTexture = 0;      // 0: the white texture
    RefPtr<GLProgram> batchProgram;      // kept alive until the batch is drawn
    BlendFunc batchBlend = BlendFunc::kAlphaPremultiplied;
    GLClip batchClip;                    // the GL scissor the batch is drawn with

    std::vector<Target> targets;
    bool inFrame = false;

    std::uint64_t generation = 1;
    int drawCalls = 0;
    int quads = 0;
    int drawCallsLast = 0;

    bool hasContext() const { return GLView::shared().hasContext(); }

    Target screenTarget() const
    {
        const GLView& view = GLView::shared();
        Target t;
        t.isScreen = true;
        t.framebuffer = view.getContext()->defaultFramebuffer();
        t.pixelSize = view.getContext()->framebufferSize();
        t.viewport = view.getViewportRect();
        t.pointSize = view.getDesignResolutionSize();
        return t;
    }

    void ensureObjects()
    {
        if (vertexBuffer == 0) {
            glGenBuffers(1, &vertexBuffer);
            glGenBuffers(1, &indexBuffer);
            std::vector<GLushort> indices(kMaxQuadsPerBatch * 6);
            for (std::size_t q = 0; q < kMaxQuadsPerBatch; ++q) {
                const auto base = static_cast<GLushort>(q * 4);
                // bl, br, tl and tl, br, tr
                GLushort* i = &indices[q * 6];
                i[0] = base; i[1] = base + 1; i[2] = base + 2;
                i[3] = base + 2; i[4] = base + 1; i[5] = base + 3;
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                         indices.data(), GL_STATIC_DRAW);
        }
        if (whiteTexture == 0) {
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glGenTextures(1, &whiteTexture);
            glBindTexture(GL_TEXTURE_2D, whiteTexture);
            boundTexture = whiteTexture;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
    }

    void applyTarget(const Target& t)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glViewport(static_cast<GLint>(std::lround(t.viewport.origin.x)), static_cast<GLint>(std::lround(t.viewport.origin.y)),
                   static_cast<GLsizei>(std::lround(t.viewport.size.width)),
                   static_cast<GLsizei>(std::lround(t.viewport.size.height)));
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

    GLClip glClipOf(const Target& t) const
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
            glDisable(GL_SCISSOR_TEST);
        } else {
            glEnable(GL_SCISSOR_TEST);
            glScissor(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0);
        }
        glClip = c;
        glClipKnown = true;
    }

    // The batch can take a quad drawn under the GL clip `needed`: a cut quad (needsGL false) is
    // already inside the current clip, so it also fits a batch scissored to that same clip.
    bool clipFits(bool needsGL, const GLClip& current) const
    {
        if (needsGL) return batchClip == current;
        return !batchClip.on || batchClip == current;
    }

    void setBlend(const BlendFunc& b)
    {
        if (blend == b) return;
        // Alpha always composes "over" (or replaces, for a disabled blend): with straight-alpha
        // factors a render texture would come out translucent wherever a fade was drawn.
        glBlendFuncSeparate(b.src, b.dst, GL_ONE, b.dst == GL_ZERO ? GL_ZERO : GL_ONE_MINUS_SRC_ALPHA);
        blend = b;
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
    Quad q = quad;
    GLClip current;
    bool needsGL = false;
    if (!d.targets.empty() && d.targets.back().scissorOn) {
        const Target& t = d.targets.back();
        current = d.glClipOf(t);
        const Cut cut = cutQuad(q, t.clipMinX, t.clipMinY, t.clipMaxX, t.clipMaxY);
        if (cut == Cut::kDropped) return;
        needsGL = cut == Cut::kNeedsGLScissor;
    }
    if (!program) program = GLProgramCache::shared().defaultProgram();
    const std::uint32_t textureName = texture ? texture->name() : 0;
    if (!d.vertices.empty() &&
        (d.mode != GL_TRIANGLES || d.batchTexture != textureName || d.batchProgram.get() != program ||
         d.batchBlend != blend || !d.clipFits(needsGL, current) || d.vertices.size() >= kMaxQuadsPerBatch * 4))
        flush();
    if (d.vertices.empty()) d.batchClip = needsGL ? current : GLClip{};
    d.mode = GL_TRIANGLES;
    d.batchTexture = textureName;
    d.batchProgram = program;
    d.batchBlend = blend;
    d.vertices.push_back(q.bl);
    d.vertices.push_back(q.br);
    d.vertices.push_back(q.tl);
    d.vertices.push_back(q.tr);
}

void Renderer::addLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    Impl& d = *m_impl;
    GLProgram* program = GLProgramCache::shared().defaultProgram();
    // Lines are not cut on the CPU: under a clip they take the GL scissor test.
    const GLClip current = d.targets.empty() ? GLClip{} : d.glClipOf(d.targets.back());
    if (!d.vertices.empty() &&
        (d.mode != GL_LINES || d.batchTexture != 0 || d.batchProgram.get() != program ||
         d.batchBlend != BlendFunc::kAlphaNonPremultiplied || d.batchClip != current ||
         d.vertices.size() >= kMaxQuadsPerBatch * 4))
        flush();
    d.batchClip = current;
    d.mode = GL_LINES;
    d.batchTexture = 0;
    d.batchProgram = program;
    d.batchBlend = BlendFunc::kAlphaNonPremultiplied;
    const Color4B c(toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    d.vertices.push_back(Vertex{from.x, from.y, c, 0, 0});
    d.vertices.push_back(Vertex{to.x, to.y, c, 0, 0});
}

void Renderer::flush()
{
    Impl& d = *m_impl;
    if (d.vertices.empty()) return;
    if (!d.hasContext() || d.targets.empty()) {
        // Nothing to draw into (no context, or drawing outside a frame): the batch is dropped.
        d.vertices.clear();
        d.batchProgram.reset();
        return;
    }
    GLProgram* program = d.batchProgram.get();
    if (!program || !program->isLinked()) program = GLProgramCache::shared().defaultProgram();
    if (!program || !program->isLinked()) {
        d.vertices.clear();
        d.batchProgram.reset();
        return;
    }
    d.ensureObjects();
    useProgram(program->programId());
    if (program->mvpMatrixLocation() >= 0) {
        const Size size = d.targets.back().pointSize;
        const float w = size.width > 0 ? size.width : 1, h = size.height > 0 ? size.height : 1;
        const GLfloat matrix[16] = {2.0f / w, 0, 0, 0, 0, 2.0f / h, 0, 0, 0, 0, -1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(program->mvpMatrixLocation(), 1, GL_FALSE, matrix);
    }
    bindTexture(d.batchTexture != 0 ? d.batchTexture : d.whiteTexture);
    d.setBlend(d.batchBlend);
    d.applyGLClip(d.batchClip);

    glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)), d.vertices.data(),
                 GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    if (d.mode == GL_LINES) {
        glLineWidth(1.0f);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(d.vertices.size()));
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.indexBuffer);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    ++d.drawCalls;
    d.vertices.clear();
    d.batchProgram.reset();
}

void Renderer::setScissor(const Rect* designRect)
{
    Impl& d = *m_impl;
    if (d.targets.empty()) return;
    // No flush: quads are cut to the clip as they arrive, and a batch that needs the GL scissor
    // test is flushed by the next quad that does not fit its clip.
    Target& t = d.targets.back();
    t.scissorOn = designRect != nullptr;
    if (designRect) t.scissor = *designRect;
    Impl::computeClip(t);
}

bool Renderer::isScissorEnabled() const
{
    return !m_impl->targets.empty() && m_impl->targets.back().scissorOn;
}

void Renderer::beginFrame()
{
    Impl& d = *m_impl;
    d.vertices.clear();
    d.batchProgram.reset();
    d.drawCalls = 0;
    d.quads = 0;
    d.targets.clear();
    d.inFrame = true;
    if (!d.hasContext()) return;
    GLView::shared().getContext()->makeCurrent();
    if (!d.defaultsSet) setGLDefaults();
    Target screen = d.screenTarget();
    d.targets.push_back(screen);
    // Clear the whole framebuffer first: what the viewport leaves out are the letterbox bars.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    d.applyGLClip(GLClip{});
    glViewport(0, 0, static_cast<GLsizei>(screen.pixelSize.width), static_cast<GLsizei>(screen.pixelSize.height));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    d.applyTarget(screen);
}

void Renderer::endFrame()
{
    Impl& d = *m_impl;
    flush();
    d.drawCallsLast = d.drawCalls;
    d.targets.clear();
    d.inFrame = false;
    if (d.hasContext()) d.applyGLClip(GLClip{});
}

int Renderer::drawCallsLastFrame() const { return m_impl->drawCallsLast; }
int Renderer::drawCallsThisFrame() const { return m_impl->drawCalls; }
int Renderer::quadsThisFrame() const { return m_impl->quads; }

void Renderer::pushRenderTarget(std::uint32_t framebuffer, int pixelsWide, int pixelsHigh)
{
    Impl& d = *m_impl;
    flush();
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
    flush();
    if (d.targets.empty() || d.targets.back().isScreen) {
        log("[Error] -- pop render target failed: no render target is active, screen kept");
        return;
    }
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
        glBindFramebuffer(GL_FRAMEBUFFER, GLView::shared().getContext()->defaultFramebuffer());
        d.applyGLClip(GLClip{});
    }
}

void Renderer::clearTarget(const Color4F& color)
{
    Impl& d = *m_impl;
    flush();
    if (!d.hasContext() || d.targets.empty()) return;
    d.applyGLClip(GLClip{});
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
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
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    d.boundTexture = texture;
}

void Renderer::useProgram(std::uint32_t program)
{
    Impl& d = *m_impl;
    if (d.usedProgram == program) return;
    glUseProgram(program);
    d.usedProgram = program;
}

void Renderer::forgetTexture(std::uint32_t texture)
{
    Impl& d = *m_impl;
    if (!d.vertices.empty() && d.batchTexture == texture) flush();
    if (d.boundTexture == texture) d.boundTexture = kUnknown;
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
    d.vertices.clear();
    d.batchProgram.reset();
    d.vertexBuffer = d.indexBuffer = d.whiteTexture = 0;
    d.defaultsSet = false;
    d.targets.clear();
    ++d.generation;
    invalidateStateCache();
}

std::uint64_t Renderer::contextGeneration() const { return m_impl->generation; }

void Renderer::setGLDefaults()
{
    Impl& d = *m_impl;
    invalidateStateCache();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glClearColor(0, 0, 0, 1);
    d.defaultsSet = true;
}

} // namespace engine
