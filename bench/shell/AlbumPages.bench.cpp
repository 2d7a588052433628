// The picture album's two list builds over a full album of 300 rows (every character, every
// other still with two variations, everything seen, houou and hakuja unlocked): the character
// select page (its eight counts and buttons) and one grid refresh of a character, each against
// one getMemoryStillList call in the same run. Targets: the page at most 10 ×, the grid at most
// 2 × the list (printed as page_over_list and grid_over_list once the list has run). A third of
// the grid's time goes to its cells' count labels: each bitmap-font label asks the file system
// for the font's path before the font cache answers.
#include "../support/HeadlessStage.hpp"
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameData.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "shell/OmakeCharaSelectScene.hpp"
#include "shell/OmakeStillScene.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 300;
constexpr int kGridCharacter = 1;
double g_listSeconds = 0;   // per call, from BM_OneMemoryStillList

struct Stage {
    fs::path pack = fs::temp_directory_path() / ("mirav-bench-album-" + std::to_string(::getpid()));
    std::unique_ptr<host::DesktopHost> desktop;

    bool start()
    {
        engine::logging::setQuiet(true);
        const std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
        fs::create_directories(pack / "data");
        if (!benchsupport::startHeadlessStage(pack, content)) return false;
        // The game reads its pictures from the one resource directory.
        engine::FileUtils::shared().setSearchPaths({content});
        host::DesktopHostConfig config;
        config.resourceDirectory = content;
        config.writableDirectory = (pack / "data").string() + "/";
        config.headless = true;
        desktop = std::make_unique<host::DesktopHost>(config);
        desktop->start();
        HostEntryPoints::attach(desktop.get());
        engine::UserDefaults::shared().setFilePath("");
        GameManager::sharedGameManager().getGameData().clear();
        GameDataUtil::loadGameData();
        fillAlbum();
        return GameManager::sharedGameManager().getGameData("アルバム") != nullptr;
    }
    // Rows in groups of three: a listed still of character (row / 3) % 8 and its two variations.
    static void fillAlbum()
    {
        engine::Value rows = engine::Value::makeArray();
        for (int i = 0; i < kRows; ++i) {
            engine::Value row = engine::Value::makeDictionary();
            const bool still = i % 3 == 0;
            row.set("人物ID", engine::Value::fromInt((i / 3) % 8));
            row.set("管理番号", still ? engine::Value::fromInt(i) : engine::Value("なし"));
            row.set("スチル", engine::Value::fromInt(i % 14));   // stills with pictures and thumbnails
            row.set("名前", engine::Value("スチル" + std::to_string(i)));
            engine::Value variations = engine::Value::makeArray();
            variations.push(still ? engine::Value::fromInt(i + 1) : engine::Value("なし"));
            variations.push(still ? engine::Value::fromInt(i + 2) : engine::Value("なし"));
            row.set("差分", std::move(variations));
            rows.push(std::move(row));
        }
        GameManager::sharedGameManager().getGameData().setCategory("アルバム", std::move(rows));
        engine::Value* memory = GameManager::sharedGameManager().getGameData("想い出");
        memory->set("アルバム鑑賞済フラグ", engine::Value(std::string(kRows, '1')));
        memory->set("エンディング鑑賞済フラグ", engine::Value(std::string(16, '1')));
        for (const char* ending : {"朱雀", "白虎", "玄武", "青龍", "麒麟", "鳳凰"})
            GameDataUtil::setSubstituteGameData(engine::Value("1"), std::string("エンディング鑑賞済・") + ending);
    }
    ~Stage()
    {
        engine::Director::shared().reset();
        engine::TextureCache::shared().removeAllTextures();
        HostEntryPoints::attach(nullptr);
        desktop.reset();
        fs::remove_all(pack);
    }
};

double secondsOf(const std::chrono::steady_clock::time_point& begin)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void BM_OneMemoryStillList(benchmark::State& state)
{
    Stage stage;
    if (!stage.start()) {
        state.SkipWithError("no EGL device or no album table: build the content first");
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(GameDataUtil::getMemoryStillList(kGridCharacter));
    g_listSeconds = secondsOf(begin) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OneMemoryStillList)->Unit(benchmark::kMicrosecond);

void BM_CharaSelectPage(benchmark::State& state)
{
    Stage stage;
    if (!stage.start()) {
        state.SkipWithError("no EGL device or no album table: build the content first");
        return;
    }
    OmakeCharaSelectScene::create(kOmakeCharaSelectTypeStill);   // the pictures are in the cache after this
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(OmakeCharaSelectScene::create(kOmakeCharaSelectTypeStill));
        seconds += secondsOf(begin);
    }
    if (g_listSeconds > 0) state.counters["page_over_list"] = seconds / static_cast<double>(state.iterations()) / g_listSeconds;
    state.counters["target_ratio"] = 10;
}
BENCHMARK(BM_CharaSelectPage)->Unit(benchmark::kMicrosecond);

void BM_GridRefresh(benchmark::State& state)
{
    Stage stage;
    if (!stage.start()) {
        state.SkipWithError("no EGL device or no album table: build the content first");
        return;
    }
    engine::RefPtr<OmakeStillScene> grid = OmakeStillScene::create(kGridCharacter);
    if (!grid) {
        state.SkipWithError("the grid could not be built");
        return;
    }
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        grid->refreshScrollView();
        seconds += secondsOf(begin);
    }
    if (g_listSeconds > 0) state.counters["grid_over_list"] = seconds / static_cast<double>(state.iterations()) / g_listSeconds;
    state.counters["target_ratio"] = 2;
}
BENCHMARK(BM_GridRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
