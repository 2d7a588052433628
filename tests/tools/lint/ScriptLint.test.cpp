// The script lint over a pack with one fault per line, and over a clean pack.
#include "ScriptLint.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "story/script/EventCommand.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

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

void writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(ScriptLint, FindsEachFaultAtItsLine)
{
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
    EXPECT_EQ(errors.size(), std::size(expected));
    for (const auto& f : errors) EXPECT_NE(ScriptLint::format(f).find(": error: "), std::string::npos);
}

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

TEST(ScriptLint, LinesWiderThanTheTextWindowAndPagesLongerThanItAreErrorsAtTheirLine)
{
    // The fixture font draws every character 40 pixels wide: 17 fit the window's 340 points at
    // 0.49, 18 do not. Each line of the script says what it tries.
    struct Expected {
        int line;
        const char* phrase;
    };
    const Expected expected[] = {
        {4, "352.8 points wide (18 characters)"},          // one character too many
        {6, "(18 characters)"},                            // a 、 inside the line is drawn
        {8, "\"神獣ああああ"},                              // the glossary word counts
        {9, "a page of 4 lines"},                          // a fourth line is never seen
        {11, "(18 characters)"},                           // the second line of a page, typed on line 11
        {13, "\"さやねあああ"},                             // the master calls the heroine by her name
        {17, "372.4 points wide"},                         // a question is shown in the window too
        {18, "(60 characters)"},                           // a long line, quoted by its start only
    };
    // Lines 3, 5, 7, 15 and 16 fit: 17 characters, a trailing 。 that is not drawn, two lines of 9,
    // the nickname of two, and a variable that only a running game knows.
    std::vector<ScriptLint::Finding> errors;
    for (const auto& f : lint("widths")) {
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(f);
    }
    for (const Expected& e : expected) {
        bool found = std::any_of(errors.begin(), errors.end(), [&](const ScriptLint::Finding& f) {
            return f.file == "story/lines.tg" && f.line == e.line && f.message.find(e.phrase) != std::string::npos;
        });
        EXPECT_TRUE(found) << e.line << " " << e.phrase;
    }
    EXPECT_EQ(errors.size(), std::size(expected));
    for (const auto& f : errors) EXPECT_TRUE(f.file == "story/lines.tg") << ScriptLint::format(f);
    std::string start;
    for (int i = 0; i < 40; ++i) start += "あ";
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [&](const ScriptLint::Finding& f) {
        return f.line == 18 && f.message.find("\"" + start + "…\" is") != std::string::npos;
    }));
}

TEST(ScriptLint, EveryAssetTheCommandTableNamesIsChecked)
{
    // One line per command that names a file, naming one the pack lacks while it holds another
    // of the kind: each line must be reported with the path the game would open. Background 12 of
    // the example's table shows picture 12.
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "asset-probe";
    std::filesystem::remove_all(pack);
    std::filesystem::create_directories(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example/other", pack / "other");
    std::string script = "<サブイベント 名前=\"イベント・データ初期化\">\n";
    std::vector<std::pair<int, std::string>> expected;   // line, missing path
    auto probe = [&](const std::string& element, const std::string& missing, const std::string& present) {
        expected.emplace_back(static_cast<int>(expected.size()) + 2, missing);
        script += element + "\n";
        writeFile(pack / present, "");
    };
    for (const EventCommand& command : EventCommand::all()) {
        if (!command.asset) continue;
        const AssetPattern& pattern = *command.asset;
        const std::string name(command.name);
        if (!command.assetAttribute.empty()) {
            probe("<" + name + " " + std::string(command.assetAttribute) + "=\"7\">" + name + "■</" + name + ">",
                  pattern.path(7), pattern.path(8));
        } else if (command.operand == EventCommand::Operand::SoundName) {
            for (const std::string kind : {"SESY", "SEEV"})
                probe("<" + name + ">" + kind + "_欠</" + name + ">", pattern.path(kind + "_欠"),
                      pattern.path(kind + "_有"));
        } else {
            probe("<" + name + ">12</" + name + ">", pattern.path(12), pattern.path(13));
        }
    }
    ASSERT_FALSE(expected.empty());
    writeFile(pack / "story/probe.tg", script + "</サブイベント>\n");
    writeFile(pack / "other/eventlist.tg",
              "<root><r><名前>イベント・データ初期化</名前><ファイル名>probe</ファイル名><ID番号>0</ID番号></r></root>");

    std::vector<ScriptLint::Finding> errors;
    for (const auto& f : lintDirectory(pack.string()))
        if (f.severity == ScriptLint::Severity::Error) errors.push_back(f);
    for (const auto& [line, missing] : expected) {
        bool found = std::any_of(errors.begin(), errors.end(), [&](const ScriptLint::Finding& f) {
            return f.file == "story/probe.tg" && f.line == line && f.message == "the pack has no " + missing;
        });
        EXPECT_TRUE(found) << line << ": " << missing;
    }
    EXPECT_EQ(errors.size(), expected.size());
    for (const auto& f : errors) EXPECT_EQ(f.file, "story/probe.tg") << ScriptLint::format(f);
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
        bool found = std::any_of(errors.begin(), errors.end(), [&](const ScriptLint::Finding& f) {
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

TEST(ScriptLint, TalkEntriesNeedTheirVoiceTheirFigurePicturesAndPlainFileNames)
{
    // Suzaku's list names one good entry and one fault each; the other characters share the good
    // figure and voice, but hakuja's list is missing and houou's is not a list.
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "talk-list-probe";
    std::filesystem::remove_all(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example", pack,
                          std::filesystem::copy_options::recursive);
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
    writeFile(pack / "crono/rorazi_talk_00.json",
              "[" + good + R"(,
                 {"id": 2, "wu_id": "wu_00010000", "fileName": "rz_002.sg"},
                 {"id": 3, "wu_id": "wu_00010000", "fileName": "../../title.sg"},
                 {"id": 4, "wu_id": "wu_00010021", "fileName": "rz_001.sg"},
                 {"id": 5, "wu_id": "nothing", "fileName": "rz_001.sg"},
                 {"id": 6, "wu_id": "wu_00090000", "fileName": "rz_001.sg"}])");
    for (int character = 1; character <= 4; ++character)
        writeFile(pack / ("crono/rorazi_talk_0" + std::to_string(character) + ".json"), "[" + good + "]");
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
    EXPECT_EQ(errors.size(), 5u + 8u + 2u);
    std::filesystem::remove_all(pack);
}

TEST(ScriptLint, GalleryEntriesNeedACharacterAPlainNameAndBothPictures)
{
    const std::filesystem::path pack = std::filesystem::temp_directory_path() / "gallery-list-probe";
    std::filesystem::remove_all(pack);
    std::filesystem::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example", pack,
                          std::filesystem::copy_options::recursive);
    writeFile(pack / "crono/gallery/a.pg", "");
    writeFile(pack / "crono/gallery/thumbnail/a.pg", "");
    writeFile(pack / "crono/gallery/b.pg", "");   // no thumbnail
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
    std::sort(errors.begin(), errors.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(errors, sorted);
    std::filesystem::remove_all(pack);
}
