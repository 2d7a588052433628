// The whole frame, renderer included: the story player through Director::mainLoop on the 1280 × 720
// headless context, each frame waited for with glFinish, and timed as CPU of the whole process
// (llvmpipe's raster threads do most of the work; the main thread alone is main_ms). Three
// screens: a still text screen (background 2 with its layers, a revealed line, the end marker
// blinking), the demo prologue's first line (petals, clouds and birds, the movie tapped away),
// and the busy stage (bench/support/BusyStage.hpp). Each is drawn two ways:
//   whole    every frame drawn whole and presented, changed or not (the loop before the engine
//            tracked changes: the baseline);
//   changes  as the director draws now: nothing when nothing changed, else what changed.
// The ratio changes / whole of each screen is the saving, measured in this one run.
#include "../support/BusyStage.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>

namespace {

enum Screen { kStillText, kPrologueFirstLine, kBusyStage };
enum Mode { kWhole, kChanges };
const char* const kScreenNames[] = {"still text", "prologue first line", "busy stage"};

// CPU ms per frame of each screen and mode, for the ratios.
std::map<std::pair<int, int>, double>& measured()
{
    static std::map<std::pair<int, int>, double> results;
    return results;
}

bool setUp(Screen screen, benchsupport::StoryStage& stage, std::string& whyNot)
{
    if (screen == kStillText)
        benchsupport::writeStoryPack(stage.pack(), "<背景>2</背景><話者>-1</話者>都の朝は、静かに明ける。<改行/>"
                                                   "鐘の音が、遠くまで響いていく■");
    if (screen == kBusyStage) benchsupport::writeBusyStagePack(stage);
    if (!stage.open(whyNot)) return false;
    if (screen == kBusyStage && !benchsupport::arrangeBusyBackground()) {
        whyNot = "background 5 has no row: build the content first";
        return false;
    }
    if (!stage.startUntilLine()) {
        whyNot = "no line came up: build the content first";
        return false;
    }
    // The line revealed, figures faded in, particles filled.
    for (int i = 0; i < 300; ++i) stage.frame();
    return true;
}

void BM_WholeFrame(benchmark::State& state)
{
    const auto screen = static_cast<Screen>(state.range(0));
    const auto mode = static_cast<Mode>(state.range(1));
    benchsupport::StoryStage stage("frame");
    std::string whyNot;
    if (!setUp(screen, stage, whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    engine::Director& director = engine::Director::shared();
    director.setRedrawEveryFrame(mode == kWhole);
    // Warm: llvmpipe compiles a shader variant the first time a state is drawn.
    for (int i = 0; i < 60; ++i) stage.frame();
    glFinish();

    engine::Renderer& renderer = engine::Renderer::shared();
    const std::uint64_t drawCallsBefore = renderer.totalDrawCalls();
    const std::uint64_t presentedBefore = director.getPresentedFrames();
    double processCpu = 0, mainCpu = 0;
    long frames = 0;
    for (auto _ : state) {
        const double process = benchsupport::processCpuSeconds(), main = benchsupport::threadCpuSeconds();
        stage.frame();
        glFinish();
        processCpu += benchsupport::processCpuSeconds() - process;
        mainCpu += benchsupport::threadCpuSeconds() - main;
        ++frames;
    }
    const double msPerFrame = processCpu / double(frames) * 1000;
    measured()[{screen, mode}] = msPerFrame;
    state.counters["cpu_ms"] = msPerFrame;
    state.counters["main_ms"] = mainCpu / double(frames) * 1000;
    state.counters["cpu_s_per_s"] = msPerFrame * 60 / 1000;   // at 60 frames a second
    state.counters["draw_calls"] = double(renderer.totalDrawCalls() - drawCallsBefore) / double(frames);
    state.counters["presented"] = double(director.getPresentedFrames() - presentedBefore) / double(frames);
    std::string label = std::string(kScreenNames[screen]) + (mode == kWhole ? ", whole" : ", changes");
    auto whole = measured().find({screen, kWhole});
    if (mode == kChanges && whole != measured().end() && whole->second > 0)
        label += ", " + std::to_string(msPerFrame / whole->second).substr(0, 5) + " of whole";
    state.SetLabel(label);
}
BENCHMARK(BM_WholeFrame)
    ->ArgsProduct({{kStillText, kPrologueFirstLine, kBusyStage}, {kWhole, kChanges}})
    ->ArgNames({"screen", "mode"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
