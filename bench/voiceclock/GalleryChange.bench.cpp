// The gallery viewer's frame that starts a picture change: the next 720 × 1280 picture read
// through the host, decoded, uploaded and drawn with the one before (the texture is dropped
// before each change, so every change decodes), against a bare PNG decode of the same picture's
// bytes in the same run. Target: the change's frame at most 1.3 × the bare decode (the ratio is
// printed by BM_GalleryChangeFrame as change_over_decode once both have run).
#include "../support/HeadlessStage.hpp"
#include "app/bridge/NativeLauncher.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "voiceclock/RoraziGallerySlideScreen.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr int kCharacter = 0;   // the demo's seven pictures
double g_decodeSeconds = 0;      // per decode, from BM_BarePngDecode

void BM_BarePngDecode(benchmark::State& state)
{
    benchsupport::DesktopStage stage("gallery");
    std::string whyNot;
    if (!stage.openHost(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    const std::vector<std::string> pictures = RoraziUtils::getGallaryImg(kCharacter, true);
    auto bytes = pictures.empty() ? std::nullopt : NativeLauncher::decrypt(pictures[1]);
    if (!bytes) {
        state.SkipWithError("the gallery's pictures are missing: build the content first");
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Image::decode(*bytes, pictures[1]));
    g_decodeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() /
                      static_cast<double>(state.iterations());
}
BENCHMARK(BM_BarePngDecode)->Unit(benchmark::kMillisecond);

void BM_GalleryChangeFrame(benchmark::State& state)
{
    benchsupport::DesktopStage stage("gallery");
    std::string whyNot;
    if (!stage.openHost(whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    engine::RefPtr<engine::Scene> scene = RoraziGallerySlideScreen::scene(kCharacter, 0);
    auto* viewer = scene ? dynamic_cast<RoraziGallerySlideScreen*>(scene->getChildren().front().get()) : nullptr;
    if (!viewer || viewer->getPictures().size() < 2) {
        state.SkipWithError("the gallery's pictures are missing: build the content first");
        return;
    }
    engine::Director& director = engine::Director::shared();
    director.runWithScene(scene.get());
    director.mainLoop();
    double changeSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The motion before ends, and the next picture must be decoded again.
        for (int frame = 0; frame < 8; ++frame) director.mainLoop();
        const auto& pictures = viewer->getPictures();
        const std::size_t next = static_cast<std::size_t>(viewer->getPictureIndex() + 1) % pictures.size();
        engine::TextureCache::shared().removeTextureForKey(pictures[next]);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        viewer->forwardSlide();
        director.mainLoop();
        changeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    if (g_decodeSeconds > 0 && state.iterations() > 0)
        state.counters["change_over_decode"] = changeSeconds / static_cast<double>(state.iterations()) / g_decodeSeconds;
    state.counters["target_ratio"] = 1.3;
}
BENCHMARK(BM_GalleryChangeFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
