// The music room over a plain scene: playing, switching and stopping tracks with the toggle's
// state and the playing mark, the music on entering and leaving, locked rows, and rows whose
// music number is unusable.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/OmakeMusicScene.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Each test marks tracks as heard, opens the room over a plain scene and drives it with choose()
// and press(). The results are read from two sides: the scene's own state, and the requests that
// reached the host. The request counts add up over the whole test, so a later expectation includes
// the earlier plays.
class OmakeMusicSceneTest : public shelltest::ShellTest {
protected:
    OmakeMusicScene& open()
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(OmakeMusicScene::scene().get());
        frames(2);
        auto* screen = dynamic_cast<OmakeMusicScene*>(runningLayer());
        EXPECT_TRUE(screen);
        return *screen;
    }
    // Calls the table's selection handler directly, without a touch. A test that needs the
    // highlight a touch would leave has to call selectRow() first.
    void choose(OmakeMusicScene& s, int row) { s.didSelectRowAtIndex(s.getTable(), row); }
    // A tap on the toggle, as the player gives it.
    void press(OmakeMusicScene& s) { s.getPlayToggle()->activate(); }
    static bool hasMark(OmakeMusicScene& s, int row) { return s.getTable()->cellForRow(row)->getIconImage() != nullptr; }
    int effects(int number) const { return static_cast<int>(requestsLike("effect " + std::to_string(number)).size()); }
    // Counts the requests for this path on sound channel 0, the one that carries the background
    // music.
    int plays(const char* path) const
    {
        return static_cast<int>(requestsLike(std::string("sound 0 ") + path).size());
    }
    // Called before open(), so the room is built with these tracks already heard.
    static void markHeard(std::initializer_list<int> tracks)
    {
        for (int track : tracks) GameDataUtil::setMusicFlg(track, 1);
    }
};

} // namespace

TEST_F(OmakeMusicSceneTest, PlayingAnotherTrackMovesTheMarkAndChoosingOneNotPlayingShowsPlay)
{
    markHeard({3, 5});
    OmakeMusicScene& s = open();
    MenuItemToggle* toggle = s.getPlayToggle();
    ASSERT_TRUE(toggle);
    EXPECT_FALSE(toggle->isVisible()) << "hidden until a heard track is chosen";

    choose(s, 3);
    EXPECT_TRUE(toggle->isVisible());
    // Index 0 is the play face of the toggle and index 1 the stop face.
    EXPECT_EQ(toggle->getSelectedIndex(), 0);
    EXPECT_EQ(s.getTitleLabel()->getString(), "白き庭");
    EXPECT_TRUE(s.getChildByTag(OmakeMusicScene::kTagMiniStill));
    EXPECT_EQ(effects(4), 1);
    press(s);
    EXPECT_EQ(toggle->getSelectedIndex(), 1);
    EXPECT_EQ(s.getPlayingIndex(), 3);
    EXPECT_TRUE(s.getPlayingIcon()->isVisible());
    EXPECT_TRUE(hasMark(s, 3));
    EXPECT_EQ(GameManager::sharedGameManager().currentBgmNumber, 3);
    EXPECT_EQ(plays("sound/bgm/bgm03.sg"), 1);
    EXPECT_EQ(effects(0), 1);

    // Choosing does not touch the music: track 3 plays on. The row mark follows the playing track,
    // while the toggle and the playing icon depend on whether the chosen row is the playing one.
    choose(s, 5);
    EXPECT_EQ(toggle->getSelectedIndex(), 0) << "another track than the playing one shows play";
    EXPECT_FALSE(s.getPlayingIcon()->isVisible());
    EXPECT_TRUE(hasMark(s, 3)) << "the playing row keeps its mark";
    EXPECT_FALSE(s.getTable()->cellForRow(3)->isSelected());
    EXPECT_TRUE(s.getTable()->cellForRow(5)->isSelected());
    // One press switches straight from track 3 to track 5, with no stop in between, and the mark
    // has to leave the old row.
    press(s);
    EXPECT_FALSE(hasMark(s, 3));
    EXPECT_TRUE(hasMark(s, 5));
    EXPECT_EQ(s.getPlayingIndex(), 5);
    EXPECT_EQ(GameManager::sharedGameManager().currentBgmNumber, 5);

    // Goes away and comes back without a press, so track 5 is still playing when it is chosen
    // again.
    choose(s, 3);
    choose(s, 5);
    EXPECT_EQ(toggle->getSelectedIndex(), 1) << "back on the playing track: stop";
    EXPECT_TRUE(s.getPlayingIcon()->isVisible());
}

