// mirav-tablegen SOURCE.tbl OUTPUT.tg   writes one packaged table from its compact source
// Errors name the source file and line; nothing is written then and the exit status is 1.
#include "TableSource.hpp"

#include "engine/resources/FileUtils.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
bool writeFile(const std::string& path, const std::string& text)
{
    std::string full = std::filesystem::absolute(path).lexically_normal().string();
    auto& files = engine::FileUtils::shared();
    files.createDirectories(std::filesystem::path(full).parent_path().string());
    if (files.writeFileAtomically(full, text)) return true;
    std::fprintf(stderr, "error: cannot write %s\n", full.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mirav-tablegen SOURCE.tbl OUTPUT.tg\n");
        return 2;
    }
    auto text = engine::FileUtils::shared().readText(std::filesystem::absolute(argv[1]).string());
    if (!text) {
        std::fprintf(stderr, "%s: error: cannot read the source\n", argv[1]);
        return 1;
    }
    TableSource::Error error;
    auto source = TableSource::parse(*text, error);
    if (!source) {
        std::fprintf(stderr, "%s:%d: error: %s\n", argv[1], error.line, error.message.c_str());
        return 1;
    }
    return writeFile(argv[2], source->toXml()) ? 0 : 1;
}
