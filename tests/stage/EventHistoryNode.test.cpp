// The backlog: rows of 25 points per text line, voices replayed on channel 3 from a tap on their
// row, a modal layer while it is open, and a fade out that ends the replay and every touch claim.
#include "StoryMenuTestSupport.hpp"

#include "app/bridge/SoundEngine.hpp"
#include "engine/scene/LayerColor.hpp"
#include "stage/EventHistoryCell.hpp"
#include "stage/EventHistoryNode.hpp"
#include "stage/NovelLabel.hpp"
#include "stage/RubyLabel.hpp"

using namespace stagetest;
using engine::Vec2;
using Log = std::vector<std::string>;

namespace {

// Builds a record without glossary words. A voice of -1 means that the line has none, and the
// reading comes last so that narration can leave it out.
engine::RefPtr<EventHistory> line(const char* name, const char* text, int voice, const char* ruby = "")
{
    return EventHistory::createWithHistroy(name, ruby, text, {}, voice);
}

// Opens a backlog in the scene and lets tests tap its rows. What the taps cause is read from the
// log that take() returns, with replays on their own sound channel.
class EventHistoryNodeTest : public StoryMenuTest {
protected:
    // Three rows: a voiced one-line row, narration on two lines, another voiced row.
    void openBacklog(std::vector<engine::RefPtr<EventHistory>> records = {})
    {
        // An empty list asks for the three standard rows, so the test of an empty backlog has to
        // call createWithArray itself.
        if (records.empty())
            records = {line("朱雀", "一行目の台詞", 10001, "すざく"), line("＊＊＊", "地の文の\n二行目", -1),
                       line("朱雀", "声のある三行目", 10002, "すざく")};
        backlog = EventHistoryNode::createWithArray(records);
        ASSERT_TRUE(backlog);
        scene().addChild(backlog.get(), 160, 23);
        backlog->show();
        // Thirteen frames take the backlog past its fade in. The take() after them discards
        // whatever opening it has logged, so a test sees only the results of its own taps.
        frames(13);
        take();
    }
    VNTableView& list() { return *backlog->getList(); }
    // The middle of row `row` on the screen.
    Vec2 rowCentre(int row)
    {
        VNTableViewCell* cell = list().cellForRow(row);
        // The centre is worked out in the cell's own coordinates and then converted, so the tap
        // lands on the row wherever the list has scrolled. The row must have a cell.
        return cell->convertToWorldSpace({cell->getContentSize().width / 2, cell->getContentSize().height / 2});
    }
    bool playing() { return desktop().isSoundPlaying(EventHistoryNode::kReplayChannel); }
    std::string voiceVolume()
    {
        char volume[16];
        // Two decimals match the way the volume is written in the logged play entries, which are
        // compared as whole strings.
        std::snprintf(volume, sizeof volume, "%.2f", GameManager::sharedGameManager().getVoiceVolume());
        return volume;
    }

    engine::RefPtr<EventHistoryNode> backlog;
};

} // namespace

TEST_F(EventHistoryNodeTest, RowsAreTwentyFivePointsALineWithNameTextAndVoiceMark)
{
    openBacklog();
    ASSERT_EQ(list().getCells().size(), 3u);
    // The rows hold 1 + 2 + 1 = 4 lines of 25 points, less than the list's height. The scroll area
    // is then made one point taller than the list.
    EXPECT_FLOAT_EQ(list().getScrollSize().height, list().getContentSize().height + 1);   // 100 points: short
    // Each cell is one point shorter than its share of the list: 25 - 1 = 24 for one line and 50 -
    // 1 = 49 for two.
    EXPECT_EQ(list().cellForRow(0)->getContentSize().height, 24);
    EXPECT_EQ(list().cellForRow(1)->getContentSize().height, 49);
    auto* narration = dynamic_cast<EventHistoryCell*>(list().cellForRow(1));
    auto* voiced = dynamic_cast<EventHistoryCell*>(list().cellForRow(0));
    ASSERT_TRUE(narration && voiced);
    EXPECT_FALSE(narration->hasVoiceIcon());
    EXPECT_EQ(narration->getChildByTag(EventHistoryCell::kHighlightTag), nullptr);
    EXPECT_TRUE(voiced->hasVoiceIcon());
    EXPECT_TRUE(voiced->getChildByTag(EventHistoryCell::kHighlightTag));
    EXPECT_EQ(narration->getNovelLabel()->getTextLineCount(), 2);
    EXPECT_EQ(narration->getNovelLabel()->getLine(1)->getBaseLabel()->getString(), "二行目");
    EXPECT_EQ(voiced->getNameLabel()->getBaseLabel()->getString(), "朱雀");
    EXPECT_EQ(voiced->getNameLabel()->getRubyCount(), 1);
    EXPECT_EQ(voiced->getNameLabel()->getPosition(), Vec2(3, 25 + 5));
    EXPECT_EQ(voiced->getNovelLabel()->getPosition(), Vec2(90, 25 + 2));
    EXPECT_EQ(voiced->getNovelLabel()->getContentSize(), engine::Size(405, 24));
}