TEST_F(OmakeMusicSceneTest, AStoppedTrackChosenAgainShowsPlayAndOneTapStartsIt)
{
    markHeard({2, 4});
    OmakeMusicScene& s = open();
    choose(s, 2);
    // The first press starts the track with effect 0, the second stops it with effect 3. After
    // that both the playing index and the manager's music number are -1.
    press(s);
    press(s);
    EXPECT_EQ(s.getPlayingIndex(), -1);
    EXPECT_FALSE(hasMark(s, 2));
    EXPECT_FALSE(s.getPlayingIcon()->isVisible());
    EXPECT_EQ(GameManager::sharedGameManager().currentBgmNumber, -1);
    EXPECT_EQ(effects(3), 1);

    // The detour over row 4 makes row 2 a new choice. If the room still took track 2 for the
    // playing one, the toggle would show stop and the next press would not start it.
    choose(s, 4);
    choose(s, 2);
    EXPECT_EQ(s.getPlayToggle()->getSelectedIndex(), 0);
    press(s);
    EXPECT_EQ(s.getPlayingIndex(), 2);
    EXPECT_EQ(plays("sound/bgm/bgm02.sg"), 2);
}

TEST_F(OmakeMusicSceneTest, EnteringStopsTheMusicAndLeavingBringsTheTitleMusicBack)
{
    GameManager& manager = GameManager::sharedGameManager();
    // Gives the room something to stop on entry, and makes the first of the requests for bgm00
    // counted below.
    manager.playBackgroundMusic(0);
    markHeard({6});
    OmakeMusicScene& s = open();
    EXPECT_EQ(manager.currentBgmNumber, -1);
    choose(s, 6);
    press(s);
    ASSERT_EQ(manager.currentBgmNumber, 6);
    s.onBack();
    EXPECT_EQ(manager.currentBgmNumber, 0);
    // One request from the start of the test and one from onBack().
    EXPECT_EQ(plays("sound/bgm/bgm00.sg"), 2);

    // The title track playing in the room goes on as the player leaves.
    OmakeMusicScene& again = open();
    // Track 0 needs no markHeard(). The press makes the third request for bgm00, so a count of 3
    // after onBack() means that leaving did not start the track over.
    choose(again, 0);
    press(again);
    again.onBack();
    EXPECT_EQ(plays("sound/bgm/bgm00.sg"), 3);
}

TEST_F(OmakeMusicSceneTest, UnheardRowsReadLockedCountForNothingAndAreOnlyDeselected)
{
    markHeard({8});
    OmakeMusicScene& s = open();
    EXPECT_EQ(s.getHeardCount(), 2) << "music 0 is always heard";
    auto* header = dynamic_cast<LabelBMFont*>(s.getChildByTag(NavigationScene::kTagHeaderLabel));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->getString(), "収集数 2/40");
    VNTableView* table = s.getTable();
    ASSERT_EQ(table->getCells().size(), 40u);
    EXPECT_EQ(table->cellForRow(0)->getTextLabel()->getString(), " 1. 鐘の鳴る都");
    EXPECT_EQ(table->cellForRow(8)->getTextLabel()->getString(), " 9. 鳳凰の羽音");
    EXPECT_EQ(table->cellForRow(29)->getTextLabel()->getString(), "？？？");
    EXPECT_FALSE(table->cellForRow(29)->getSelectImage());

    choose(s, 8);
    // Puts the highlight on the locked row as a touch would, so that the handler has something to
    // remove.
    table->selectRow(29);
    choose(s, 29);
    EXPECT_FALSE(table->cellForRow(29)->isSelected());
    EXPECT_EQ(s.getSelectedIndex(), 8);
    EXPECT_EQ(s.getTitleLabel()->getString(), "鳳凰の羽音");
    // The one effect came from row 8; the locked row makes no sound and leaves the earlier choice
    // and title in place.
    EXPECT_EQ(effects(4), 1);
}

