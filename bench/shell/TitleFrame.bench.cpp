// The title's frame: the background, six particle systems (smoke, four kinds of petals, sparks),
// the logo, the rights line and the pulsing prompt, run through Director::mainLoop on the headless
// GL context with the desktop host headless, after 10 s so the systems are full. Target: under
// 0.3 ms of CPU per frame; the draw calls are reported.
//
// Time is the main thread's CPU time of one mainLoop() (particles moved and emitted, the tree's
// visit, batching and GL submission); llvmpipe's raster threads are waited for outside it.
#include "../support/HeadlessStage.hpp"
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "shell/TitleScene.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_TitleFrame(benchmark::State& state)
{
    engine::logging::setQuiet(true);
    const std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
    const fs::path scratch = fs::temp_directory_path() / ("mirav-bench-title-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "data");
    engine::HeadlessContext* context = benchsupport::startHeadlessStage(scratch, content);
    if (!context) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }
    host::DesktopHostConfig config;
    config.resourceDirectory = content;
    config.writableDirectory = (scratch / "data").string() + "/";
    config.headless = true;
    host::DesktopHost desktop(config);
    desktop.start();
    HostEntryPoints::attach(&desktop);
    GameDataUtil::loadGameData();

    auto scene = TitleScene::scene();
    if (!scene) {
        state.SkipWithError("the title could not be made: build the content first");
        return;
    }
    int systems = 0, particles = 0;
    engine::Director& director = engine::Director::shared();
    director.runWithScene(scene.get());
    for (int i = 0; i < 600; ++i) {
        desktop.beginFrame();
        director.mainLoop();
    }
    for (const auto& child : scene->getChildren().front()->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) {
            ++systems;
            particles += static_cast<int>(p->getParticleCount());
        }
    if (systems != 6) {
        state.SkipWithError("the title has not its six particle systems: build the content first");
        return;
    }

    // The title's frame itself, drawn whole every frame as it was measured (bench/frame measures
    // what drawing only the changes saves).
    director.setRedrawEveryFrame(true);
    engine::Renderer& renderer = engine::Renderer::shared();
    double cpu = 0;
    long frames = 0;
    int drawCalls = 0, mostDrawCalls = 0;
    for (auto _ : state) {
        desktop.beginFrame();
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
    state.counters["particles"] = particles;
    state.SetLabel("target: < 0.3 ms CPU per frame");

    director.reset();
    HostEntryPoints::attach(nullptr);
    engine::GLView::shared().setContext(nullptr);
    fs::remove_all(scratch);
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
