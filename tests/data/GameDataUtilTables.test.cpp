/*
 * Checks how GameDataUtil turns table files into rows its lookups can find, and what it logs when
 * a file cannot be used. The tests take their input from the demo pack, from tables they write
 * themselves or from fixture documents, load it, and then compare the lookups and the captured log
 * lines with tables of expected results. Resources have to be in place before a load call, because
 * the load is what reads them. Stored tables and log lines outlast a single load, so a test that
 * loads repeatedly has to clear both in between.
 */
#include "data/GameDataUtil.hpp"
#include "support/DataFixture.hpp"

#include <fstream>

using engine::Value;

namespace {
class Tables : public datatest::DataFixture {
protected:
    // A scratch resource directory for tables written by the test.
    std::filesystem::path scratchResources()
    {
        // The table files go into the "other" subdirectory, because the loader asks for them by
        // paths such as other/storydata.tg, relative to the directory registered here.
        auto dir = writable() / "resources";
        std::filesystem::create_directories(dir / "other");
        useResources({dir.string()});
        return dir;
    }

    // Writes a table holding the same row count times, with row inserted as raw markup, so the
    // caller has to escape it. The stream closes when the function returns, so the file is
    // complete before a load reads it.
    static void writeRows(const std::filesystem::path& file, std::size_t count, const std::string& row = "<名前>x</名前>")
    {
        std::ofstream out(file);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<table>\n";
        for (std::size_t i = 0; i < count; ++i) out << "<row>" << row << "</row>\n";
        out << "</table>\n";
    }

    // Gives 0 both for a category that is absent and for one that is present but empty. A test
    // that must tell the two apart has to look at getCoreDataObject itself.
    static std::size_t sizeOf(const char* category)
    {
        const Value* table = GameDataUtil::getCoreDataObject(category);
        return table ? table->size() : 0;
    }
};
} // namespace

