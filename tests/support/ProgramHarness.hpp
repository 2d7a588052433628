// Runs the real `mirav` headless in a fresh writable directory and reads back what it did: the
// exit status, stderr, and the --log file, whose lines carry their frame ("#42 [Load] Start").
// Drive files live in tests/fixtures/app/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace apptest {

struct LogLine {
    long frame = 0;
    std::string text;
};

struct ProgramRun {
    int exitStatus = -1;      // the program's exit status; -1 when it did not exit normally
    bool crashed = false;     // ended by a signal
    std::string errorOutput;  // stderr
    std::string output;       // stdout
    std::vector<LogLine> log;
    std::filesystem::path dataDir;

    // The first line containing `text` at or after index `from`, as an index; none if absent.
    std::optional<std::size_t> find(const std::string& text, std::size_t from = 0) const;
    // Every line containing `text`.
    std::vector<LogLine> all(const std::string& text) const;
    // Index of each text in turn, each found after the previous; none if one is missing.
    std::optional<std::vector<std::size_t>> inOrder(const std::vector<std::string>& texts) const;
};

// A fresh directory for one test (removed first when it exists).
std::filesystem::path scratch(const std::string& name);

// Runs in `dir` (relative shot files land there) with
// `--headless --content <built content> --data-dir <dir>/data --log <dir>/log` + args.
ProgramRun runMirav(const std::filesystem::path& dir, const std::vector<std::string>& args);

// A drive file of tests/fixtures/app/, or one written into `dir` from text.
std::string fixture(const std::string& driveFile);
std::string writeDrive(const std::filesystem::path& dir, const std::string& text);

} // namespace apptest
