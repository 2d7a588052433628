/*
 * Turns property list files into values and back, and decides what becomes of a stored file that
 * will not parse. Reading takes the text from FileUtils and hands it to parsePlist; a failed read
 * is examined afterwards to find its reason. The stored-dictionary path adds a check before the
 * read and a rename after a failed parse, so its result also tells the caller whether the path may
 * be written again.
 */
#include "engine/resources/PlistFile.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {
// Why a file could not be read: "missing", "not a file", or the system's reason.
std::string whyUnread(const std::string& path)
{
    // Runs after the read has failed, repeating its steps one at a time; the first that fails
    // gives the reason.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? "missing" : std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a file";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "read failed";
}
} // namespace

std::optional<Value> readPlistFile(const std::string& path, PlistError* error)
{
    auto text = FileUtils::shared().readText(path);
    if (!text) {
        // A relative name may have been tried in several directories, so there is no one path to
        // examine.
        if (error) *error = PlistError{0, FileUtils::isAbsolutePath(path) ? whyUnread(path) : "missing"};
        return std::nullopt;
    }
    return parsePlist(*text, error);
}

bool writePlistFile(const std::string& path, const Value& value)
{
    return FileUtils::shared().writeFileAtomically(path, writePlist(value));
}

std::string keepUnreadableFile(const std::string& path)
{
    // For "a.plist" the names tried are "a.plist.corrupt", "a.plist.corrupt.2" and so on up to
    // ".999"; with all taken the result is empty.
    for (int copy = 1; copy < 1000; ++copy) {
        std::string kept = path + ".corrupt" + (copy == 1 ? std::string() : "." + std::to_string(copy));
        struct stat st{};
        // rename would silently replace an earlier copy, so a taken name is passed over.
        if (::stat(kept.c_str(), &st) == 0) continue;
        return std::rename(path.c_str(), kept.c_str()) == 0 ? kept : std::string();
    }
    return {};
}

StoredDictionary readStoredDictionary(const std::string& path, const char* what)
{
    // Needs an absolute path: stat takes it as it stands, while readText would look up a relative
    // one in the search paths.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            log("[Error] -- %s %s cannot be looked at (%s), read as no file", what, path.c_str(), std::strerror(errno));
        return {};
    }
    if (!S_ISREG(st.st_mode)) {
        log("[Error] -- %s %s is not a file (a directory?), read as no file and not written this run", what,
            path.c_str());
        return {std::nullopt, true};
    }
    auto text = FileUtils::shared().readText(path);
    if (!text) {
        log("[Error] -- %s %s unreadable (%s), left in place and not written this run, defaults used", what,
            path.c_str(), whyUnread(path).c_str());
        return {std::nullopt, true};
    }

    PlistError error;
    auto value = parsePlist(*text, &error);
    if (value && value->isDictionary()) return {std::move(value), false};
    // The text parsed, so error holds no reason yet; this one feeds the log lines below.
    if (value) error = PlistError{1, "the root is not a dictionary"};
    std::string kept = keepUnreadableFile(path);
    if (kept.empty()) {
        log("[Error] -- %s %s unreadable at line %d (%s), could not move it aside: kept untouched and not written "
            "this run, defaults used", what, path.c_str(), error.line, error.message.c_str());
        return {std::nullopt, true};
    }
    log("[Error] -- %s %s unreadable at line %d (%s), kept as %s, defaults used", what, path.c_str(), error.line,
        error.message.c_str(), kept.c_str());
    // The bad file now has another name, so the path is free and not held.
    return {};
}

} // namespace engine