TEST_F(Tables, DemoPackLoadsEveryTableAtItsCount)
{
    startDemoGame();
    // Startup has to be free of error messages too, since a table could have its rows and still
    // leave a complaint in the log. The search is case-sensitive, hence the two spellings.
    for (const std::string& line : takeLines()) {
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
    }

    struct Count {
        const char* category;
        std::size_t rows;
    };
    const Count counts[] = {{"ストーリー", 14}, {"会話背景", 500}, {"アニメ", 200}, {"エフェクト", 23}, {"スチル", 300},
                            {"恋愛イベント", 168}, {"アルバム", 300}, {"想い出イベント", 300}, {"想い出曲", 40},
                            {"用語辞典", 512}, {"ルビ付き単語", 800}, {"ヘルプ", 256}, {"ループサウンド", 54},
                            {"変化", 7}, {"主要キャラ", 7}, {"NPC", 100}};
    for (const Count& c : counts) EXPECT_EQ(sizeOf(c.category), c.rows) << c.category;
    // For the definitions it is enough that some were loaded; no exact count is fixed here.
    EXPECT_GT(sizeOf("サブイベント定義"), 0u);

    // Folded fields are arrays of their full length, the numbered fields gone.
    struct Folded {
        const char* category;
        const char* field;
        std::size_t length;
    };
    // The length is the full run of numbered fields. 会話背景 has パーティクル0 to パーティクル14, for example,
    // which become one パーティクル array of 15.
    const Folded folded[] = {{"会話背景", "レイヤーCG", 3}, {"会話背景", "パーティクル", 15}, {"会話背景", "アニメ", 5},
                             {"エフェクト", "パーティクル", 10}, {"エフェクト", "アニメ", 5}, {"スチル", "パーティクル", 10},
                             {"スチル", "アニメ", 5}, {"アルバム", "差分", 2}, {"主要キャラ", "関連恋愛イベント", 24}};
    for (const Folded& f : folded) {
        // Index 3 exists in all the tables listed; the smallest, 主要キャラ, has 7 rows.
        const Value& row = GameDataUtil::getCoreDataObject(f.category)->at(3);
        EXPECT_EQ(row.get(f.field).size(), f.length) << f.category << "." << f.field;
        // Finding the field numbered 0 would mean that folding had copied the values and left the
        // originals in the row.
        EXPECT_FALSE(row.contains(std::string(f.field) + "0")) << f.category << "." << f.field;
    }
    // An element stays the text of its field: the pair of numbers is not split or converted.
    EXPECT_EQ(GameDataUtil::getBackgroundData(3)->get("パーティクル").at(0).asString(), "240 200");

    // The per-game rows carry the fields the program adds.
    const Value* heroine = GameDataUtil::getHeroineData();
    // ASSERT rather than EXPECT, because the next lines dereference the pointer and a failed
    // EXPECT would carry on into a null access.
    ASSERT_NE(heroine, nullptr);
    EXPECT_EQ(heroine->get("名").asString(), "さやね");
    EXPECT_EQ(heroine->get("初期名").asString(), "さやね");
    EXPECT_EQ(heroine->get("変化対象").asString(), "0");
    const Value* suzaku = GameDataUtil::getPcData(1);
    ASSERT_NE(suzaku, nullptr);
    EXPECT_EQ(suzaku->get("姓名").asString(), "朱雀公");
    EXPECT_EQ(suzaku->get("縁上限").asString(), "500");
    EXPECT_EQ(suzaku->get("恋愛EV成功フラグ").asString(), std::string(24, '0'));
    EXPECT_EQ(GameDataUtil::getNpcData(22)->get("姓名").asString(), "天主");
    EXPECT_EQ(GameDataUtil::getNpcData(0), nullptr);  // padding rows name nobody
    EXPECT_EQ(GameDataUtil::getTransformationData(2)->get("入手経験フラグ").asString(), "0");
    EXPECT_EQ(GameDataUtil::getLoopSoundData("bgm05")->get("ループ終了サンプル数").asString(), "0");
    EXPECT_EQ(GameDataUtil::getLoopSoundData("bgm99"), nullptr);
    EXPECT_EQ(GameDataUtil::getCoreDataObject("プラットフォーム")->get("iOSフラグ").asString(), "0");

    auto word = GameDataUtil::getYougoWord(1);
    ASSERT_TRUE(word);
    EXPECT_EQ(word->getName(), "朱雀門");
    // The length counts characters, not bytes: 朱雀門 is 3 characters but 9 bytes in UTF-8.
    EXPECT_EQ(word->getLength(), 3);
    EXPECT_TRUE(word->isGlossary());
    auto ruby = GameDataUtil::getRubyWord(0);
    ASSERT_TRUE(ruby);
    EXPECT_EQ(ruby->getRuby(), "さわぎり");
    EXPECT_FALSE(ruby->isGlossary());
    // With 512 entries the valid indexes run from 0 to 511, so 512 is the first one past the end
    // and must give an empty result.
    EXPECT_FALSE(GameDataUtil::getYougoWord(512));

    // Everything the program starts or looks up by name is in the pack.
    for (const char* subevent : {"イベント・データ初期化", "イベント・序章", "イベント・システム_想い出_想い出イベント再生",
                                 "イベント・システム_進行_ストーリー開始", "イベント・システム_プレイ終了後",
                                 "イベント・チュートリアル_プロローグ終了", "イベント・チュートリアル_前編終了",
                                 "イベント・チュートリアル_シナリオ解禁_師匠", "イベント・チュートリアル_シナリオ解禁_鳳凰",
                                 "イベント・ヘルプ_操作説明", "イベント・朱雀ルート前編", "イベント・鳳凰ルート後編"})
        EXPECT_TRUE(GameDataUtil::getSubEventFile(subevent)) << subevent;
    // The names are plain strings, so the compiler cannot notice one that is missing from the
    // data. A null result does, and the failure prints the name.
    for (const char* name : {"フラグ・ネイティブ版前編終了", "ヘルプ・プロローグ終了", "ヘルプ・前編終了", "ヘルプ・シナリオ解禁_師匠",
                             "ヘルプ・シナリオ解禁_鳳凰", "ヘルプ・メニュー_セーブ", "ヘルプ・メニュー_ロード",
                             "ヘルプ・その他_キャラクターの解禁", "ヘルプ・システム_名前入力", "変化・現在",
                             "エンディング鑑賞済・バッド鳳凰", "エンディング鑑賞済・ノーマル麒麟", "スチル・ちみっこ主人公",
                             "スチル・ちみっこ師匠", "想い出イベント鑑賞済・オープニング_天主", "想い出イベント鑑賞済・密命３章01行動4",
                             "想い出イベント鑑賞済・共通３章内", "想い出イベント鑑賞済・鳳凰恋必須０２", "想い出イベント鑑賞済・鳳凰恋ＥＤ"})
        EXPECT_NE(GameDataUtil::findDefinitionToValue(name), nullptr) << name;
}

