// mirav-lint CONTENT_DIR: checks the story scripts of a built content pack.
// One line per finding ("file:line: error: ..."); exit status 1 when there is an error, 2 when
// the pack cannot be read at all.
// mirav-lint --coverage FILE [--coverage FILE...] CONTENT_DIR: the story lines of each subevent
// that the plays which wrote the coverage files (mirav --coverage) never showed; exit status 2
// when a file cannot be read.
#include "CoverageReport.hpp"
#include "ScriptLint.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: mirav-lint [--coverage FILE]... CONTENT_DIR\n");
    return 2;
}

int reportCoverage(const PackTables& tables, const std::vector<std::string>& files)
{
    StoryCoverage::Counts counts;
    for (const std::string& file : files) {
        std::optional<std::string> text = engine::FileUtils::shared().readText(std::filesystem::absolute(file).string());
        int badLine = 0;
        if (!text) {
            std::fprintf(stderr, "mirav-lint: cannot read the coverage file %s\n", file.c_str());
            return 2;
        }
        if (!StoryCoverage::read(*text, counts, &badLine)) {
            std::fprintf(stderr, "mirav-lint: %s:%d: not a line of a coverage file (file, line, count)\n", file.c_str(),
                         badLine);
            return 2;
        }
    }
    std::fputs(CoverageReport(tables, counts).format().c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> coverageFiles;
    std::string pack;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--coverage") == 0) {
            if (++i == argc) return usage();
            coverageFiles.push_back(argv[i]);
        } else if (pack.empty()) {
            pack = argv[i];
        } else {
            return usage();
        }
    }
    if (pack.empty()) return usage();
    const std::string packDir = std::filesystem::absolute(pack).lexically_normal().string();
    if (!std::filesystem::is_directory(packDir + "/story")) {
        std::fprintf(stderr, "mirav-lint: %s has no story/ directory\n", packDir.c_str());
        return 2;
    }
    // The walk logs what the game would log; here only the findings matter.
    engine::logging::setQuiet(true);
    PackTables tables;
    tables.load(packDir);
    if (!coverageFiles.empty()) return reportCoverage(tables, coverageFiles);
    ScriptLint lint(tables);
    lint.run();
    for (const ScriptLint::Finding& finding : lint.findings()) std::printf("%s\n", ScriptLint::format(finding).c_str());
    int errors = lint.count(ScriptLint::Severity::Error);
    std::printf("mirav-lint: %d error(s), %d warning(s)\n", errors, lint.count(ScriptLint::Severity::Warning));
    return errors > 0 ? 1 : 0;
}
