// The busy stage: the story player on a background with three layers and two particle systems,
// three waist-up figures blinking, a line in the text window and one looping effect, built by a
// script of the demo's own commands and pictures and run through Director::mainLoop on the
// headless GL context with the desktop host headless. Target: at most 12 draw calls and under
// 0.3 ms of CPU per frame for update, visit and batching.
//
// Every frame is drawn whole (the busy frame's own cost; what drawing only the changes saves is
// bench/frame's). Time is the main thread's CPU time of one mainLoop() (actions, the story's frame,
// figures, particles, the tree's visit, quad batching and GL submission); llvmpipe's raster threads are
// waited for outside the measurement with glFinish. Counters: draw_calls of the last frame and the
// most of any frame. On llvmpipe most of the main thread's time per frame is the driver's own
// setup of each batch, so the count of batches is what moves the time.
#include "../support/BusyStage.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

void BM_BusyStageFrame(benchmark::State& state)
{
    benchsupport::StoryStage stage("stage");
    benchsupport::writeBusyStagePack(stage);
    std::string whyNot;
    if (!stage.open(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    if (!benchsupport::arrangeBusyBackground()) {
        state.SkipWithError("background 5 has no row: build the content first");
        return;
    }
    engine::Director& director = engine::Director::shared();
    director.setRedrawEveryFrame(true);
    if (!stage.startUntilLine()) {
        state.SkipWithError("the line did not come up: build the content first");
        return;
    }
    // Let the figures fade in, the particles fill and the line finish.
    for (int i = 0; i < 240; ++i) stage.frame();

    engine::Renderer& renderer = engine::Renderer::shared();
    double cpu = 0;
    long frames = 0;
    int drawCalls = 0, mostDrawCalls = 0;
    for (auto _ : state) {
        stage.desktop().beginFrame();
        const double start = benchsupport::threadCpuSeconds();
        director.mainLoop();
        cpu += benchsupport::threadCpuSeconds() - start;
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
    state.SetLabel("target: <= 12 draw calls, < 0.3 ms CPU per frame");
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
