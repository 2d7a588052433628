// FileUtils: the resource search paths, the writable directory, and whole-file reads and writes.
// Relative names resolve against the search paths in order; a relative name that climbs out of
// them ("..") is refused, because asset names come from scripts and save files a player can edit.
// Every write goes to a temporary file of its own ("NAME.XXXXXX.tmp", created exclusively) in the
// same directory, then is renamed over the old file, so a failed write keeps the old file and a
// link planted beside a save is never followed. It is flushed before the rename, so that a crash
// does not leave a truncated file behind either, unless the caller says the file can do without.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& shared();

    // Replaces the search path list; each entry is a directory (a trailing '/' is added).
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& searchPaths() const { return m_searchPaths; }

    // The directory for saves, settings and user defaults; created when missing. A relative path
    // is resolved against the working directory now; writablePath() is always absolute.
    void setWritablePath(const std::string& path);
    const std::string& writablePath() const { return m_writablePath; }

    // Absolute names are returned as they are when the file exists; relative ones resolve through
    // the search paths. Empty when nothing is found (quietly: callers decide what to log).
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& filename) const;
    std::optional<std::string> readText(const std::string& filename) const;

    // Writes whole or not at all (temporary file, fsync, rename). Absolute paths only, or paths
    // relative to the writable directory. A file that may come out empty after a power cut
    // (its readers treat a broken file as none) can skip the fsync, and its wait for the disk:
    // a failed write still keeps the old file.
    enum class Sync { BeforeRename, No };
    bool writeFileAtomically(const std::string& path, std::string_view bytes, Sync sync = Sync::BeforeRename) const;
    bool removeFile(const std::string& path) const;
    bool createDirectories(const std::string& path) const;

    // True for a relative name without ".." components.
    static bool isSafeRelativeName(std::string_view name);
    // The file that the content file `from` names (a font's page, a sheet's or a particle's
    // texture): `name` in the directory of `from`. Such names obey the rule of asset names: an
    // absolute one, or one that climbs (".."), is refused: the result is empty (callers log).
    static std::string pathBeside(const std::string& from, const std::string& name);
    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

private:
    std::string resolveWritable(const std::string& path) const;

    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

} // namespace engine
