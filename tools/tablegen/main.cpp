// mirav-tablegen [--build-dir DIR] SOURCE.tbl OUTPUT.tg   writes one packaged table from its source
// A source's "fill" statements read files the build wrote, relative to --build-dir. Errors name
// the file and line at fault (the source, or the filled file); nothing is written then and the
// exit status is 1.
#include "TableSource.hpp"

#include "engine/resources/FileUtils.hpp"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {
// Prints its own error, so the caller only has to turn false into an exit status.
bool writeFile(const std::string& path, const std::string& text)
{
    // Made absolute so that a bare name still has a parent directory: out.tg run from /work
    // becomes /work/out.tg, and the parent is /work instead of an empty path.
    std::string full = std::filesystem::absolute(path).lexically_normal().string();
    auto& files = engine::FileUtils::shared();
    files.createDirectories(std::filesystem::path(full).parent_path().string());
    if (files.writeFileAtomically(full, text)) return true;
    std::fprintf(stderr, "error: cannot write %s\n", full.c_str());
    return false;
}

int usage()
{
    std::fprintf(stderr, "usage: mirav-tablegen [--build-dir DIR] SOURCE.tbl OUTPUT.tg\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string buildDir;
    // Index of SOURCE in argv: 1 without the option, 3 after --build-dir DIR.
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--build-dir") {
        if (argc < 3) return usage();
        buildDir = argv[2];
        first = 3;
    }
    // With the option argc must be 5, as 5 - 3 = 2. The option is recognised only in first place;
    // after the file names it counts as extra arguments and ends in usage.
    if (argc - first != 2) return usage();
    const char* sourcePath = argv[first];
    auto text = engine::FileUtils::shared().readText(std::filesystem::absolute(sourcePath).string());
    if (!text) {
        std::fprintf(stderr, "%s: error: cannot read the source\n", sourcePath);
        return 1;
    }
    TableSource::Error error;
    auto source = TableSource::parse(*text, error);
    if (!source) {
        std::fprintf(stderr, "%s:%d: error: %s\n", sourcePath, error.line, error.message.c_str());
        return 1;
    }
    for (const TableSource::Fill& fill : source->fills()) {
        // A missing build directory matters only once a fill exists, so sources without fills
        // build without the option. The name is checked before the join below because operator/
        // drops buildDir when the right side is absolute.
        if (buildDir.empty() || !engine::FileUtils::isSafeRelativeName(fill.file)) {
            std::fprintf(stderr, "%s:%d: error: %s\n", sourcePath, fill.line,
                         buildDir.empty() ? "fill needs --build-dir" : "the filled file must lie inside the build directory");
            return 1;
        }
        const std::string path = (std::filesystem::absolute(buildDir) / fill.file).lexically_normal().string();
        auto filled = engine::FileUtils::shared().readText(path);
        if (!filled) {
            std::fprintf(stderr, "%s:%d: error: cannot read %s (the build writes it before the tables)\n", sourcePath,
                         fill.line, path.c_str());
            return 1;
        }
        // Here error.line counts lines in the filled file, hence path in the message instead of
        // sourcePath.
        if (!source->applyFill(fill, *filled, error)) {
            std::fprintf(stderr, "%s:%d: error: %s\n", path.c_str(), error.line, error.message.c_str());
            return 1;
        }
    }
    return writeFile(argv[first + 1], source->toXml()) ? 0 : 1;
}
