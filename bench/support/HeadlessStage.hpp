// HeadlessStage: what every frame benchmark sets up before it draws: search paths over a scratch
// pack and the built content, a 1280x720 headless GL context, and the 480x270 design space.
#pragma once

#include "engine/render/GLProgramCache.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/GLView.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace benchsupport {

// The process's one headless context (borrowed; null when no EGL device can be had, and the
// caller skips the benchmark): the names the renderer and the caches keep belong to the context
// they were made in, so every benchmark of a program draws in the same one.
inline engine::HeadlessContext* startHeadlessStage(const std::filesystem::path& pack, const std::string& content)
{
    engine::FileUtils::shared().setSearchPaths({pack.string() + "/", content});
    engine::FileUtils::shared().setWritablePath((pack / "data").string() + "/");
    static std::unique_ptr<engine::HeadlessContext> context = engine::HeadlessContext::create(1280, 720);
    if (!context) return nullptr;
    context->makeCurrent();
    engine::GLView& view = engine::GLView::shared();
    view.setContext(context.get());
    view.setFrameSize(engine::Size(1280, 720));
    view.setDesignResolutionSize(engine::Size(480, 270));
    engine::Renderer::shared().setGLDefaults();
    engine::GLProgramCache::shared().loadDefaultPrograms();
    return context.get();
}

} // namespace benchsupport