TEST_F(EventHistoryNodeTest, TheRowsAreDrawnOnceTheFadeHasEnded)
{
    // Regression: the fade reached the rows through the list's clear scroll layer, and drew them at 0.
    openBacklog();
    drawFrame([&](engine::Renderer& r) { scene().visit(r, engine::VisitState{}); });
    const enginetest::Grab g = grab();
    int dark = 0;
    // Samples 190 × 25 points in the text area of the first row. A point counts as dark only if
    // all three channels are below 90, so coloured pixels with one strong channel do not pass for
    // text.
    for (float x = 110; x < 300; x += 1)
        for (float y = 225; y < 250; y += 1) {
            const engine::Color4B c = pixelAtDesign(g, {x, y});
            if (c.r < 90 && c.g < 90 && c.b < 90) ++dark;
        }
    EXPECT_GT(dark, 40) << "the first row's black text";
}

TEST_F(EventHistoryNodeTest, WithNoLinesOneRowReadsNoHistory)
{
    backlog = EventHistoryNode::createWithArray({});
    ASSERT_TRUE(backlog);
    // The placeholder is an ordinary record without a voice, so the list needs no special case for
    // being empty.
    ASSERT_EQ(backlog->getRecords().size(), 1u);
    EXPECT_EQ(backlog->getRecords()[0]->getText(), "履歴なし");
    EXPECT_EQ(backlog->getRecords()[0]->getVoiceId(), -1);
}

TEST_F(EventHistoryNodeTest, ALongBacklogOpensOnItsNewestLine)
{
    std::vector<engine::RefPtr<EventHistory>> records;
    records.reserve(30);
    for (int i = 0; i < 30; ++i) records.push_back(line("朱雀", "台詞", -1));
    openBacklog(records);
    // Thirty lines take 750 points, more than the list shows, so here the scroll height is the
    // plain sum without the extra point.
    EXPECT_FLOAT_EQ(list().getScrollSize().height, 30 * 25);
    // The y axis points up and the first row lies at the top, so an offset of zero shows the
    // bottom end, where the last record is.
    EXPECT_EQ(list().getScrollLayer()->getPosition(), Vec2(0, 0));
}

TEST_F(EventHistoryNodeTest, AVoicedRowReplaysItsVoiceAndAnotherRowStopsTheFirst)
{
    openBacklog();
    const std::string volume = voiceVolume();
    tap(rowCentre(0));
    // The voice id is padded to seven digits in the file name: 10001 becomes 0010001.
    EXPECT_EQ(take(), (Log{"play 3 voice/0010001.sg " + volume}));
    EXPECT_EQ(backlog->getSelectedRow(), 0);
    EXPECT_TRUE(list().cellForRow(0)->isSelected());
    auto* first = dynamic_cast<EventHistoryCell*>(list().cellForRow(0));
    EXPECT_TRUE(first->getChildByTag(EventHistoryCell::kHighlightTag)->isVisible());

    tap(rowCentre(2));
    // The order counts: the running voice is stopped before the next one starts, because both use
    // channel 3.
    EXPECT_EQ(take(), (Log{"stop 3", "play 3 voice/0010002.sg " + volume}));
    EXPECT_FALSE(list().cellForRow(0)->isSelected());
    EXPECT_TRUE(list().cellForRow(2)->isSelected());

    // The end report deselects the row.
    for (int i = 0; i < 1200 && playing(); ++i) frames(1);
    // The wait above gives up after 1200 frames, so a sound that never ends fails the checks and
    // does not hang the test. Two more frames leave time for the end report.
    frames(2);
    EXPECT_FALSE(list().cellForRow(2)->isSelected());
    EXPECT_EQ(backlog->getSelectedRow(), -1);

    // A row without voice cannot be selected.
    tap(rowCentre(1));
    // Nothing at all is logged, not even a stop for the channel.
    EXPECT_EQ(take(), Log{});
    EXPECT_FALSE(list().cellForRow(1)->isSelected());
}

