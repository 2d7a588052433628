// The loop: dispatch runs commands until a line waits, a tap during the reveal finishes it and
// the next one advances, a tap on a glossary word after the reveal opens the word instead, a
// downward swipe hides the window until the next tap, and each line leaves a backlog record.
#include "StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "stage/EventNovelNode.hpp"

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
    EXPECT_EQ(s.getFunctionId(), 27);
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
