// Loading subevents, the walk, and the assembly of story text into display records.
#include "story/script/Event.hpp"

#include "FixtureEventContext.hpp"
#include "engine/base/Log.hpp"
#include "story/script/EventFunctionID.hpp"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace {

// One line per step of the walk: "<name>value" for a command, "id:value|key" for a record, with
// " ■" when the record closes its block.
std::string describe(const Event& event)
{
    // The element pointer is null once the walk has ended, so this may be called only while
    // isEndEvent() is false, as the loop in walkAll ensures.
    const EventElement& e = *event.getNowEventElement();
    if (!event.isEnableNovel()) return "<" + e.getName() + ">" + e.getValue();
    std::string line = std::to_string(static_cast<int>(e.getFunctionID())) + ":" + e.getValue();
    // The key is printed only where it differs from the shown text. A record showing 所持数は2個 keeps
    // the unexpanded <<進行状況.アイテム所持数[0]>> in its key, so both halves appear; a plain line gives
    // just "27:春の朝。".
    if (e.getInvisible() != e.getValue()) line += "|" + e.getInvisible();
    if (e.isPageEnd()) line += " ■";
    return line;
}

// Parsing leaves the subevent itself as the current element, so the loop steps once before it
// describes anything and the subevent never appears in the list. The event is at its end
// afterwards and can't be walked again without another parse.
std::vector<std::string> walkAll(Event& event)
{
    std::vector<std::string> steps;
    for (event.nextEvent(); !event.isEndEvent(); event.nextEvent()) steps.push_back(describe(event));
    return steps;
}

// Gives null when the parse fails, so callers assert on the result before using it. The "story/"
// prefix added here is part of the path the event reports through getFilePath().
engine::RefPtr<Event> load(FixtureEventContext& context, const std::string& file, const std::string& name,
                           const std::optional<std::string>& arg1 = {}, const std::optional<std::string>& arg2 = {})
{
    auto event = Event::create(context);
    if (!event->parse("story/" + file, name, arg1, arg2)) return nullptr;
    return event;
}

struct WalkCase {
    const char* subevent;
    std::vector<std::string> steps;
};

class EventWalk : public testing::TestWithParam<WalkCase> {};

// Each case walks a freshly loaded event to its end, then checks that no element stays current.
TEST_P(EventWalk, AssemblesRecordsInDocumentOrder)
{
    FixtureEventContext context;
    auto event = load(context, "records.tg", GetParam().subevent);
    ASSERT_TRUE(event);
    EXPECT_EQ(walkAll(*event), GetParam().steps);
    EXPECT_EQ(event->getNowEventElement(), nullptr);
}

// The subevent names are Japanese, while a gtest parameter name must be made of ASCII letters,
// digits or underscores, so cases are named by position: ページ is case0 and 注釈 is case5. A case
// inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Records, EventWalk,
    testing::Values(
        // Two pages and nothing for a third; "■" closes a block although a text line follows
        // under the same parent; a raw newline inside a run stays a line break.
        WalkCase{"ページ", {"<話者>-1", "27:春の朝。", "27:夜の鐘。", "<話者>1", "27:一行目 ■", "27:二行目\n三行目 ■"}},
        WalkCase{"閉じない行", {"27:最後の行 ■"}},
        WalkCase{"語", {"27:神獣の加護を受けた朱雀門に鐘が鳴る。", "27:続きの神獣 ■", "27:存在しない語 ■"}},
        WalkCase{"値",
                 {"27:おはよう、さやね。沢霧", "27:所持数は2個|所持数は<<進行状況.アイテム所持数[0]>>個<<再>> ■",
                  "<話者>6", "27:山吹、行こう\n一緒に", "27:そのまま ■"}},
        // Choice and question records never close a block; containers keep their own kind.
        WalkCase{"コンテナ",
                 {"15:どう答える？", "14:お礼を言う", "15:所持数は2個|所持数は<<進行状況.アイテム所持数[0]>>個",
                  "71:――そして物語が始まる ■", "19:画面をタップ", "19:スワイプで履歴 ■", "77:おはよう ■",
                  "16:さやねの箱 ■"}},
        WalkCase{"注釈", {"<話者>2", "27:こんにちは ■"}}),
    [](const testing::TestParamInfo<WalkCase>& test) { return "case" + std::to_string(test.index); });

// The shown and key strings are what getValue() and getInvisible() must give: the "first" pair on
// the first step of 値, the "call" pair on the fourth.
struct HeroineCase {
    const char* speaker;
    const char* name;
    const char* firstShown;
    const char* firstKey;
    const char* callShown;
    const char* callKey;
};

