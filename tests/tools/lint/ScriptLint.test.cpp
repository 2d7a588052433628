// The script lint over a pack with one fault per line, and over a clean pack.
#include "CoverageReport.hpp"
#include "ScriptLint.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "story/script/EventCommand.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Loads the pack's tables, runs the lint over them and hands back the findings by value, so they
// outlive the local tables and lint. The log is quiet while the pack is loaded and checked, then
// is set loud, whatever it was before.
std::vector<ScriptLint::Finding> lintDirectory(const std::string& directory)
{
    engine::logging::setQuiet(true);
    PackTables tables;
    tables.load(directory);
    ScriptLint lint(tables);
    lint.run();
    engine::logging::setQuiet(false);
    return lint.findings();
}

std::vector<ScriptLint::Finding> lint(const std::string& pack)
{
    return lintDirectory(std::string(MIRAV_TEST_FIXTURES) + "/tools/" + pack);
}

// Makes the missing parent directories first, since an ofstream does not create them. An existing
// file is replaced, which is how the tests swap a copied table for their own; an empty text leaves
// an empty file, enough where a test only needs the file to be there.
void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(ScriptLint, FindsEachFaultAtItsLine)
{
    // One error that must be reported: the file inside the pack, the line counted from 1, and a
    // piece of the message, so that the wording around the phrase can change without failing the
    // test.
    struct Expected {
        const char* file;
        int line;
        const char* phrase;
    };
    const Expected expected[] = {
        {"story/broken.tg", 3, "does not parse"},
        {"story/faults.tg", 3, "unknown command <曲再開>"},
        {"story/faults.tg", 4, "イベント・どこにもない, which is not in other/eventlist.tg"},
        {"story/faults.tg", 5, "definition 背景・存在しない is not in other/dinedata.tg"},
        {"story/faults.tg", 6, "index 人物・不明"},
        {"story/faults.tg", 7, "target ただの言葉"},
        {"story/faults.tg", 8, "調査 needs \"A OP B\""},
        {"story/faults.tg", 10, "<顔表示> is taken into the text before it"},
        {"story/faults.tg", 11, "<話者> is taken into the text before it"},
        {"story/faults.tg", 12, "<選択肢実行> is taken into the text before it"},
        {"story/faults.tg", 12, "選択肢実行 must end with a 場合"},
        {"story/faults.tg", 13, "the pack has no bg/bg_talk_011.pg"},
        {"story/faults.tg", 15, "glossary word 7"},
        {"story/faults.tg", 16, "減算 stores without the subevent's arguments"},
        {"other/eventlist.tg", 2, "イベント・幽霊 is not defined in story/faults.tg"},
        {"other/eventlist.tg", 3, "story/lost.tg, which is not in the pack"},
    };
    std::vector<ScriptLint::Finding> findings = lint("faults");
    std::vector<ScriptLint::Finding> errors;
    for (const auto& f : findings) {
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(f);
    }
    for (const Expected& e : expected) {
        bool found = std::any_of(errors.begin(), errors.end(), [&](const ScriptLint::Finding& f) {
            return f.file == e.file && f.line == e.line && f.message.find(e.phrase) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.file << ":" << e.line << " " << e.phrase;
    }
    // With each expected error found above, an equal count shuts out any other, so a false alarm
    // on a correct line of the pack fails here: 17 errors against 16 rows.
    EXPECT_EQ(errors.size(), std::size(expected));
    for (const auto& f : errors) EXPECT_NE(ScriptLint::format(f).find(": error: "), std::string::npos);
}

// A kind of asset of which the pack holds nothing is noted once by its pattern instead of giving
// an error for each name, so a pack without its pictures or sounds can still be linted. Warnings
// would pass here; an error or a changed list of notes would not.
TEST(ScriptLint, CleanPackHasNoErrorsAndNamesTheAssetKindsItCouldNotCheck)
{
    std::vector<ScriptLint::Finding> findings = lint("example");
    std::vector<std::string> notes;
    for (const auto& f : findings) {
        EXPECT_NE(f.severity, ScriptLint::Severity::Error) << ScriptLint::format(f);
        if (f.severity == ScriptLint::Severity::Note) notes.push_back(f.file);
    }
    // The example names a background, music, figures, voices and a help picture, none in the pack,
    // and has no font to measure its lines with.
    EXPECT_EQ(notes, (std::vector<std::string>{"testFont.fnt", "bg/bg_talk_*", "ms_help/ms_help_*", "sound/bgm/bgm*",
                                               "voice/*", "wu/wu_*"}));
}

TEST(ScriptLint, LinesWiderThanTheTextWindowOrItsPanelsAndPagesLongerThanItAreErrorsAtTheirLine)
{
    // The fixture font draws every character 40 pixels wide, 19.6 points at 0.49: 17 fit the
    // window's 340 points, 21 the floating text's 425 and the box's 426, 18 the help page's 356,
    // and 14 the 291 beside its upright picture (160 px). Each line of the scripts says what it tries.
    struct Expected {
        const char* file;
        int line;
        const char* phrase;
    };
    // The numbers follow from 19.6 points a character: 18 make 352.8, past the window's 340, and
    // 19 make 372.4. In the panels 22 make 431.2, past both 425 and 426, 19 pass the help page's
    // 356, and 15 make 294, past 291.
    const Expected expected[] = {
        {"story/lines.tg", 4, "352.8 points wide (18 characters)"},   // one character too many
        {"story/lines.tg", 6, "(18 characters)"},                     // a 、 inside the line is drawn
        {"story/lines.tg", 8, "\"神獣ああああ"},                       // the glossary word counts
        {"story/lines.tg", 9, "a page of 4 lines"},                   // a fourth line is never seen
        {"story/lines.tg", 11, "(18 characters)"},                    // the second line of a page, typed on line 11
        {"story/lines.tg", 13, "\"さやねあああ"},                      // the master calls the heroine by her name
        {"story/lines.tg", 17, "372.4 points wide"},                  // a question is shown in the window too
        {"story/lines.tg", 18, "(60 characters)"},                    // a long line, quoted by its start only
        {"story/panels.tg", 3, "the floating text shows 425"},
        {"story/panels.tg", 4, "the text box shows 426"},
        {"story/panels.tg", 5, "(22 characters); the text box"},     // the box draws a line's last 。
        {"story/panels.tg", 8, "the help page shows 356"},           // a wide picture goes above the text
        {"story/panels.tg", 9, "the help page shows 291"},           // an upright one takes its width
    };
    // Lines 3, 5, 7, 15 and 16 of lines.tg fit: 17 characters, a trailing 。 that is not drawn, two
    // lines of 9, the nickname of two, and a variable that only a running game knows. Lines 2, 6, 7
    // and 10 of panels.tg fit: 21 characters floating (one of them with its 。 left out), 18 on a
    // help page, 14 beside its upright picture.
    std::vector<ScriptLint::Finding> errors;
    for (const auto& f : lint("widths")) {
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(f);
    }
    for (const Expected& e : expected) {
        bool found = std::any_of(errors.begin(), errors.end(), [&](const ScriptLint::Finding& f) {
            return f.file == e.file && f.line == e.line && f.message.find(e.phrase) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.file << ":" << e.line << " " << e.phrase;
    }
    EXPECT_EQ(errors.size(), std::size(expected));
    for (const auto& f : errors) EXPECT_TRUE(f.file.rfind("story/", 0) == 0) << ScriptLint::format(f);
    std::string start;
    for (int i = 0; i < 40; ++i) start += "あ";
    // The line of 60 characters is quoted by its first 40 and an ellipsis. The closing quote and "
    // is" in the searched text prove that the quote stops there and does not run on.
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const ScriptLint::Finding& f) {
        return f.file == "story/lines.tg" && f.line == 18 && f.message.find("\"" + start + "…\" is") != std::string::npos;
    }));
}

// The probes are made from the command table itself, so a new command with an asset is covered
// without touching this test. Each command gives one script line, or two for sound names, and its
// line number and missing path are stored as the line is added.
TEST(ScriptLint, EveryAssetTheCommandTableNamesIsChecked)
{
    // One line per command that names a file, naming one the pack lacks while it holds another
    // of the kind: each line must be reported with the path the game would open. Background 12 of
    // the example's table shows picture 12.
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "asset-probe";
    // A run that stopped on an ASSERT did not reach its clean-up, and copy refuses to write over
    // existing files, so leftovers are removed first. The pack directory is then made again
    // because copy creates just the last level, pack/other.
    std::filesystem::remove_all(pack);
    std::filesystem::create_directories(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example/other", pack / "other");
    std::string script = "<サブイベント 名前=\"イベント・データ初期化\">\n";
    std::vector<std::pair<int, std::string>> expected;   // line, missing path
    // Adds one command line, its expected finding and a file of the same kind. The present file
    // matters: with none of the kind in the pack, the lint would only note that it could not
    // check. The element must hold no line break, or the later line numbers shift.
    auto probe = [&](const std::string& element, const std::string& missing, const std::string& present) {
        expected.emplace_back(static_cast<int>(expected.size()) + 2, missing);
        script += element + "\n";
        writeFile(pack / present, "");
    };
    for (const EventCommand& command : EventCommand::all()) {
        if (!command.asset) continue;
        const AssetPattern& pattern = *command.asset;
        const std::string name(command.name);
        // A command whose file number sits in an attribute: 7 has no file, 8 has one. The
        // element's text is the command's name and a ■, not a number.
        if (!command.assetAttribute.empty()) {
            probe("<" + name + " " + std::string(command.assetAttribute) + "=\"7\">" + name + "■</" + name + ">",
                  pattern.path(7), pattern.path(8));
        } else if (command.operand == EventCommand::Operand::SoundName) {
            // A sound's path is made from its whole name, so both prefixes are tried, each on a
            // line of its own: 欠 marks the name without a file, 有 the one with it.
            for (const std::string kind : {"SESY", "SEEV"})
                probe("<" + name + ">" + kind + "_欠</" + name + ">", pattern.path(kind + "_欠"),
                      pattern.path(kind + "_有"));
        } else {
            probe("<" + name + ">12</" + name + ">", pattern.path(12), pattern.path(13));
        }
    }
    // Without this a table with no assets would let the test pass, with no probe to miss and zero
    // errors equal to zero.
    ASSERT_FALSE(expected.empty());
    writeFile(pack / "story/probe.tg", script + "</サブイベント>\n");
    // Takes the place of the copied event list, which belongs to the example's scripts; those are
    // not copied into this pack, and a listed script that is absent is itself an error.
    writeFile(pack / "other/eventlist.tg",
              "<root><r><名前>イベント・データ初期化</名前><ファイル名>probe</ファイル名><ID番号>0</ID番号></r></root>");

    std::vector<ScriptLint::Finding> errors;
    for (const auto& f : lintDirectory(pack.string()))
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(f);
    for (const auto& [line, missing] : expected) {
        // Named captures: clang before 16 cannot capture a structured binding.
        bool found =
            std::any_of(errors.begin(), errors.end(), [line = line, &missing = missing](const ScriptLint::Finding& f) {
                return f.file == "story/probe.tg" && f.line == line && f.message == "the pack has no " + missing;
            });
        EXPECT_TRUE(found) << line << ": " << missing;
    }
    EXPECT_EQ(errors.size(), expected.size());
    for (const auto& f : errors) EXPECT_EQ(f.file, "story/probe.tg") << ScriptLint::format(f);
    std::filesystem::remove_all(pack);
}

// The script faults that change a story without a word at run time: each tiny pack holds one
// mistake (and the right ways to write the same thing), which must be found at its line.
TEST(ScriptLint, SilentStoryChangesAreFoundAtTheirLine)
{
    using Severity = ScriptLint::Severity;
    struct Case {
        const char* what;
        const char* script;   // the body of one subevent, from line 2
        int line;
        Severity severity;
        const char* phrase;
        const char* font = nullptr;   // testFont.fnt, when the case needs one
    };
    const Case cases[] = {
        {"two ■ pages on consecutive lines", "<話者>-1</話者>\nひとつめ■\nふたつめ■\n<話者>-1</話者>\nみっつめ▼\nよっつめ■",
         4, Severity::Error, "joins the page before it"},
        {"a speaker that is neither a number nor a name",
         "<話者>朱雀</話者>\n<話者>人物・朱雀</話者>\n<話者>-1</話者>\n<話者>進行状況.話者</話者>", 2, Severity::Error,
         "話者 \"朱雀\" is not a number, a known name or a variable the store has, so it is read as 0, the heroine"},
        {"a wait that is no number", "<時間待ち>15</時間待ち>\n<時間待ち>2.5</時間待ち>\n<時間待ち>進行状況.フェイズ</時間待ち>\n"
                                     "<時間待ち>しばらく</時間待ち>",
         5, Severity::Error, "時間待ち \"しばらく\" is not a number or a variable the store has, so it waits 0 s"},
        {"a wait on a variable the store lacks", "<時間待ち>進行状況.待ち時間</時間待ち>", 2, Severity::Error,
         "時間待ち \"進行状況.待ち時間\" is not a number"},
        {"a 場合 with 値 outside a 場合別実行",
         "<場合別実行 値=\"進行状況.フェイズ\"><場合 値=\"1\">いち■</場合></場合別実行>\n<場合 値=\"1\">いつも■</場合>", 3,
         Severity::Error, "場合 with 値 outside a 場合別実行 has nothing to compare with, so it always runs"},
        {"a 調査 of a field the store lacks",
         "<条件実行><条件><論理積><調査>進行状況.フェイズ == 1</調査><調査>フラグ・秘密告白 == 0</調査></論理積></条件>"
         "あ■</条件実行>\n<条件実行><条件><調査>進行状況.存在しない == 1</調査></条件>い■</条件実行>",
         3, Severity::Error, "調査 reads 進行状況.存在しない, a field the store does not have"},
        {"a 条件実行 nested in a taken branch",
         "<条件実行><条件><調査>進行状況.フェイズ == 1</調査></条件>\n"
         "<条件実行><条件><調査>進行状況.フェイズ == 2</調査></条件>い■</条件実行>\n</条件実行>\n<他条件実行>う■</他条件実行>",
         5, Severity::Warning,
         "this 他条件実行 also runs after the branch at line 2 ran when the 条件実行 nested in it at line 3 ends false"},
        {"a 場合別実行 nested in a matching 場合",
         "<場合別実行 値=\"進行状況.フェイズ\">\n<場合 値=\"1\"><場合別実行 値=\"進行状況.フェイズ\"><場合 値=\"2\">え■</場合>"
         "</場合別実行></場合>\n<場合外>お■</場合外>\n</場合別実行>",
         4, Severity::Warning,
         "this 場合外 also runs after the 場合 at line 3 matched, since the 場合別実行 nested in it at line 3"},
        {"a face before 話者 after a ■",
         "<話者>-1</話者>\nまえ■\n<顔表示>50000001</顔表示>\n<話者>0</話者>\nかお■\n<話者>0</話者>\n<顔表示>50000001</顔表示>\nまた■",
         4, Severity::Warning, "taken down at once by the 話者 at line 5"},
        {"an eye stopped by number before the speaker's own line",
         "<目閉じ>1</目閉じ>\n<話者>1</話者>\nねむい■\n<話者>1</話者>\n<目閉じ/>\nねむい■\n<目閉じ>2</目閉じ>\n<話者>1</話者>\nほか■",
         2, Severity::Warning, "目閉じ 1 is undone as that person's next line starts"},
        {"a character the font lacks", "<話者>-1</話者>\nあいか■", 3, Severity::Error,
         "the character \"か\" (U+304B) is not in the pack's font",
         "char id=12354 xadvance=40 width=40\nchar id=12356 xadvance=40 width=40\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path pack = std::filesystem::temp_directory_path() / "silent-changes";
        // The cases share one directory, emptied at the start of each, so that the script or font
        // of one case cannot leak into the next, nor into a later run.
        std::filesystem::remove_all(pack);
        std::filesystem::create_directories(pack);
        std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example/other", pack / "other");
        writeFile(pack / "other/eventlist.tg",
                  "<root><r><名前>イベント・データ初期化</名前><ファイル名>probe</ファイル名><ID番号>0</ID番号></r></root>");
        writeFile(pack / "story/probe.tg",
                  std::string("<サブイベント 名前=\"イベント・データ初期化\">\n") + c.script + "\n</サブイベント>\n");
        if (c.font) writeFile(pack / "testFont.fnt", c.font);

        std::vector<ScriptLint::Finding> found;
        // Notes are left out because these packs carry no pictures or sounds and, but for one
        // case, no font; findings in the copied tables are left out too.
        for (const auto& f : lintDirectory(pack.string()))
            if (f.severity != Severity::Note && f.file == "story/probe.tg") found.push_back(f);
        // A wrong count ends the whole test and not just the case, as found[0] below needs an
        // element. The message tests for an empty list before it calls back(), which would be
        // undefined there.
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? "nothing found" : ScriptLint::format(found.back()));
        EXPECT_EQ(found[0].file, "story/probe.tg");
        EXPECT_EQ(found[0].line, c.line) << ScriptLint::format(found[0]);
        EXPECT_EQ(found[0].severity, c.severity) << ScriptLint::format(found[0]);
        EXPECT_NE(found[0].message.find(c.phrase), std::string::npos) << ScriptLint::format(found[0]);
        std::filesystem::remove_all(pack);
    }
}

// The report of what plays reached: per subevent its story lines, each at the line its text is
// typed on (pages of one run of text each at their own line, a value or word starting one), shown
// when a coverage file counts that line.
TEST(CoverageReport, ListsPerSubeventTheLinesNoPlayShowed)
{
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "coverage-report";
    std::filesystem::remove_all(pack);
    std::filesystem::create_directories(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example/other", pack / "other");
    writeFile(pack / "other/eventlist.tg",
              "<root><r><名前>イベント・一</名前><ファイル名>probe</ファイル名><ID番号>0</ID番号></r>"
              "<r><名前>イベント・二</名前><ファイル名>probe</ファイル名><ID番号>1</ID番号></r></root>");
    writeFile(pack / "story/probe.tg", "<サブイベント 名前=\"イベント・一\">\n"   // 1
                                       "  <話者>-1</話者>\n"                     // 2
                                       "  いち▼\n"                               // 3
                                       "  に▼\n"                                 // 4
                                       "  <値>主人公.名</値>の、さん■\n"           // 5
                                       "  <話者>-1</話者>よん■\n"                 // 6
                                       "</サブイベント>\n"
                                       "<サブイベント 名前=\"イベント・二\">\n"   // 8
                                       "  ご■\n"                                 // 9
                                       "</サブイベント>\n");
    engine::logging::setQuiet(true);
    PackTables tables;
    tables.load(pack.string());
    StoryCoverage::Counts counts;
    ASSERT_TRUE(StoryCoverage::read("# mirav coverage: file, line, times run\n"
                                    "story/probe.tg\t2\t1\nstory/probe.tg\t3\t1\nstory/probe.tg\t6\t2\n",
                                    counts));
    CoverageReport report(tables, counts);
    engine::logging::setQuiet(false);

    ASSERT_EQ(report.subEvents().size(), 2u);
    std::vector<std::pair<int, bool>> lines;
    for (const auto& line : report.subEvents()[0].lines) lines.emplace_back(line.line, line.shown);
    EXPECT_EQ(lines, (std::vector<std::pair<int, bool>>{{3, true}, {4, false}, {5, false}, {6, true}}));
    EXPECT_EQ(report.subEvents()[1].shownCount(), 0);
    EXPECT_EQ(report.format(), "イベント・一 (story/probe.tg): 2 of 4 line(s) shown\n"
                               "  story/probe.tg:4: never shown: に\n"
                               "  story/probe.tg:5: never shown: さやねの、さん\n"
                               "イベント・二 (story/probe.tg): never reached, 1 line(s)\n"
                               "mirav-lint: coverage: 2 of 5 story line(s) shown; 1 of 2 subevent(s) with lines reached\n");

    int badLine = 0;
    // A malformed line fails the whole read. The first line is well formed, the second has spaces
    // and a word where tabs and a number belong, so its number, counted from 1, comes back through
    // the optional last argument.
    EXPECT_FALSE(StoryCoverage::read("story/probe.tg\t2\t1\nstory/probe.tg two 1\n", counts, &badLine));
    EXPECT_EQ(badLine, 2);
    std::filesystem::remove_all(pack);
}

TEST(ScriptLint, ChoicesTransformationsAndNextStoriesNameWhatTheGameCanShow)
{
    // The widths fixture's font draws every character 40 pixels wide, 19.6 points at 0.49; an
    // answer button of 880 pixels (330 points) leaves 310 for a caption: 15 characters fit, 16 do
    // not. The story table has rows 0 and 1.
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "choice-probe";
    std::filesystem::remove_all(pack);
    std::filesystem::create_directories(pack);
    const std::string fixture = std::string(MIRAV_TEST_FIXTURES) + "/tools/widths";
    std::filesystem::copy(fixture + "/other", pack / "other");
    std::filesystem::copy_file(fixture + "/testFont.fnt", pack / "testFont.fnt");
    writeFile(pack / "other/storydata.tg", "<table><row><ストーリー名>序</ストーリー名></row><row><ストーリー名>一</ストーリー名></row></table>");
    std::filesystem::create_directories(pack / "ui");
    // The lint takes the button's width from this picture, 880 pixels across and 4 high. Four
    // bytes a pixel make the buffer 880 * 4 * 4 = 14080 bytes.
    const auto button = engine::Image(880, 4, std::vector<std::uint8_t>(880 * 4 * 4, 255)).encodePng();
    std::ofstream(pack / "ui/ui_ev_tap_bg_off.pg", std::ios::binary)
        .write(reinterpret_cast<const char*>(button->data()), static_cast<std::streamsize>(button->size()));
    writeFile(pack / "story/choices.tg", "<サブイベント 名前=\"イベント・データ初期化\">\n"
                                         "<選択肢実行><質問>どうする？</質問>\n"
                                         "<場合><選択肢>あああああああああああああああ</選択肢></場合>\n"
                                         "<場合><選択肢>いいいいいいいいいいいいいいいい</選択肢></場合>\n"
                                         "<場合><選択肢>う</選択肢></場合>\n"
                                         "<場合><選択肢>え</選択肢></場合>\n"
                                         "<場合><選択肢>お</選択肢></場合>\n"
                                         "</選択肢実行>\n"
                                         "<変化加算 対象=\"3\">1</変化加算>\n"
                                         "<変化加算 対象=\"6\">1</変化加算>\n"
                                         "<変化加算>1</変化加算>\n"
                                         "<代入 変数名=\"進行状況.次ストーリー\">1</代入>\n"
                                         "<代入 変数名=\"進行状況.次ストーリー\">5</代入>\n"
                                         "</サブイベント>\n");
    writeFile(pack / "other/eventlist.tg",
              "<root><r><名前>イベント・データ初期化</名前><ファイル名>choices</ファイル名><ID番号>0</ID番号></r></root>");

    const std::pair<int, const char*> expected[] = {
        {4, "answer \"いいいいいいいいいいいいいいいい\" is 313.6 points wide; its button leaves 310.0"},
        {7, "a fifth 選択肢: the choices panel shows 4 answers, so \"お\""},
        {10, "変化加算 対象 6 is no transformation (1-5)"},
        {11, "変化加算 without 対象"},
        {13, "next story 5 has no row in other/storydata.tg"},
    };
    std::vector<ScriptLint::Finding> errors;
    for (const auto& f : lintDirectory(pack.string()))
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(f);
    for (const auto& [line, phrase] : expected) {
        // Named captures: clang before 16 cannot capture a structured binding.
        bool found =
            std::any_of(errors.begin(), errors.end(), [line = line, &phrase = phrase](const ScriptLint::Finding& f) {
                return f.file == "story/choices.tg" && f.line == line && f.message.find(phrase) != std::string::npos;
            });
        EXPECT_TRUE(found) << line << ": " << phrase;
    }
    EXPECT_EQ(errors.size(), std::size(expected));
    for (const auto& f : errors) EXPECT_EQ(f.file, "story/choices.tg") << ScriptLint::format(f);
    std::filesystem::remove_all(pack);
}

// A call or jump that comes back to its subevent before any line is shown ends the story in the
// game; the lint names each call or jump of such a cycle, and a conditional one as a warning.
TEST(ScriptLint, CallAndJumpCyclesThatShowNoLineAreReported)
{
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "cycle-probe";
    std::filesystem::remove_all(pack);
    std::filesystem::create_directories(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example/other", pack / "other");
    // The names cover four shapes: a subevent that jumps to itself, two that call each other, one
    // that shows a line before it jumps back, and one whose call stands under a condition.
    const char* const names[] = {"イベント・自分", "イベント・甲", "イベント・乙", "イベント・台詞あり", "イベント・条件付き"};
    std::string list = "<root>";
    for (const char* name : names)
        list += std::string("<r><名前>") + name + "</名前><ファイル名>cycles</ファイル名><ID番号>0</ID番号></r>";
    writeFile(pack / "other/eventlist.tg", list + "</root>");
    writeFile(pack / "story/cycles.tg",
              "<サブイベント 名前=\"イベント・自分\">\n"                                           // 1
              "<サブイベントジャンプ>イベント・自分</サブイベントジャンプ>\n"                       // 2
              "</サブイベント>\n"
              "<サブイベント 名前=\"イベント・甲\">\n"                                             // 4
              "<代入 変数名=\"進行状況.フェイズ\">1</代入>\n"
              "<サブイベント呼び出し>イベント・乙</サブイベント呼び出し>\n"                         // 6
              "</サブイベント>\n"
              "<サブイベント 名前=\"イベント・乙\">\n"
              "<サブイベント呼び出し>イベント・甲</サブイベント呼び出し>\n"                         // 9
              "</サブイベント>\n"
              "<サブイベント 名前=\"イベント・台詞あり\">\n"
              "<話者>-1</話者>一行■\n"
              "<サブイベントジャンプ>イベント・台詞あり</サブイベントジャンプ>\n"                   // 13: fine
              "</サブイベント>\n"
              "<サブイベント 名前=\"イベント・条件付き\">\n"
              "<条件実行><条件><調査>進行状況.フェイズ == 1</調査></条件>\n"
              "<サブイベント呼び出し>イベント・条件付き</サブイベント呼び出し></条件実行>\n"     // 17
              "</サブイベント>\n");

    std::vector<std::string> cycles;
    for (const auto& f : lintDirectory(pack.string())) {
        if (f.message.find("before any line is shown") != std::string::npos) cycles.push_back(ScriptLint::format(f));
    }
    const std::vector<std::string> expected = {
        "story/cycles.tg:2: error: jump to イベント・自分 comes back to イベント・自分 before any line is shown: a call "
        "or jump cycle, so the game ends the story there",
        "story/cycles.tg:6: error: call of イベント・乙 comes back to イベント・甲 before any line is shown: a call or "
        "jump cycle, so the game ends the story there",
        "story/cycles.tg:9: error: call of イベント・甲 comes back to イベント・乙 before any line is shown: a call or "
        "jump cycle, so the game ends the story there",
        "story/cycles.tg:17: warning: call of イベント・条件付き comes back to イベント・条件付き before any line is "
        "shown when its conditions hold: a call or jump cycle unless they change",
    };
    EXPECT_EQ(cycles, expected);
    std::filesystem::remove_all(pack);
}

} // namespace

// A figure needs a body picture, three eye pictures and five mouth pictures, numbered from 0000,
// and a talk entry needs its voice under sound/voice/rorazi. The lists run from 00 to 06, one for
// each character.
TEST(ScriptLint, TalkEntriesNeedTheirVoiceTheirFigurePicturesAndPlainFileNames)
{
    // Suzaku's list names one good entry and one fault each; the other characters share the good
    // figure and voice, but hakuja's list is missing and houou's is not a list.
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "talk-list-probe";
    std::filesystem::remove_all(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example", pack,
                          std::filesystem::copy_options::recursive);
    // Writes a figure's pictures as empty files, the eyes and mouths numbered 0000, 0001 and on.
    // The number is put after a fixed "000", so at most ten of each can be made this way.
    auto figure = [&](const std::string& code, int eyes, int mouths) {
        writeFile(pack / ("crono/wu/wu_" + code + ".pg"), "");
        for (int i = 0; i < eyes; ++i)
            writeFile(pack / ("crono/wu/eye/wu_" + code + "_000" + std::to_string(i) + ".pg"), "");
        for (int i = 0; i < mouths; ++i)
            writeFile(pack / ("crono/wu/mouth/wu_" + code + "_000" + std::to_string(i) + ".pg"), "");
    };
    figure("00010000", 3, 5);
    figure("00010021", 3, 4);   // no mouth 0004
    writeFile(pack / "sound/voice/rorazi/rz_001.sg", "");
    const std::string good = R"({"id": 1, "wu_id": "wu_00010000", "fileName": "rz_001.sg"})";
    // Entry numbers in the messages count from 0, so id 3 is entry 2. Its "../../title.sg" would
    // climb out of the voice directory; it gives the one error about its form and none about a
    // missing file, or the total below would be off.
    writeFile(pack / "crono/rorazi_talk_00.json",
              "[" + good + R"(,
                 {"id": 2, "wu_id": "wu_00010000", "fileName": "rz_002.sg"},
                 {"id": 3, "wu_id": "wu_00010000", "fileName": "../../title.sg"},
                 {"id": 4, "wu_id": "wu_00010021", "fileName": "rz_001.sg"},
                 {"id": 5, "wu_id": "nothing", "fileName": "rz_001.sg"},
                 {"id": 6, "wu_id": "wu_00090000", "fileName": "rz_001.sg"}])");
    for (int character = 1; character <= 4; ++character)
        writeFile(pack / ("crono/rorazi_talk_0" + std::to_string(character) + ".json"), "[" + good + "]");
    // An object where a list belongs. List 06 is not written at all, which gives the "missing"
    // error checked below.
    writeFile(pack / "crono/rorazi_talk_05.json", "{\"id\": 601}");

    std::vector<std::string> errors;
    for (const auto& f : lintDirectory(pack.string()))
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(ScriptLint::format(f));
    const std::vector<std::string> expected = {
        "crono/rorazi_talk_00.json: error: the pack has no sound/voice/rorazi/rz_002.sg",
        "crono/rorazi_talk_00.json: error: entry 2 (id 3): fileName \"../../title.sg\" is not a plain file name",
        "crono/rorazi_talk_00.json: error: the pack has no crono/wu/mouth/wu_00010021_0004.pg",
        "crono/rorazi_talk_00.json: error: entry 4 (id 5): wu_id \"nothing\" names no figure",
        "crono/rorazi_talk_00.json: error: the pack has no crono/wu/wu_00090000.pg",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(errors.begin(), errors.end(), line), errors.end()) << line;
    auto has = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& e) { return e.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("crono/rorazi_talk_05.json: error: is not a JSON list"));
    EXPECT_TRUE(has("crono/rorazi_talk_06.json: error: missing: 白蛇公 has no voices"));
    // The missing figure's body, eyes and mouths are each named once, and nothing about the good
    // entries: the five above, that figure's eight other pictures and the two broken lists.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& e) { return e.find("wu_00090000") != std::string::npos; }),
              9);
    // One body, three eyes and five mouths of wu_00090000 make the 9 errors above. The body is
    // already among the five expected lines, so 5 + 8 + 2 = 15 in all.
    EXPECT_EQ(errors.size(), 5u + 8u + 2u);
    std::filesystem::remove_all(pack);
}

