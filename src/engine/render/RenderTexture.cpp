/*
 * Wraps a texture in a GL framebuffer and lends it to the shared Renderer as a render target, so
 * that ordinary drawing lands in the texture. An init must succeed first; begin() then pushes the
 * target and end() pops it, which runs the draws still queued, and m_open keeps the two paired.
 * Before use, the framebuffer is checked against the renderer's context generation and the
 * texture's current GL name, and rebuilt or reattached when either has changed. Reading back and
 * saving go the other way, from the framebuffer through Image to a PNG file.
 */
#include "engine/render/RenderTexture.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLCheck.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Node.hpp"

#include <GLES2/gl2.h>

#include <string_view>

namespace engine {

RefPtr<RenderTexture> RenderTexture::create(int widthPoints, int heightPoints)
{
    return makeRef<RenderTexture>(widthPoints, heightPoints);
}

RefPtr<RenderTexture> RenderTexture::create(int widthPixels, int heightPixels, Size drawnPoints)
{
    return makeRef<RenderTexture>(widthPixels, heightPixels, drawnPoints);
}

bool RenderTexture::init(int widthPixels, int heightPixels, Size drawnPoints)
{
    // Stored before the shared init runs, because its clear() already opens the target and passes
    // this span to the renderer.
    m_drawnPoints = drawnPoints;
    return init(widthPixels, heightPixels);
}

bool RenderTexture::init(int widthPoints, int heightPoints)
{
    m_texture = Texture2D::createEmpty(widthPoints, heightPoints);
    if (!m_texture) {
        log("[Error] -- create render texture failed: %dx%d, no render texture", widthPoints, heightPoints);
        return false;
    }
    if (!ensureFramebuffer()) return false;
    // A new target starts fully transparent. This is also its first begin/end round.
    clear(0, 0, 0, 0);
    return true;
}

RenderTexture::~RenderTexture()
{
    // Takes the target off the renderer's stack while the framebuffer still exists.
    if (m_open) end();
    // After a context loss the same number may name another object in the new context, so only a
    // framebuffer of the current generation is deleted.
    if (m_framebuffer != 0 && m_generation == Renderer::shared().contextGeneration()) {
        GLuint framebuffer = m_framebuffer;
        glCheck(glDeleteFramebuffers(1, &framebuffer));
    }
}

bool RenderTexture::ensureFramebuffer()
{
    Renderer& renderer = Renderer::shared();
    if (m_generation != renderer.contextGeneration()) {
        // Created under a context that has been lost: the name means nothing any more.
        m_framebuffer = 0;
        m_attachedTexture = 0;
    }
    // The usual path: nothing changed. If only the texture's name differs, the framebuffer is kept
    // and the new name attached below.
    if (m_framebuffer != 0 && m_attachedTexture == m_texture->name()) return true;
    // The renderer binds a framebuffer when targets change, not for each draw, so the binding
    // found here must be put back or later draws would land in this texture.
    GLint previous = 0;
    glCheck(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous));
    if (m_framebuffer == 0) {
        GLuint framebuffer = 0;
        glCheck(glGenFramebuffers(1, &framebuffer));
        m_framebuffer = framebuffer;
        m_generation = renderer.contextGeneration();
    }
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer));
    glCheck(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->name(), 0));
    GLenum status = GL_FRAMEBUFFER_COMPLETE;
    glCheck(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("[Error] -- render texture framebuffer incomplete: %dx%d (status 0x%x), draws are lost",
            m_texture->pixelsWide(), m_texture->pixelsHigh(), status);
        return false;
    }
    // Recorded only on success, so an incomplete framebuffer is tried again on the next call.
    m_attachedTexture = m_texture->name();
    return true;
}

void RenderTexture::begin()
{
    if (m_open) {
        log("[Error] -- render texture begin: already open, call ignored");
        return;
    }
    ensureFramebuffer();
    Renderer::shared().pushRenderTarget(m_framebuffer, m_texture->pixelsWide(), m_texture->pixelsHigh(), m_drawnPoints);
    m_open = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    // Runs even if begin() was ignored because the texture was already open; draws queued earlier
    // are executed before the clear.
    Renderer::shared().clearTarget(Color4F{r, g, b, a});
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    if (m_open) {
        Renderer::shared().clearTarget(Color4F{r, g, b, a});
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::end()
{
    if (!m_open) {
        log("[Error] -- render texture end: not open, call ignored");
        return;
    }
    Renderer::shared().popRenderTarget();
    m_open = false;
    // A sprite showing this texture shows something new.
    m_texture->noteContentsChanged();
}

void RenderTexture::visitNode(Node* node)
{
    if (!node) return;
    const bool wasOpen = m_open;
    if (!wasOpen) begin();
    node->visit(Renderer::shared(), VisitState{});
    // Within a caller's own begin/end, this makes the node's draws reach the texture before
    // returning.
    Renderer::shared().flush();
    if (!wasOpen) end();
}

std::optional<Image> RenderTexture::newImage()
{
    if (!m_texture || !ensureFramebuffer()) return std::nullopt;
    // Must come before the bind below: queued draws go to whichever framebuffer is bound when they
    // execute.
    Renderer::shared().flush();
    const int width = m_texture->pixelsWide(), height = m_texture->pixelsHigh();
    // Four bytes a pixel: 100 x 50 pixels take 20000 bytes. The cast makes the whole product
    // size_t, not int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    GLint previous = 0;
    glCheck(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous));
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer));
    glCheck(glPixelStorei(GL_PACK_ALIGNMENT, 1));
    glCheck(glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data()));
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous)));
    // The last argument marks the colours as already multiplied by alpha, which is undone below.
    Image image(width, height, std::move(pixels), true);
    image.flipVertically();   // GL's rows come bottom first
    image.unpremultiplyAlpha();
    return image;
}

bool RenderTexture::saveToFile(const std::string& filename)
{
    auto image = newImage();
    if (!image) {
        log("[Error] -- save render texture failed: %s (nothing to read), nothing written", filename.c_str());
        return false;
    }
    auto png = image->encodePng();
    if (!png) return false;
    const std::string_view bytes(reinterpret_cast<const char*>(png->data()), png->size());
    if (!FileUtils::shared().writeFileAtomically(filename, bytes)) {
        log("[Error] -- save render texture failed: %s, nothing written", filename.c_str());
        return false;
    }
    return true;
}

} // namespace engine