TEST_F(Tables, WrongRowCountLogsAndLeavesTheTableEmpty)
{
    // One table file: its name without the .tg ending, the category it fills, the only row count
    // accepted, the message for a wrong count, and which of the two load calls the test uses for
    // it.
    struct Case {
        const char* file;
        const char* category;
        std::size_t rows;
        const char* message;
        bool perGame;
    };
    const Case cases[] = {
        {"storydata", "ストーリー", 14, "read Story Data Error", false},
        {"talkbackgrounddata", "会話背景", 500, "read Background Data Error", false},
        {"animedata", "アニメ", 200, "read Anime Data Error", false},
        {"effectdata", "エフェクト", 23, "read Effect Data Error", false},
        {"stilldata", "スチル", 300, "read Still Data Error", false},
        {"loveeventdata", "恋愛イベント", 168, "read Love Event Data Error", false},
        {"albumdata", "アルバム", 300, "read Album Data Error", false},
        {"memorydata", "想い出イベント", 300, "read Memory Event Data Error", false},
        {"musicdata", "想い出曲", 40, "read Music Data Error", false},
        {"yougodata", "用語辞典", 512, "read Yougo Data Error", false},
        {"rubydata", "ルビ付き単語", 800, "read Ruby Data Error", false},
        {"helpdata", "ヘルプ", 256, "read Help Data Error", false},
        {"loopdata", "ループサウンド", 54, "read Loop Data Error", false},
        {"transformationdata", "変化", 7, "read Transform Data Error", true},
        {"heroinedata", "主人公", 1, "read Heroine Data Error", true},
        {"pcdata", "主要キャラ", 7, "read Pc Data Error", true},
        {"npcdata", "NPC", 100, "read NPc Data Error", true},
    };
    auto dir = scratchResources();
    for (const Case& c : cases) {
        auto file = dir / "other" / (std::string(c.file) + ".tg");
        // Tries the exact count, then one row too few and one too many, so a check for a mere
        // minimum or maximum would fail. For 主人公 that means 1, 0 and 2 rows, which covers a table
        // without rows as well.
        for (std::size_t rows : {c.rows, c.rows - 1, c.rows + 1}) {
            writeRows(file, rows);
            // Dropping the earlier lines makes logged() below answer for this load alone.
            takeLines();
            // Without this, rows from the pass with the right count could still be there when the
            // wrong counts are tried, and a rejected table would look loaded.
            store().clear();
            if (c.perGame) GameDataUtil::loadEventData(-1);
            else GameDataUtil::loadGameData();
            bool right = rows == c.rows;
            // For storydata, 14 rows must give a filled table and no message, while 13 and 15 must
            // give an empty table and the message.
            EXPECT_EQ(sizeOf(c.category) > 0, right) << c.file << " with " << rows << " rows";
            EXPECT_EQ(logged(c.message), !right) << c.file << " with " << rows << " rows";
            // A rejected table must still leave an array or dictionary under its category, so code
            // that fetches the category gets an empty container instead of null.
            const Value* category = GameDataUtil::getCoreDataObject(c.category);
            EXPECT_TRUE(category && (category->isArray() || category->isDictionary())) << c.category;
        }
        // Leaves the directory empty for the next case, so that its load finds just the one file
        // under test.
        std::filesystem::remove(file);
    }
}

