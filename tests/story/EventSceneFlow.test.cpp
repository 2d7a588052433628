// Flow control: a chain of conditions runs exactly one body, text and number comparisons differ,
// AND and OR groups nest and the walk goes on after them, cases pick one branch, assignments and
// subtraction with a floor, waits in tenths of a second that a tap or a skip cuts short, and
// subevent calls that pass a caller's parameter on, jumps and early ends.
#include "support/StoryTestSupport.hpp"

namespace {

class EventSceneFlow : public storytest::StoryTest {
protected:
    // Runs `body` as the prologue, followed by a line that marks the end of the commands.
    EventScene& run(const std::string& body, const std::string& more = "")
    {
        writePack("<サブイベント 名前=\"イベント・序章\">" + body + "<話者>-1</話者>終わり■</サブイベント>" + more);
        EventScene& s = start();
        EXPECT_TRUE(runUntil([&] { return shownText() == "終わり"; }, 20)) << body;
        return s;
    }
};

std::string assign(const std::string& target, const std::string& value)
{
    return "<代入 変数名=\"" + target + "\">" + value + "</代入>";
}

// One case of a table: its name (for the test's name) and what it runs and expects.
template <typename Case>
class EventSceneFlowCase : public EventSceneFlow, public ::testing::WithParamInterface<Case> {};

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

} // namespace

namespace {
struct ValueCase {
    const char* name;
    const char* value;
    const char* expected;
};
using EventSceneChain = EventSceneFlowCase<ValueCase>;
} // namespace

