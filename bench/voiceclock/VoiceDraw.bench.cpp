// One voice draw of the talk screen (a tap) over the demo talk list, with the database and the
// user defaults on the temporary directory's disk and on memory (/dev/shm). Target: a draw fits
// in one frame, 16.7 ms. The draw commits the database once and flushes the user defaults twice
// (last voice, pending series), so on a disk the syncs are most of its cost.
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Per process, so that two build trees benchmarking at once keep to their own files.
std::string ownName(const char* name) { return std::string(name) + "-" + std::to_string(getpid()); }

std::filesystem::path useWritableDirectory(const std::filesystem::path& dir)
{
    engine::logging::setQuiet(true);
    std::filesystem::remove_all(dir);
    engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
    engine::FileUtils::shared().setWritablePath(dir.string() + "/");
    engine::UserDefaults::shared().reload();
    RoraziStorageUtile::sqlliteCreateTable();
    RoraziUtils::initHistoryData(0);
    return dir;
}

void drawLoop(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(RoraziUtils::loadVoiceFile(0));
    state.counters["target_ms"] = 16.7;
}

void VoiceDrawOnDisk(benchmark::State& state)
{
    auto dir = useWritableDirectory(std::filesystem::temp_directory_path() / ownName("mirav-bench-voiceclock"));
    drawLoop(state);
    std::filesystem::remove_all(dir);
}
BENCHMARK(VoiceDrawOnDisk)->Unit(benchmark::kMillisecond);

void VoiceDrawInMemory(benchmark::State& state)
{
    if (!std::filesystem::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    auto dir = useWritableDirectory(std::filesystem::path("/dev/shm") / ownName("mirav-bench-voiceclock"));
    drawLoop(state);
    std::filesystem::remove_all(dir);
}
BENCHMARK(VoiceDrawInMemory)->Unit(benchmark::kMillisecond);

// The loading scene's voice clock step on a first start: both tables and six histories.
void FirstStartTablesAndHistories(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        engine::logging::setQuiet(true);
        auto dir = std::filesystem::temp_directory_path() / ownName("mirav-bench-voiceclock-start");
        std::filesystem::remove_all(dir);
        engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
        engine::FileUtils::shared().setWritablePath(dir.string() + "/");
        engine::UserDefaults::shared().reload();
        state.ResumeTiming();
        RoraziStorageUtile::sqlliteCreateTable();
        for (int character = 0; character <= 5; ++character) RoraziUtils::initHistoryData(character);
    }
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ownName("mirav-bench-voiceclock-start"));
}
BENCHMARK(FirstStartTablesAndHistories)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
