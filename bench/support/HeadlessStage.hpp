// HeadlessStage: what every frame benchmark sets up before it draws: search paths over a scratch
// pack and the built content, a 1280x720 headless GL context, and the 480x270 design space; the
// desktop host headless on top of it (DesktopStage); and the frame benchmarks' one way of timing
// a frame (measureFrames).
#pragma once

#include "app/bridge/HostEntryPoints.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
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

inline double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Every thread of the process: llvmpipe's raster threads do most of a frame's work.
inline double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The headless stage with the desktop host headless, attached, over an empty scratch pack of
// this process; everything is ended on destruction.
class DesktopStage {
public:
    explicit DesktopStage(const std::string& name)
        : m_content(std::string(MIRAV_CONTENT_DIR) + "/"),
          m_pack(std::filesystem::temp_directory_path() / ("mirav-bench-" + name + "-" + std::to_string(::getpid())))
    {
        engine::logging::setQuiet(true);
        std::filesystem::remove_all(m_pack);
        std::filesystem::create_directories(m_pack / "data");
    }
    virtual ~DesktopStage()
    {
        engine::Director::shared().reset();
        engine::TextureCache::shared().removeAllTextures();
        HostEntryPoints::attach(nullptr);
        engine::GLView::shared().setContext(nullptr);
        m_desktop.reset();
        std::filesystem::remove_all(m_pack);
    }
    DesktopStage(const DesktopStage&) = delete;
    DesktopStage& operator=(const DesktopStage&) = delete;

    const std::filesystem::path& pack() const { return m_pack; }
    const std::string& content() const { return m_content; }
    host::DesktopHost& desktop() { return *m_desktop; }
    engine::HeadlessContext* context() const { return m_context; }

    // The host serves the built content, or the pack in front of it; false (with the reason)
    // where there is no EGL device.
    bool openHost(std::string& whyNot, bool packInFront = false)
    {
        m_context = startHeadlessStage(m_pack, m_content);
        if (!m_context) {
            whyNot = "no EGL device for a headless context";
            return false;
        }
        host::DesktopHostConfig config;
        config.resourceDirectory = packInFront ? m_pack.string() + "/" : m_content;
        if (packInFront) config.sdResourceDirectory = m_content;
        config.writableDirectory = (m_pack / "data").string() + "/";
        config.headless = true;
        m_desktop = std::make_unique<host::DesktopHost>(config);
        m_desktop->start();
        HostEntryPoints::attach(m_desktop.get());
        return true;
    }

    void frame()
    {
        m_desktop->beginFrame();
        engine::Director::shared().mainLoop();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) frame();
    }

private:
    std::string m_content;
    std::filesystem::path m_pack;
    engine::HeadlessContext* m_context = nullptr;   // the process's, borrowed
    std::unique_ptr<host::DesktopHost> m_desktop;
};

// One frame a benchmark iteration, timed as the frame benchmarks time it: the main thread's CPU
// of one mainLoop() (actions, timers, the tree's visit, batching and GL submission); llvmpipe's
// raster threads are waited for outside it with glFinish. Counters: cpu_ms_per_frame, draw_calls
// of the last frame and the most of any frame, and underlaid_draws: the bottom draws of the last
// frame drawn from their composed copy.
inline void measureFrames(benchmark::State& state, DesktopStage& stage)
{
    engine::Director& director = engine::Director::shared();
    engine::Renderer& renderer = engine::Renderer::shared();
    double cpu = 0;
    long frames = 0;
    int drawCalls = 0, mostDrawCalls = 0;
    for (auto _ : state) {
        stage.desktop().beginFrame();
        const double start = threadCpuSeconds();
        director.mainLoop();
        cpu += threadCpuSeconds() - start;
        ++frames;
        drawCalls = renderer.drawCallsLastFrame();
        mostDrawCalls = std::max(mostDrawCalls, drawCalls);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_frame"] = frames ? cpu / double(frames) * 1000 : 0;
    state.counters["draw_calls"] = drawCalls;
    state.counters["draw_calls_most"] = mostDrawCalls;
    state.counters["underlaid_draws"] = static_cast<double>(renderer.lastFrameReport().underlaid);
}

} // namespace benchsupport
