// Shared by the pixel tests: one headless context for the whole test program (GL names from one
// context mean nothing in another), a fixture that points the view at it and skips where no EGL
// device exists (fails, when the build requires GL), frame grabs probed by design point, and a
// log capture.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace enginetest {

engine::HeadlessContext* testContext();

// Whether a machine without GL fails the GL tests instead of skipping them (MIRAV_REQUIRE_GL=ON,
// as in CI): a lost driver must not pass the suite by skipping it.
bool glRequired();

// Ends a test (or its SetUp) that has no GL: skipped, or failed when GL is required.
#define MIRAV_SKIP_WITHOUT_GL(why)                                                \
    do {                                                                          \
        if (::enginetest::glRequired()) GTEST_FAIL() << (why) << " (GL required)"; \
        GTEST_SKIP() << (why);                                                    \
    } while (0)

// A picture read back from a framebuffer, rows top first.
struct Grab {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    engine::Color4B at(int x, int yFromTop) const;
};

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Resizes the framebuffer and sets the design resolution (show-all).
    void useScreen(int pixelsWide, int pixelsHigh, engine::Size design);
    // One frame: begin, the body, end.
    void drawFrame(const std::function<void(engine::Renderer&)>& body);
    Grab grab() const;
    // The screen pixel at the centre of a design point's footprint.
    engine::Color4B pixelAtDesign(const Grab& g, engine::Vec2 design) const;

    engine::HeadlessContext* m_context = nullptr;
};

// A texture of one colour (straight alpha as given; the texture premultiplies).
engine::RefPtr<engine::Texture2D> solidTexture(int w, int h, engine::Color4B color);
// A quad covering a design rectangle with the whole texture (v = 0 at its top).
engine::Quad quadFor(const engine::Rect& rect, engine::Color4B color = {255, 255, 255, 255});

// A fresh directory of this test process (ctest runs tests in parallel processes).
std::filesystem::path scratchDirectory(const std::string& tag);

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& text) const;

private:
    int m_id = 0;
    std::vector<std::string> m_lines;
};

// Colours within a small tolerance (filtering and rounding differ by a step or two).
::testing::AssertionResult colorNear(engine::Color4B actual, engine::Color4B expected, int tolerance = 3);

} // namespace enginetest
