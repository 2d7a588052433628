// The read-mark and voice tables generated from the scripts of a small pack (the documented
// example of the script format), and the documents read back as the game reads them.
#include "MarkTables.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

// Copies out the key and number pairs of the first table with this event name. A missing table
// gives a marker entry instead of an empty list, so a test that expects an empty result also
// proves that the element exists.
Entries entriesOf(const std::vector<MarkTables::EventTable>& tables, const std::string& eventName)
{
    for (const auto& table : tables) {
        if (table.eventName != eventName) continue;
        Entries entries;
        for (const auto& entry : table.entries) entries.emplace_back(entry.key, entry.number);
        return entries;
    }
    return {{"(no element)", -1}};
}

// Loads the example pack and builds its tables anew for each test. The order of the members
// matters: marks is constructed from tables, so tables must be declared first, which also makes it
// the last to be destroyed.
class MarkTablesExample : public testing::Test {
protected:
    void SetUp() override
    {
        engine::logging::setQuiet(true);
        // A fatal failure here skips the test body, but TearDown still runs and turns logging back
        // on.
        ASSERT_TRUE(tables.load(std::string(MIRAV_TEST_FIXTURES) + "/tools/example"));
        marks.build();
    }
    void TearDown() override { engine::logging::setQuiet(false); }
    PackTables tables;
    MarkTables marks{tables};
};

TEST_F(MarkTablesExample, EveryShownRecordHasAMessageNumberAndNameVariantsShareIt)
{
    EXPECT_TRUE(marks.findings().empty());
    // Numbers follow the order of the script, but the 15 keys share 13 numbers. A line with the
    // player's name has a second key with a placeholder for it, and both take number 3; when the
    // line is shown again, its keys get the <<再>> suffix and a number of their own, 4.
    const Entries expected = {
        {"春の朝。", 1},
        {"神獣の加護を受けた都に、鐘が鳴る", 2},
        {"おはよう、さやね。朱雀門で待っていた", 3},
        {"おはよう、（間）。朱雀門で待っていた", 3},
        {"おはよう、さやね。朱雀門で待っていた<<再>>", 4},
        {"おはよう、（間）。朱雀門で待っていた<<再>>", 4},
        {"どう答える？", 5},
        {"お礼を言う", 6},
        {"どういたしまして", 7},
        {"黙っている", 8},
        {"秘密を打ち明ける", 9},
        {"ありがとう。\n嬉しいよ", 10},
        {"……そうか", 11},
        {"所持数は<<進行状況.アイテム所持数[0]>>個だったね", 12},
        {"――そして物語が始まる", 13},
    };
    EXPECT_EQ(entriesOf(marks.readMarks(), "イベント・序章"), expected);
    // Listed subevents without text still get their element.
    EXPECT_TRUE(entriesOf(marks.readMarks(), "イベント・共通_縁変化").empty());
    EXPECT_TRUE(entriesOf(marks.readMarks(), "イベント・データ初期化").empty());
}

TEST_F(MarkTablesExample, VoicedLinesGetVoicesAndARecordingReusesOne)
{
    // Narration, the question, the choices, the fudo and the help get none; the repeat with
    // 不可視 is voiced through its 音声収録時, so it adds nothing.
    const Entries expected = {
        {"おはよう、さやね。朱雀門で待っていた", 1},
        {"おはよう、（間）。朱雀門で待っていた", 2},
        {"どういたしまして", 3},
        {"ありがとう。\n嬉しいよ", 4},
        {"……そうか", 5},
        {"所持数は<<進行状況.アイテム所持数[0]>>個だったね", 6},
    };
    EXPECT_EQ(entriesOf(marks.voiceTable(1), "イベント・序章"), expected);
    // Asking for a number that has no voiced lines gives an empty table.
    for (int silent : {0, 2, 20, 79}) EXPECT_TRUE(marks.voiceTable(silent).empty()) << silent;
    EXPECT_EQ(marks.voiceList().substr(0, marks.voiceList().find('\t')), "voice/0010001.sg");
}

