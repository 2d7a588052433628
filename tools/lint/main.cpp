// mirav-lint CONTENT_DIR: checks the story scripts of a built content pack.
// One line per finding ("file:line: error: ..."); exit status 1 when there is an error, 2 when
// the pack cannot be read at all.
#include "ScriptLint.hpp"

#include "engine/base/Log.hpp"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mirav-lint CONTENT_DIR\n");
        return 2;
    }
    const std::string packDir = std::filesystem::absolute(argv[1]).lexically_normal().string();
    if (!std::filesystem::is_directory(packDir + "/story")) {
        std::fprintf(stderr, "mirav-lint: %s has no story/ directory\n", packDir.c_str());
        return 2;
    }
    // The walk logs what the game would log; here only the findings matter.
    engine::logging::setQuiet(true);
    PackTables tables;
    tables.load(packDir);
    ScriptLint lint(tables);
    lint.run();
    for (const ScriptLint::Finding& finding : lint.findings()) std::printf("%s\n", ScriptLint::format(finding).c_str());
    int errors = lint.count(ScriptLint::Severity::Error);
    std::printf("mirav-lint: %d error(s), %d warning(s)\n", errors, lint.count(ScriptLint::Severity::Warning));
    return errors > 0 ? 1 : 0;
}
