// The whole start-up load of the demo pack (GameDataUtil::loadGameData) against parsing the same
// files with TinyXML-2 alone. Target: the load takes at most 1.5 times the bare parse. Both read
// their files through the same host (the desktop host, headless), and a played game's settings and
// memory files are present.
#include "data/GameData.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <tinyxml2.h>
#include <vector>

namespace {
// Lists 57 paths: 3 fixed files, 11 + 30 voice files and 13 tables. They are relative, since
// readAssetText resolves them when bareParse runs. The comparison only holds while this list
// matches what loadGameData reads.
std::vector<std::string> packagedFiles()
{
    std::vector<std::string> files = {"other/dinedata.tg", "other/eventlist.tg", "idacc/reakmark.tg"};
    // The longest result, such as "idacc/voice007.tg" for speaker 7, takes 18 bytes with its
    // terminator.
    char name[32];
    for (int speaker : {1, 2, 3, 4, 5, 6, 7, 20, 22, 26, 27}) {
        std::snprintf(name, sizeof name, "idacc/voice%03d.tg", speaker);
        files.push_back(name);
    }
    for (int speaker = 50; speaker <= 79; ++speaker) {
        std::snprintf(name, sizeof name, "idacc/voice%03d.tg", speaker);
        files.push_back(name);
    }
    for (const char* table : {"storydata", "talkbackgrounddata", "animedata", "effectdata", "stilldata", "loveeventdata",
                              "albumdata", "memorydata", "musicdata", "yougodata", "rubydata", "helpdata", "loopdata"})
        files.push_back(std::string("other/") + table + ".tg");
    return files;
}

// The members are initialised before the constructor body runs, so the desktop host exists by the
// time its address is handed out.
struct Setup {
    host::DesktopHost desktop{desktopConfig()};
    std::vector<std::string> packaged = packagedFiles();
    std::vector<std::string> written;

    static host::DesktopHostConfig desktopConfig()
    {
        host::DesktopHostConfig config;
        config.resourceDirectory = std::string(MIRAV_CONTENT_DIR) + "/";
        config.headless = true;
        return config;
    }

    Setup()
    {
        engine::logging::setQuiet(true);
        host::Host::setCurrent(&desktop);
        auto dir = std::filesystem::temp_directory_path() / "mirav-bench-data";
        // Starts from an empty directory, so settings and memory files left by an earlier run
        // cannot change what is loaded.
        std::filesystem::remove_all(dir);
        engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
        engine::FileUtils::shared().setWritablePath(dir.string());
        // This load comes before the two saves, so they have game data in memory to write, and
        // later loads find both files.
        GameDataUtil::loadGameData();
        GameDataUtil::saveSystemSettingData();
        GameDataUtil::saveSystemMemoryData();
        written = {GameDataUtil::getRootPath() + "settingdata.plist", GameDataUtil::getRootPath() + "memorydata.plist"};
    }
};

// Built on the first call and kept until the program ends, which keeps the host pointer valid.
// Each benchmark calls it before its loop, so the first load and the saves are not timed.
Setup& setup()
{
    static Setup instance;
    return instance;
}

// Returns how many documents had a root element, giving DoNotOptimize a result that depends on the
// parsing.
std::size_t bareParse()
{
    std::size_t elements = 0;
    auto parse = [&](const std::optional<std::string>& text) {
        if (!text) return;
        // A new document for each file, so its allocation and teardown count as part of the bare
        // parse.
        tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
        document.Parse(text->data(), text->size());
        elements += document.RootElement() != nullptr;
    };
    for (const std::string& file : setup().packaged) parse(GameData::readAssetText(file));
    for (const std::string& file : setup().written) parse(engine::FileUtils::shared().readText(file));
    return elements;
}

void fullLoad()
{
    // Emptied first so that each load starts from nothing; the clearing is timed with the load.
    GameManager::sharedGameManager().getGameData().clear();
    GameDataUtil::loadGameData();
}

void BM_BareParse(benchmark::State& state)
{
    setup();
    for (auto _ : state) benchmark::DoNotOptimize(bareParse());
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_LoadGameData(benchmark::State& state)
{
    setup();
    for (auto _ : state) fullLoad();
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMillisecond);

// Both in one run, alternating, so the ratio does not depend on what else the machine does.
void BM_LoadAgainstBareParse(benchmark::State& state)
{
    setup();
    using Clock = std::chrono::steady_clock;
    double bareSeconds = 0, loadSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        benchmark::DoNotOptimize(bareParse());
        auto t1 = Clock::now();
        fullLoad();
        auto t2 = Clock::now();
        bareSeconds += std::chrono::duration<double>(t1 - t0).count();
        loadSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Only the load's time goes to the library; the bare parse shows up in the counters alone.
        state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareSeconds / iterations * 1000;
    state.counters["load_ms"] = loadSeconds / iterations * 1000;
    // Taken from the totals, so the iteration count cancels out: 0.30 s of loading over 0.20 s of
    // parsing gives 1.5.
    state.counters["ratio"] = loadSeconds / bareSeconds;
    state.counters["target_ratio"] = 1.5;
}
// With manual time, the two-second minimum counts load seconds only, so the run itself lasts
// longer.
BENCHMARK(BM_LoadAgainstBareParse)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

BENCHMARK_MAIN();
