// The loop: dispatch runs commands until a line waits, a tap during the reveal finishes it and
// the next one advances, a tap on a glossary word after the reveal opens the word instead, a
// downward swipe hides the window until the next tap, and each line leaves a backlog record.
#include "support/StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/scene/Director.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/EventCommand.hpp"

#include <algorithm>
#include <array>

using storytest::Mark;

namespace {

class EventSceneLoop : public storytest::StoryTest {};

const char* const kTwoLines = R"(<サブイベント 名前="イベント・序章">
<見出し変更>第一話</見出し変更>
<話者>-1</話者>
あいうかきくけこ■
<見出し変更>第二話</見出し変更>
<話者>0</話者>
さしすせそ■
</サブイベント>)";

} // namespace

TEST_F(EventSceneLoop, DispatchRunsCommandsUntilALineWaits)
{
    writePack(kTwoLines, {{"イベント・序章", "あいうかきくけこ", 1}, {"イベント・序章", "さしすせそ", 2}});
    EventScene& s = start();
    EXPECT_EQ(s.getFunctionId(), kEventFunctionID::OutputDaihon);
    EXPECT_EQ(var("進行状況.イベント見出し"), "第一話") << "commands before the line ran";
    EXPECT_EQ(shownText(), "あいうかきくけこ");
    frames(5);
    EXPECT_EQ(var("進行状況.イベント見出し"), "第一話") << "the line holds the next command back";
    EXPECT_FALSE(s.getNovelNode()->getNameLabel()->isVisible()) << "narration has no name plate";
}

TEST_F(EventSceneLoop, FirstTapFinishesTheRevealSecondAdvances)
{
    writePack(kTwoLines, {{"イベント・序章", "あいうかきくけこ", 1}, {"イベント・序章", "さしすせそ", 2}});
    EventScene& s = start();
    NovelLabel* label = s.getNovelNode()->getNovelLabel();
    ASSERT_FALSE(label->isEndText());
    tap();
    frames(1);
    EXPECT_TRUE(label->isEndText());
    EXPECT_TRUE(s.getNovelNode()->getEndMarker()->isVisible());
    EXPECT_EQ(shownText(), "あいうかきくけこ");
    tap();
    frames(2);
    EXPECT_EQ(shownText(), "さしすせそ");
    EXPECT_EQ(var("進行状況.イベント見出し"), "第二話");
    EXPECT_TRUE(s.getNovelNode()->getNameLabel()->isVisible()) << "the heroine speaks with her name";
    EXPECT_EQ(s.getNovelNode()->getNameLabel()->getBaseLabel()->getString(), "さやね");
    EXPECT_TRUE(GameDataUtil::getKidokuFlg(1)) << "the line advanced from is marked read";
    EXPECT_FALSE(GameDataUtil::getKidokuFlg(2));
}

TEST_F(EventSceneLoop, ATapOnAGlossaryWordAfterTheRevealOpensTheWordInsteadOfAdvancing)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>都の<用語>用語・神獣</用語>の話■<話者>-1</話者>つぎ■</サブイベント>)",
              {{"イベント・序章", "都の神獣の話", 1}});
    EventScene& s = start();
    tap();   // finishes the reveal
    frames(1);
    RubyLabel* line = s.getNovelNode()->getNovelLabel()->getLine(0);
    ASSERT_EQ(line->getMaskList().size(), 2u);
    const engine::Vec2 word = line->getBaseLabel()->convertToWorldSpace(line->getBaseLabel()->getGlyphAt(2)->getPosition());
    tap(word);
    frames(2);
    EXPECT_TRUE(logged("mask num : 0"));
    EXPECT_EQ(s.getMaskIndex(), 0);
    EXPECT_EQ(shownText(), "都の神獣の話") << "the word opened; the line stays";
    EXPECT_EQ(GameDataUtil::getGameDataObject("想い出.用語辞典フラグ[0]").asString(), "1") << "a shown word counts as seen";
    ASSERT_NE(s.getChildByTag(EventScene::kYougoPopupTag), nullptr) << "its card is open";
    tap({20, 20});   // beside the card: it closes, and the story stays
    frames(20);
    EXPECT_EQ(s.getChildByTag(EventScene::kYougoPopupTag), nullptr);
    EXPECT_EQ(shownText(), "都の神獣の話");
    tap();
    frames(2);
    EXPECT_EQ(shownText(), "つぎ");
}

