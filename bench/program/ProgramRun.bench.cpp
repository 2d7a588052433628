// The program as a player runs it, measured from outside as whole processes (every thread: the
// engine's, the software renderer's, the sound's), headless and in a window on a private Xvfb.
//   start-up  process start to the first line's frame (a new game, the opening movie tapped away
//             after half a second), then quit: CPU, peak RSS, and the time from the quit to the
//             process's end;
//   idle      CPU a second while the player reads: the prologue's first line (petals, clouds and
//             birds move) at 1280 × 720 and 800 × 450, and a still text screen (only the end
//             marker pulses) at 1280 × 720, with the peak RSS up to then.
// Each is run as the program draws now and as it drew before the engine tracked changes
// (--draw-every-frame, the software renderer on one thread per core): "before" and "after" of
// one run, and the goals as ratios (a ratio of 1 or less meets the goal).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kContent = MIRAV_CONTENT_DIR;

// Goals (ONScripter's and Ren'Py's figures where the goal is theirs).
constexpr double kStillIdleGoal = 0.015;        // s/s
constexpr double kPrologueIdleSmallGoal = 0.18;   // s/s at 800 x 450
constexpr double kStartupCpuGoal = 0.5;         // s, headless
constexpr double kQuitGoalMs = 50;
constexpr double kPeakRssGoalMiB = 120;

fs::path scratch(const std::string& name)
{
    fs::path dir = fs::temp_directory_path() / ("mirav-bench-program-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The first line of the prologue: the movie tapped away, then `tail` (quit, or a long wait).
std::string prologueDrive(const std::string& tail)
{
    return "until EventScene::initEvent() - START (load -1)\n"
           "until path:movie/movie_001.mg\nwait 30\ntap 240 200\n"
           "until [Function] -- Text : 春の朝\n" + tail;
}

// The built content with the prologue replaced by a line on background 2 (its layers, nothing
// that moves), as links to every other file.
fs::path stillContent()
{
    const fs::path dir = scratch("still-content");
    for (const auto& entry : fs::directory_iterator(kContent)) {
        const fs::path target = dir / entry.path().filename();
        if (entry.path().filename() != "story") {
            fs::create_directory_symlink(entry.path(), target);
            continue;
        }
        fs::create_directories(target);
        for (const auto& file : fs::directory_iterator(entry.path()))
            if (file.path().filename() != "prologue.tg") fs::create_symlink(file.path(), target / file.path().filename());
    }
    writeText(dir / "story/prologue.tg", "<サブイベント 名前=\"イベント・序章\"><背景>2</背景><話者>-1</話者>"
                                          "都の朝は、静かに明ける。■</サブイベント>\n");
    return dir;
}

struct Run {
    bool drawEveryFrame = false;   // as before
    bool window = false;
    std::string size = "1280x720";
    std::string content = kContent;
    std::string drive;
    std::string markerLine;        // stderr line that starts the idle measurement
    double idleSeconds = 0;        // 0: run to its end
};

struct Result {
    bool ok = false;
    std::string error;
    double cpuSeconds = 0;         // the whole process, to its end (start-up runs)
    double idleCpuPerSecond = 0;
    double peakRssMiB = 0;
    double quitToExitMs = 0;
};

std::string display()
{
    static std::string name;
    static pid_t server = 0;
    if (!name.empty() || server < 0) return name;
    if (::access("/usr/bin/Xvfb", X_OK) != 0) {
        server = -1;
        return name;
    }
    const std::string number = std::to_string(70 + ::getpid() % 200);
    const std::string displayArg = ":" + number;
    const char* argv[] = {"/usr/bin/Xvfb", displayArg.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&server, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) server = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (server < 0) return name;
    std::atexit([] { if (server > 0) ::kill(server, SIGTERM); });
    for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + number); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    name = displayArg;
    return name;
}

double ticksOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = close + 2; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    // utime and stime are fields 14 and 15 of the whole line, 12 and 13 after the name.
    return fields.size() > 12 ? (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK)) : 0;
}

double peakRssMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