TEST_P(EventSceneChain, RunsTheFirstBodyThatHolds)
{
    run(assign("進行状況.値", GetParam().value) +
        "<条件実行><条件><調査>進行状況.値 == 1</調査></条件>" + assign("進行状況.結果", "一") + "</条件実行>"
        "<他条件実行><条件><調査>進行状況.値 == 2</調査></条件>" + assign("進行状況.結果", "二") + "</他条件実行>"
        "<他条件実行>" + assign("進行状況.結果", "他") + "</他条件実行>");
    EXPECT_EQ(var("進行状況.結果"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EventSceneFlow, EventSceneChain,
                         ::testing::Values(ValueCase{"First", "1", "一"}, ValueCase{"Second", "2", "二"},
                                           ValueCase{"Otherwise", "3", "他"}),
                         caseName<ValueCase>);

namespace {
struct CheckCase {
    const char* name;
    const char* check;
    bool holds;
};
using EventSceneCheck = EventSceneFlowCase<CheckCase>;
} // namespace

TEST_P(EventSceneCheck, ComparesTextOrIntegersByItsOperator)
{
    run(assign("進行状況.値", "01") + "<条件実行><条件><調査>" + GetParam().check + "</調査></条件>" +
        assign("進行状況.結果", "成立") + "</条件実行>");
    EXPECT_EQ(var("進行状況.結果") == "成立", GetParam().holds) << GetParam().check;
}

INSTANTIATE_TEST_SUITE_P(
    EventSceneFlow, EventSceneCheck,
    ::testing::Values(CheckCase{"EqualComparesText", "進行状況.値 == 1", false},   // "01" and "1" are different texts
                      CheckCase{"NotEqual", "進行状況.値 != 1", true},
                      CheckCase{"NotEqualReversed", "進行状況.値 =! 01", false},
                      CheckCase{"AtLeastComparesNumbers", "進行状況.値 &gt;= 1", true},   // but the same number
                      CheckCase{"AtMost", "進行状況.値 &lt;= 0", false},
                      CheckCase{"Greater", "進行状況.値 &gt; 0", true},
                      CheckCase{"Less", "進行状況.値 &lt; 2", true},
                      CheckCase{"UnknownOperator", "進行状況.値 &lt;&gt; 1", false}),
    caseName<CheckCase>);

namespace {
struct GroupCase {
    const char* name;
    const char* term;
    bool holds;
};
using EventSceneGroup = EventSceneFlowCase<GroupCase>;
} // namespace

TEST_P(EventSceneGroup, NestsAndTheWalkGoesOnAfterIt)
{
    run("<条件実行><条件>" + std::string(GetParam().term) + "</条件>" + assign("進行状況.結果", "成立") + "</条件実行>" +
        assign("進行状況.後", "通過"));
    EXPECT_EQ(var("進行状況.結果") == "成立", GetParam().holds);
    EXPECT_EQ(var("進行状況.後"), "通過") << "the command after the block ran";
}

INSTANTIATE_TEST_SUITE_P(
    EventSceneFlow, EventSceneGroup,
    ::testing::Values(
        GroupCase{"AndOfACheckAndAnOr", "<論理積><調査>1 == 1</調査><論理和><調査>1 == 2</調査><調査>3 == 3</調査></論理和></論理積>", true},
        GroupCase{"AndFailsOnOnePart", "<論理積><調査>1 == 1</調査><論理和><調査>1 == 2</調査><調査>3 == 4</調査></論理和></論理積>", false},
        GroupCase{"OrOfAnAnd", "<論理和><調査>1 == 2</調査><論理積><調査>1 == 1</調査><調査>2 == 2</調査></論理積></論理和>", true},
        GroupCase{"AnOrDirectlyInAnOrCountsFalse", "<論理和><論理和><調査>1 == 1</調査></論理和></論理和>", false},
        GroupCase{"AnAndDirectlyInAnAndIsPassedOver", "<論理積><論理積><調査>1 == 2</調査></論理積><調査>1 == 1</調査></論理積>", true},
        GroupCase{"AllChildrenOfTheTermMustHold", "<調査>1 == 1</調査><調査>1 == 2</調査>", false}),
    caseName<GroupCase>);

using EventSceneCases = EventSceneFlowCase<ValueCase>;

TEST_P(EventSceneCases, RunTheMatchingBranchOrTheDefault)
{
    const std::string cases = "<場合別実行 値=\"進行状況.値\">"
                              "<場合 値=\"1\">" + assign("進行状況.結果", "一") + "</場合>"
                              "<場合 値=\"2\">" + assign("進行状況.結果", "二") + "</場合>"
                              "<場合外>" + assign("進行状況.結果", "外") + "</場合外>"
                              "</場合別実行>";
    run(assign("進行状況.値", GetParam().value) + cases);
    EXPECT_EQ(var("進行状況.結果"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EventSceneFlow, EventSceneCases,
                         ::testing::Values(ValueCase{"First", "1", "一"}, ValueCase{"Second", "2", "二"},
                                           ValueCase{"Default", "9", "外"}),
                         caseName<ValueCase>);

TEST_F(EventSceneFlow, SubtractionStopsAtItsFloor)
{
    run(assign("進行状況.甲", "20") + "<減算 変数名=\"進行状況.甲\" 下限=\"0\">30</減算>" + assign("進行状況.乙", "20") +
        "<減算 変数名=\"進行状況.乙\">30</減算>" + assign("進行状況.丙", "20") + "<減算 変数名=\"進行状況.丙\" 下限=\"0\">5</減算>");
    EXPECT_EQ(var("進行状況.甲"), "0");
    EXPECT_EQ(var("進行状況.乙"), "-10");
    EXPECT_EQ(var("進行状況.丙"), "15");
}

// Regression: the difference was taken in int and wrapped (signed overflow) for values near the
// ends of the range; it now stops at the end, with a line.
TEST_F(EventSceneFlow, SubtractionThatDoesNotFitStopsAtTheEndOfTheRange)
{
    run(assign("進行状況.甲", "-2147483648") + "<減算 変数名=\"進行状況.甲\">1</減算>" +
        assign("進行状況.乙", "2147483647") + "<減算 変数名=\"進行状況.乙\">-2147483648</減算>");
    EXPECT_EQ(var("進行状況.甲"), "-2147483648");
    EXPECT_EQ(var("進行状況.乙"), "2147483647");
    EXPECT_TRUE(logged("[Error] -- Subtraction 進行状況.甲: -2147483648 - 1 does not fit, -2147483648 stored"));
}

TEST_F(EventSceneFlow, ACalledSubeventGetsTheCallersParameterByItsName)
{
    run("<サブイベント呼び出し 引数1=\"5\">テスト・親</サブイベント呼び出し>" + assign("進行状況.戻り", "戻った"),
        "<サブイベント 名前=\"テスト・親\" 引数1=\"量\">"
        "<サブイベント呼び出し 引数1=\"量\" 引数2=\"7\">テスト・子</サブイベント呼び出し>" + assign("進行状況.親", "続き") +
            "</サブイベント>"
            "<サブイベント 名前=\"テスト・子\" 引数1=\"甲\" 引数2=\"乙\">" +
            assign("進行状況.甲", "甲") + assign("進行状況.乙", "乙") + "<サブイベント終了/>" + assign("進行状況.子", "届かない") +
            "</サブイベント>");
    EXPECT_EQ(var("進行状況.甲"), "5");
    EXPECT_EQ(var("進行状況.乙"), "7");
    EXPECT_EQ(var("進行状況.子"), "(none)") << "the subevent ended early";
    EXPECT_EQ(var("進行状況.親"), "続き");
    EXPECT_EQ(var("進行状況.戻り"), "戻った");
    EXPECT_TRUE(logged("[Function] -- EndSubEvent"));
}

TEST_F(EventSceneFlow, AJumpLeavesEveryLevelAndTakesItsArgumentsFromTheStore)
{
    EventScene& s = run(assign("進行状況.値", "8") + "<サブイベント呼び出し>テスト・中</サブイベント呼び出し>",
                        "<サブイベント 名前=\"テスト・中\"><サブイベントジャンプ 引数1=\"進行状況.値\">テスト・先</サブイベントジャンプ>" +
                            assign("進行状況.中", "届かない") + "</サブイベント>"
                            "<サブイベント 名前=\"テスト・先\" 引数1=\"数\">" + assign("進行状況.先", "数") +
                            "<話者>-1</話者>終わり■</サブイベント>");
    EXPECT_EQ(var("進行状況.先"), "8");
    EXPECT_EQ(var("進行状況.中"), "(none)");
    ASSERT_EQ(s.getEventStack().size(), 1u);
    EXPECT_EQ(s.getEventStack()[0]->getEventName(), "テスト・先");
}

TEST_F(EventSceneFlow, WaitsAreInTenthsOfASecondAndEndEarlyOnATapOrASkip)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><時間待ち>15</時間待ち><話者>-1</話者>一■<時間待ち>15</時間待ち><話者>-1</話者>二■<時間待ち>15</時間待ち><話者>-1</話者>三■<時間待ち>15</時間待ち><話者>-1</話者>四■</サブイベント>)");
    EventScene& s = start();
    EXPECT_EQ(s.getFunctionId(), kEventFunctionID::Wait);
    EXPECT_TRUE(logged("[Function] -- Wait : 1.500000s"));
    EXPECT_FALSE(runUntil([&] { return shownText() == "一"; }, 85));
    EXPECT_TRUE(runUntil([&] { return shownText() == "一"; }, 10)) << "1.5 s is 90 frames";

    advanceLine();
    ASSERT_EQ(s.getFunctionId(), kEventFunctionID::Wait);
    tap();
    EXPECT_TRUE(runUntil([&] { return shownText() == "二"; }, 4)) << "a tap ends the wait";

    advanceLine();
    ASSERT_EQ(s.getFunctionId(), kEventFunctionID::Wait);
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    EXPECT_TRUE(runUntil([&] { return shownText() == "三" || shownText() == "四"; }, 10)) << "so does a skip";
    EXPECT_TRUE(runUntil([&] { return shownText() == "四"; }, 60)) << "and no wait holds while skipping";
}
