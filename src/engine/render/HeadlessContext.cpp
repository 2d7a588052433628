/*
 * Creates an OpenGL ES 2 context through EGL with no surface, and gives it a texture-backed
 * framebuffer to draw into. Construction runs from the shared display through config and context
 * to the framebuffer, and the context must be current before the last step. Failures are logged
 * and undone, so create() hands out a complete context or null. The display is shared by all
 * instances and is not terminated here; each instance destroys just its own context.
 */
#include "engine/render/HeadlessContext.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLCheck.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace engine {
namespace {
// One display for the process: terminating and re-initialising Mesa's display per context is
// slow and would invalidate contexts that are still alive.
EGLDisplay sharedDisplay()
{
    // The lambda runs once, on the first call. A failure is remembered too: later calls get
    // EGL_NO_DISPLAY without trying again.
    static EGLDisplay display = [] {
        // This is an extension entry point, so it is looked up at run time instead of being linked
        // against.
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getPlatformDisplay) {
            log("[Error] -- create headless GL failed: eglGetPlatformDisplayEXT missing, no context");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
            log("[Error] -- create headless GL failed: no surfaceless EGL display (0x%x), no context", eglGetError());
            return EGL_NO_DISPLAY;
        }
        return d;
    }();
    return display;
}
} // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(int pixelsWide, int pixelsHigh)
{
    chooseSoftwareRendererThreads();   // before the driver starts
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("[Error] -- create headless GL failed: size %dx%d, no context", pixelsWide, pixelsHigh);
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<HeadlessContext> context(new HeadlessContext());
    context->m_width = pixelsWide;
    context->m_height = pixelsHigh;
    // The size must be set by now, since createFramebuffer() reads it from the members.
    if (!context->createContext()) return nullptr;
    return context;
}

HeadlessContext::~HeadlessContext() { destroyContext(); }

bool HeadlessContext::createContext()
{
    EGLDisplay display = sharedDisplay();
    if (display == EGL_NO_DISPLAY) return false;
    m_display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("[Error] -- create headless GL failed: no OpenGL ES API (0x%x), no context", eglGetError());
        return false;
    }
    // EGL asks for window support unless told otherwise. A surface type of 0 lifts that demand, as
    // a surfaceless display has no windows to offer.
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig can succeed and still match nothing, so the count is checked as well.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        log("[Error] -- create headless GL failed: no OpenGL ES 2 config, no context");
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("[Error] -- create headless GL failed: eglCreateContext (0x%x), no context", eglGetError());
        return false;
    }
    // Stored before makeCurrent(), which works on the member, and so that destroyContext() can
    // clean up if a later step fails.
    m_context = context;
    if (!makeCurrent()) {
        destroyContext();
        return false;
    }
    if (!createFramebuffer()) {
        destroyContext();
        return false;
    }
    return true;
}

// Safe to call twice, or when creation stopped early: without a context it returns at once. The
// framebuffer and texture are not deleted one by one, because they go with the context; their
// names are merely forgotten.
void HeadlessContext::destroyContext()
{
    if (!m_context) return;
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    // EGL puts off destroying a context while it is current, so it is released from this thread
    // first.
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_context)) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, static_cast<EGLContext>(m_context));
    m_context = nullptr;
    m_framebuffer = m_colorTexture = 0;
}

bool HeadlessContext::makeCurrent()
{
    if (!m_context) return false;
    // Skips the switch when this context is already current on the calling thread.
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_context)) return true;
    // With no surfaces there is no window framebuffer to draw into, so frames go to the
    // framebuffer object made by createFramebuffer().
    if (!eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                        static_cast<EGLContext>(m_context))) {
        log("[Error] -- make headless GL current failed (0x%x)", eglGetError());
        return false;
    }
    return true;
}

// Builds a framebuffer of m_width by m_height and leaves it bound. The members are written only at
// the end, after the completeness check, so on failure they still name the previous framebuffer;
// resize() relies on that.
bool HeadlessContext::createFramebuffer()
{
    // Leave the texture binding as found: the renderer caches what it believes is bound.
    GLint previousTexture = 0;
    glCheck(glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture));
    GLuint texture = 0, framebuffer = 0;
    glCheck(glGenTextures(1, &texture));
    glCheck(glBindTexture(GL_TEXTURE_2D, texture));
    // A new texture expects mipmaps by default, and this one has a single level. ES 2.0 also wants
    // clamped wrapping for sizes that are not powers of two.
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST));
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST));
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    // Passing no data leaves the contents undefined, which is why the new framebuffer is cleared
    // to opaque black below.
    glCheck(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
    glCheck(glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture)));
    glCheck(glGenFramebuffers(1, &framebuffer));
    glCheck(glBindFramebuffer(GL_FRAMEBUFFER, framebuffer));
    glCheck(glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0));
    GLenum status = GL_FRAMEBUFFER_COMPLETE;
    glCheck(status = glCheckFramebufferStatus(GL_FRAMEBUFFER));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("[Error] -- create headless framebuffer failed: %dx%d (status 0x%x), no context", m_width, m_height, status);
        glCheck(glBindFramebuffer(GL_FRAMEBUFFER, 0));
        glCheck(glDeleteFramebuffers(1, &framebuffer));
        glCheck(glDeleteTextures(1, &texture));
        return false;
    }
    glCheck(glClearColor(0, 0, 0, 1));
    glCheck(glClear(GL_COLOR_BUFFER_BIT));
    m_framebuffer = framebuffer;
    m_colorTexture = texture;
    return true;
}

bool HeadlessContext::resize(int pixelsWide, int pixelsHigh)
{
    // The GL calls below act on whichever context is current, so this one has to be current before
    // anything is created or deleted.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || !makeCurrent()) {
        log("[Error] -- resize headless framebuffer failed: %dx%d, size kept", pixelsWide, pixelsHigh);
        return false;
    }
    // Remembers the old names, because createFramebuffer() overwrites the members when it
    // succeeds. The old objects are deleted only after the new ones exist.
    GLuint framebuffer = m_framebuffer, texture = m_colorTexture;
    const int oldWidth = m_width, oldHeight = m_height;
    m_width = pixelsWide;
    m_height = pixelsHigh;
    if (!createFramebuffer()) {
        // Puts the size back so that framebufferSize() matches the framebuffer still held.
        m_width = oldWidth;
        m_height = oldHeight;
        return false;
    }
    glCheck(glDeleteFramebuffers(1, &framebuffer));
    glCheck(glDeleteTextures(1, &texture));
    return true;
}

bool HeadlessContext::recreateContext()
{
    // The size members survive this, so the new framebuffer has the same dimensions. If creation
    // fails, the object stays without a context and makeCurrent() returns false.
    destroyContext();
    return createContext();
}

} // namespace engine
