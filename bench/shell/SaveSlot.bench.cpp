// One save from the save screen, as the player's "はい" makes it, on the demo prologue's first line
// running for real: the story's snapshot, the screenshot of the story (drawn at 320 × 180 into
// a render texture and read back), PNG-encoded, the date stamped, the five categories copied and
// the slot and its thumbnail written whole (temporary file, then rename).
// Budget: 5 ms a save, which also binds the automatic save the story makes on every line (the
// snapshot and the slot without a thumbnail: BM_AutomaticSave). The parts are reported apart:
// snapshot_ms, screenshot_ms (render and read back), thumbnail_ms (encode), write_ms, all wall
// time. The CPU column is the main thread's: the wall time adds the waits for the renderer's
// threads (the screenshot) and for the disk (the slot is synced before it replaces the old one).
#include "../support/StoryStage.hpp"
#include "data/GameDataUtil.hpp"
#include "shell/SaveScene.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSlot = 0;

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The story run to its first line; why it could not be, or empty.
std::string openOnTheFirstLine(benchsupport::StoryStage& stage)
{
    std::string whyNot;
    if (!stage.open(whyNot)) return whyNot;
    if (!stage.startUntilLine()) return "no line came up: build the content first";
    for (int i = 0; i < 120; ++i) stage.frame();
    // The software renderer draws on its own threads: without this the first save's read-back
    // would wait for all the frames above.
    glFinish();
    if (!stage.story()->getBackupData()) return "the first line gives no snapshot";
    return "";
}

// False, with the case skipped for the reason, when the story is not on its first line.
bool setUp(benchsupport::StoryStage& stage, benchmark::State& state)
{
    const std::string whyNot = openOnTheFirstLine(stage);
    if (!whyNot.empty()) state.SkipWithError(whyNot.c_str());
    return whyNot.empty();
}

void BM_SaveFromTheSaveScreen(benchmark::State& state)
{
    benchsupport::StoryStage stage("save-slot");
    if (!setUp(stage, state)) return;
    double snapshotMs = 0, screenshotMs = 0, thumbnailMs = 0, writeMs = 0;
    for (auto _ : state) {
        const double start = nowMs();
        auto snapshot = stage.story()->getBackupData();
        const double snapshotDone = nowMs();
        auto screenshot = stage.story()->getScreenshot(SaveScene::kThumbnailWidth, SaveScene::kThumbnailHeight);
        auto image = screenshot ? screenshot->newImage() : std::nullopt;
        const double screenshotDone = nowMs();
        auto png = image ? image->encodePng(engine::Image::PngEncoding::FastOpaque) : std::nullopt;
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
    if (!setUp(stage, state)) return;
    for (auto _ : state) {
        auto snapshot = stage.story()->getBackupData();
        auto screenshot = stage.story()->getScreenshot(SaveScene::kThumbnailWidth, SaveScene::kThumbnailHeight);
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
    if (!setUp(stage, state)) return;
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