TEST_F(OmakeMusicSceneTest, ARealTapChoosesARowAndTheToggleSitsUnderThePicture)
{
    markHeard({1});
    OmakeMusicScene& s = open();
    frames(30);
    // Rows of 30 points from the top of the 180-point list centred at H/2 − 20.
    tap({120, 115 + 90 - 30 - 15});
    // The list's top is at 115 + 90 = 205. One row and a half further down is 160, the middle of
    // the second row, which is index 1.
    EXPECT_EQ(s.getSelectedIndex(), 1);
    tap({240 + 135, 135 - 90});
    EXPECT_EQ(s.getPlayingIndex(), 1);
    EXPECT_EQ(plays("sound/bgm/bgm01.sg"), 1);
}

TEST_F(OmakeMusicSceneTest, ATrackWhoseMusicNumberIsNoNumberCannotBePlayed)
{
    // Words, a negative, a fraction, an empty text, a number that is too large and a trailing
    // space: the whole text has to be a usable number.
    const char* cases[] = {"なし", "abc", "-1", "1.5", "", "1000", "3 "};
    Value* rows = GameDataUtil::getCoreDataObject("想い出曲");
    ASSERT_TRUE(rows);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        // Rows 10 to 16 are changed before the room opens. They are also marked heard, so a
        // refusal can only come from the number and not from the lock.
        rows->atOrNull(10 + i)->set("表示ミニスチル", Value(cases[i]));
        GameDataUtil::setMusicFlg(10 + i, 1);
    }
    OmakeMusicScene& s = open();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const int row = 10 + i;
        EXPECT_GE(logCount("OmakeMusicScene - row " + std::to_string(row + 1) + ": 表示ミニスチル \"" + cases[i] +
                           "\" is no number"),
                  1)
            << cases[i];
        EXPECT_NE(s.getTable()->cellForRow(row)->getTextLabel()->getString(), "？？？") << "heard, so named";
        choose(s, row);
        EXPECT_EQ(s.getSelectedIndex(), -1) << cases[i];
        EXPECT_FALSE(s.getPlayToggle()->isVisible()) << cases[i];
    }
    // The seven unusable rows still count as heard; with music 0 that makes 8.
    EXPECT_EQ(s.getHeardCount(), 1 + static_cast<int>(std::size(cases)));
    EXPECT_TRUE(requestsLike("sound 0").empty());
}

class OmakeMusicMissingFilesTest : public OmakeMusicSceneTest {
protected:
    // Replaces the base set-up, so the host starts once, with these two files missing.
    void SetUp() override { startHost({"ms/ms_music_007.pg", "sound/bgm/bgm07.sg"}); }
};

TEST_F(OmakeMusicMissingFilesTest, AMissingPictureIsAbsentAndMissingMusicLeavesTheToggleOnStop)
{
    markHeard({7});
    OmakeMusicScene& s = open();
    choose(s, 7);
    EXPECT_FALSE(s.getChildByTag(OmakeMusicScene::kTagMiniStill));
    EXPECT_EQ(s.getTitleLabel()->getString(), "白蛇の庵");
    press(s);
    EXPECT_EQ(s.getPlayToggle()->getSelectedIndex(), 1) << "the player can still stop what did not start";
    EXPECT_EQ(s.getPlayingIndex(), 7);
    // The room does not fall back to play by itself in the following frames; only the second press
    // clears the playing index.
    frames(5);
    press(s);
    EXPECT_EQ(s.getPlayingIndex(), -1);
}
