/*
 * Starts the program as a child process, waits for it to end and turns its files into a ProgramRun
 * that tests can search. A test takes a directory from scratch(), may write a drive file into it,
 * and passes both to runMirav(). Standard output, standard error and the log go to files in that
 * directory, and are read only after the child has ended, so they are complete.
 */
#include "support/ProgramHarness.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace apptest {

namespace {
// A file that cannot be opened reads as an empty string, so a run that wrote no log simply has no
// log lines.
std::string readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

std::optional<std::size_t> ProgramRun::find(const std::string& text, std::size_t from) const
{
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].text.find(text) != std::string::npos) return i;
    return std::nullopt;
}

std::vector<LogLine> ProgramRun::all(const std::string& text) const
{
    std::vector<LogLine> out;
    for (const LogLine& line : log)
        if (line.text.find(text) != std::string::npos) out.push_back(line);
    return out;
}

// Each search starts one line past the last hit, so one line cannot serve two texts: asking for
// the same text twice needs two lines holding it. An empty list gives an empty result, not none.
std::optional<std::vector<std::size_t>> ProgramRun::inOrder(const std::vector<std::string>& texts) const
{
    std::vector<std::size_t> at;
    std::size_t from = 0;
    for (const std::string& text : texts) {
        auto i = find(text, from);
        if (!i) return std::nullopt;
        at.push_back(*i);
        from = *i + 1;
    }
    return at;
}

namespace {
// Per process: other build trees (and ctest -j) run these same tests at the same time. Removed
// when the test program ends, unless MIRAV_KEEP_TEST_FILES is set (to look at logs and shots).
struct ScratchRoot {
    // Fixed during static initialization, so a TMPDIR set later in main() does not move it.
    fs::path path = fs::temp_directory_path() / ("mirav-program-tests-" + std::to_string(::getpid()));
    ~ScratchRoot()
    {
        std::error_code ec;
        if (!std::getenv("MIRAV_KEEP_TEST_FILES")) fs::remove_all(path, ec);
    }
};
ScratchRoot s_scratchRoot;
} // namespace

fs::path scratch(const std::string& name)
{
    fs::path dir = s_scratchRoot.path / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string fixture(const std::string& driveFile)
{
    return (fs::path(MIRAV_TEST_FIXTURES) / "app" / driveFile).string();
}

// The file name is fixed, so a second call for the same directory replaces the first drive. The
// stream is a temporary, closed and flushed before the path is returned.
std::string writeDrive(const fs::path& dir, const std::string& text)
{
    fs::path file = dir / "generated.drive";
    std::ofstream(file) << text;
    return file.string();
}

ProgramRun runMirav(const fs::path& dir, const std::vector<std::string>& extraArgs)
{
    ProgramRun run;
    run.dataDir = dir / "data";
    fs::path logFile = dir / "log", errFile = dir / "stderr", outFile = dir / "stdout";

    std::vector<std::string> args = {MIRAV_PROGRAM, "--headless", "--content", MIRAV_CONTENT_DIR,
                                     "--data-dir", run.dataDir.string(), "--log", logFile.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    // These pointers lead into the strings of `args`, which must not change or go away before the
    // spawn. The list ends with a null pointer, as posix_spawn() requires.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so the output files are opened before the directory
    // changes. The program resolves its own arguments after the change, so `dir` should be
    // absolute for --log and --data-dir to land in it.
    posix_spawn_file_actions_addchdir_np(&files, dir.c_str());
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, MIRAV_PROGRAM, &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn() returns its error instead of setting errno. The run then keeps exit status -1
    // with `crashed` false, and only errorOutput tells why.
    if (spawned != 0) {
        run.errorOutput = "could not start " + std::string(MIRAV_PROGRAM);
        return run;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    run.crashed = WIFSIGNALED(status);
    run.errorOutput = readAll(errFile);
    run.output = readAll(outFile);

    std::istringstream lines(readAll(logFile));
    std::string line;
    while (std::getline(lines, line)) {
        LogLine entry;
        // "#42 [Load] Start" has its space at index 3, so the frame is the 2 characters from index
        // 1, and the text is "[Load] Start". "#42" alone gives frame 42 and empty text; a line
        // without "#" keeps frame 0 and its whole text.
        if (line.size() > 1 && line[0] == '#') {
            std::size_t space = line.find(' ');
            entry.frame = std::stol(line.substr(1, space - 1));
            entry.text = space == std::string::npos ? "" : line.substr(space + 1);
        } else {
            entry.text = line;
        }
        run.log.push_back(std::move(entry));
    }
    return run;
}

} // namespace apptest