TEST_F(EventSceneLoop, ADownwardSwipeHidesTheWindowUntilTheNextTap)
{
    writePack(kTwoLines, {{"イベント・序章", "あいうかきくけこ", 1}});
    EventScene& s = start();
    tap();
    swipe(engine::GestureLayer::kSwipeDown);
    EXPECT_TRUE(logged("swipe hidden"));
    EXPECT_FALSE(s.getNovelNode()->isVisible());
    tap();
    frames(2);
    EXPECT_TRUE(s.getNovelNode()->isVisible());
    EXPECT_EQ(shownText(), "あいうかきくけこ") << "that tap only brought the window back";
    tap();
    frames(2);
    EXPECT_EQ(shownText(), "さしすせそ");
}

TEST_F(EventSceneLoop, ARightSwipeStartsReadSkipOnlyWhereTheLineCanBeSaved)
{
    writePack(kTwoLines, {{"イベント・序章", "あいうかきくけこ", 1}});
    EventScene& s = start();
    frames(1);
    ASSERT_TRUE(s.isMenuEnabled());
    GameDataUtil::setKidokuFlg(1, true);
    s.getNovelNode()->setNovelTextAndWordList("あいうかきくけこ", {}, true);   // as if read before
    swipe(engine::GestureLayer::kSwipeRight);
    EXPECT_TRUE(logged("swipe skip"));
    EXPECT_TRUE(runUntil([&] { return shownText() == "さしすせそ"; }, 60)) << "read skip passed the read line";
    EXPECT_TRUE(runUntil([&] { return s.getSkipMode() == kEventSkipModeNone; }, 60)) << "and stopped at the unread one";
}

TEST_F(EventSceneLoop, BacklogKeepsTheLastThirtyLinesWithTheirSpeakers)
{
    std::string script = R"(<サブイベント 名前="イベント・序章"><代入 変数名="名前知り・朱雀">1</代入><話者>1</話者>はじめ■)";
    for (int i = 1; i <= 35; ++i) script += "<話者>-1</話者>行" + std::to_string(i) + "■";
    script += "</サブイベント>";
    writePack(script);
    EventScene& s = start();
    ASSERT_EQ(s.getHistory().size(), 1u);
    EXPECT_EQ(s.getHistory()[0]->getName(), "朱雀公");
    EXPECT_EQ(s.getHistory()[0]->getRuby(), "すざく");
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_TRUE(runUntil([&] { return shownText() == "行35"; }, 2000));
    ASSERT_EQ(s.getHistory().size(), 30u);
    EXPECT_EQ(s.getHistory().front()->getText(), "行6");
    EXPECT_EQ(s.getHistory().back()->getText(), "行35");
    EXPECT_EQ(s.getHistory().back()->getName(), "＊＊＊");
}

