// The alarm screens headless: the editor's days and texts, the time dialog's arrows, saving and
// its failures, the list's buttons by the number of alarms, the delete screen's marks, the voice
// picker's previews and the host's reload.
#include "VoiceClockScreenTest.hpp"

#include "data/GameManager.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/Director.hpp"
#include "ui/VNAlertView.hpp"
#include "voiceclock/RoraziAlamSelectCharacter.hpp"
#include "voiceclock/RoraziAlamSettingScreen.hpp"
#include "voiceclock/RoraziAlarmDeleteScreen.hpp"
#include "voiceclock/RoraziAlarmDialogs.hpp"
#include "voiceclock/RoraziAlarmListScreen.hpp"
#include "voiceclock/RoraziAlarmSoundSetScreen.hpp"
#include "voiceclock/RoraziAlarmSoundTableViewCell.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziSwitch.hpp"
#include "voiceclock/RoraziTableViewCell.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <gtest/gtest.h>

using namespace engine;
using namespace voiceclocktest;

namespace {

// Fixture for the alarm screens. Tests call the screens' handlers directly and then look at three
// places: the screen's own values, the alarm table, and `timeline`, where calls to the host and
// sounds are recorded as text.
class AlarmTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RoraziStorageUtile::sqlliteCreateTable();
    }
    // Stores an alarm behind the screens' backs and returns the id the database gave it; the 0
    // passed as alarm id asks for a new one. Neither the host nor an open screen is told.
    static int storeAlarm(int hour, int minutes, const std::string& days = "0000000", int enabled = 1)
    {
        auto record = RoraziAlarmTblDto::createWithCopy(0, enabled, hour, minutes, 1, days, 1, 1, "rz_001.sg", "text");
        return RoraziStorageUtile::insertChAlarmTbl(record.get());
    }
    // Opens the editor on a stored alarm, or on a new one for 0. The result is a plain pointer to
    // the running screen, so it must be fetched again after another screen is started.
    RoraziAlamSettingScreen* openEditor(int alarmId)
    {
        start(RoraziAlamSettingScreen::scene(alarmId).get());
        return screen<RoraziAlamSettingScreen>();
    }
    // Counts whole entries, so "addAlarm 1" does not match "addAlarm 12".
    int hostCalls(const std::string& call) const
    {
        return static_cast<int>(std::count(timeline.begin(), timeline.end(), call));
    }
    // Finds the first direct child of the given type, or nullptr. Deeper descendants are not
    // searched, so a dialog has to be added to the screen itself to be found.
    template <typename T>
    T* dialogOn(Node* parent) const
    {
        for (const RefPtr<Node>& child : parent->getChildren())
            if (auto* dialog = dynamic_cast<T*>(child.get())) return dialog;
        return nullptr;
    }
};

TEST_F(AlarmTest, DaysTextsAndTheStoredDigits)
{
    EXPECT_EQ(RoraziUtils::getWeekString({}), "");
    // The flags run from Monday to Sunday, so the first and the last give 月 and 日.
    EXPECT_EQ(RoraziUtils::getWeekString({true, false, false, false, false, false, true}), "月 日");
    EXPECT_EQ(RoraziUtils::getWeekString(std::vector<bool>(7, true)), "月 火 水 木 金 土 日");

    RoraziAlamSettingScreen* editor = openEditor(0);
    EXPECT_EQ(editor->getDaysOfWeek(), "0000000") << "never opened: no days";
    EXPECT_EQ(editor->getWeekString(), "なし");
    EXPECT_EQ(editor->getRowText(RoraziAlamSettingScreen::kTagWeekText), "なし");

    editor->onClickRepeat(editor->getRow(RoraziAlamSettingScreen::kTagRepeatRow));
    auto* week = dialogOn<RoraziAlarmWeekDialog>(editor);
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(week->getTouchPriority(), -129);
    for (int day = 0; day < 7; ++day) {
        ASSERT_NE(week->getSwitch(day), nullptr);
        // The switches' -130 comes before the dialog's -129 in the order of touches. With equal or
        // swapped values the dialog would take the touch first.
        EXPECT_EQ(week->getSwitch(day)->getTouchPriority(), -130) << "the swallowing layer must not hide the switches";
        EXPECT_FALSE(week->getSwitch(day)->isOn());
    }
    week->getSwitch(0)->setOn(true);
    week->getSwitch(6)->setOn(true);
    week->onDone(MenuItem::create().get());
    // Switches 0 and 6 become the first and last of the seven digits, "1000001", and the row's
    // text is refreshed along with them.
    EXPECT_EQ(editor->getDaysOfWeek(), "1000001");
    EXPECT_EQ(editor->getRowText(RoraziAlamSettingScreen::kTagWeekText), "月 日");
}