// With さやね the key equals the shown text; with ひかり the key has （間） where the name stood. The call
// line names the heroine for speaker 6 but 山吹 for speaker 1, so the name and its pause appear
// there only in the last two cases.
TEST(EventRecords, HeroineNameIsKeyedByInitialNameOrPause)
{
    const HeroineCase cases[] = {
        {"1", "さやね", "おはよう、さやね。沢霧", "おはよう、さやね。沢霧", "山吹、行こう\n一緒に", "山吹、行こう\n一緒に"},
        {"1", "ひかり", "おはよう、ひかり。沢霧", "おはよう、（間）。沢霧", "山吹、行こう\n一緒に", "山吹、行こう\n一緒に"},
        {"6", "さやね", "おはよう、さやね。沢霧", "おはよう、さやね。沢霧", "さやね、行こう\n一緒に", "さやね、行こう\n一緒に"},
        {"6", "ひかり", "おはよう、ひかり。沢霧", "おはよう、（間）。沢霧", "ひかり、行こう\n一緒に", "（間）、行こう\n一緒に"},
    };
    for (const HeroineCase& c : cases) {
        SCOPED_TRACE(std::string(c.speaker) + " " + c.name);
        FixtureEventContext context;
        // The speaker has to be set here because walking reports commands without carrying them
        // out: the script's own <話者>6 comes just before the call line, yet the speaker 1 cases
        // still read 山吹.
        context.speaker = c.speaker;
        context.heroineName = c.name;
        auto event = load(context, "records.tg", "値");
        ASSERT_TRUE(event);
        event->nextEvent();
        EXPECT_EQ(event->getNowEventElement()->getValue(), c.firstShown);
        EXPECT_EQ(event->getNowEventElement()->getInvisible(), c.firstKey);
        // Three steps pass the 所持数 record and the <話者> command and land on the call line.
        event->nextEvent();
        event->nextEvent();
        event->nextEvent();
        EXPECT_EQ(event->getNowEventElement()->getValue(), c.callShown);
        EXPECT_EQ(event->getNowEventElement()->getInvisible(), c.callKey);
    }
}

TEST(EventRecords, WordsArePlacedByCharacterOffsetInTheirOwnPage)
{
    FixtureEventContext context;
    auto event = load(context, "records.tg", "語");
    ASSERT_TRUE(event);
    event->nextEvent();
    const auto& first = event->getNowEventElement()->getWordList();
    // Fatal, because the entries are indexed right below.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[0]->isGlossary());
    EXPECT_EQ(first[0]->getWordId(), 3);
    EXPECT_EQ(first[0]->getOffset(), 0);
    EXPECT_FALSE(first[1]->isGlossary());
    EXPECT_EQ(first[1]->getName(), "朱雀門");
    // Offsets count characters, not bytes: 神獣の加護を受けた is nine characters, so 朱雀門 starts at 9 and is
    // 3 long.
    EXPECT_EQ(first[1]->getOffset(), 9);
    EXPECT_EQ(first[1]->getLength(), 3);

    // The tab inside the second page is not shown, so it does not count.
    event->nextEvent();
    // Counting restarts on each page. In 続きの神獣 the word follows three characters, so it is at 3;
    // carried on from the 18 characters of the first page it would be at 21.
    const auto& second = event->getNowEventElement()->getWordList();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]->getOffset(), 3);

    event->nextEvent();
    // The third page, 存在しない語, still shows its text but carries no word entry.
    EXPECT_TRUE(event->getNowEventElement()->getWordList().empty());
}

TEST(EventRecords, RecordsKeepTheAttributesOfTheElementThatStartedThem)
{
    FixtureEventContext context;
    auto event = load(context, "records.tg", "コンテナ");
    ASSERT_TRUE(event);
    event->nextEvent();
    EXPECT_EQ(event->getNowEventElement()->getAttribute("表情"), "50000002");
    // Six more steps reach the seventh record of コンテナ, the one of kind 77 that shows おはよう.
    for (int i = 0; i < 6; ++i) event->nextEvent();
    EXPECT_EQ(event->getNowEventElement()->getAttribute("イベント名"), "イベント・序章");
    EXPECT_EQ(event->getNowEventElement()->getAttribute("話者"), "1");
}

// The run takes in everything up to the end, so the walk yields one record. The commands inside it
// are not steps of their own; their names reach the context in document order.
TEST(EventRecords, UnclosedRunSwallowsTheCommandsAfterIt)
{
    FixtureEventContext context;
    auto event = load(context, "records.tg", "飲み込み");
    ASSERT_TRUE(event);
    EXPECT_EQ(walkAll(*event), (std::vector<std::string>{"27:閉じていない行 ■"}));
    EXPECT_EQ(context.swallowed, (std::vector<std::string>{"曲再生", "話者"}));
}

