/*
 * Checks the text format that describes a game table, from parsing to the XML written out. Each
 * test hands source text to parse, which gives either a source object or an error with a line and
 * a message. A good source is rendered by toXml and compared as a whole string or read back
 * through rowsOf. Fills take a second step: parse only records them, and applyFill later puts the
 * values of a tab-separated text into the rows, so it has to run before toXml for them to show.
 */
#include "TableSource.hpp"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {
// Rows of a written table as (field, text) lists, read the way the game reads them.
std::vector<std::vector<std::pair<std::string, std::string>>> rowsOf(const std::string& xml)
{
    // The first argument turns on entity processing, so an escaped ampersand comes back as the
    // plain character the source had. Whitespace is preserved so that the comparison sees values
    // exactly as written.
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // An ASSERT cannot be used in a function that returns a value, so a parse failure is recorded
    // here and the missing root is handled below.
    EXPECT_EQ(document.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
    std::vector<std::vector<std::pair<std::string, std::string>>> rows;
    if (!document.RootElement()) return rows;
    for (auto* row = document.RootElement()->FirstChildElement(); row; row = row->NextSiblingElement()) {
        rows.emplace_back();
        for (auto* field = row->FirstChildElement(); field; field = field->NextSiblingElement())
            rows.back().emplace_back(field->Name(), field->GetText() ? field->GetText() : "");
    }
    return rows;
}
} // namespace

TEST(TableSource, PadsToTheCountFromTheDefaults)
{
    // Row numbers start at 0 and {i} stands for the number: {i:03} pads it with zeros to three
    // digits, so row 4 gets bg_004. Count 5 makes rows 0 to 4, of which only 1, 3 and 4 are
    // written out.
    const char* text = R"(# a comment
table
count 5
default
  番号 = {i}
  名前 = なし
  絵 = bg_{i:03}
row 1
  名前 = 朝 & 夜 <b>
  追加 =
rows 3-4
  番号 = 第{i}番
)";
    TableSource::Error error;
    auto source = TableSource::parse(text, error);
    ASSERT_TRUE(source) << error.line << ": " << error.message;
    auto rows = rowsOf(source->toXml());
    ASSERT_EQ(rows.size(), 5u);
    using Row = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(rows[0], (Row{{"番号", "0"}, {"名前", "なし"}, {"絵", "bg_000"}}));
    // An overridden field stays in its place among the defaults, while one the defaults lack goes
    // to the end. An empty value still produces its element.
    EXPECT_EQ(rows[1], (Row{{"番号", "1"}, {"名前", "朝 & 夜 <b>"}, {"絵", "bg_001"}, {"追加", ""}}));
    EXPECT_EQ(rows[2], (Row{{"番号", "2"}, {"名前", "なし"}, {"絵", "bg_002"}}));
    EXPECT_EQ(rows[4], (Row{{"番号", "第4番"}, {"名前", "なし"}, {"絵", "bg_004"}}));

    // Without a count the table is as long as its last written row.
    auto open = TableSource::parse("table\nrow 2\n  a = 1\n", error);
    ASSERT_TRUE(open);
    // Rows 0 and 1 are never written, yet they exist so that row 2 keeps its position: three rows
    // in all.
    EXPECT_EQ(rowsOf(open->toXml()).size(), 3u);
}

TEST(TableSource, DefinitionsKeepKindsAndEntriesInOrder)
{
    TableSource::Error error;
    auto source = TableSource::parse("definitions\nkind ヘルプＩＤ\n  ヘルプ・始め = 3\nkind 変化ID\n"
                                     "  変化・現在 = 主人公.変化対象\n  a<b = x&y\n",
                                     error);
    ASSERT_TRUE(source) << error.message;
    // Comparing the whole string pins the order of kinds and entries, the layout and the escaping
    // together.
    EXPECT_EQ(source->toXml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n"
                               "<ヘルプＩＤ>\n<data><fix>ヘルプ・始め</fix><string>3</string></data>\n</ヘルプＩＤ>\n"
                               "<変化ID>\n<data><fix>変化・現在</fix><string>主人公.変化対象</string></data>\n"
                               "<data><fix>a&lt;b</fix><string>x&amp;y</string></data>\n</変化ID>\n</root>\n");
}

