// The busy stage: the story player on a background with three layers and two particle systems,
// three waist-up figures blinking and one looping effect, built by a script of the demo's own
// commands and pictures (bench/support/BusyStage.hpp) and run through Director::mainLoop on the
// headless GL context with the desktop host headless. Three cases of what is over it:
//   line      a three-line line in the text window: at most 12 draw calls, under 0.3 ms of CPU
//             per frame for update, visit and batching;
//   fudo      the same lines floating in the fudo band in the window's place: the same budget;
//   answers   a question with its four answers open (the shade, four buttons and their
//             captions, the question in the window; each caption is a child of its button, so
//             button and caption batches alternate): at most 22 draw calls, under 0.4 ms.
//
// Every frame is drawn whole (the busy frame's own cost; what drawing only the changes saves is
// bench/frame's), timed by benchsupport::measureFrames. On llvmpipe most of the main thread's
// time per frame is the driver's own setup of each batch, so the count of batches is what moves
// the time.
#include "../support/BusyStage.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using benchsupport::BusyWindow;

void runBusyStage(benchmark::State& state, BusyWindow window, const char* target)
{
    benchsupport::StoryStage stage("stage");
    benchsupport::writeBusyStagePack(stage, window);
    std::string whyNot;
    if (!stage.open(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    if (!benchsupport::arrangeBusyBackground()) {
        state.SkipWithError("background 5 has no row: build the content first");
        return;
    }
    engine::Director::shared().setRedrawEveryFrame(true);
    if (!stage.startUntilLine(900, benchsupport::busyStageWaitsAt(window))) {
        state.SkipWithError("the stage did not come up: build the content first");
        return;
    }
    // Let the figures fade in, the particles fill, the line finish and the answers come to rest.
    stage.frames(240);
    benchsupport::measureFrames(state, stage);
    state.SetLabel(target);
}

void BM_BusyStageFrame(benchmark::State& state)
{
    runBusyStage(state, BusyWindow::Line, "target: <= 12 draw calls, < 0.3 ms CPU per frame");
}
void BM_BusyStageFrameWithFudoBand(benchmark::State& state)
{
    runBusyStage(state, BusyWindow::FudoBand, "target: <= 12 draw calls, < 0.3 ms CPU per frame");
}
void BM_BusyStageFrameWithAnswers(benchmark::State& state)
{
    runBusyStage(state, BusyWindow::Answers, "target: <= 22 draw calls, < 0.4 ms CPU per frame");
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_BusyStageFrameWithFudoBand)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_BusyStageFrameWithAnswers)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