// An entry with a wrong character or file name is skipped after its one error, so nothing is said
// about its pictures. For the others the full picture and the thumbnail are looked up separately:
// b lacks one and gives one error, c lacks both and gives two.
TEST(ScriptLint, GalleryEntriesNeedACharacterAPlainNameAndBothPictures)
{
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "gallery-list-probe";
    std::filesystem::remove_all(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example", pack,
                          std::filesystem::copy_options::recursive);
    writeFile(pack / "crono/gallery/a.pg", "");
    writeFile(pack / "crono/gallery/thumbnail/a.pg", "");
    writeFile(pack / "crono/gallery/b.pg", "");   // no thumbnail
    // Entry 0 is right. In entry 3 the character 7 is the first past 0 to 6, while its a.pg exists
    // with both pictures, so the character alone is at fault.
    writeFile(pack / "crono/gallery/rorazi_gallary_list.json", R"([
        {"charaId": 0, "fileName": "a.pg"},
        {"charaId": 1, "fileName": "b.pg"},
        {"charaId": 2, "fileName": "c.pg"},
        {"charaId": 7, "fileName": "a.pg"},
        {"charaId": 3, "fileName": "../a.pg"}])");

    std::vector<std::string> errors;
    for (const auto& f : lintDirectory(pack.string()))
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(ScriptLint::format(f));
    const std::string list = "crono/gallery/rorazi_gallary_list.json: error: ";
    const std::vector<std::string> expected = {
        list + "entry 3: \"charaId\" 7 is no character 0 to 6, skipped",
        list + "entry 4: \"fileName\" \"../a.pg\" is not a plain file name, skipped",
        list + "the pack has no crono/gallery/thumbnail/b.pg",
        list + "the pack has no crono/gallery/c.pg",
        list + "the pack has no crono/gallery/thumbnail/c.pg",
    };
    // Both lists are sorted since the order of the findings is not part of the test; comparing
    // them whole still catches an extra, missing or doubled error.
    std::sort(errors.begin(), errors.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(errors, sorted);
    std::filesystem::remove_all(pack);
}

