// The alarms' cost in a frame: the alarm list with its 20 stored alarms, drawn whole each frame
// on the headless context with the desktop host, once with none of them scheduled and once with
// all 20 scheduled for later in the day (none due). Frames of the two kinds alternate in blocks
// within this one run, so the machine's load falls on both alike; time is CPU of the process.
// Target: ratio (twenty / none) at most 1.02. Counter database_reads: reads of the alarm
// database during the timed frames, where no ring is due; it must be 0.
#include "../support/StoryStage.hpp"
#include "app/bridge/HostEntryPoints.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "voiceclock/RoraziAlarmListScreen.hpp"
#include "voiceclock/RoraziAlarmTblDto.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kAlarms = 20;
constexpr int kBlockFrames = 30;

void BM_AlarmsInAFrame(benchmark::State& state)
{
    engine::logging::setQuiet(true);
    const std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
    const fs::path pack = fs::temp_directory_path() / ("mirav-bench-alarms-" + std::to_string(::getpid()));
    fs::remove_all(pack);
    fs::create_directories(pack / "data");
    if (!benchsupport::startHeadlessStage(pack, content)) {
        state.SkipWithError("no EGL device for a headless context");
        return;
    }
    engine::Clock::shared().setFixed(*engine::Clock::parse("2026-05-10 08:00"));
    host::DesktopHostConfig config;
    config.resourceDirectory = content;
    config.writableDirectory = (pack / "data").string() + "/";
    config.headless = true;
    host::DesktopHost desktop(config);
    desktop.start();
    HostEntryPoints::attach(&desktop);
    engine::UserDefaults::shared().reload();
    GameDataUtil::loadGameData();
    RoraziStorageUtile::sqlliteCreateTable();

    std::vector<int> ids;
    for (int i = 0; i < kAlarms; ++i) {
        auto record = RoraziAlarmTblDto::createWithCopy(0, 1, 22, i, 1, "1111111", 1, 1, "rz_001.sg", "text");
        ids.push_back(RoraziStorageUtile::insertChAlarmTbl(record.get()));
    }
    host::AlarmService& alarms = desktop.launcher().alarms();
    auto scheduleAll = [&](bool on) {
        for (int id : ids) on ? alarms.add(id) : alarms.remove(id);
    };

    engine::Director& director = engine::Director::shared();
    director.setRedrawEveryFrame(true);
    director.runWithScene(RoraziAlarmListScreen::scene().get());
    auto frame = [&] {
        desktop.beginFrame();
        director.mainLoop();
    };
    // Warm: the list's pictures loaded, the shaders compiled.
    for (int i = 0; i < 60; ++i) frame();
    glFinish();

    double cpu[2] = {0, 0};
    long frames[2] = {0, 0};
    int framesReads = 0;
    for (auto _ : state) {
        for (int twenty = 0; twenty < 2; ++twenty) {
            scheduleAll(twenty == 1);   // reads each row once, outside the frames timed
            const int reads = alarms.databaseReads();
            const double start = benchsupport::processCpuSeconds();
            for (int i = 0; i < kBlockFrames; ++i) frame();
            glFinish();
            cpu[twenty] += benchsupport::processCpuSeconds() - start;
            frames[twenty] += kBlockFrames;
            framesReads += alarms.databaseReads() - reads;
        }
    }
    const double none = cpu[0] / double(frames[0]), twenty = cpu[1] / double(frames[1]);
    state.counters["frame_ms_none"] = none * 1e3;
    state.counters["frame_ms_twenty"] = twenty * 1e3;
    state.counters["ratio"] = none > 0 ? twenty / none : 0;
    state.counters["target_ratio"] = 1.02;
    state.counters["database_reads"] = framesReads;

    director.reset();
    HostEntryPoints::attach(nullptr);
    engine::Clock::shared().setSystem();
    fs::remove_all(pack);
}
BENCHMARK(BM_AlarmsInAFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
