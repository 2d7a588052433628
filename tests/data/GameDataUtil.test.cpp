/*
 * Exercises the text expressions through which game data is read and written: dotted paths with an
 * optional index and added number, names that a definition resolves, and calls such as 乱数. The
 * fixture fills the store with small known categories and then drops the lines logged so far, so a
 * test sees known values and only its own log lines. Reads go through getGameDataObject and writes
 * through setSubstituteGameData. GameDataUtil takes no store argument, so a value changed through
 * getCoreDataObject is seen by the reads that follow in the same test.
 */
#include "data/GameDataDefaults.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Random.hpp"
#include "support/DataFixture.hpp"

#include <set>

using engine::Value;

namespace {
class Store : public datatest::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        useResources({std::string(MIRAV_TEST_FIXTURES) + "/data/store"});
        ASSERT_TRUE(store().loadDefinitions("other/dinedata.tg"));
        auto subevents = GameData::readXmlList("other/eventlist.tg");
        ASSERT_TRUE(subevents);
        store().setCategory("サブイベント定義", std::move(*subevents));

        Value status = GameDataDefaults::status();
        // This is a copy of the flag text, so the edited version has to be set back into status
        // below. Flag 17 is the one フラグ・十七 points at. Every other flag keeps its default, which
        // gives the tests a 0 to compare with, as at index 18.
        std::string flags = status.get("イベントフラグ").asString();
        flags[17] = '1';
        flags[5] = '1';
        status.set("イベントフラグ", Value(flags));
        store().setCategory("進行状況", status);
        Value heroine = Value::makeDictionary();
        heroine.set("姓", "沢霧");
        heroine.set("名", "さやね");
        heroine.set("愛称", "山吹");
        store().setCategory("主人公", heroine);
        Value pcs = Value::makeArray();
        for (int i = 0; i < 7; ++i) {
            Value row = Value::makeDictionary();
            // Row i holds i * 10 + 10, so rows 0 to 6 read 10 to 70 and a value read back tells
            // which row was used.
            row.set("縁", Value::fromInt(i * 10 + 10));
            pcs.push(row);
        }
        store().setCategory("主要キャラ", pcs);
        store().setCategory("想い出", GameDataDefaults::memory());
        // Drops what loading the fixture files logged, so later checks match lines of the test
        // itself.
        takeLines();
    }

    static std::string read(std::string_view expression, const Value* parameters = nullptr)
    {
        Value value = GameDataUtil::getGameDataObject(expression, parameters);
        return value.isNull() ? "<none>" : value.asString();
    }
};
} // namespace

