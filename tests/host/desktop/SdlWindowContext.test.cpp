#include "support/GLTestSupport.hpp"

#include "engine/render/ContextRecovery.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/SdlWindowContext.hpp"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define MIRAV_LEAK_CHECK_OFF() __lsan_disable()
#define MIRAV_LEAK_CHECK_ON() __lsan_enable()
#else
#define MIRAV_LEAK_CHECK_OFF() (void)0
#define MIRAV_LEAK_CHECK_ON() (void)0
#endif

using namespace engine;
using namespace enginetest;
using host::SdlWindowContext;

namespace {
// The same drawing code, on a real SDL window. Without a display SDL's offscreen driver still
// gives a window with a GLES 2 context, so this runs on CI machines too.
// The GL driver SDL loads for the window keeps allocations in its globals and SDL unloads it
// again, so the leak checker would count them as ours: it looks away for this fixture's tests.
class SdlWindowContextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MIRAV_LEAK_CHECK_OFF();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        m_window = SdlWindowContext::create("mirav test", 200, 100);
        if (!m_window) MIRAV_SKIP_WITHOUT_GL("no SDL video device with a GL context");
        GLView::shared().setContext(m_window.get());
        // Another context was current before: for the renderer this is a lost context.
        recoverLostContext();
    }
    void TearDown() override
    {
        if (m_window) {
            GLView::shared().setContext(nullptr);
            m_window.reset();
            if (HeadlessContext* headless = testContext()) {
                headless->makeCurrent();
                recoverLostContext();
            }
        }
        MIRAV_LEAK_CHECK_ON();
    }
    Color4B drawAndProbe(Size design, Rect quad, int x, int yFromTop)
    {
        GLView::shared().setFrameSize(m_window->framebufferSize());
        GLView::shared().setDesignResolutionSize(design);
        Renderer& r = Renderer::shared();
        r.beginFrame();
        r.addQuad(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(quad, {0, 255, 0, 255}));
        r.endFrame();
        // Read before present(): after a swap the back buffer's contents are undefined.
        const std::vector<std::uint8_t> pixels = m_window->readPixels();
        const int width = static_cast<int>(m_window->framebufferSize().width);
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(yFromTop) * width + x) * 4];
        m_window->present();
        return {p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<SdlWindowContext> m_window;
};
} // namespace

TEST_F(SdlWindowContextTest, DrawsIntoTheWindowAndTurnsToPortrait)
{
    ASSERT_NE(m_window->window(), nullptr);
    EXPECT_EQ(m_window->framebufferSize(), Size(200, 100));
    EXPECT_FALSE(m_window->isPortrait());
    // The right half of a 100x50 design on 200x100 pixels.
    EXPECT_TRUE(colorNear(drawAndProbe({100, 50}, Rect(50, 0, 50, 50), 150, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(drawAndProbe({100, 50}, Rect(50, 0, 50, 50), 50, 50), {0, 0, 0, 255}));

    // A recreated context comes back through the same recovery path.
    ASSERT_TRUE(m_window->recreateContext());
    recoverLostContext();
    EXPECT_TRUE(colorNear(drawAndProbe({100, 50}, Rect(50, 0, 50, 50), 150, 50), {0, 255, 0, 255}));

    // SDL's offscreen driver keeps the drawing surface at its first size, so the turn is only
    // drawn where a display (or a virtual one, xvfb-run) resizes real window surfaces.
    m_window->setPortrait(true);
    EXPECT_TRUE(m_window->isPortrait());
    EXPECT_EQ(m_window->framebufferSize(), Size(100, 200));
    if (std::string(SDL_GetCurrentVideoDriver()) == "offscreen") return;
    // The top half of a 50x100 design on 100x200 pixels.
    EXPECT_TRUE(colorNear(drawAndProbe({50, 100}, Rect(0, 50, 50, 50), 50, 50), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(drawAndProbe({50, 100}, Rect(0, 50, 50, 50), 50, 150), {0, 0, 0, 255}));
}
