// The backlog and the lists under it, on the headless GL context with the desktop host headless
// and the built content:
//   - opening a full backlog: 30 lines of one or two text lines, every one with a reading over
//     its speaker's name and one over a word (target: 8 ms);
//   - a frame with it open over the story stage's empty scene: main-thread CPU of mainLoop and
//     the draw calls of the frame (target: 0.3 ms CPU);
//   - reloading a grid of 50 cells with a picture and a caption each, as the save screen's slots
//     (target: 5 ms).
// Times are the main thread's CPU time; llvmpipe's raster threads are waited for outside it.
#include "../support/HeadlessStage.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/scene/Scene.hpp"
#include "stage/EventHistoryNode.hpp"
#include "ui/VNCollectionView.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using benchsupport::threadCpuSeconds;

// The headless stage with the desktop host serving the built content and an empty scene running.
struct Stage : benchsupport::DesktopStage {
    engine::RefPtr<engine::Scene> scene;

    Stage() : DesktopStage("backlog") {}
    bool start(benchmark::State& state)
    {
        std::string whyNot;
        if (!openHost(whyNot)) {
            state.SkipWithError(whyNot.c_str());
            return false;
        }
        GameDataUtil::loadGameData();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene.get());
        frames(2);
        return true;
    }
};

std::vector<engine::RefPtr<EventHistory>> fullBacklog()
{
    std::vector<engine::RefPtr<EventHistory>> records;
    for (int i = 0; i < 30; ++i) {
        auto word = EventWord::create("朱雀門", "すざくもん", false, 1, 3);
        word->setOffset(2);
        const char* text = i % 3 == 0 ? "この朱雀門を抜ければ、\n都の真ん中に出る" : "この朱雀門で待っていた";
        records.push_back(EventHistory::createWithHistroy("朱雀公", "すざく", text, {word}, i % 2 ? 10001 : -1));
    }
    return records;
}

void BM_OpenBacklog(benchmark::State& state)
{
    Stage stage;
    if (!stage.start(state)) return;
    const auto records = fullBacklog();
    double cpu = 0;
    long runs = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        auto backlog = EventHistoryNode::createWithArray(records);
        stage.scene->addChild(backlog.get(), 160, 23);
        backlog->show();
        cpu += threadCpuSeconds() - start;
        ++runs;
        state.PauseTiming();
        backlog->removeFromParent();
        backlog.reset();
        stage.frames(1);
        state.ResumeTiming();
    }
    state.counters["cpu_ms_per_open"] = runs ? cpu / double(runs) * 1000 : 0;
    state.SetLabel("target: < 8 ms to open 30 rows with readings");
}
BENCHMARK(BM_OpenBacklog)->Unit(benchmark::kMillisecond)->Iterations(60);

void BM_BacklogFrame(benchmark::State& state)
{
    Stage stage;
    if (!stage.start(state)) return;
    auto backlog = EventHistoryNode::createWithArray(fullBacklog());
    stage.scene->addChild(backlog.get(), 160, 23);
    backlog->show();
    stage.frames(30);   // past the fade
    // The open backlog's own frame, drawn whole: a still one is otherwise not drawn at all.
    engine::Director::shared().setRedrawEveryFrame(true);

    benchsupport::measureFrames(state, stage);
    state.SetLabel("target: < 0.3 ms CPU per frame with the backlog open");
}
BENCHMARK(BM_BacklogFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The save screen's grid: 25 rows of two slots, a picture and a caption in each.
class SlotGrid : public VNCollectionViewDataSource {
public:
    int numberRowOfCellsInCollectionView(VNCollectionView*) override { return 25; }
    int numberColumnOfCellsInCollectionView(VNCollectionView*) override { return 2; }
    float cellHeightForRowAtIndex(VNCollectionView*, int) override { return 99; }
    engine::RefPtr<VNCollectionViewCell> cellForRowAndColumnAtIndex(VNCollectionView*, int index) override
    {
        auto cell = VNCollectionViewCell::create();
        cell->setImageWithPath("in/history/talk_history_bg.pg");
        cell->setSelectImageWithPath("in/common/setting_active_bg.pg");
        cell->setSubTextLabel("No." + std::to_string(index + 1));
        return cell;
    }
};

void BM_ReloadSlotGrid(benchmark::State& state)
{
    Stage stage;
    if (!stage.start(state)) return;
    SlotGrid slots;
    auto grid = VNCollectionView::create();
    grid->setContentSize({420, 220});
    grid->setPosition(240, 135);
    grid->dataSource = &slots;
    stage.scene->addChild(grid.get());
    grid->reloadData();   // the pictures come into the cache once, as on the screen's first show
    double cpu = 0;
    long runs = 0;
    for (auto _ : state) {
        const double start = threadCpuSeconds();
        grid->reloadData();
        cpu += threadCpuSeconds() - start;
        ++runs;
    }
    state.counters["cpu_ms_per_reload"] = runs ? cpu / double(runs) * 1000 : 0;
    state.counters["cells"] = static_cast<double>(grid->getCells().size());
    state.SetLabel("target: < 5 ms to reload 50 cells");
}
BENCHMARK(BM_ReloadSlotGrid)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

BENCHMARK_MAIN();
