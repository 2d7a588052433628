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
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "stage/EventHistoryNode.hpp"
#include "ui/VNCollectionView.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The headless stage with the desktop host serving the built content; ends it on destruction.
struct Stage {
    fs::path pack = fs::temp_directory_path() / ("mirav-bench-backlog-" + std::to_string(::getpid()));
    std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
    engine::HeadlessContext* context = nullptr;   // the process's, borrowed
    std::unique_ptr<host::DesktopHost> desktop;
    engine::RefPtr<engine::Scene> scene;

    bool start()
    {
        engine::logging::setQuiet(true);
        fs::create_directories(pack / "data");
        context = benchsupport::startHeadlessStage(pack, content);
        if (!context) return false;
        host::DesktopHostConfig config;
        config.resourceDirectory = content;
        config.writableDirectory = (pack / "data").string() + "/";
        config.headless = true;
        desktop = std::make_unique<host::DesktopHost>(config);
        desktop->start();
        HostEntryPoints::attach(desktop.get());
        GameDataUtil::loadGameData();
        scene = engine::Scene::create();
        engine::Director::shared().runWithScene(scene.get());
        frames(2);
        return true;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            desktop->beginFrame();
            engine::Director::shared().mainLoop();
        }
    }
    ~Stage()
    {
        engine::Director::shared().reset();
        HostEntryPoints::attach(nullptr);
        engine::GLView::shared().setContext(nullptr);
        fs::remove_all(pack);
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
    if (!stage.start()) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }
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
    if (!stage.start()) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }
    auto backlog = EventHistoryNode::createWithArray(fullBacklog());
    stage.scene->addChild(backlog.get(), 160, 23);
    backlog->show();
    stage.frames(30);   // past the fade
    // The open backlog's own frame, drawn whole: a still one is otherwise not drawn at all.
    engine::Director::shared().setRedrawEveryFrame(true);

    engine::Renderer& renderer = engine::Renderer::shared();
    double cpu = 0;
    long frames = 0;
    int drawCalls = 0, mostDrawCalls = 0;
    for (auto _ : state) {
        stage.desktop->beginFrame();
        const double start = threadCpuSeconds();
        engine::Director::shared().mainLoop();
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
    if (!stage.start()) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }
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