// The first argument becomes 対象 and the second 量. A lookup tries the parameters before the store:
// 量 gives "5" with arguments and "store" without, while 主人公.姓 is no parameter and comes from the
// store either way.
TEST(EventLoad, ArgumentsBecomeParametersThatShadowTheStore)
{
    FixtureEventContext context;
    auto event = load(context, "blocks.tg", "ブロック", "人物・朱雀", "5");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->getEventName(), "ブロック");
    EXPECT_EQ(event->getFilePath(), "story/blocks.tg");
    EXPECT_EQ(event->getParameter("対象"), "人物・朱雀");
    EXPECT_EQ(event->getEventValue("量"), "5");
    EXPECT_EQ(event->getEventValue("主人公.姓"), "沢霧");
    // After a parse the subevent is the current element; the first nextEvent() moves on to its
    // content.
    EXPECT_EQ(event->getNowEventElement()->getFunctionID(), kEventFunctionID::SubEvent);

    auto withoutArguments = load(context, "blocks.tg", "ブロック");
    ASSERT_TRUE(withoutArguments);
    EXPECT_FALSE(withoutArguments->getParameter("対象"));
    EXPECT_EQ(withoutArguments->getEventValue("量"), "store");
}

// All four loads must give null, but just the malformed file logs a parse error; a wrong root, an
// unknown subevent and an absent file do not.
TEST(EventLoad, BadScriptsFailWithoutCrashing)
{
    struct Case {
        const char* file;
        const char* name;
        bool logsParseError;
    };
    const Case cases[] = {
        {"broken.tg", "壊れ", true},
        {"wrongroot.tg", "根", false},
        {"records.tg", "無い", false},
        {"missing.tg", "ページ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> lines;
        // The listener holds a reference to this iteration's lines, so it must be removed before
        // they go out of scope. The check in between is an EXPECT, which doesn't return early and
        // skip the removal.
        int listener = engine::logging::addListener([&](const std::string& line) { lines.push_back(line); });
        FixtureEventContext context;
        EXPECT_FALSE(load(context, c.file, c.name));
        engine::logging::removeListener(listener);
        bool logged = std::find(lines.begin(), lines.end(), "File Parse Error") != lines.end();
        EXPECT_EQ(logged, c.logsParseError);
    }
}

// A failed parse on an event that is already loaded clears it instead of keeping the old position,
// and stepping it afterwards leaves it at its end.
TEST(EventLoad, AFailedSecondLoadLeavesNothingOfTheFirst)
{
    FixtureEventContext context;
    auto event = load(context, "records.tg", "ページ");
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->parse("story/records.tg", "無い"));
    EXPECT_EQ(event->getNowEventElement(), nullptr);
    EXPECT_EQ(event->getCurrentNode(), nullptr);
    EXPECT_TRUE(event->isEndEvent());
    event->nextEvent();
    EXPECT_TRUE(event->isEndEvent());
}

TEST(EventWalkEdges, SubeventOfOnlyTextOrNothing)
{
    FixtureEventContext context;
    auto onlyText = load(context, "blocks.tg", "テキストだけ");
    ASSERT_TRUE(onlyText);
    EXPECT_EQ(walkAll(*onlyText), (std::vector<std::string>{"27:一行 ■"}));

    auto empty = load(context, "blocks.tg", "空");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(walkAll(*empty).empty());
    EXPECT_TRUE(empty->isEndEvent());
}

// Every test gets its own event, loaded without arguments and standing on the subevent. A fatal
// failure in SetUp keeps the test body from running.
class EventBlocks : public testing::Test {
protected:
    void SetUp() override
    {
        event = load(context, "blocks.tg", "ブロック");
        ASSERT_TRUE(event);
    }
    // Advances until the current element has this name.
    void advanceTo(const std::string& name)
    {
        // Steps before comparing, so the element already current is never the match and repeated
        // calls for one name find its successive occurrences. Names must be equal: 場合 does not
        // stop at 場合別実行.
        for (event->nextEvent(); !event->isEndEvent(); event->nextEvent()) {
            if (event->getNowEventElement()->getName() == name) return;
        }
        FAIL() << name << " not reached";
    }
    std::string nextName()
    {
        event->nextEvent();
        // At the end there is no element to ask for a name, hence the stand-alone "(end)".
        return event->isEndEvent() ? "(end)" : event->getNowEventElement()->getName();
    }
    // Declared before the event so that it is destroyed after it.
    FixtureEventContext context;
    engine::RefPtr<Event> event;
};

// Commands that hold other commands have no value here and are followed by their children; a
// command holding just text, such as <代入>1, carries it as its value and gets no step for it.
TEST_F(EventBlocks, WalkEntersBlocksButNotTextOnlyCommands)
{
    EXPECT_EQ(walkAll(*event), (std::vector<std::string>{
                                   "<条件実行>", "<条件>", "<調査>量 == 5", "<代入>1", "27:中の行 ■", "<他条件実行>",
                                   "<代入>2", "<場合別実行>", "<場合>", "<代入>3", "<場合外>", "<代入>4",
                                   "<サブイベント終了>"}));
}

