/*
 * Backs pixel tests with one GL context, made on first use and kept until the program ends. A test
 * sizes the screen, draws through the shared renderer, reads the pixels into a Grab and probes
 * them by design point. View and renderer are singletons shared by the tests, so each test binds
 * the context to the view at its start and unbinds it at its end.
 */
#include "support/GLTestSupport.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/scene/GLView.hpp"
#include "support/ProcessDirectory.hpp"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace enginetest {
using namespace engine;

HeadlessContext* testContext()
{
    // A null result is kept as well: creation is not tried again, and later tests skip or fail at
    // once.
    static std::unique_ptr<HeadlessContext> context = HeadlessContext::create(64, 64);
    return context.get();
}

bool glRequired()
{
#ifdef MIRAV_REQUIRE_GL
    return true;
#else
    return false;
#endif
}

Color4B Grab::at(int x, int yFromTop) const
{
    if (x < 0 || yFromTop < 0 || x >= width || yFromTop >= height) return {0, 0, 0, 0};
    // Four bytes a pixel with no row padding: in a 200 wide grab, (3, 2) starts at byte (2 * 200 +
    // 3) * 4 = 1612.
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(yFromTop) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void GLTest::SetUp()
{
    m_context = testContext();
    if (!m_context) MIRAV_SKIP_WITHOUT_GL("no EGL device for a headless GL context");
    m_context->makeCurrent();
    GLView::shared().setContext(m_context);
    useScreen(200, 100, Size(200, 100));
}

void GLTest::TearDown()
{
    // gtest calls TearDown() even after SetUp() skipped, and then there is no context to flush.
    if (!m_context) return;
    Renderer::shared().flush();
    GLView::shared().setContext(nullptr);
}

void GLTest::useScreen(int pixelsWide, int pixelsHigh, Size design)
{
    // Framebuffer and view must get the same pixel size, since grab() measures the context while
    // pixelAtDesign() goes by the view's viewport.
    m_context->resize(pixelsWide, pixelsHigh);
    GLView::shared().setFrameSize(Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)));
    GLView::shared().setDesignResolutionSize(design);
}

void GLTest::drawFrame(const std::function<void(Renderer&)>& body)
{
    Renderer& renderer = Renderer::shared();
    renderer.beginFrame();
    body(renderer);
    renderer.endFrame();
}

Grab GLTest::grab() const
{
    Grab g;
    const Size size = m_context->framebufferSize();
    g.width = static_cast<int>(size.width);
    g.height = static_cast<int>(size.height);
    g.rgba = m_context->readPixels();
    return g;
}

Color4B GLTest::pixelAtDesign(const Grab& g, Vec2 design) const
{
    const GLView& view = GLView::shared();
    const Rect& vp = view.getViewportRect();
    const float px = vp.origin.x + design.x * view.getScale();
    const float pyFromBottom = vp.origin.y + design.y * view.getScale();
    // Design y grows upwards but grab rows run downwards. With scale 1, no viewport offset and 100
    // rows, design y 20.5 floors to 20 and reads row 100 - 1 - 20 = 79.
    return g.at(static_cast<int>(std::floor(px)), g.height - 1 - static_cast<int>(std::floor(pyFromBottom)));
}

RefPtr<Texture2D> solidTexture(int w, int h, Color4B color)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    return Texture2D::createWithImage(Image(w, h, std::move(pixels)));
}

Quad quadFor(const Rect& r, Color4B color)
{
    Quad q;
    q.bl = {r.minX(), r.minY(), color, 0, 1};
    q.br = {r.maxX(), r.minY(), color, 1, 1};
    q.tl = {r.minX(), r.maxY(), color, 0, 0};
    q.tr = {r.maxX(), r.maxY(), color, 1, 0};
    return q;
}

std::filesystem::path scratchDirectory(const std::string& tag)
{
    return miravtest::freshDirectory(tag);
}

LogCapture::LogCapture()
{
    // The listener holds this object's address, so it is removed in the destructor, before m_lines
    // is destroyed.
    m_id = logging::addListener([this](const std::string& line) { m_lines.push_back(line); });
}

LogCapture::~LogCapture() { logging::removeListener(m_id); }

bool LogCapture::contains(const std::string& text) const
{
    for (const auto& line : m_lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

::testing::AssertionResult colorNear(Color4B a, Color4B e, int tolerance)
{
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance &&
        std::abs(a.a - e.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ","
                                         << int(a.a) << ") want (" << int(e.r) << "," << int(e.g) << "," << int(e.b)
                                         << "," << int(e.a) << ")";
}

} // namespace enginetest
