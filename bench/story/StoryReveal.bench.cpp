// The story player's own work per frame while a line is revealed: one Director::mainLoop with its
// actions, EventScene's frame (state machine, end-of-reveal and auto checks, input) and the text's
// reveal step, on a three-line line at the slowest speed. Drawing is bench/frame's. Target: under
// 0.05 ms per frame. The scene runs for real: headless GL for the font, the desktop host headless,
// the game data of the built content, and a one-line script in front of it.
#include "../support/HeadlessStage.hpp"
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/player/EventScene.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

fs::path writePack()
{
    fs::path pack = fs::temp_directory_path() / ("mirav-bench-story-" + std::to_string(::getpid()));
    fs::remove_all(pack);
    writeFile(pack / "story/start.tg",
              "<サブイベント 名前=\"イベント・データ初期化\"></サブイベント>"
              "<サブイベント 名前=\"イベント・序章\"><話者>-1</話者>"
              "都の<用語>用語・神獣</用語>は、春の朝に目を覚ます。<改行/>"
              "<ルビ>ルビ・朱雀門</ルビ>の上を、花びらが舞っている。<改行/>"
              "鐘の音が、遠くまで響いていく■</サブイベント>");
    writeFile(pack / "other/eventlist.tg",
              "<table><row><名前>イベント・データ初期化</名前><ファイル名>start</ファイル名><ID番号>0</ID番号></row>"
              "<row><名前>イベント・序章</名前><ファイル名>start</ファイル名><ID番号>1</ID番号></row></table>");
    writeFile(pack / "idacc/reakmark.tg", "<root><イベント・序章><data><text>x</text><num>1</num></data></イベント・序章></root>");
    return pack;
}

void BM_StoryFrameWhileRevealing(benchmark::State& state)
{
    engine::logging::setQuiet(true);
    const fs::path pack = writePack();
    const std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
    engine::HeadlessContext* context = benchsupport::startHeadlessStage(pack, content);
    if (!context) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }

    host::DesktopHostConfig config;
    config.resourceDirectory = pack.string() + "/";
    config.sdResourceDirectory = content;
    config.writableDirectory = (pack / "data").string() + "/";
    config.headless = true;
    host::DesktopHost desktop(config);
    desktop.start();
    HostEntryPoints::attach(&desktop);

    GameDataUtil::loadGameData();
    GameDataUtil::getCoreDataObject("環境設定")->set("台詞速度", engine::Value("0"));   // the slowest reveal
    auto scene = EventScene::sceneWithLoadNumber(-1);
    auto* story = static_cast<EventScene*>(scene->getChildByTag(EventScene::kLayerTag));
    engine::Director& director = engine::Director::shared();
    director.runWithScene(scene.get());
    for (int i = 0; i < 200 && story->getFunctionId() != kEventFunctionID::OutputDaihon; ++i) director.mainLoop();
    if (story->getFunctionId() != kEventFunctionID::OutputDaihon) {
        state.SkipWithError("the line did not come up: build the content first");
        return;
    }
    NovelLabel* label = story->getNovelNode()->getNovelLabel();

    // Whole frames of the director, drawing left out (on demand, never asked): the actions, the
    // story's frame and the reveal's step, as the program runs them. Calling the two update()s by
    // hand timed a few loads and stores the compiler kept in registers.
    director.setDrawOnDemand(true);
    int restarts = 0;
    for (auto _ : state) {
        desktop.beginFrame();
        director.mainLoop();
        if (label->isEndText()) {
            state.PauseTiming();
            label->moveStart(0);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.counters["reveals_restarted"] = restarts;
    state.SetLabel("target: < 0.05 ms per frame");

    director.reset();
    HostEntryPoints::attach(nullptr);
    engine::GLView::shared().setContext(nullptr);
    fs::remove_all(pack);
}
BENCHMARK(BM_StoryFrameWhileRevealing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