TEST_F(EventSceneLoop, EveryLineWithAReadMarkIsSavedToTheContinueSlot)
{
    writePack(R"(<サブイベント 名前="イベント・データ初期化"><代入 変数名="進行状況.テスト">1</代入></サブイベント>
<サブイベント 名前="イベント・序章"><話者>-1</話者>一行目■<サブイベント呼び出し 引数1="5">テスト・下</サブイベント呼び出し><話者>-1</話者>記録なし■</サブイベント>
<サブイベント 名前="テスト・下" 引数1="量"><話者>-1</話者>二行目■</サブイベント>)",
              {{"イベント・序章", "一行目", 10}, {"テスト・下", "二行目", 11}});
    EventScene& s = start();
    EXPECT_EQ(s.getAutoSaveCount(98), 1);
    EXPECT_EQ(s.getAutoSaveCount(99), 0);
    auto first = GameDataUtil::getBackupData(98);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->get("サブイベント").asString(), "イベント・序章");
    EXPECT_EQ(first->get("リードマーク").asString(), "10");
    EXPECT_EQ(first->get("シーン").asString(), "0");
    EXPECT_EQ(first->get("過去サブイベント").size(), 0u);

    advanceLine();
    EXPECT_EQ(shownText(), "二行目");
    EXPECT_EQ(s.getAutoSaveCount(98), 2);
    auto inner = GameDataUtil::getBackupData(98);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->get("サブイベント").asString(), "テスト・下");
    EXPECT_EQ(inner->get("イベント引数").get("量").asString(), "5");
    ASSERT_EQ(inner->get("過去サブイベント").size(), 1u);
    const engine::Value& caller = inner->get("過去サブイベント").at(0);
    EXPECT_EQ(caller.get("名前").asString(), "イベント・序章");
    EXPECT_EQ(caller.get("リードマーク").asString(), "テスト・下");
    EXPECT_EQ(caller.get("引数1").asString(), "5");
    EXPECT_EQ(inner->get("履歴").size(), 2u);

    advanceLine();
    EXPECT_EQ(shownText(), "記録なし");
    EXPECT_EQ(s.getAutoSaveCount(98), 2) << "a line without a read mark cannot be found again on load";
    EXPECT_FALSE(s.getBackupData());
    EXPECT_FALSE(s.isMenuEnabled());
}

TEST_F(EventSceneLoop, RecollectionNeverSavesAndRunsItsOwnBlocks)
{
    writePack(R"(<サブイベント 名前="イベント・システム_想い出_想い出イベント再生" 引数1="番号">
<イベント回想時><代入 変数名="進行状況.回想">はい</代入></イベント回想時>
<非イベント回想時><代入 変数名="進行状況.通常">はい</代入></非イベント回想時>
<単体テスト時><代入 変数名="進行状況.試験">はい</代入></単体テスト時>
<代入 変数名="進行状況.番号">番号</代入>
<話者>-1</話者>思い出の行■</サブイベント>)",
              {{"イベント・システム_想い出_想い出イベント再生", "思い出の行", 3}});
    EventScene& s = start(305);
    EXPECT_TRUE(s.isRecollection());
    EXPECT_EQ(shownText(), "思い出の行");
    EXPECT_EQ(var("進行状況.番号"), "5") << "the replayed memory event's number is the argument";
    EXPECT_EQ(var("進行状況.回想"), "はい");
    EXPECT_EQ(var("進行状況.通常"), "(none)");
    EXPECT_EQ(var("進行状況.試験"), "(none)");
    frames(3);
    EXPECT_EQ(s.getAutoSaveCount(98), 0);
    EXPECT_FALSE(std::filesystem::exists(writable() / "savedata098.plist"));
}

namespace {
struct BadScriptCase {
    const char* name;
    const char* script;
    const char* logLine;
    const char* shown;   // the line the story reaches; empty when it ends
};

class EventSceneBadScript : public EventSceneLoop, public ::testing::WithParamInterface<BadScriptCase> {};
} // namespace