TEST_F(AlarmTest, TimeArrowsWrapAndCarry)
{
    // Each case starts a dialog at a time, takes one step through a pointer to the arrow's method,
    // and compares the four digits shown. The hour wraps without touching the minutes (23:10 up
    // gives 00:10), whereas the minute carries into the hour: 0:00 down gives 23:59, and 23:59 up
    // gives 00:00.
    struct Case {
        int hour, minutes;
        void (RoraziAlarmTimeDialog::*step)();
        const char* shown;
    } cases[] = {{23, 10, &RoraziAlarmTimeDialog::hourUp, "0010"},
                 {0, 10, &RoraziAlarmTimeDialog::hourDown, "2310"},
                 {0, 0, &RoraziAlarmTimeDialog::minuteDown, "2359"},
                 {7, 59, &RoraziAlarmTimeDialog::minuteUp, "0800"},
                 {23, 59, &RoraziAlarmTimeDialog::minuteUp, "0000"}};
    for (const Case& c : cases) {
        auto dialog = RoraziAlarmTimeDialog::create(c.hour, c.minutes, nullptr);
        ASSERT_NE(dialog, nullptr);
        (dialog.get()->*c.step)();
        EXPECT_EQ(dialog->getDigits(), c.shown) << c.hour << ":" << c.minutes;
    }
}

TEST_F(AlarmTest, AnArrowStepsOnceForATapAndEveryTenthOfASecondWhileHeld)
{
    int steps = 0;
    auto arrow = RoraziAlarmTimeMenu::create("crono/ui/tap_arrow_up.pg", "crono/ui/tap_arrow_up_pressed.pg",
                                             [&] { ++steps; });
    ASSERT_NE(arrow, nullptr);
    auto scene = Scene::create();
    auto menu = Menu::create();
    menu->addChild(arrow.get());
    scene->addChild(menu.get());
    start(scene.get());
    // Press and release with no frame in between, so no repeat can fall due and the single step
    // comes from the release.
    arrow->selected();
    arrow->unselected();
    EXPECT_EQ(steps, 1) << "a tap";

    steps = 0;
    arrow->selected();
    frames(5);   // under 0.1 s
    EXPECT_EQ(steps, 0);
    // Thirty frames are about 0.5 s, so repeats fall due near 0.2, 0.3, 0.4 and 0.5 s, four at
    // most. The range leaves room for those that slip past a frame's edge.
    frames(25);  // 0.5 s held in all: the first repeat after 0.2 s, then one a tenth
    const int held = steps;
    EXPECT_GE(held, 2);
    EXPECT_LE(held, 4);
    arrow->unselected();
    EXPECT_EQ(steps, held + 1) << "the release steps once more";
    // Another third of a second would bring several steps if the release had left the repeat
    // running.
    frames(20);
    EXPECT_EQ(steps, held + 1);
}

