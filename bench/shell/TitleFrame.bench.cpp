// The title's frame: the background, six particle systems (smoke, four kinds of petals, sparks),
// the logo, the rights line and the pulsing prompt, run through Director::mainLoop on the headless
// GL context with the desktop host headless, after 10 s so the systems are full. Target: under
// 0.3 ms of CPU per frame; the draw calls are reported.
//
// Time is the main thread's CPU time of one mainLoop() (particles moved and emitted, the tree's
// visit, batching and GL submission); llvmpipe's raster threads are waited for outside it
// (benchsupport::measureFrames).
#include "../support/HeadlessStage.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/TitleScene.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_TitleFrame(benchmark::State& state)
{
    benchsupport::DesktopStage stage("title");
    std::string whyNot;
    if (!stage.openHost(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    GameDataUtil::loadGameData();

    auto scene = TitleScene::scene();
    if (!scene) {
        state.SkipWithError("the title could not be made: build the content first");
        return;
    }
    int systems = 0, particles = 0;
    engine::Director& director = engine::Director::shared();
    director.runWithScene(scene.get());
    stage.frames(600);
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
    benchsupport::measureFrames(state, stage);
    state.counters["particles"] = particles;
    state.SetLabel("target: < 0.3 ms CPU per frame");
}
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