TEST_F(Tables, FoldingFillsMissingNumbersAndBrokenFilesGiveNoTable)
{
    auto dir = scratchResources();
    // Row text from the table source: no particle 3, an unfolded field kept, a field with markup escaped.
    writeRows(dir / "other/talkbackgrounddata.tg", 500,
              "<表示CG>7</表示CG><パーティクル0>1 2</パーティクル0><パーティクル1>3 4</パーティクル1>"
              "<パーティクル2>5 6</パーティクル2><パーティクル14>9 9</パーティクル14><足音>a&amp;b</足音><名前></名前>");
    {
        // The second row and the table are left unclosed, so the document is malformed even though
        // its first row is complete. The temporary stream closes at the end of the statement,
        // before the load.
        std::ofstream(dir / "other/storydata.tg") << "<table><row><a>1</a></row>\n<row><a>2</a>\n";
    }
    GameDataUtil::loadGameData();
    const Value* row = GameDataUtil::getBackgroundData(0);
    ASSERT_NE(row, nullptr);
    const Value& particles = row->get("パーティクル");
    ASSERT_EQ(particles.size(), 15u);
    EXPECT_EQ(particles.at(2).asString(), "5 6");
    // A gap is filled with an empty string and later values keep their place: number 14 stays at
    // index 14 instead of moving up to 3.
    EXPECT_EQ(particles.at(3).asString(), "");
    EXPECT_EQ(particles.at(14).asString(), "9 9");
    // The rows have no レイヤーCG field at all, yet the array is there at its full length of 3, filled
    // with empty strings.
    EXPECT_EQ(row->get("レイヤーCG"), Value::filledArray(3, Value("")));
    EXPECT_EQ(row->get("足音").asString(), "a&b");
    EXPECT_EQ(row->get("名前").asString(), "");
    EXPECT_EQ(row->get("表示CG").asString(), "7");

    EXPECT_TRUE(logged("xml read error!! : other/storydata.tg"));
    EXPECT_EQ(sizeOf("ストーリー"), 0u);
    // This test writes neither a definition nor a read mark document, and the load reports the two
    // separately.
    EXPECT_TRUE(logged("xml define read error!!"));
    EXPECT_TRUE(logged("xml readmark read error!!"));
}

TEST_F(Tables, ReadMarkAndVoiceLookups)
{
    useResources({std::string(MIRAV_TEST_FIXTURES) + "/data/marks"});
    GameDataUtil::loadGameData();
    // One unreadable voice document does not end the load: speakers 1 and 22 still get their
    // numbers below.
    EXPECT_TRUE(logged("xml voice read error!! idacc/voice002.tg"));  // a broken document is logged...

    struct Mark {
        const char* event;
        const char* text;
        const char* number;  // nullptr: none
    };
    // Event and text together form the key: 春の朝。 gives 1 under one event and 40 under another. The
    // text must match in full, so leaving out the final 。 finds nothing, and a placeholder is
    // matched as written, before any value replaces it.
    const Mark marks[] = {
        {"イベント・序章", "春の朝。", "1"},  // the first entry wins
        {"イベント・別", "春の朝。", "40"},
        {"イベント・序章", "ありがとう。\n嬉しいよ", "10"},
        {"イベント・序章", "所持数は<<進行状況.アイテム所持数[0]>>個", "12"},
        {"イベント・序章", "春の朝", nullptr},
        {"イベント・無い", "春の朝。", nullptr},
    };
    for (const Mark& m : marks) {
        // A missing number becomes the same placeholder text on both sides, so one comparison
        // covers hits and misses.
        auto number = GameDataUtil::getReadmarkNumber(m.event, m.text);
        EXPECT_EQ(number.value_or("<none>"), m.number ? m.number : "<none>") << m.text;
    }
    struct Voice {
        const char* text;
        int speaker;
        const char* number;
    };
    const Voice voices[] = {
        {"おはよう、さやね。", 1, "0010001"}, {"ありがとう。\n嬉しいよ", 1, "0010004"}, {"春の朝。", 22, "0229999"},
        {"春の朝。", 1, nullptr},           {"x", 2, nullptr},  // ...and gives no voice
        {"春の朝。", 3, nullptr},           {"春の朝。", 80, nullptr}, {"春の朝。", -1, nullptr},
        {"番号が大きすぎる。", 1, nullptr},  // num + speaker x 10000 used to overflow
    };
    for (const Voice& v : voices) {
        auto number = GameDataUtil::getVoicemarkNumber("イベント・序章", v.text, v.speaker);
        EXPECT_EQ(number.value_or("<none>"), v.number ? v.number : "<none>") << v.text << " / " << v.speaker;
    }
    // The number in the message is the largest signed 64-bit value, so adding even 10000 to it
    // would overflow. The lookup has to refuse it before doing the sum.
    EXPECT_TRUE(logged("voice number 9223372036854775807 of speaker 1 in イベント・序章 does not fit seven digits"));
}