TEST_P(EventSceneBadScript, IsLoggedAndTheStoryGoesOnOrEnds)
{
    const BadScriptCase& c = GetParam();
    writePack(c.script);
    EventScene& s = start();
    frames(2);
    EXPECT_TRUE(logged(c.logLine));
    EXPECT_EQ(shownText(), c.shown);
    if (!*c.shown) {
        EXPECT_EQ(s.getFunctionId(), kEventFunctionID::EventStackEnd);
        EXPECT_TRUE(logged("-------end event-------")) << "the end rules decide what follows";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EventSceneLoop, EventSceneBadScript,
    ::testing::Values(
        BadScriptCase{"NotParsing", R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>あ■</サブイベン>)",
                      "[Error] - ／(^o^)＼ﾅﾝﾃｺｯﾀｲ : story/start.tg", ""},
        BadScriptCase{"CallToAnUndefinedSubevent",
                      R"(<サブイベント 名前="イベント・序章"><サブイベント呼び出し>テスト・幻</サブイベント呼び出し><話者>-1</話者>続き■</サブイベント>)",
                      "[Error] -- subevent テスト・幻 is not in the subevent table", "続き"},
        BadScriptCase{"UnknownCommand",
                      R"(<サブイベント 名前="イベント・序章"><謎の命令>1</謎の命令><話者>-1</話者>続き■</サブイベント>)",
                      "[Error] -- unknown command <謎の命令>", "続き"},
        BadScriptCase{"CheckNotOfThreeParts",
                      R"(<サブイベント 名前="イベント・序章"><条件実行><条件><調査>1==1</調査></条件><話者>-1</話者>成立■</条件実行><話者>-1</話者>続き■</サブイベント>)",
                      "[Error] -- Check ComponentsList Error", "続き"},
        BadScriptCase{"CheckOfAMissingValue",
                      R"(<サブイベント 名前="イベント・序章"><条件実行><条件><調査>進行状況.無い値 == 1</調査></条件><話者>-1</話者>成立■</条件実行><話者>-1</話者>続き■</サブイベント>)",
                      "[Error] -- Check Not Values Error", "続き"},
        BadScriptCase{"JumpToAnUndefinedSubevent",
                      R"(<サブイベント 名前="イベント・序章"><サブイベントジャンプ>テスト・幻</サブイベントジャンプ><話者>-1</話者>届かない■</サブイベント>)",
                      "[Error] -- subevent テスト・幻 is not in the subevent table", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(EventSceneLoop, TheScreenshotHoldsTheStoryAsDrawnUpright)
{
    writePack(kTwoLines, {{"イベント・序章", "あいうかきくけこ", 1}});
    EventScene& s = start();
    tap();
    frames(30);   // the window has faded in
    auto shot = s.getScreenshot();
    ASSERT_TRUE(shot);
    auto image = shot->newImage();
    ASSERT_TRUE(image);
    const float scale = static_cast<float>(image->width()) / 480.0f;
    auto pixel = [&](float x, float yFromBottom) {
        const int px = static_cast<int>(x * scale), row = image->height() - 1 - static_cast<int>(yFromBottom * scale);
        const std::size_t i = (static_cast<std::size_t>(row) * image->width() + px) * 4;
        return std::array<int, 3>{image->pixels()[i], image->pixels()[i + 1], image->pixels()[i + 2]};
    };
    // The window's picture is dark blue at the bottom of the screen; above it the stage is black.
    const auto window = pixel(420, 30), above = pixel(420, 200);
    EXPECT_GT(window[2], window[0]) << "blue window at the bottom";
    EXPECT_GT(window[2], 20);
    EXPECT_LT(above[0] + above[1] + above[2], 30) << "the top stays the black stage";
}

TEST_F(EventSceneLoop, BackFromAPushedScreenTheWindowTakesTheNewSettings)
{
    writePack(kTwoLines, {{"イベント・序章", "あいうかきくけこ", 1}});
    EventScene& s = start();
    tap();
    frames(30);
    auto cover = engine::Scene::create();
    s.pushScene(cover.get());
    EXPECT_TRUE(s.isSceneChanging());
    EXPECT_FALSE(s.isMenuEnabled());
    frames(40);
    setSetting("台詞ウィンドウの濃さ", "5");
    setSetting("台詞速度", "1");
    GameDataUtil::setKidokuFlg(1, true);
    s.getNovelNode()->setNovelTextAndWordList("あいうかきくけこ", {}, true);   // read while away
    setSetting("既読表示フラグ", "0");
    frames(120);
    EXPECT_EQ(shownText(), "あいうかきくけこ") << "a covered story does not move";
    engine::Director::shared().popScene();
    frames(40);
    EXPECT_FALSE(s.isSceneChanging());
    EXPECT_TRUE(s.isMenuEnabled());
    EXPECT_EQ(s.getTextSpeed(), 1);
    EXPECT_EQ(s.getNovelNode()->getWindowSprite()->getOpacity(), 255);
    const auto& glyph = s.getNovelNode()->getNovelLabel()->getLine(0)->getBaseLabel()->getGlyphs().front();
    EXPECT_EQ(glyph->getColor(), engine::Color3B::white()) << "the read colour follows the changed setting at once";
    EXPECT_TRUE(s.getNovelNode()->getNovelLabel()->isEndText()) << "shown again without a reveal";
}

TEST_F(EventSceneLoop, EveryCommandOfTheTableReachesItsHandler)
{
    // Every command once, without operands, then a last line: nothing stops the walk or crashes,
    // and every command is dispatched. Text pieces never reach the
    // dispatch themselves; a call that leaves the subevent would end the walk early, and the
    // transformation choice, the game over and the after-ending pictures hold it by design.
    std::string script = "<サブイベント 名前=\"イベント・序章\">";
    std::vector<const EventCommand*> written;
    for (const EventCommand& command : EventCommand::all()) {
        const std::string name(command.name);
        if (command.id == kEventFunctionID::JumpSubEvent || command.id == kEventFunctionID::EndSubEvent ||
            command.id == kEventFunctionID::SelectTransformation || command.id == kEventFunctionID::GameOver ||
            command.id == kEventFunctionID::AfterEnding)
            continue;
        if (command.kind == EventCommand::Kind::Plain) script += "<" + name + "/>";
        else if (command.namesItsBlock()) script += "<" + name + ">" + name + "■</" + name + ">";
        else continue;
        written.push_back(&command);
    }
    writePack(script + "<話者>-1</話者>終わり■</サブイベント>");
    start();
    // The panels in the text window's place wait for a tap.
    ASSERT_TRUE(runUntil([&] {
        if (shownText() == "終わり") return true;
        tap();
        return false;
    }, 60));
    EXPECT_FALSE(logged("unknown command"));
    const std::vector<std::string> lines = logLines();
    auto dispatched = [&](const std::string& name) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.ends_with("] " + name) || line.ends_with("next  -- " + name);
        });
    };
    for (const EventCommand* command : written) {
        const std::string name(command->name);
        EXPECT_TRUE(dispatched(name)) << name;
    }
}

// Regression: a subevent that called itself before any line made the first frame never end while
// memory grew (each call parses the script again); one that jumped to itself spun in one frame
// and flooded the log. The frame's dispatch is bounded and such a script ends with one line.
TEST_F(EventSceneLoop, ASubeventThatCallsOrJumpsToItselfEndsTheStoryWithOneLine)
{
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {R"(<サブイベント 名前="イベント・序章">
<サブイベント呼び出し>イベント・序章</サブイベント呼び出し>
</サブイベント>)",
         "[Error] -- subevent イベント・序章 calls more than 64 subevents deep without waiting"},
        {R"(<サブイベント 名前="イベント・序章">
<サブイベントジャンプ>イベント・序章</サブイベントジャンプ>
</サブイベント>)",
         "[Error] -- subevent イベント・序章 ran 10000 commands in one frame without waiting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        writePack(c.script);
        EventScene& s = start();
        frames(30);  // later frames stay quiet
        EXPECT_EQ(logCount("[Error] -- subevent イベント・序章"), 1);
        EXPECT_TRUE(logged(c.line));
        EXPECT_TRUE(s.getEventStack().empty());
        EXPECT_TRUE(logged("[Function] -- the event stack is exhausted"));
        clearLog();
    }
}
