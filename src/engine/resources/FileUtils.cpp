#include "engine/resources/FileUtils.hpp"

#include "engine/base/Log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {
const char* const kTemporarySuffix = ".tmp";

std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/') path.push_back('/');
    return path;
}

// The directory as the system sees it from here: absolute, with ".." taken after any symlink
// before it (as the kernel does), and the part that does not exist yet normalised.
std::string absoluteDirectory(const std::string& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : resolved).string();
}

bool isRegularFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

FileUtils& FileUtils::shared()
{
    static FileUtils instance;
    return instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    // Absolute, as the writable path: a found file's path is itself looked up again by the
    // readers, and a relative one would be joined to the search paths a second time.
    m_searchPaths.clear();
    for (const std::string& p : paths)
        if (!p.empty()) m_searchPaths.push_back(withSlash(absoluteDirectory(p)));
}

void FileUtils::setWritablePath(const std::string& path)
{
    // Resolved once, here: every writable name is joined to this absolute path, so a relative
    // directory is never joined to itself ("run/data/run/data/...") nor moved by a chdir.
    m_writablePath = path.empty() ? std::string() : withSlash(absoluteDirectory(path));
    if (!m_writablePath.empty()) createDirectories(m_writablePath);
}

bool FileUtils::isSafeRelativeName(std::string_view name)
{
    if (name.empty() || isAbsolutePath(name)) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::pathBeside(const std::string& from, const std::string& name)
{
    if (!isSafeRelativeName(name)) return {};
    std::size_t slash = from.find_last_of('/');
    return slash == std::string::npos ? name : from.substr(0, slash + 1) + name;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string();
    if (!isSafeRelativeName(filename)) {
        log("[Error] -- refused the file name \"%s\": it climbs out of the resource directories", filename.c_str());
        return {};
    }
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const { return !fullPathForFilename(filename).empty(); }

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::vector<std::uint8_t>> FileUtils::readBytes(const std::string& filename) const
{
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

std::optional<std::string> FileUtils::readText(const std::string& filename) const
{
    auto bytes = readBytes(filename);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string FileUtils::resolveWritable(const std::string& path) const
{
    return isAbsolutePath(path) ? path : m_writablePath + path;
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes) const
{
    std::string target = resolveWritable(path);
    // A fresh name, created exclusively: whatever already sits at a temporary name (a link
    // planted there, an old leftover) is never opened, so a write cannot reach another file.
    std::string temporary = target + ".XXXXXX" + kTemporarySuffix;
    int fd = ::mkostemps(temporary.data(), static_cast<int>(std::strlen(kTemporarySuffix)), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        log("[Error] -- cannot write %s: no temporary file beside it (%s), the old file is kept", target.c_str(),
            std::strerror(errno));
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) {
        log("[Error] -- cannot write %s: %s (the old file is kept)", target.c_str(), std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const
{
    std::string target = resolveWritable(path);
    return ::unlink(target.c_str()) == 0;
}

bool FileUtils::createDirectories(const std::string& path) const
{
    std::error_code error;
    std::filesystem::create_directories(resolveWritable(path), error);
    return !error && isDirectoryExist(resolveWritable(path));
}

} // namespace engine