TEST_F(MarkTablesExample, DocumentsReadBackWithEveryKeyExact)
{
    // The game parses with whitespace preserved and compares the text exactly.
    const std::string text = MarkTables::document(marks.readMarks());
    // Entities are decoded and whitespace is kept, because the keys contain << signs and line
    // breaks that must come back unchanged.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* event = document.FirstChildElement("root")->FirstChildElement("イベント・序章");
    ASSERT_NE(event, nullptr);
    std::map<std::string, std::string> found;
    for (const tinyxml2::XMLElement* data = event->FirstChildElement("data"); data; data = data->NextSiblingElement("data"))
        found[data->FirstChildElement("text")->GetText()] = data->FirstChildElement("num")->GetText();
    EXPECT_EQ(found["ありがとう。\n嬉しいよ"], "10");
    EXPECT_EQ(found["所持数は<<進行状況.アイテム所持数[0]>>個だったね"], "12");
    // The map is keyed by text, so 15 entries mean that no two keys became the same on the way
    // through the document.
    EXPECT_EQ(found.size(), 15u);
}

TEST(MarkTables, ProblemsInScriptsAreReportedNotWritten)
{
    engine::logging::setQuiet(true);
    PackTables tables;
    // The result of load is not asserted because this pack contains faults on purpose; they are
    // looked up in the findings after build.
    tables.load(std::string(MIRAV_TEST_FIXTURES) + "/tools/faults");
    MarkTables marks(tables);
    marks.build();
    engine::logging::setQuiet(false);
    ASSERT_TRUE(marks.hasErrors());
    bool parseError = false;
    // Other findings may be present too; one error at this file and line is enough.
    for (const auto& finding : marks.findings())
        parseError = parseError || (finding.file == "story/broken.tg" && finding.line == 3 && finding.isError);
    EXPECT_TRUE(parseError);
}

TEST(MarkLedger, EditedScriptsKeepTheirNumbersAndRetiredOnesAreNeverGivenAgain)
{
    // The example pack, then the same pack with its first line taken out and a new one before
    // the question: every other key keeps its read mark and voice, the new key takes a number
    // above every one the ledger held, and the lost key stays in the ledger as retired.
    engine::logging::setQuiet(true);
    // The process id keeps test runs going on at the same time apart. A leftover directory is
    // removed first, because the copy below does not overwrite existing files and would fail.
    const fs::path pack = fs::temp_directory_path() / ("mark-ledger-" + std::to_string(::getpid()));
    fs::remove_all(pack);
    fs::copy(std::string(MIRAV_TEST_FIXTURES) + "/tools/example", pack, fs::copy_options::recursive);
    // Each call reads the pack from disk again, so it sees edits made to the script in between.
    // The ledger is attached before build, which is when numbers are handed out, and it keeps what
    // it learned after the call. The returned lists are copies, so they outlive the tables.
    auto build = [&](MarkLedger& ledger) {
        PackTables tables;
        EXPECT_TRUE(tables.load(pack.string()));
        auto marks = std::make_unique<MarkTables>(tables);
        marks->useLedger(ledger);
        marks->build();
        EXPECT_FALSE(marks->hasErrors());
        return std::make_pair(entriesOf(marks->readMarks(), "イベント・序章"), entriesOf(marks->voiceTable(1), "イベント・序章"));
    };
    MarkLedger ledger;
    const auto [marksBefore, voicesBefore] = build(ledger);
    // settle reports one change for each key, and with an empty ledger each mark and voice is a
    // change.
    EXPECT_EQ(ledger.settle().size(), marksBefore.size() + voicesBefore.size()) << "every key is new to an empty ledger";
    ASSERT_EQ(marksBefore.front(), (std::pair<std::string, int>("春の朝。", 1))) << "a new ledger follows the walk";
    // This text stands for the ledger file kept between runs; it is taken before the script is
    // edited and read into a new ledger below.
    const std::string written = ledger.text();

    const fs::path script = pack / "story/demo.tg";
    std::ifstream in(script);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    // If the fixture lost this line, find would return npos and replace would throw, so the edit
    // cannot silently do nothing. The same holds for the insertion below.
    text.replace(text.find("春の朝。▼\n"), std::string("春の朝。▼\n").size(), "");
    text.replace(text.find("<選択肢実行>"), std::string("<選択肢実行>").size(),
                 "<話者>1</話者>\n新しい台詞だ■\n<選択肢実行>");
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before the next build.
    std::ofstream(script) << text;

    MarkLedger reread;
    std::string error;
    ASSERT_TRUE(reread.parse(written, &error)) << error;
    const auto [marksAfter, voicesAfter] = build(reread);
    std::map<std::string, int> before(marksBefore.begin(), marksBefore.end());
    int highest = 0;
    for (const auto& [key, number] : marksBefore) highest = std::max(highest, number);
    for (const auto& [key, number] : marksAfter) {
        if (key == "新しい台詞だ") {
            // The new line stands in the middle of the script but takes 14, one above the highest
            // number of 13, instead of pushing the later lines up.
            EXPECT_EQ(number, highest + 1);
        } else {
            // at() throws for a key that was not there before, so an unexpected new key fails the
            // test as well.
            EXPECT_EQ(number, before.at(key)) << key;
        }
    }
    std::map<std::string, int> voiceBefore(voicesBefore.begin(), voicesBefore.end());
    for (const auto& [key, number] : voicesAfter) {
        if (key != "新しい台詞だ") {
            EXPECT_EQ(number, voiceBefore.at(key)) << key;
        }
    }
    const std::vector<std::string> changes = reread.settle();
    EXPECT_NE(std::find(changes.begin(), changes.end(), "retired mark イベント・序章 春の朝。"), changes.end());
    EXPECT_NE(std::find(changes.begin(), changes.end(), "new mark イベント・序章 新しい台詞だ"), changes.end());
    // The removed line keeps number 1 in the ledger, which is what stops that number from being
    // given to another key.
    EXPECT_NE(reread.text().find("\t1\tイベント・序章\t春の朝。\tretired\n"), std::string::npos);
    MarkLedger updated;
    ASSERT_TRUE(updated.parse(reread.text(), &error)) << error;
    // Only the effect on the ledger matters here. A third run over the same script must find
    // nothing to change, even though a retired key is still listed.
    build(updated);
    EXPECT_TRUE(updated.settle().empty()) << "the updated ledger is current";
    fs::remove_all(pack);
    engine::logging::setQuiet(false);
}