TEST_F(EventBlocks, SkipEventContinuesAfterTheWholeBlock)
{
    advanceTo("条件実行");
    // The skip takes effect with the next step, which lands on 他条件実行 itself and passes over 条件,
    // 調査, 代入 and the text line.
    event->skipEvent();
    EXPECT_EQ(nextName(), "他条件実行");
    advanceTo("場合");
    event->skipEvent();
    EXPECT_EQ(nextName(), "場合外");
    // The last child of 場合外 is a comment: the skip still lands after the block.
    event->skipEvent();
    EXPECT_EQ(nextName(), "サブイベント終了");
}

TEST_F(EventBlocks, KeptBlockIsSkippedFromInsideAndForgotten)
{
    advanceTo("条件実行");
    event->keepEvent();
    advanceTo("調査");
    EXPECT_TRUE(event->isPerentLastEvent());
    // Called from 調査, inside 条件, this still leaves the whole kept 条件実行, and it clears the kept
    // node.
    event->skipKeepEvent();
    EXPECT_EQ(event->getKeepNode(), nullptr);
    EXPECT_EQ(nextName(), "他条件実行");
}

TEST_F(EventBlocks, BackKeepEventReturnsToTheKeptBlockAndDropsText)
{
    advanceTo("条件実行");
    event->keepEvent();
    // A text record goes by the name of its element, so this stops at the record 中の行 inside the
    // kept block.
    advanceTo("台本出力");
    EXPECT_TRUE(event->isEnableNovel());
    // Unlike the skip, going back retains the kept node, and the next step enters the block again
    // at 条件, so the block can be run repeatedly.
    event->backKeepEvent();
    EXPECT_FALSE(event->isEnableNovel());
    EXPECT_EQ(event->getNowEventElement()->getFunctionID(), kEventFunctionID::ConditionExe);
    EXPECT_NE(event->getKeepNode(), nullptr);
    EXPECT_EQ(nextName(), "条件");
}

// The sub-kept node has its own slot and calls. Here 場合 is kept and left from its 代入, which leads
// to 場合外.
TEST_F(EventBlocks, SubKeptBlockIsSkippedLikeTheKeptOne)
{
    advanceTo("場合");
    event->subKeepEvent();
    advanceTo("代入");
    event->skipSubKeepEvent();
    EXPECT_EQ(event->getSubKeepNode(), nullptr);
    EXPECT_EQ(nextName(), "場合外");
}

TEST_F(EventBlocks, ParentLastEventIgnoresFollowingTextAndComments)
{
    struct Case {
        const char* element;
        bool last;
    };
    // 条件 is followed by 代入; the 代入 in 条件実行 only by a text line; the one in 場合外 by a comment.
    const Case cases[] = {{"条件", false}, {"代入", true}, {"場合別実行", false}, {"場合外", true}};
    // One walk serves all cases, so they must stay in document order: 代入 matches the one in 条件実行
    // because the search goes on from 条件. After the loop the next 代入 is the one inside 場合外.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        advanceTo(c.element);
        EXPECT_EQ(event->isPerentLastEvent(), c.last);
    }
    advanceTo("代入");
    EXPECT_TRUE(event->isPerentLastEvent());
}

TEST(EventWord, DictionaryFormRoundTripsAndToleratesMissingKeys)
{
    // The last two arguments are the word id, 5, and the length, 3. The offset is not among them
    // and is set separately.
    auto word = EventWord::create("朱雀門", "すざくもん", false, 5, 3);
    word->setOffset(4);
    auto back = EventWord::createWithDictionary(word->getDictionary());
    EXPECT_EQ(back->getName(), "朱雀門");
    EXPECT_EQ(back->getRuby(), "すざくもん");
    EXPECT_EQ(back->getWordId(), 5);
    EXPECT_EQ(back->getOffset(), 4);
    EXPECT_EQ(back->getLength(), 3);
    // The number reads back from the dictionary as the string "4".
    EXPECT_EQ(word->getDictionary().get("offset").asString(), "4");

    // With just a name present, the ruby falls back to an empty string and the numbers to 0.
    engine::Value partial = engine::Value::makeDictionary();
    partial.set("name", "神獣");
    auto defaulted = EventWord::createWithDictionary(partial);
    EXPECT_EQ(defaulted->getRuby(), "");
    EXPECT_EQ(defaulted->getWordId(), 0);
    EXPECT_EQ(defaulted->getOffset(), 0);
}

} // namespace