// The help subevent against the help list and the help definitions, and the glossary's
// explanations against the plate beside the list (the fixture font draws あ 40 pixels wide, 18.8
// points at 0.47: 13 fit the plate's 254 points).
TEST(ScriptLint, HelpNumbersWithoutTheirCaseAndExplanationsWiderThanThePlate)
{
    using Severity = ScriptLint::Severity;
    // Six rows, 0 to 5. A row that opens a page needs a case of its own number in the help
    // subevent, which has cases 0 and 4: rows 0 and 4 are met and row 1 is not, while rows 2, 3
    // and 5 need none.
    const std::string rows =
        "<root><r><カテゴリ>1</カテゴリ><名前>一</名前><呼び出しカテゴリ>なし</呼び出しカテゴリ></r>"   // 0: a page
        "<r><カテゴリ>1</カテゴリ><名前>二</名前><呼び出しカテゴリ>なし</呼び出しカテゴリ></r>"           // 1: no case
        "<r><カテゴリ>2</カテゴリ><名前>操作</名前><呼び出しカテゴリ>なし</呼び出しカテゴリ></r>"         // 2: the manual
        "<r><カテゴリ>1</カテゴリ><名前>設定</名前><呼び出しカテゴリ>12</呼び出しカテゴリ></r>"           // 3: opens 12
        "<r><カテゴリ>12</カテゴリ><名前>音</名前><呼び出しカテゴリ>13</呼び出しカテゴリ></r>"            // 4: a page all the same
        "<r><カテゴリ>0</カテゴリ><名前>案内</名前><呼び出しカテゴリ>なし</呼び出しカテゴリ></r></root>";  // 5: not listed
    // 甲 names a help that has a case. 乙 names 5, a row that exists but has no case, so it is
    // reported through this definition and not through its row. 丙 names 300, past the six rows,
    // and 丁 holds no number.
    const std::string definitions =
        "<root><ヘルプＩＤ><d><fix>ヘルプ・甲</fix><string>0</string></d><d><fix>ヘルプ・乙</fix><string>5</string></d>"
        "<d><fix>ヘルプ・丙</fix><string>300</string></d><d><fix>ヘルプ・丁</fix><string>x</string></d></ヘルプＩＤ></root>";
    // The explanations are escaped for XML, so the parser gives back a br tag, which splits them
    // into lines measured one by one. 13 あ make 244.4 points and fit the 254; 14 make 263.2 and do
    // not. The third row is as wide as the second but its flag is 0, so it is passed over.
    const std::string glossary =
        "<root><r><名前>十三</名前><内容>あああああああああああああ&lt;br/&gt;&amp;lt;ああ&amp;gt;</内容><有効フラグ>1</有効フラグ></r>"
        "<r><名前>十四</名前><内容>あ&lt;br/&gt;ああああああああああああああ</内容><有効フラグ>1</有効フラグ></r>"
        "<r><名前>休み</名前><内容>ああああああああああああああ</内容><有効フラグ>0</有効フラグ></r></root>";
    // A help number without a case is an error when nothing catches it, but a warning when a 場合外
    // does, since a page is then still shown. The two runs differ just in that fallback; the other
    // three findings are errors in both.
    const struct {
        const char* what;
        const char* fallback;   // the 場合外, if any
        Severity missing;
    } cases[] = {{"no 場合外", "", Severity::Error}, {"a 場合外", "<場合外><ヘルプ>外■</ヘルプ></場合外>", Severity::Warning}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path pack = std::filesystem::temp_directory_path() / "help-probe";
        std::filesystem::remove_all(pack);
        std::filesystem::create_directories(pack);
        std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example/other", pack / "other");
        writeFile(pack / "other/helpdata.tg", rows);
        writeFile(pack / "other/dinedata.tg", definitions);
        writeFile(pack / "other/yougodata.tg", glossary);
        writeFile(pack / "other/eventlist.tg",
                  "<root><r><名前>イベント・ヘルプ_操作説明</名前><ファイル名>help</ファイル名><ID番号>0</ID番号></r></root>");
        writeFile(pack / "story/help.tg",
                  std::string("<サブイベント 名前=\"イベント・ヘルプ_操作説明\" 引数1=\"番号\">\n<場合別実行 値=\"番号\">\n"
                              "<場合 値=\"0\"><ヘルプ>あ■</ヘルプ></場合>\n<場合 値=\"4\"><ヘルプ>あ■</ヘルプ></場合>\n") +
                      c.fallback + "\n</場合別実行>\n</サブイベント>\n");
        writeFile(pack / "testFont.fnt", "char id=12354 xadvance=40 width=40\n");

        std::vector<std::string> found;
        for (const auto& f : lintDirectory(pack.string()))
            if ((f.file == "other/helpdata.tg" || f.file == "other/dinedata.tg" || f.file == "other/yougodata.tg") &&
                f.severity != Severity::Note)
                found.push_back(std::string(f.severity == Severity::Error ? "E " : "W ") + f.file + " " + f.message);
        // "E " or "W " stands before the file name, so the prefix test in has() checks severity
        // and file together.
        const std::string m = c.missing == Severity::Error ? "E " : "W ";
        auto has = [&](const std::string& start, const std::string& phrase) {
            return std::any_of(found.begin(), found.end(), [&](const std::string& f) {
                return f.rfind(start, 0) == 0 && f.find(phrase) != std::string::npos;
            });
        };
        EXPECT_TRUE(has(m + "other/helpdata.tg", "row 1 (二) opens help 1, which has no case"));
        EXPECT_TRUE(has(m + "other/dinedata.tg", "ヘルプ・乙 opens help 5"));
        EXPECT_TRUE(has("E other/dinedata.tg", "ヘルプ・丙 names help 300, past the help table's 6 rows"));
        EXPECT_TRUE(has("E other/dinedata.tg", "ヘルプ・丁 is \"x\", not a help number"));
        // The quoted line lacks the lone あ before the break, which proves that lines and not whole
        // explanations are measured: 14 * 18.8 = 263.2.
        EXPECT_TRUE(has("E other/yougodata.tg", "glossary row 1 (十四) has the line \"ああああああああああああああ\", 263.2 points"));
        // Rows 0, 2, 3, 4 and 5, ヘルプ・甲, the glossary's row 0 and the row not in use are fine.
        EXPECT_EQ(found.size(), 5u) << ::testing::PrintToString(found);
        std::filesystem::remove_all(pack);
    }
}
