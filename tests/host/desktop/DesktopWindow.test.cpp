// The desktop window against a display: it opens and turns no larger than the display's usable
// area, aspect kept. SDL's offscreen driver gives a 1024 × 768 display on every machine, so the
// sizes are the same with or without a screen.
#include "host/desktop/DesktopHost.hpp"
#include "host/desktop/SdlWindowContext.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using host::SdlWindowContext;
using WindowSize = SdlWindowContext::WindowSize;

namespace host {
void PrintTo(const SdlWindowContext::WindowSize& size, std::ostream* out) { *out << size.width << "x" << size.height; }
} // namespace host

namespace {

WindowSize sizeOf(SDL_Window* window)
{
    WindowSize size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver SDL loads keeps allocations in its globals; they are not ours.
        __lsan_disable();
#endif
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override
    {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
};

} // namespace

TEST(WindowFit, ShrinksToTheUsableAreaKeepingTheAspectAndNeverGrows)
{
    struct Case {
        WindowSize wanted, usable, fitted;
    };
    const Case cases[] = {
        {{720, 1280}, {1600, 900}, {506, 900}},     // the voice clock on a 900-pixel-high screen
        {{1280, 720}, {1024, 600}, {1024, 576}},    // the story on a small landscape display
        {{1280, 720}, {1920, 1080}, {1280, 720}},   // fits: kept as asked
        {{1280, 720}, {1280, 720}, {1280, 720}},
        {{270, 480}, {100, 100}, {56, 100}},
        {{1280, 720}, {0, 0}, {1280, 720}},         // no usable area known: as asked
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlWindowContext::fitInside(c.wanted, c.usable), c.fitted)
            << ::testing::PrintToString(c.wanted) << " in " << ::testing::PrintToString(c.usable);
    }
}

// A 720 × 1280 window opened on a 900-pixel-high screen, 420 pixels of it off-screen.
TEST_F(DesktopWindow, TheFirstWindowAndEachTurnFitTheDisplayAndTurningBackRestoresTheLandscapeSize)
{
    auto portrait = SdlWindowContext::create("mirav test", 720, 1280);
    if (!portrait) GTEST_SKIP() << "no SDL video device";
    EXPECT_EQ(sizeOf(portrait->window()), (WindowSize{432, 768}));
    portrait.reset();

    auto window = SdlWindowContext::create("mirav test", 1280, 720);
    ASSERT_TRUE(window);
    EXPECT_EQ(sizeOf(window->window()), (WindowSize{1024, 576}));
    int x = 0, y = 0;
    SDL_GetWindowPosition(window->window(), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 96);   // centred in the usable area

    host::DesktopHostConfig config;
    host::DesktopHost host(config);   // not started: no sound device is opened
    host.setWindow(window->window());
    host.changeOrientation(1);
    EXPECT_EQ(sizeOf(window->window()), (WindowSize{432, 768}));
    SDL_GetWindowPosition(window->window(), &x, &y);
    EXPECT_EQ(x, 296);
    EXPECT_EQ(y, 0);
    host.changeOrientation(0);
    EXPECT_EQ(sizeOf(window->window()), (WindowSize{1024, 576}));

    // A window the player made smaller turns at that size, which fits as it is.
    SDL_SetWindowSize(window->window(), 640, 360);
    host.changeOrientation(1);
    EXPECT_EQ(sizeOf(window->window()), (WindowSize{360, 640}));
    host.changeOrientation(0);
    EXPECT_EQ(sizeOf(window->window()), (WindowSize{640, 360}));
    host.setWindow(nullptr);
}
