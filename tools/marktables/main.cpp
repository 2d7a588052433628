// mirav-marktables PACK_DIR [--voice-list FILE] [--ledger FILE [--update-ledger | --check-ledger]]
// Writes PACK_DIR/idacc/reakmark.tg and PACK_DIR/idacc/voice%03d.tg (every voiced speaker, empty
// ones included) from the scripts under PACK_DIR/story, reading the pack's other/ tables. With
// --voice-list, also writes one line per voice file to record (path, speaker, event, text).
// With --ledger, numbers come from the ledger (MarkLedger.hpp); a stale ledger (new or unused
// keys) is a warning, --update-ledger rewrites it, and --check-ledger only compares: it writes
// nothing and exits 1 when the ledger is stale (CI runs it).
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
    std::string ledgerPath;
    bool updateLedger = false, checkLedger = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--voice-list") == 0 && i + 1 < argc) voiceList = argv[++i];
        else if (std::strcmp(argv[i], "--ledger") == 0 && i + 1 < argc) ledgerPath = argv[++i];
        else if (std::strcmp(argv[i], "--update-ledger") == 0) updateLedger = true;
        else if (std::strcmp(argv[i], "--check-ledger") == 0) checkLedger = true;
        else if (packDir.empty()) packDir = argv[i];
        else packDir.clear(), i = argc;
    }
    if (packDir.empty() || ((updateLedger || checkLedger) && ledgerPath.empty()) || (updateLedger && checkLedger)) {
        std::fprintf(stderr, "usage: mirav-marktables PACK_DIR [--voice-list FILE] "
                             "[--ledger FILE [--update-ledger | --check-ledger]]\n");
        return 2;
    }
    packDir = std::filesystem::absolute(packDir).lexically_normal().string();
    engine::logging::setQuiet(true);

    PackTables tables;
    tables.load(packDir);
    for (const std::string& problem : tables.problems()) std::fprintf(stderr, "warning: %s\n", problem.c_str());

    auto& files = engine::FileUtils::shared();
    MarkLedger ledger;
    if (!ledgerPath.empty()) {
        ledgerPath = std::filesystem::absolute(ledgerPath).lexically_normal().string();
        std::optional<std::string> text = files.readText(ledgerPath);
        std::string error;
        if (!text && !updateLedger) {
            std::fprintf(stderr, "error: cannot read the ledger %s\n", ledgerPath.c_str());
            return 1;
        }
        if (text && !ledger.parse(*text, &error)) {
            std::fprintf(stderr, "%s: error: %s\n", ledgerPath.c_str(), error.c_str());
            return 1;
        }
    }

    MarkTables marks(tables);
    if (!ledgerPath.empty()) marks.useLedger(ledger);
    marks.build();
    for (const MarkTables::Finding& f : marks.findings())
        std::fprintf(stderr, "%s:%d: %s: %s\n", f.file.c_str(), f.line, f.isError ? "error" : "warning", f.message.c_str());
    if (marks.hasErrors()) return 1;

    if (!ledgerPath.empty()) {
        const std::vector<std::string> changes = ledger.settle();
        if (checkLedger) {
            for (const std::string& change : changes) std::fprintf(stderr, "%s: stale: %s\n", ledgerPath.c_str(), change.c_str());
            if (changes.empty()) return 0;
            std::fprintf(stderr, "error: the ledger is stale; run mirav-marktables PACK_DIR --ledger %s --update-ledger\n",
                         ledgerPath.c_str());
            return 1;
        }
        if (updateLedger && !files.writeFileAtomically(ledgerPath, ledger.text())) {
            std::fprintf(stderr, "error: cannot write the ledger %s\n", ledgerPath.c_str());
            return 1;
        }
        if (!updateLedger && !changes.empty())
            std::fprintf(stderr, "warning: %zu keys differ from the ledger %s; run with --update-ledger\n",
                         changes.size(), ledgerPath.c_str());
    }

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