Result runProgram(const Run& run)
{
    Result result;
    const fs::path dir = scratch("run");
    writeText(dir / "play.drive", run.drive);
    std::vector<std::string> args = {MIRAV_PROGRAM, "--content", run.content, "--data-dir", (dir / "data").string(),
                                     "--load", "-1", "--seed", "7", "--size", run.size, "--verbose", "--drive",
                                     (dir / "play.drive").string()};
    if (!run.window) args.push_back("--headless");
    if (run.drawEveryFrame) args.push_back("--draw-every-frame");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0) env.push_back(*e);
    if (run.window) {
        const std::string name = display();
        if (name.empty()) {
            result.error = "no Xvfb for a window";
            return result;
        }
        env.push_back("DISPLAY=" + name);
    }
    // Before: the software renderer's own choice, a thread per core.
    if (run.drawEveryFrame) env.push_back("LP_NUM_THREADS=" + std::to_string(std::thread::hardware_concurrency()));
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        result.error = "no pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (!spawned) {
        ::close(pipeFds[0]);
        result.error = "the program did not start";
        return result;
    }

    // Read the console line by line, noting when the quit came and when the idle part starts.
    std::optional<Clock::time_point> quitAt;
    bool idleMeasured = false;
    std::string line;
    char c;
    std::FILE* in = ::fdopen(pipeFds[0], "r");
    while (in && (c = static_cast<char>(std::fgetc(in))) != EOF) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (line.find("[Drive]") != std::string::npos && line.find(": quit") != std::string::npos) quitAt = Clock::now();
        if (!idleMeasured && run.idleSeconds > 0 && line.find(run.markerLine) != std::string::npos) {
            idleMeasured = true;
            std::this_thread::sleep_for(std::chrono::seconds(1));   // the line has come up and settled
            const double before = ticksOf(pid);
            std::this_thread::sleep_for(std::chrono::duration<double>(run.idleSeconds));
            result.idleCpuPerSecond = (ticksOf(pid) - before) / run.idleSeconds;
            result.peakRssMiB = peakRssMiB(pid);
            ::kill(pid, SIGTERM);
        }
        line.clear();
    }
    if (in) std::fclose(in);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    const auto exitedAt = Clock::now();
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (run.idleSeconds > 0) {
        result.ok = idleMeasured;
        if (!idleMeasured) result.error = "the line to idle on never came";
    } else {
        result.peakRssMiB = double(usage.ru_maxrss) / 1024.0;
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && quitAt;
        if (quitAt) result.quitToExitMs = std::chrono::duration<double, std::milli>(exitedAt - *quitAt).count();
        if (!result.ok) result.error = "the program did not reach the first line and quit";
    }
    return result;
}

// "before" and "after" of one screen; false (the benchmark skipped) when either failed.
bool measure(benchmark::State& state, const Run& run, Result& before, Result& after)
{
    for (auto _ : state) {
        Run old = run;
        old.drawEveryFrame = true;
        before = runProgram(old);
        after = runProgram(run);
    }
    if (!before.ok || !after.ok) {
        state.SkipWithError((before.ok ? after.error : before.error).c_str());
        return false;
    }
    return true;
}

void BM_Startup(benchmark::State& state)
{
    Run run;
    run.window = state.range(0) == 1;
    run.drive = prologueDrive("wait 1\nquit\n");
    Result before, after;
    if (!measure(state, run, before, after)) return;
    state.counters["cpu_s_before"] = before.cpuSeconds;
    state.counters["cpu_s"] = after.cpuSeconds;
    state.counters["peak_rss_mib_before"] = before.peakRssMiB;
    state.counters["peak_rss_mib"] = after.peakRssMiB;
    state.counters["quit_ms_before"] = before.quitToExitMs;
    state.counters["quit_ms"] = after.quitToExitMs;
    state.counters["rss_goal_ratio"] = after.peakRssMiB / kPeakRssGoalMiB;
    if (!run.window) {
        state.counters["cpu_goal_ratio"] = after.cpuSeconds / kStartupCpuGoal;
        state.counters["quit_goal_ratio"] = after.quitToExitMs / kQuitGoalMs;
    }
    state.SetLabel(run.window ? "window (Xvfb)" : "headless");
}
BENCHMARK(BM_Startup)->Arg(0)->Arg(1)->ArgName("window")->Iterations(1)->Unit(benchmark::kSecond);

void BM_Idle(benchmark::State& state)
{
    const int screen = static_cast<int>(state.range(0));
    Run run;
    run.window = true;
    run.idleSeconds = 5;
    if (screen == 2) {
        run.content = stillContent().string();
        run.drive = "until [Function] -- Text : 都の朝\nwait 100000\n";
        run.markerLine = "wait 100000";
    } else {
        run.size = screen == 0 ? "1280x720" : "800x450";
        run.drive = prologueDrive("wait 100000\n");
        run.markerLine = "wait 100000";
    }
    Result before, after;
    if (!measure(state, run, before, after)) return;
    state.counters["cpu_s_per_s_before"] = before.idleCpuPerSecond;
    state.counters["cpu_s_per_s"] = after.idleCpuPerSecond;
    state.counters["ratio_to_before"] = before.idleCpuPerSecond > 0 ? after.idleCpuPerSecond / before.idleCpuPerSecond : 0;
    state.counters["peak_rss_mib"] = after.peakRssMiB;
    if (screen == 2) state.counters["goal_ratio"] = after.idleCpuPerSecond / kStillIdleGoal;
    if (screen == 0) state.counters["goal_ratio"] = after.idleCpuPerSecond / (before.idleCpuPerSecond / 4);
    if (screen == 1) state.counters["goal_ratio"] = after.idleCpuPerSecond / kPrologueIdleSmallGoal;
    static const char* const names[] = {"prologue first line 1280x720 (goal: 1/4 of before)",
                                        "prologue first line 800x450 (goal: 0.18 s/s)",
                                        "still text 1280x720 (goal: 0.015 s/s)"};
    state.SetLabel(names[screen]);
}
BENCHMARK(BM_Idle)->DenseRange(0, 2)->ArgName("screen")->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
