// Files of one test process. ctest runs every test as a process of its own, many at once and at
// times from two build trees, so nothing a test writes may live at a fixed path. The test main
// makes one directory per process (mkdtemp), points TMPDIR at it, and removes it when every test
// passed; a failed run keeps it, when it holds anything, and names it on stderr.
#pragma once

#include <filesystem>
#include <string>

namespace miravtest {

enum class Storage {
    Disk,    // under the TMPDIR the process was started with (else /tmp)
    Memory,  // under /dev/shm where there is one: for suites that sync on every write
};

// The directory of this process, made on first use.
const std::filesystem::path& processDirectory(Storage storage = Storage::Disk);

// An empty directory `name` (may hold slashes) inside the process directory, emptied on each call.
std::filesystem::path freshDirectory(const std::string& name, Storage storage = Storage::Disk);

// Called by the test main: the process directory becomes TMPDIR before any test runs, and the
// directories go at the end unless `keep` (a test failed).
void enterProcessDirectory();
void leaveProcessDirectories(bool keep);

} // namespace miravtest
