// One save from the save screen, as the player's "はい" makes it, on the demo prologue's first line
// running for real: the story's snapshot, the screenshot of the story (drawn into a render
// texture and read back), scaled to 320 × 180 and PNG-encoded, the date stamped, the five
// categories copied and the slot and its thumbnail written whole (temporary file, then rename).
// Budget: 5 ms a save, which also binds the automatic save the story makes on every line (the
// snapshot and the slot without a thumbnail: BM_AutomaticSave). The parts are reported apart:
// snapshot_ms, screenshot_ms (render and read back), thumbnail_ms (scale and encode), write_ms,
// all wall time. The CPU column is the main thread's: the wall time adds the waits for the
// renderer's threads (the screenshot) and for the disk (each file is synced before it replaces
// the old one).
#include "../support/StoryStage.hpp"
#include "data/GameDataUtil.hpp"
#include "shell/SaveScene.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSlot = 0;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool setUp(benchsupport::StoryStage& stage, std::string& whyNot)
{
    if (!stage.open(whyNot)) return false;
    if (!stage.startUntilLine()) {
        whyNot = "no line came up: build the content first";
        return false;
    }
    for (int i = 0; i < 120; ++i) stage.frame();
    if (!stage.story()->getBackupData()) {
        whyNot = "the first line gives no snapshot";
        return false;
    }
    return true;
}

void BM_SaveFromTheSaveScreen(benchmark::State& state)
{
    benchsupport::StoryStage stage("save-slot");
    std::string whyNot;
    if (!setUp(stage, whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    double snapshotMs = 0, screenshotMs = 0, thumbnailMs = 0, writeMs = 0;
    for (auto _ : state) {
        const double start = nowMs();
        auto snapshot = stage.story()->getBackupData();
        const double snapshotDone = nowMs();
        auto screenshot = stage.story()->getScreenshot();
        auto image = screenshot ? screenshot->newImage() : std::nullopt;
        const double screenshotDone = nowMs();
        auto png = image ? image->scaled(SaveScene::kThumbnailWidth, SaveScene::kThumbnailHeight).encodePng(engine::Image::PngEncoding::FastOpaque) : std::nullopt;
        const double thumbnailDone = nowMs();
        SaveScene::stampSaveDate();
        const bool saved = GameDataUtil::saveEventData(*snapshot, kSlot, png ? &*png : nullptr);
        const double writeDone = nowMs();
        if (!saved || !png) {
            state.SkipWithError("the save or its thumbnail failed");
            return;
        }
        snapshotMs += snapshotDone - start;
        screenshotMs += screenshotDone - snapshotDone;
        thumbnailMs += thumbnailDone - screenshotDone;
        writeMs += writeDone - thumbnailDone;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["snapshot_ms"] = snapshotMs / n;
    state.counters["screenshot_ms"] = screenshotMs / n;
    state.counters["thumbnail_ms"] = thumbnailMs / n;
    state.counters["write_ms"] = writeMs / n;
    state.counters["total_ms"] = (snapshotMs + screenshotMs + thumbnailMs + writeMs) / n;
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_SaveFromTheSaveScreen)->Unit(benchmark::kMillisecond)->Iterations(60);

// The same path the screen takes, in one call: what the budget is about.
void BM_SaveSlot(benchmark::State& state)
{
    benchsupport::StoryStage stage("save-slot-call");
    std::string whyNot;
    if (!setUp(stage, whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    for (auto _ : state) {
        auto snapshot = stage.story()->getBackupData();
        auto screenshot = stage.story()->getScreenshot();
        if (!SaveScene::saveSlot(*snapshot, kSlot, screenshot.get())) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond)->Iterations(60);

// The story's own save on every line: the snapshot and the automatic slot, no thumbnail.
void BM_AutomaticSave(benchmark::State& state)
{
    benchsupport::StoryStage stage("save-auto");
    std::string whyNot;
    if (!setUp(stage, whyNot)) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    for (auto _ : state) {
        auto snapshot = stage.story()->getBackupData();
        if (!GameDataUtil::saveEventData(*snapshot, EventScene::kContinueSlot)) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_AutomaticSave)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