TEST_F(Store, ExpressionsReadAsTheRulesSay)
{
    Value parameters = Value::makeDictionary();
    parameters.set("引数1", "17");
    parameters.set("人物・朱雀", "2");  // a parameter answers before a definition of the same name
    struct Case {
        const char* expression;
        const char* expected;
        bool withParameters = false;
    };
    // 人物・朱雀 shows the order of lookup: the definition leads to row 0, so ".縁-3" reads 10 - 3 = 7,
    // while the parameter "2" leads to row 2 and reads 30. Failures come in two forms. A missing
    // key inside an existing category gives no value, as does a bad index into one of its fields.
    // An unknown category, or a row past the end of 主要キャラ, gives the expression text back.
    const Case cases[] = {
        {"123", "123"},                                    // numbers read as themselves
        {"7abc.x", "7abc.x"},
        {"なし", "なし"},
        {"フラグ・十七", "1"},                              // a definition naming a flag
        {"フラグ・十八", "フラグ・十八"},                    // no such definition: the text itself
        {"曲・オープニング", "0"},                          // a definition that is a number
        {"進行状況.イベントフラグ[17]", "1"},
        {"進行状況.イベントフラグ[18]", "0"},
        {"進行状況.イベントフラグ[イベントID取得(\"イベント・序章\")]", "1"},
        {"主要キャラ[人物・玄武].縁", "30"},
        {"主要キャラ[人物・玄武].縁+5", "35"},               // indexed route character field with +5
        {"主要キャラ[人物・朱雀].縁-3", "7"},
        {"主要キャラ[人物・朱雀].縁", "30", true},
        {"進行状況.イベントフラグ[引数1]", "1", true},        // an index named by a subevent parameter
        {"進行状況.イベントフラグ[引数1]", "0"},             // outside the subevent: no such name, 0
        {"想い出.ヘルプ状態[ヘルプ・プロローグ終了]", "0"},
        {"進行状況.現在WU[1]", "なし"},
        {"進行状況.会話人数", "2"},
        {"進行状況.行動回数+1+2", "<none>"},
        {"進行状況.無い", "<none>"},
        {"進行状況.無い+1", "<none>"},
        // Out-of-range indexes do nothing.
        {"進行状況.イベントフラグ[99999]", "<none>"},
        {"進行状況.現在WU[7]", "<none>"},
        {"主要キャラ[99].縁", "主要キャラ[99].縁"},
        {"進行状況.イベントフラグ[人物・不明]", "<none>"},
        {"無い.x", "無い.x"},
        {"a.b.c", "a.b.c"},
        {"主人公呼び名()", "山吹"},
        {"主人公姓名()", "沢霧さやね"},
        {"乱数(5)", "乱数(5)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.expression, c.withParameters ? &parameters : nullptr), c.expected) << c.expression;
    EXPECT_TRUE(logged("[Error] -- Not Set Array Number : イベントフラグ[人物・不明]"));

    // With 話者 set to 6 the call answers with 名 instead of 愛称, so さやね replaces the 山吹 read above.
    GameDataUtil::getCoreDataObject("進行状況")->set("話者", "6");
    EXPECT_EQ(read("主人公呼び名()"), "さやね");
}

TEST_F(Store, DefinitionsAreLookedUpInThePrefixKindOnly)
{
    struct Case {
        const char* name;
        const char* expected;  // nullptr: no definition
    };
    const Case cases[] = {
        {"人物・玄武", "2"},
        {"曲・人物の棚", nullptr},        // filed under 人物ＩＤ, but its prefix names ＢＧＭＩＤ
        {"共通・先", "1"},                // no prefix: every kind, the first in file order
        {"ヘルプ画像・操作", "12"},       // the prefix keeps its own kind, not ヘルプＩＤ
        {"選択時イベント数・朝", "4"},
        {"ヘルプ・無い", nullptr},
    };
    for (const Case& c : cases) {
        const std::string* found = GameDataUtil::findDefinitionToValue(c.name);
        EXPECT_EQ(found ? *found : std::string("<none>"), c.expected ? c.expected : "<none>") << c.name;
    }
    // Three outcomes when an index text becomes a number: an unknown event gives -1, a defined
    // name gives its value, and a text that is neither gives 0. The -1 keeps a failed event lookup
    // from pointing at entry 0.
    EXPECT_EQ(GameDataUtil::getIndexStringToNumber("イベントID取得(\"無い\")"), -1);
    EXPECT_EQ(GameDataUtil::getIndexStringToNumber("ヘルプ・プロローグ終了"), 3);
    EXPECT_EQ(GameDataUtil::getIndexStringToNumber("名前"), 0);
}

TEST_F(Store, RandomPairStaysWithinItsBounds)
{
    // A fixed seed makes the draws the same in each run.
    engine::Random::shared().seed(7);
    struct Case {
        const char* expression;
        std::set<std::string> allowed;
    };
    // The second number is not the upper bound but the largest amount added to the first: 乱数(1,2)
    // gives 1, 2 or 3, and 乱数(-1, 0) can only give -1. The space after the comma is accepted.
    const Case cases[] = {{"乱数(0,2)", {"0", "1", "2"}}, {"乱数(1,2)", {"1", "2", "3"}}, {"乱数(-1, 0)", {"-1"}}};
    for (const Case& c : cases) {
        std::set<std::string> seen;
        // The set of results must equal the allowed one, so a value that never comes up fails as
        // well as one out of bounds. Three hundred draws leave practically no chance of missing
        // one of three values.
        for (int i = 0; i < 300; ++i) seen.insert(read(c.expression));
        EXPECT_EQ(seen, c.allowed) << c.expression;
    }
}

// Regression: the sums of "+N", "-N" and 乱数 wrapped (signed overflow) for numbers from a script
// or a save near the ends of the range; they now stop at the end, with a line.
TEST_F(Store, SumsThatDoNotFitStopAtTheEndOfTheRange)
{
    Value* status = GameDataUtil::getCoreDataObject("進行状況");
    // These are the two ends of a signed 64-bit number, so adding or subtracting 1 in the wrong
    // direction no longer fits.
    status->set("大", "9223372036854775807");
    status->set("小", "-9223372036854775808");
    struct Case {
        const char* expression;
        const char* expected;
    };
    // 大-1 still fits and must come out exact, not clamped. For 乱数(9223372036854775807,5) the drawn
    // amount does not matter: adding 0 gives the end itself and anything more stops there.
    const Case cases[] = {
        {"進行状況.大+1", "9223372036854775807"},
        {"進行状況.大-1", "9223372036854775806"},
        {"進行状況.小-9223372036854775807", "-9223372036854775808"},
        {"乱数(9223372036854775807,5)", "9223372036854775807"},
        {"乱数(-9223372036854775808,0)", "-9223372036854775808"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.expression), c.expected) << c.expression;
    EXPECT_TRUE(logged("[Error] -- 進行状況.大+1: the result does not fit a number, 9223372036854775807 used"));
    EXPECT_TRUE(logged("[Error] -- 進行状況.小-9223372036854775807: the result does not fit a number"));
    const std::string wide = read("乱数(0,9223372036854775807)");  // b + 1 does not fit either
    EXPECT_GE(std::stoll(wide), 0);
    // The amount added comes from a 32-bit draw, so even with this huge second number the result
    // stays at or below 4294967295.
    EXPECT_LE(std::stoll(wide), 0xffffffffLL);
}

TEST_F(Store, SubstitutionWritesWhereTheTargetPoints)
{
    Value parameters = Value::makeDictionary();
    parameters.set("引数1", "30");
    struct Case {
        const char* value;
        const char* target;
        const char* readBack;
        const char* expected;
        const char* logLine;
        bool withParameters = false;
    };
    // A flag takes a single character, so 5 is stored as it is but 12 becomes 1. Names are
    // resolved before the write and the log line shows the resolved place: フラグ・十七 is logged as
    // index 17. For a refused write, readBack may name a neighbour that clamping the index would
    // have hit, such as row 6, which must still read 70.
    const Case cases[] = {
        {"12", "進行状況.イベントフラグ[3]", "進行状況.イベントフラグ[3]", "1", "[Function] -- Substitute 進行状況.イベントフラグ[3] = 12"},
        {"5", "フラグ・十七", "進行状況.イベントフラグ[17]", "5", "[Function] -- Substitute 進行状況.イベントフラグ[17] = 5"},
        {"7", "主要キャラ[人物・玄武].縁", "主要キャラ[人物・玄武].縁", "7", "[Function] -- Substitute 主要キャラ[人物・玄武].縁 = 7"},
        {"1", "進行状況.イベントフラグ[引数1]", "進行状況.イベントフラグ[30]", "1", "Substitute 進行状況.イベントフラグ[30] = 1", true},
        {"桜", "進行状況.現在WU[1]", "進行状況.現在WU[1]", "桜", "Substitute 進行状況.現在WU[1] = 桜"},
        {"新", "進行状況.新しい欄", "進行状況.新しい欄", "新", "Substitute 進行状況.新しい欄 = 新"},
        {"1", "なし", "なし", "なし", "[Error] -- Set Substitute : なし"},
        {"1", "無い.x", "無い.x", "無い.x", "[Error] -- Not Set Define key : 無い.x"},
        {"1", "主要キャラ[99].縁", "主要キャラ[6].縁", "70", "[Error] -- Not Set Define key : 主要キャラ[99].縁"},
        {"1", "進行状況.イベントフラグ[人物・不明]", "進行状況.イベントフラグ[0]", "0",
         "[Error] -- Not Set Array Number : イベントフラグ[人物・不明]"},
        // Out-of-range writes leave the store as it was.
        {"1", "進行状況.イベントフラグ[5000]", "進行状況.イベントフラグ[1023]", "0", "[Error] -- Substitute index out of range"},
        {"1", "進行状況.現在WU[9]", "進行状況.現在WU[2]", "なし", "[Error] -- Substitute index out of range"},
        {"1", "進行状況.無い[0]", "進行状況.無い", "<none>", "[Error] -- Substitute index out of range"},
    };
    // Taken before the writes and compared after them. Flags are found by position, so a write
    // that lengthened or shortened the text would shift those behind it.
    const std::size_t flagLength = GameDataUtil::getCoreDataObject("進行状況")->get("イベントフラグ").asString().size();
    for (const Case& c : cases) {
        // Drops the lines of the previous case, so the expected line must come from this one.
        takeLines();
        GameDataUtil::setSubstituteGameData(Value(c.value), c.target, c.withParameters ? &parameters : nullptr);
        EXPECT_EQ(read(c.readBack), c.expected) << c.target;
        EXPECT_TRUE(logged(c.logLine)) << c.target << " wanted: " << c.logLine;
    }
    EXPECT_EQ(GameDataUtil::getCoreDataObject("進行状況")->get("イベントフラグ").asString().size(), flagLength);

    // A dictionary is stored whole and not turned into text, so the comparison below is between
    // values and not strings.
    Value attributes = Value::makeDictionary();
    attributes.set("位置", "左");
    GameDataUtil::setSubstituteGameData(attributes, "進行状況.現在顔属性");
    EXPECT_EQ(GameDataUtil::getGameDataObject("進行状況.現在顔属性"), attributes);
}

TEST_F(Store, FlagStringsAndDerivedReadings)
{
    // Reads one digit by position. A character that is not a digit, an index past the end and a
    // negative index all read as 0, so a damaged flag text counts as "not set".
    EXPECT_EQ(GameDataUtil::getStringToFlg("0123", 2), 2);
    EXPECT_EQ(GameDataUtil::getStringToFlg("0a", 1), 0);
    EXPECT_EQ(GameDataUtil::getStringToFlg("01", 5), 0);
    EXPECT_EQ(GameDataUtil::getStringToFlg("01", -1), 0);
    // The changed text is returned, so a caller has to store it. An index outside the text returns
    // it unchanged: it is not padded to reach index 3.
    EXPECT_EQ(GameDataUtil::changeFlgString("000", 1, 12), "010");
    EXPECT_EQ(GameDataUtil::changeFlgString("000", 3, 1), "000");
    EXPECT_EQ(GameDataUtil::changeFlgString("000", -1, 1), "000");

    struct Route {
        std::vector<int> flags;
        int type;
    };
    // The types do not follow the order of the flags: 402 gives 5 and 405 gives 6. The last row
    // sets two flags, where 401 wins over 406 and the type is 2.
    const Route routes[] = {{{}, 0}, {{400}, 1}, {{401}, 2}, {{402}, 5}, {{403}, 3},
                            {{404}, 4}, {{405}, 6}, {{406}, 7}, {{406, 401}, 2}};
    for (const Route& route : routes) {
        // Starts from clean flags for each route, or a flag from an earlier one would still decide
        // the type.
        std::string flags = GameDataDefaults::flags(1024);
        for (int flag : route.flags) flags[static_cast<std::size_t>(flag)] = '1';
        GameDataUtil::getCoreDataObject("進行状況")->set("イベントフラグ", Value(flags));
        EXPECT_EQ(GameDataUtil::getNowCharacterType(), route.type);
    }

    EXPECT_FALSE(GameDataUtil::getEnableSepia());
    // Sepia needs both conditions: neither the story scene nor the filter is enough alone. The
    // scene mark lives in the shared manager and not in the store, so it is switched off again
    // below.
    GameManager::sharedGameManager().inStoryScene = true;
    EXPECT_FALSE(GameDataUtil::getEnableSepia());
    GameDataUtil::getCoreDataObject("進行状況")->set("現在フィルター", "セピア");
    EXPECT_TRUE(GameDataUtil::getEnableSepia());
    GameManager::sharedGameManager().inStoryScene = false;
    EXPECT_FALSE(GameDataUtil::getEnableSepia());
}