TEST_F(AlarmTest, SavingTellsTheHostAndAFailedSaveTellsItNothing)
{
    const int id = storeAlarm(6, 0);
    RoraziAlamSettingScreen* editor = openEditor(id);
    editor->getSwitch(RoraziAlamSettingScreen::kTagEnabledSwitch)->setOn(false);
    editor->onClickSet(editor->getButton(RoraziAlamSettingScreen::kTagDoneButton));
    EXPECT_EQ(hostCalls("addAlarm " + std::to_string(id)), 1) << "switching off is a save too";
    EXPECT_FALSE(RoraziStorageUtile::selectAlarmTblAll(id)->isAlaramEnabled());
    frames(20);

    // The host deleted the row while the editor was open: nothing is stored, the host hears nothing.
    timeline.clear();
    // The editor has to be opened while the row still exists; opened afterwards it would start as
    // a new alarm and the save would be an insert.
    editor = openEditor(id);
    // Only the id agrees with the stored row, and that is enough for the delete; the other fields
    // are filler.
    auto gone = RoraziAlarmTblDto::createWithCopy(id, 0, 0, 0, 0, "0000000", 0, 0, "", "");
    gone->setDeleteFlg(1);
    RoraziStorageUtile::selectDelete({gone});
    // Clears what opening and deleting may have recorded, so that the count below covers the save
    // alone.
    timeline.clear();
    MenuItem* done = editor->getButton(RoraziAlamSettingScreen::kTagDoneButton);
    editor->onClickSet(done);
    frames(5);
    EXPECT_EQ(hostCalls("addAlarm " + std::to_string(id)), 0);
    EXPECT_NE(dialogOn<VNAlertView>(editor), nullptr) << "the player is told";
    // The button must be usable again, or the player could not retry after the message.
    EXPECT_TRUE(done->isEnabled());
    EXPECT_EQ(screen<RoraziAlamSettingScreen>(), editor) << "the editor stays with its values";
}

TEST_F(AlarmTest, StoredValuesOutOfRangeAreClampedAndAVanishedAlarmOpensAsNew)
{
    // Each value breaks its range: hour 25 becomes 23, minute 70 becomes 59, snooze 9 becomes 6,
    // and the short "01" is filled with zeros on the right to "0100000", which leaves Tuesday set.
    auto bad = RoraziAlarmTblDto::createWithCopy(0, 1, 25, 70, 9, "01", 1, 1, "rz_001.sg", "text");
    const int id = RoraziStorageUtile::insertChAlarmTbl(bad.get());
    RoraziAlamSettingScreen* editor = openEditor(id);
    EXPECT_EQ(editor->getHour(), 23);
    EXPECT_EQ(editor->getMinutes(), 59);
    EXPECT_EQ(editor->getSnooze(), 6);
    EXPECT_EQ(editor->getDaysOfWeek(), "0100000");

    // No row has the id 999, so the editor falls back to a new alarm instead of failing.
    editor = openEditor(999);
    EXPECT_TRUE(editor->isNewAlarm());
}

TEST_F(AlarmTest, TheListsButtonsFollowTheNumberOfAlarms)
{
    start(RoraziAlarmListScreen::scene().get());
    auto* list = screen<RoraziAlarmListScreen>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getTag(), 90);
    EXPECT_TRUE(list->getAddButton()->isEnabled());
    EXPECT_FALSE(list->getDeleteButton()->isEnabled());
    // A disabled button is also dimmed, here to 180 of 255.
    EXPECT_EQ(list->getDeleteButton()->getOpacity(), 180);

    for (int i = 0; i < 20; ++i) storeAlarm(7, i);
    // The alarms were stored without telling the list, so the screen is started again to count
    // them.
    start(RoraziAlarmListScreen::scene().get());
    list = screen<RoraziAlarmListScreen>();
    EXPECT_FALSE(list->getAddButton()->isEnabled()) << "20 alarms";
    EXPECT_TRUE(list->getDeleteButton()->isEnabled());
    EXPECT_EQ(list->getTable()->getCellsInView().size() > 0, true);

    // One alarm fewer makes 19, which is below the limit, so adding is allowed again.
    auto first = RoraziStorageUtile::selectChAlarmTblAll().front();
    first->setDeleteFlg(1);
    RoraziStorageUtile::selectDelete({first});
    start(RoraziAlarmListScreen::scene().get());
    EXPECT_TRUE(screen<RoraziAlarmListScreen>()->getAddButton()->isEnabled());
}

