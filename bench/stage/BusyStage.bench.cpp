// The busy stage: the story player on a background with three layers and two particle systems,
// three waist-up figures blinking, a line in the text window and one looping effect, built by a
// script of the demo's own commands and pictures and run through Director::mainLoop on the
// headless GL context with the desktop host headless. Target: at most 12 draw calls and under
// 0.3 ms of CPU per frame for update, visit and batching; with the four answers of a question
// open over it, at most 22 draw calls and under 0.4 ms.
//
// Time is the main thread's CPU time of one mainLoop() (actions, the story's frame, figures,
// particles, the tree's visit, quad batching and GL submission); llvmpipe's raster threads are
// waited for outside the measurement with glFinish. Counters: draw_calls of the last frame and the
// most of any frame. On llvmpipe most of the main thread's time per frame is the driver's own
// setup of each batch, so the count of batches is what moves the time.
#include "../support/HeadlessStage.hpp"
#include "stage/CustomShaders.hpp"
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/ContextRecovery.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "story/player/EventScene.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <ctime>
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

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// What the window shows over the busy stage: a line, or a question with its four answers.
enum class Window { Line, Answers };

// Background 5 of the demo (three layers) with two particle systems and without its animation.
fs::path writePack(const std::string& content, Window window)
{
    fs::path pack = fs::temp_directory_path() / ("mirav-bench-stage-" + std::to_string(::getpid()));
    fs::remove_all(pack);
    const std::string line = "都の<用語>用語・神獣</用語>は、春の朝に目を覚ます。<改行/>"
                             "<ルビ>ルビ・朱雀門</ルビ>の上を、花びらが舞っている。<改行/>"
                             "鐘の音が、遠くまで響いていく■";
    std::string answers = "<選択肢実行><質問 表情=\"50000002\">鐘の音を聞いて、どうする？</質問>";
    for (const char* answer : {"門まで走る", "書記寮で待つ", "朱雀公を探す", "空を見上げる"})
        answers += std::string("<場合><選択肢>") + answer + "</選択肢></場合>";
    answers += "</選択肢実行>";
    writeFile(pack / "story/start.tg",
              "<サブイベント 名前=\"イベント・データ初期化\"></サブイベント>"
              "<サブイベント 名前=\"イベント・序章\"><代入 変数名=\"進行状況.会話人数\">3</代入>"
              "<背景>5</背景><ループエフェクト表示>3</ループエフェクト表示>"
              "<顔表示>10001</顔表示><顔表示>20001</顔表示><顔表示>30001</顔表示><話者>1</話者>" +
                  (window == Window::Line ? line : answers) + "</サブイベント>");
    writeFile(pack / "other/eventlist.tg",
              "<table><row><名前>イベント・データ初期化</名前><ファイル名>start</ファイル名><ID番号>0</ID番号></row>"
              "<row><名前>イベント・序章</名前><ファイル名>start</ファイル名><ID番号>1</ID番号></row></table>");
    writeFile(pack / "idacc/reakmark.tg", "<root><イベント・序章><data><text>x</text><num>1</num></data></イベント・序章></root>");
    // Dust in the lamp light and motes by the shelves: two systems of one texture, as a painter
    // who knows that one texture makes one batch would give them.
    const std::string sparks = readFile(content + "particle/bg_talk_003/bg_talk_003_02.plist");
    writeFile(pack / "particle/bg_talk_005/bg_talk_005_01.plist", sparks);
    writeFile(pack / "particle/bg_talk_005/bg_talk_005_02.plist", sparks);
    return pack;
}

void runBusyStage(benchmark::State& state, Window window, const char* target)
{
    engine::logging::setQuiet(true);
    const std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
    const fs::path pack = writePack(content, window);
    std::unique_ptr<engine::HeadlessContext> context = benchsupport::startHeadlessStage(pack, content);
    if (!context) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }
    // Each case draws in a context of its own: what an earlier case left holds stale GL names.
    engine::recoverLostContext();
    addCustomShaders();

    host::DesktopHostConfig config;
    config.resourceDirectory = pack.string() + "/";
    config.sdResourceDirectory = content;
    config.writableDirectory = (pack / "data").string() + "/";
    config.headless = true;
    host::DesktopHost desktop(config);
    desktop.start();
    HostEntryPoints::attach(&desktop);

    GameDataUtil::loadGameData();
    GameDataUtil::loadEventData(-1);
    engine::Value* background = const_cast<engine::Value*>(GameDataUtil::getBackgroundData(5));
    engine::Value* particles = background ? background->find("パーティクル") : nullptr;
    if (!particles || particles->size() < 2) {
        state.SkipWithError("background 5 has no row: build the content first");
        return;
    }
    *particles->atOrNull(0) = engine::Value("240 80");
    *particles->atOrNull(1) = engine::Value("120 160");
    if (engine::Value* animations = background->find("アニメ"))
        for (std::size_t i = 0; i < animations->size(); ++i) *animations->atOrNull(i) = engine::Value("なし");

    auto scene = EventScene::sceneWithLoadNumber(-1);
    auto* story = static_cast<EventScene*>(scene->getChildByTag(EventScene::kLayerTag));
    engine::Director& director = engine::Director::shared();
    director.runWithScene(scene.get());
    const kEventFunctionID shown = window == Window::Line ? kEventFunctionID::OutputDaihon : kEventFunctionID::Question;
    for (int i = 0; i < 200 && story->getFunctionId() != shown; ++i) director.mainLoop();
    if (story->getFunctionId() != shown) {
        state.SkipWithError("the line did not come up: build the content first");
        return;
    }
    // Let the figures fade in, the particles fill, the line finish and the answers come to rest.
    for (int i = 0; i < 240; ++i) {
        desktop.beginFrame();
        director.mainLoop();
    }

    engine::Renderer& renderer = engine::Renderer::shared();
    double cpu = 0;
    long frames = 0;
    int drawCalls = 0, mostDrawCalls = 0;
    for (auto _ : state) {
        desktop.beginFrame();
        const double start = threadCpuSeconds();
        director.mainLoop();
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
    state.SetLabel(target);

    director.reset();
    HostEntryPoints::attach(nullptr);
    engine::GLView::shared().setContext(nullptr);
    fs::remove_all(pack);
}
void BM_BusyStageFrame(benchmark::State& state)
{
    runBusyStage(state, Window::Line, "target: <= 12 draw calls, < 0.3 ms CPU per frame");
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The same stage under the choices panel: its shade, four buttons and their captions, and the
// question in the window. Each caption is a child of its button, so button and caption batches
// alternate.
void BM_BusyStageFrameWithAnswers(benchmark::State& state)
{
    runBusyStage(state, Window::Answers, "target: <= 22 draw calls, < 0.4 ms CPU per frame");
}
BENCHMARK(BM_BusyStageFrameWithAnswers)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
