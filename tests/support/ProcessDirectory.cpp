// The per-process directories of the test programs; see ProcessDirectory.hpp. A forked child
// (the killed-writer tests) shares the parent's directories and must never remove them.
#include "support/ProcessDirectory.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace miravtest {
namespace {

// Each path stays empty until its directory is first asked for; owner is the process that made
// them, the one allowed to remove them.
struct Made {
    std::optional<fs::path> disk, memory;
    pid_t owner = 0;
};

Made& made()
{
    static Made instance;
    return instance;
}

fs::path diskBase()
{
    // Read once: after enterProcessDirectory() TMPDIR is the process directory itself.
    static const fs::path base = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::error_code error;
        if (tmp && *tmp && fs::is_directory(tmp, error)) return fs::path(tmp);
        return fs::path("/tmp");
    }();
    return base;
}

fs::path makeUnique(const fs::path& base)
{
    // mkdtemp() replaces the six X in place, so the name has to be a writable string.
    std::string name = (base / (std::string("mirav-") + program_invocation_short_name + "-XXXXXX")).string();
    if (!::mkdtemp(name.data())) {
        std::fprintf(stderr, "cannot make a test directory under %s: %s\n", base.c_str(), std::strerror(errno));
        std::abort();
    }
    made().owner = ::getpid();
    return name;
}

} // namespace

const fs::path& processDirectory(Storage storage)
{
    Made& dirs = made();
    if (storage == Storage::Memory) {
        std::error_code error;
        // Without /dev/shm this copies the disk path, making that directory first if needed;
        // leaveProcessDirectories() recognises the case by the two paths being equal.
        if (!dirs.memory) dirs.memory = fs::is_directory("/dev/shm", error) ? makeUnique("/dev/shm") : processDirectory();
        return *dirs.memory;
    }
    if (!dirs.disk) dirs.disk = makeUnique(diskBase());
    return *dirs.disk;
}

// The same name and storage give the same path again, so a second call deletes what the first
// caller wrote there.
fs::path freshDirectory(const std::string& name, Storage storage)
{
    fs::path dir = processDirectory(storage) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void enterProcessDirectory()
{
    ::setenv("TMPDIR", processDirectory().c_str(), 1);
}

void leaveProcessDirectories(bool keep)
{
    Made& dirs = made();
    // Also returns when no directory was made, as owner is then still 0.
    if (dirs.owner != ::getpid()) return;
    // Dropping the copy keeps the loop from handling, or naming on stderr, the same directory
    // twice.
    if (dirs.memory == dirs.disk) dirs.memory.reset();  // no /dev/shm: one directory serves both
    for (const auto* dir : {&dirs.memory, &dirs.disk}) {
        if (!*dir) continue;
        std::error_code error;
        // An empty directory goes even with `keep`. If is_empty() fails it returns false, so the
        // directory is kept.
        if (keep && !fs::is_empty(**dir, error)) {
            std::fprintf(stderr, "test files kept in %s\n", (*dir)->c_str());
            continue;
        }
        fs::remove_all(**dir, error);
    }
}

} // namespace miravtest
