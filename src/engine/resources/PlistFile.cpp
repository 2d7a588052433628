#include "engine/resources/PlistFile.hpp"

#include "engine/resources/FileUtils.hpp"

#include <cstdio>
#include <sys/stat.h>

namespace engine {

std::optional<Value> readPlistFile(const std::string& path, PlistError* error)
{
    auto text = FileUtils::shared().readText(path);
    if (!text) {
        if (error) *error = PlistError{0, "missing"};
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
    for (int copy = 1; copy < 1000; ++copy) {
        std::string kept = path + ".corrupt" + (copy == 1 ? std::string() : "." + std::to_string(copy));
        struct stat st{};
        if (::stat(kept.c_str(), &st) == 0) continue;
        return std::rename(path.c_str(), kept.c_str()) == 0 ? kept : std::string();
    }
    return {};
}

} // namespace engine