TEST_F(EventHistoryNodeTest, AMissingVoiceOrASwitchedOffPersonPlaysNothing)
{
    openBacklog({line("朱雀", "無い声", 19999), line("朱雀", "切られた声", 10001)});
    hosttest::LogRecorder log;
    tap(rowCentre(0));
    EXPECT_TRUE(log.has("[Error] -- Voice Get From File Failed voice/0019999.sg"));
    // Person 1's switch is the first flag.
    GameDataUtil::getCoreDataObject("環境設定")->set("人物別音声フラグ", engine::Value("0111111111111"));
    // The flag was changed after the backlog had opened, so the switch has to be read at the
    // moment of the tap.
    tap(rowCentre(1));
    // The log was not emptied after the first tap, so this covers the missing file as well as the
    // switched-off person.
    EXPECT_EQ(take(), Log{});
    EXPECT_FALSE(list().cellForRow(0)->isSelected());
    EXPECT_FALSE(list().cellForRow(1)->isSelected());
}

TEST_F(EventHistoryNodeTest, ClosingEndsTheReplayAndFadesOutKeepingTheShadeTranslucent)
{
    openBacklog();
    engine::Node* shade = nullptr;
    // The shade is found by its type, as the one direct child that is a colour layer.
    for (const auto& child : backlog->getChildren())
        if (dynamic_cast<engine::LayerColor*>(child.get())) shade = child.get();
    ASSERT_TRUE(shade);
    EXPECT_EQ(shade->getOpacity(), 100);   // 255 × 100 ÷ 255
    tap(rowCentre(0));
    take();
    engine::Node* close = backlog->getChildByTag(EventHistoryNode::kCloseMenuTag);
    ASSERT_TRUE(close);
    tap({470, 260});
    // Closing stops the replay before its own sound is played.
    EXPECT_EQ(take(), (Log{"stop 3", "sound 3"}));
    EXPECT_FALSE(list().isVisible());
    // The sound engine must hold no delegate for channel 3 once closing has begun, although the
    // node itself is still fading.
    EXPECT_FALSE(GameManager::sharedGameManager().getSoundEngine()->getSoundEngineDelegate(3));
    frames(6);
    // Halfway through a fade of about 12 frames the opacity is near 128. One frame changes it by
    // about 21, so the tolerance allows for one frame either way.
    EXPECT_NEAR(backlog->getOpacity(), 128, 22);
    // The shade keeps its share of the fading opacity: at 128 it should be near 128 × 100 / 255 =
    // 50.
    EXPECT_NEAR(shade->getOpacity(), backlog->getOpacity() * 100 / 255.0, 1);
    frames(7);
    EXPECT_FALSE(backlog->getParent());
}

TEST_F(EventHistoryNodeTest, NoTapReachesTheStoryWhileItIsOpenAndNoneIsBlockedAfterItLeft)
{
    Log heard;
    enginetest::RecordingHandler story("story", &heard);
    engine::TouchDispatcher::shared().addClaimingHandler(&story, 0, true);
    openBacklog();
    tap({10, 10});      // outside the list
    tap(rowCentre(1));  // on it
    EXPECT_EQ(heard, Log{});

    // Regression: a backlog whose scene leaves before its fade ends kept claiming every touch.
    auto next = engine::Scene::create();
    engine::Director::shared().replaceScene(next.get());
    // The fixture still holds the backlog after the scene change, so its claim on touches must end
    // when it leaves the scene and cannot wait for its destruction.
    frames(2);
    tap({10, 10});
    EXPECT_EQ(heard, (Log{"story began", "story ended"}));
    // The dispatcher is shared between tests while the handler and its log are local, so the
    // handler has to be taken out before they go.
    engine::TouchDispatcher::shared().removeClaimingHandler(&story);
}