TEST_F(AlarmTest, DeleteMarksEnableDeleteAndYesDeletesOnlyTheMarked)
{
    const int a = storeAlarm(6, 0), b = storeAlarm(7, 0), c = storeAlarm(8, 0);
    start(RoraziAlarmDeleteScreen::scene().get());
    auto* screenOf = screen<RoraziAlarmDeleteScreen>();
    TableView* table = screenOf->getTable();
    MenuItem* remove = screenOf->getButton(RoraziAlarmDeleteScreen::kTagDeleteButton);
    EXPECT_FALSE(remove->isEnabled());
    // A touch flips the row's mark. Rows 0 and 2 are marked, then row 0 is unmarked, which leaves
    // row 2; the button follows the number of marks and not the last touch.
    screenOf->tableCellTouched(table, table->cellAtIndex(0));
    screenOf->tableCellTouched(table, table->cellAtIndex(2));
    screenOf->tableCellTouched(table, table->cellAtIndex(0));
    EXPECT_TRUE(remove->isEnabled()) << "one still marked";
    screenOf->tableCellTouched(table, table->cellAtIndex(2));
    EXPECT_FALSE(remove->isEnabled());

    screenOf->tableCellTouched(table, table->cellAtIndex(0));
    screenOf->tableCellTouched(table, table->cellAtIndex(1));
    timeline.clear();
    // Stands for the answer yes in the confirmation, so the dialog itself is not opened here.
    screenOf->onClickOk(nullptr);
    // The host hears once of each deleted alarm, by its own id, and nothing of the one that stays.
    EXPECT_EQ(hostCalls("deleteAlarm " + std::to_string(a)), 1);
    EXPECT_EQ(hostCalls("deleteAlarm " + std::to_string(b)), 1);
    EXPECT_EQ(hostCalls("deleteAlarm " + std::to_string(c)), 0);
    auto left = RoraziStorageUtile::selectChAlarmTblAll();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->getAlarmId(), c);
}

TEST_F(AlarmTest, ThePickersShowTotalsLockCharactersAndSwapPreviews)
{
    RoraziUtils::setTemporaryCharacterId(0);
    start(RoraziAlamSelectCharacter::scene().get());
    auto* picker = screen<RoraziAlamSelectCharacter>();
    // The total depends on the character: 0 and 5 have 106 voices, 6 has 100. The row's label sets
    // the number of open voices before that total.
    EXPECT_EQ(RoraziAlamSelectCharacter::getSoundCount(0), 106);
    EXPECT_EQ(RoraziAlamSelectCharacter::getSoundCount(5), 106);
    EXPECT_EQ(RoraziAlamSelectCharacter::getSoundCount(6), 100);
    auto* row0 = dynamic_cast<RoraziTableViewCell*>(picker->getTable()->cellAtIndex(0));
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(row0->getLabel()->getString(),
              "(" + std::to_string(RoraziUtils::getOpenVoiceCount(0)) + "/106)");
    // Runs only while character 5 is locked; otherwise there is no locked row to try.
    if (!RoraziUtils::isCharacterAvailable(5)) {
        auto* locked = dynamic_cast<RoraziTableViewCell*>(picker->getTable()->cellAtIndex(5));
        ASSERT_NE(locked, nullptr);
        picker->tableCellHighlight(picker->getTable(), locked);
        EXPECT_EQ(locked->getPicture()->getOpacity(), 255) << "no highlight";
        timeline.clear();
        picker->tableCellTouched(picker->getTable(), locked);
        // Gives a change of screen time to happen, so that finding the same picker afterwards
        // means something.
        frames(10);
        EXPECT_EQ(screen<RoraziAlamSelectCharacter>(), picker) << "not chosen";
        EXPECT_FALSE(inTimeline("sound 0"));
    }

    start(RoraziAlarmSoundSetScreen::scene(0).get());
    auto* voices = screen<RoraziAlarmSoundSetScreen>();
    ASSERT_GE(voices->getRows().size(), 2u);
    // Looks the cell up anew at each use, so the button belongs to the cell the table shows at
    // that moment.
    auto playOf = [&](int row) {
        auto* cell = dynamic_cast<RoraziAlarmSoundTableViewCell*>(voices->getTable()->cellAtIndex(row));
        return cell->getPlayButton();
    };
    playOf(0)->activate();
    EXPECT_EQ(voices->getPlayingRow(), 0);
    // Cleared after the first preview has begun, so the stop and play entries checked below come
    // from the second button.
    timeline.clear();
    playOf(1)->activate();
    EXPECT_EQ(voices->getPlayingRow(), 1);
    // Only one row may be marked as playing: starting row 1 has to reset both the data of row 0
    // and the picture on its button.
    EXPECT_FALSE(voices->getRows()[0]->isPlay());
    EXPECT_TRUE(voices->getRows()[1]->isPlay());
    EXPECT_EQ(playOf(0)->getSelectedIndex(), 0) << "the first shows play again";
    EXPECT_TRUE(inTimeline("stop 3"));
    EXPECT_TRUE(inTimeline("play 3 sound/voice/rorazi/" + voices->getRows()[1]->getFileName()));
}

