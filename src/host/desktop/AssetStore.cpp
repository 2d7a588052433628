/*
 * Finds packaged asset files under an ordered list of directories and reads them whole. Each read
 * passes through one chain: the text reader calls the byte reader, which calls the resolver, which
 * checks the path before the disk is touched. The first directory holding a regular file wins. A
 * failure is logged once, at the step where it happens, and reaches the caller as an empty
 * optional.
 */
#include "host/desktop/AssetStore.hpp"

#include "engine/base/Log.hpp"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace host {
namespace {
bool isRegularFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
} // namespace

void AssetStore::setRoots(const std::vector<std::string>& roots)
{
    m_roots.clear();
    for (const std::string& root : roots) {
        if (root.empty()) continue;
        m_roots.push_back(root.back() == '/' ? root : root + '/');
    }
}

bool AssetStore::isAcceptablePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The bound is <= so that a piece ending the path is checked too: in "a/.." the second piece
    // starts at 2, ends at 4 and is refused. Only a whole ".." counts, so "a..b" passes.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> AssetStore::resolve(const std::string& path, const char* use) const
{
    if (!isAcceptablePath(path)) {
        engine::log("[Error] -- asset path refused (absolute or outside the resource directories): \"%s\" for %s, "
                    "nothing read",
                    path.c_str(), use);
        return std::nullopt;
    }
    for (const std::string& root : m_roots) {
        std::string full = root + path;
        if (isRegularFile(full)) return full;
    }
    engine::log("[Error] -- asset not found: %s for %s, nothing read", path.c_str(), use);
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> AssetStore::readBytes(const std::string& path, const char* use) const
{
    auto full = resolve(path, use);
    if (!full) return std::nullopt;
    std::ifstream in(*full, std::ios::binary | std::ios::ate);
    // One allocation of the file's size: reading by iterator grows the buffer to twice a large
    // picture's size, copying it on the way.
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    in.seekg(0);
    if (!bytes.empty()) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short read sets the stream's fail state and gives nothing rather than a partial buffer. A
    // file of size 0 skips the read and returns an empty vector, which is a success.
    if (!in || size < 0) {
        engine::log("[Error] -- asset unreadable: %s for %s, nothing read", path.c_str(), use);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> AssetStore::readText(const std::string& path, const char* use) const
{
    auto bytes = readBytes(path, use);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace host