TEST(MarkLedger, AMalformedLedgerIsRefusedWithItsLine)
{
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"mark\t1\tイベント・序章\tある\nmark\tx\tイベント・序章\tない\n", "line 2: no number"},
        {"mark\t1\tイベント・序章\tある\nmark\t2\tイベント・序章\tある\n", "line 2: a key listed twice"},
        {"voice\t1\tイベント・序章\tある\n", "line 1: wrong number of fields"},
        {"mark\t1\tイベント・序章\t壊れた\\q\n", "line 1: a key with a broken escape"},
        {"mark\t1\tイベント・序章\tある\tgone\n", "line 1: the last field is \"retired\""},
        {"note\t1\n", "line 1: an entry is \"mark\" or \"voice\""},
    };
    for (const Case& c : cases) {
        MarkLedger ledger;
        std::string error;
        EXPECT_FALSE(ledger.parse(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error);
        // Several cases have a valid first line with number 1, so a highest of 0 shows that lines
        // read before the mistake are dropped as well.
        EXPECT_EQ(ledger.highest(0), 0) << "nothing of a refused ledger is kept";
    }
    MarkLedger ledger;
    // The doubled backslashes put the escapes \n and \t into the ledger text, and parsing turns
    // them into a real line break and tab within the key. A line starting with # is ignored.
    ASSERT_TRUE(ledger.parse("# a note\nmark\t4\tイベント・序章\t二行\\nの\\t鍵\tretired\nvoice\t6\t9\tイベント・序章\t声\n", nullptr));
    // A retired key that turns up again gets its old number back instead of a new one.
    EXPECT_EQ(ledger.take({0, "イベント・序章", "二行\nの\t鍵"}), 4);
    // The voice entry holds 6 and then 9, and the highest number is kept separately for each
    // group: 9 belongs to group 6, while marks are counted under 0.
    EXPECT_EQ(ledger.highest(6), 9);
}

} // namespace
