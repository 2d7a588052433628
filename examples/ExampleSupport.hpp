// What the example programs share: their drawing context (a window, or an offscreen frame when
// asked for or when no display is there) on a 480 × 270 design screen, and the screenshot of a
// headless frame, refused when the frame is one flat colour.
#pragma once

#include "engine/base/Log.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/SdlWindowContext.hpp"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace example {

// A 960 × 540 window titled `title` (or the offscreen frame), current and shown by the view.
inline std::unique_ptr<engine::GLContext> openContext(const char* title, bool headless)
{
    std::unique_ptr<engine::GLContext> context;
    if (!headless) context = host::SdlWindowContext::create(title, 960, 540);
    if (!context) context = engine::HeadlessContext::create(960, 540);
    if (!context) return nullptr;
    context->makeCurrent();
    engine::GLView& view = engine::GLView::shared();
    view.setContext(context.get());
    view.setFrameSize(context->framebufferSize());
    view.setDesignResolutionSize(engine::Size(480, 270));
    engine::Renderer::shared().setGLDefaults();
    engine::GLProgramCache::shared().loadDefaultPrograms();
    return context;
}

inline bool isFlat(const std::vector<std::uint8_t>& rgba)
{
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < rgba.size() && colours.size() < 64; i += 4 * 7)
        colours.insert(std::uint32_t(rgba[i]) << 16 | std::uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
    return colours.size() < 64;
}

inline bool saveScreenshot(const engine::GLContext& context, const std::string& path)
{
    const engine::Size size = context.framebufferSize();
    std::vector<std::uint8_t> pixels = context.readPixels();
    if (isFlat(pixels)) {
        engine::log("[Error] -- the frame is (nearly) one colour: nothing was drawn, no screenshot");
        return false;
    }
    auto png = engine::Image(int(size.width), int(size.height), std::move(pixels), false, false).encodePng();
    if (!png || !engine::FileUtils::shared().writeFileAtomically(path, std::string(png->begin(), png->end()))) {
        engine::log("[Error] -- screenshot not written: %s", path.c_str());
        return false;
    }
    std::printf("screenshot written: %s\n", path.c_str());
    return true;
}

} // namespace example