TEST(TableSource, MistakesNameTheirLine)
{
    // Lines count from 1, and a repeated row is reported at its second appearance. Empty text has
    // no line to name, so it reports 0.
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"count 3\n", 1},                                     // no header
        {"table\ncount 3\nrow 1\n a = 1\nrow 1\n", 5},        // a row written twice
        {"table\ncount 3\nrows 0-2\n a = 1\nrow 2\n", 5},
        {"table\ncount 2\nrow 0\nrow 2\n", 4},                // past the count
        {"table\na = 1\n", 2},                                // a field outside a block
        {"table\nrow 0\n a = {j}\n", 3},                      // unknown template
        {"table\nrow 0\n 1a = x\n", 3},                       // not an element name
        {"table\nrow 0\n a b = x\n", 3},
        {"table\nrows 3-1\n", 2},
        {"table\nsort by name\n", 2},
        {"definitions\n  a = 1\n", 2},                        // an entry outside a kind
        {"table\nfill marks.tsv 名前\n", 2},                   // a fill without fields
        {"table\nfill marks.tsv 名前 a<b\n", 2},
        {"definitions\nfill marks.tsv 名前 a\n", 2},          // definitions have no rows to fill
        {"", 0},
    };
    for (const Case& c : cases) {
        TableSource::Error error;
        EXPECT_FALSE(TableSource::parse(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty()) << c.text;
    }
}

TEST(TableSource, FillTakesTheValuesOfTheRowsAFileNamesAndRejectsLinesNoRowHas)
{
    const char* text = "table\ncount 4\nfill sound/bgm.loops.tsv ファイル名 開始 終了\ndefault\n"
                       "  ファイル名 = bgm{i:02}\n  開始 = 0\n  終了 = 0\nrow 3\n  ファイル名 = SEEV101\n  開始 = 5\n";
    TableSource::Error error;
    auto source = TableSource::parse(text, error);
    ASSERT_TRUE(source) << error.line << ": " << error.message;
    // Stops the test before fills()[0] could read past the end of an empty list.
    ASSERT_EQ(source->fills().size(), 1u);
    const TableSource::Fill& fill = source->fills()[0];
    EXPECT_EQ(fill.line, 3);
    EXPECT_EQ(fill.file, "sound/bgm.loops.tsv");
    EXPECT_EQ(fill.key, "ファイル名");
    EXPECT_EQ(fill.fields, (std::vector<std::string>{"開始", "終了"}));

    // The build's numbers replace what the source wrote; rows the file does not name keep theirs.
    ASSERT_TRUE(source->applyFill(fill, "bgm00\t220500\t661500\r\n\nSEEV101\t12\t0\n", error)) << error.message;
    auto rows = rowsOf(source->toXml());
    ASSERT_EQ(rows.size(), 4u);
    using Row = std::vector<std::pair<std::string, std::string>>;
    // The default bgm{i:02} gives row 0 the name bgm00, so the key is matched after templates are
    // expanded. That line ends in CR LF, and the carriage return must not end up in 661500. The
    // blank line after it is skipped.
    EXPECT_EQ(rows[0], (Row{{"ファイル名", "bgm00"}, {"開始", "220500"}, {"終了", "661500"}}));
    EXPECT_EQ(rows[1], (Row{{"ファイル名", "bgm01"}, {"開始", "0"}, {"終了", "0"}}));
    // The row's own 5 gives way to 12, and a 0 in the file is a value like any other.
    EXPECT_EQ(rows[3], (Row{{"ファイル名", "SEEV101"}, {"開始", "12"}, {"終了", "0"}}));

    struct Bad {
        const char* tsv;
        int line;
        const char* phrase;
    };
    for (const Bad& bad : {Bad{"bgm01\t1\t2\nbgm07\t1\t2\n", 2, "no row has ファイル名 = bgm07"},
                           Bad{"bgm01\t1\n", 1, "expected 3 tab-separated columns"},
                           Bad{"bgm01 1 2\n", 1, "expected 3"}}) {
        EXPECT_FALSE(source->applyFill(fill, bad.tsv, error)) << bad.tsv;
        EXPECT_EQ(error.line, bad.line) << bad.tsv;
        EXPECT_NE(error.message.find(bad.phrase), std::string::npos) << error.message;
    }
}
