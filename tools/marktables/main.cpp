// mirav-marktables PACK_DIR [--voice-list FILE]
// Writes PACK_DIR/idacc/reakmark.tg and PACK_DIR/idacc/voice%03d.tg (every voiced speaker, empty
// ones included) from the scripts under PACK_DIR/story, reading the pack's other/ tables. With
// --voice-list, also writes one line per voice file to record (path, speaker, event, text).
// Exit status 1 when a finding is an error; nothing is written then.
#include "MarkTables.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    std::string packDir;
    std::string voiceList;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--voice-list") == 0 && i + 1 < argc) voiceList = argv[++i];
        else if (packDir.empty()) packDir = argv[i];
        else packDir.clear(), i = argc;
    }
    if (packDir.empty()) {
        std::fprintf(stderr, "usage: mirav-marktables PACK_DIR [--voice-list FILE]\n");
        return 2;
    }
    packDir = std::filesystem::absolute(packDir).lexically_normal().string();
    engine::logging::setQuiet(true);

    PackTables tables;
    tables.load(packDir);
    for (const std::string& problem : tables.problems()) std::fprintf(stderr, "warning: %s\n", problem.c_str());

    MarkTables marks(tables);
    marks.build();
    for (const MarkTables::Finding& f : marks.findings())
        std::fprintf(stderr, "%s:%d: %s: %s\n", f.file.c_str(), f.line, f.isError ? "error" : "warning", f.message.c_str());
    if (marks.hasErrors()) return 1;

    auto& files = engine::FileUtils::shared();
    files.createDirectories(packDir + "/idacc");
    bool written = files.writeFileAtomically(packDir + "/idacc/reakmark.tg", MarkTables::document(marks.readMarks()));
    for (int speaker : MarkTables::voicedSpeakers()) {
        char name[32];
        std::snprintf(name, sizeof name, "/idacc/voice%03d.tg", speaker);
        written = files.writeFileAtomically(packDir + name, MarkTables::document(marks.voiceTable(speaker))) && written;
    }
    if (!voiceList.empty()) {
        voiceList = std::filesystem::absolute(voiceList).lexically_normal().string();
        files.createDirectories(std::filesystem::path(voiceList).parent_path().string());
        written = files.writeFileAtomically(voiceList, marks.voiceList()) && written;
    }
    if (!written) {
        std::fprintf(stderr, "error: cannot write the tables under %s/idacc\n", packDir.c_str());
        return 1;
    }
    size_t readMarks = 0;
    for (const auto& table : marks.readMarks()) readMarks += table.entries.size();
    std::printf("mirav-marktables: %zu read marks, %zu voices\n", readMarks, marks.voices().size());
    return 0;
}
