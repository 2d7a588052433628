// The talk screen's figure while it speaks and blinks: the per-frame update of its eyes and mouth
// (state steps and the picture changes they make), for the demo's 00010000 on the headless
// context with the desktop host serving the built content. Target: under 0.05 ms a frame.
//
// Time is one frame's update (the µs column; 0.05 ms = 50 µs). Counter cache_misses: reads of a picture from the host after the warm-up (one whole blink and
// every mouth shape seen); every change after that must be a texture-cache hit, so it is 0.
#include "../support/HeadlessStage.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "voiceclock/RoraziCharacterNode.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

namespace {

void BM_FigureSpeakingAndBlinking(benchmark::State& state)
{
    benchsupport::DesktopStage stage("figure");
    std::string whyNot;
    if (!stage.openHost(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }

    auto scene = engine::Scene::create();
    engine::Director::shared().runWithScene(scene.get());
    engine::Director::shared().mainLoop();
    auto figure = RoraziCharacterNode::createWithWuId(10000);
    scene->addChild(figure.get());
    figure->show(false);
    if (!figure->getChildByTag(RoraziCharacterNode::kBaseTag)) {
        state.SkipWithError("the figure's pictures are missing: build the content first");
        return;
    }
    figure->voiceStart();

    std::atomic<int> reads{0};
    const int listener = engine::logging::addListener([&](const std::string& line) {
        if (line.rfind("decrypt length", 0) == 0) ++reads;
    });
    // Warm-up: one whole blink and every speech shape.
    for (int i = 0; i < 400; ++i) figure->update(1.0f / 60);
    const int readsBefore = reads.load();

    for (auto _ : state) figure->update(1.0f / 60);

    state.counters["cache_misses"] = reads.load() - readsBefore;
    engine::logging::removeListener(listener);
    figure->dismiss(0);
}
BENCHMARK(BM_FigureSpeakingAndBlinking)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
