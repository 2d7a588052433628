// The read-mark and voice tables generated from the scripts of a small pack (the documented
// example of the script format), and the documents read back as the game reads them.
#include "MarkTables.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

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

class MarkTablesExample : public testing::Test {
protected:
    void SetUp() override
    {
        engine::logging::setQuiet(true);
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
    for (int silent : {0, 2, 20, 79}) EXPECT_TRUE(marks.voiceTable(silent).empty()) << silent;
    EXPECT_EQ(marks.voiceList().substr(0, marks.voiceList().find('\t')), "voice/0010001.sg");
}

TEST_F(MarkTablesExample, DocumentsReadBackWithEveryKeyExact)
{
    // The game parses with whitespace preserved and compares the text exactly.
    const std::string text = MarkTables::document(marks.readMarks());
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    ASSERT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* event = document.FirstChildElement("root")->FirstChildElement("イベント・序章");
    ASSERT_NE(event, nullptr);
    std::map<std::string, std::string> found;
    for (const tinyxml2::XMLElement* data = event->FirstChildElement("data"); data; data = data->NextSiblingElement("data"))
        found[data->FirstChildElement("text")->GetText()] = data->FirstChildElement("num")->GetText();
    EXPECT_EQ(found["ありがとう。\n嬉しいよ"], "10");
    EXPECT_EQ(found["所持数は<<進行状況.アイテム所持数[0]>>個だったね"], "12");
    EXPECT_EQ(found.size(), 15u);
}

TEST(MarkTables, ProblemsInScriptsAreReportedNotWritten)
{
    engine::logging::setQuiet(true);
    PackTables tables;
    tables.load(std::string(MIRAV_TEST_FIXTURES) + "/tools/faults");
    MarkTables marks(tables);
    marks.build();
    engine::logging::setQuiet(false);
    ASSERT_TRUE(marks.hasErrors());
    bool parseError = false;
    for (const auto& finding : marks.findings())
        parseError = parseError || (finding.file == "story/broken.tg" && finding.line == 3 && finding.isError);
    EXPECT_TRUE(parseError);
}

} // namespace