TEST_F(AlarmTest, ARingStopsTheVoicePreview)
{
    const int id = storeAlarm(10, 31);
    // Storing writes only the table; the host must be given the alarm as well, or it would not
    // ring.
    host().addAlarm(id);
    start(RoraziAlarmSoundSetScreen::scene(0).get());
    auto* voices = screen<RoraziAlarmSoundSetScreen>();
    ASSERT_FALSE(voices->getRows().empty());
    dynamic_cast<RoraziAlarmSoundTableViewCell*>(voices->getTable()->cellAtIndex(0))->getPlayButton()->activate();
    frames(2);
    ASSERT_EQ(voices->getPlayingRow(), 0) << "the preview plays until something ends it";

    // Moves the clock to the alarm's minute; the frames that follow let the host notice it and the
    // screen react.
    setClock("2026-05-10 10:31");
    frames(2);
    EXPECT_TRUE(log.has("alarm " + std::to_string(id) + " rings"));
    EXPECT_EQ(voices->getPlayingRow(), RoraziAlarmSoundSetScreen::kNoRow);
    EXPECT_FALSE(voices->getRows()[0]->isPlay());
}

TEST_F(AlarmTest, UnsavedEditorValuesSurviveThePickersAndTheChoiceShows)
{
    RoraziAlamSettingScreen* editor = openEditor(0);
    // Opened with choice 1, so that the later 2 can only come from the row picked here. Rows are
    // tagged in order from kFirstRowTag, and the third one, index 2, is ten minutes.
    auto dialog = RoraziAlarmSnoozDialog::create(1, nullptr, nullptr);
    editor->addChild(dialog.get());
    auto* tenMinutes = dynamic_cast<MenuItem*>(dialog->getMenu()->getChildByTag(RoraziAlarmSnoozDialog::kFirstRowTag + 2));
    ASSERT_NE(tenMinutes, nullptr);
    dialog->onRow(tenMinutes);
    // The test hands the dialog to the editor itself, as the dialog was created with no one to
    // notify.
    editor->onAlarmSnooz(dialog.get());
    EXPECT_EQ(editor->getRowText(RoraziAlamSettingScreen::kTagSnoozeText), "10分");

    editor->onClickSound(editor->getRow(RoraziAlamSettingScreen::kTagSoundRow));
    frames(20);
    ASSERT_NE(screen<RoraziAlamSelectCharacter>(), nullptr);
    // Plays the pickers' part: the chosen character and voice are left in RoraziUtils, and the
    // editor takes them up when it is on top again.
    RoraziUtils::setTemporaryCharacterId(0);
    RoraziUtils::setTemporarySoundId(2);
    Director::shared().popScene();
    frames(2);
    ASSERT_EQ(screen<RoraziAlamSettingScreen>(), editor);
    // The snooze was never saved, so it can only have survived in the editor, which must not
    // reload its record on return.
    EXPECT_EQ(editor->getSnooze(), 2);
    EXPECT_EQ(editor->getVoiceId(), 2);
    EXPECT_EQ(editor->getRowText(RoraziAlamSettingScreen::kTagSoundText),
              RoraziUtils::getCharacterName(0) + " " + RoraziUtils::getAlarmTitle(0, 2));
}

TEST_F(AlarmTest, AHostReloadReachesOnlyAVisibleList)
{
    start(RoraziAlarmListScreen::scene().get());
    auto* list = screen<RoraziAlarmListScreen>();
    EXPECT_TRUE(list->getAlarms().empty());
    // The open list does not learn of this row by itself; the reload below is what brings it in.
    storeAlarm(9, 0);
    GameManager::sharedGameManager().reloadAlarmList();
    EXPECT_EQ(list->getAlarms().size(), 1u);
    // The table has to be rebuilt as well, not only the list of alarms behind it.
    EXPECT_EQ(list->getTable()->getCellsInView().size(), 1u);

    RoraziAlamSettingScreen* editor = openEditor(0);
    GameManager::sharedGameManager().reloadAlarmList();   // nothing to reach, nothing breaks
    EXPECT_EQ(screen<RoraziAlamSettingScreen>(), editor);
}

} // namespace
