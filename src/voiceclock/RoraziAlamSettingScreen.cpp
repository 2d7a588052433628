/*
 * Edits one alarm, new or stored, and writes it back when the player confirms. init loads the
 * record into the members and buildRows shows them; the dialogs then change the members and
 * refresh their row's text, while the two switches keep their own state until onClickSet reads
 * them. The voice is chosen on a pushed screen and comes back through the temporary ids in
 * RoraziUtils, which onEnter publishes the first time and reads on later entries. A save stores
 * the record first, then tells the host, then moves to the alarm list.
 */
#include "voiceclock/RoraziAlamSettingScreen.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionSlideIn.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziAlarmDialogs.hpp"
#include "voiceclock/RoraziAlarmTblDto.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziSwitch.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <algorithm>
#include <cstdio>

using namespace engine;

namespace {
constexpr const char* kFont = "testFont.fnt";
// The bitmap font is drawn at 40 px; these keep a row's name and value apart on its 540 px.
constexpr float kNameScale = 0.9f, kValueScale = 0.75f;
// Rows run downwards from 405 in steps of 46, so the six sit at y 405, 359, 313, 267, 221 and 175.
constexpr float kFirstRowY = 405, kRowStep = 46;
constexpr float kSwitchScale = 1.2f;
constexpr int kZRows = 2, kZButtons = 3;

std::string timeText(int hour, int minutes)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minutes);
    return text;
}

// A stored value outside its range is taken as the nearest end, logged.
int clamped(const char* what, int value, int low, int high)
{
    // An hour of 27 becomes 23 and one of -1 becomes 0, so the row and the time dialog start from
    // a real time.
    const int result = std::clamp(value, low, high);
    if (result != value) log("[Warning] -- alarm %s %d out of range, %d taken", what, value, result);
    return result;
}
} // namespace

RefPtr<Scene> RoraziAlamSettingScreen::scene(int alarmId) { return rorazilist::sceneOf(create(alarmId)); }

RefPtr<RoraziAlamSettingScreen> RoraziAlamSettingScreen::create(int alarmId)
{
    return adoptIfInit(new RoraziAlamSettingScreen(), &RoraziAlamSettingScreen::init, alarmId);
}

RoraziAlamSettingScreen::RoraziAlamSettingScreen() : RoraziBaseScreen(kKindAlarmSetting)
{
    // A new alarm starts at the current local time; init overwrites it when a stored alarm is
    // found.
    const LocalTime now = Clock::shared().localNow();
    m_hour = now.hour;
    m_minutes = now.minute;
}

bool RoraziAlamSettingScreen::init(int alarmId)
{
    if (!RoraziBaseScreen::init()) return false;
    log("RoraziAlamSettingScreen::init() - START");
    log("引継パラメータ%d", alarmId);
    m_parameter = alarmId;
    if (alarmId != 0) {
        if (RefPtr<RoraziAlarmTblDto> alarm = RoraziStorageUtile::selectAlarmTblAll(alarmId)) {
            // Taken over only once the record is found. When it is not, the members keep their
            // defaults and saving does not aim at a record that is gone.
            m_alarmId = alarmId;
            m_hour = clamped("hour", alarm->getAlarmHour(), 0, 23);
            m_minutes = clamped("minutes", alarm->getAlarmMinutes(), 0, 59);
            m_snooze = clamped("snooze", alarm->getAlarmSnooze(), 0, RoraziAlarmSnoozDialog::kChoices - 1);
            m_days = alarm->getAlarmDaysOfWeek();
            m_voiceId = alarm->getAlertId();
            m_vibrate = alarm->isAlarmVibrate() ? 1 : 0;
            m_enabled = alarm->isAlaramEnabled() ? 1 : 0;
            // The character is worked out from the voice id rather than read from the record.
            m_characterIndex = RoraziUtils::getCharacterId(m_voiceId);
        } else {
            log("[Warning] -- alarm %d is not stored (any more), the editor opens a new alarm", alarmId);
        }
    }
    rorazilist::setFrame(*this, "crono/ui/head_bar_alarm_setting.pg");
    // Must come after the members are loaded, since the rows and switches take their first values
    // from them.
    buildRows();
    log("RoraziAlamSettingScreen::init() - END");
    return true;
}

// Rows with a tap handler become menu items inside the row menu; switch rows are plain pictures
// added to the screen itself. getRow and getSwitch search in those two different places, so a row
// that changes kind must change its lookup too.
void RoraziAlamSettingScreen::buildRows()
{
    const Size visible = Director::shared().getVisibleSize();
    auto rowMenu = Menu::create();
    rowMenu->setPosition(0, 0);
    addChild(rowMenu.get(), kZRows, kTagRowMenu);

    struct Row {
        int tag;
        const char* name;
        int valueTag;   // 0: a switch row
        void (RoraziAlamSettingScreen::*tap)(MenuItem*);
    };
    const Row rows[] = {
        {kTagEnabledRow, "アラーム設定", 0, nullptr},
        {kTagTimeRow, "時刻", kTagTimeText, &RoraziAlamSettingScreen::onClickAlarmTime},
        {kTagRepeatRow, "繰り返し設定", kTagWeekText, &RoraziAlamSettingScreen::onClickRepeat},
        {kTagSnoozeRow, "スヌーズ間隔", kTagSnoozeText, &RoraziAlamSettingScreen::onClickSnooz},
        {kTagSoundRow, "アラーム音", kTagSoundText, &RoraziAlamSettingScreen::onClickSound},
        {kTagVibrateRow, "バイブレーション", 0, nullptr},
    };
    int place = 0;
    for (const Row& row : rows) {
        // The place is counted before any row can be skipped, so a row whose picture does not load
        // leaves a gap and the others keep their positions.
        const float y = kFirstRowY - kRowStep * static_cast<float>(place++);
        RefPtr<Node> holder;
        if (row.tap) {
            RefPtr<VNSprite> normal = VNSprite::create("crono/ui/bg_alarm_setting_cell.pg");
            RefPtr<VNSprite> pressed = VNSprite::create("crono/ui/bg_alarm_setting_cell_pressed.pg");
            if (!normal || !pressed) continue;
            auto item = VNMenuItemImage::create(normal.get(), pressed.get(),
                                                [this, tap = row.tap](MenuItem* b) { (this->*tap)(b); });
            if (!item) continue;
            // The item stays silent because the handlers play their own sounds.
            item->setSeNo(VNMenuItemImage::kSilent);
            rowMenu->addChild(item.get(), 0, row.tag);
            // From here on both kinds of row are filled in the same way through holder.
            holder = item;
        } else {
            RefPtr<VNSprite> plain = VNSprite::create("crono/ui/bg_alarm_setting_cell.pg");
            if (!plain) continue;
            addChild(plain.get(), kZRows, row.tag);
            holder = plain;
        }
        holder->setScale(kRowScale);
        holder->setPosition(visible.width / 2, y);
        const Size size = holder->getContentSize();
        if (auto name = LabelBMFont::create(row.name, kFont)) {
            name->setScale(kNameScale);
            name->setAnchorPoint({0, 0.5f});
            name->setPosition(24, size.height / 2);
            holder->addChild(name.get(), 1);
        }
        if (row.tap) {
            if (RefPtr<VNSprite> arrow = VNSprite::create("crono/ui/tap_arrow.pg")) {
                arrow->setPosition(size.width - 30, size.height / 2);
                holder->addChild(arrow.get(), 1);
            }
            // Only a placeholder; setRowText fills it below, finding it by this tag.
            if (auto value = LabelBMFont::create(" ", kFont)) {
                value->setScale(kValueScale);
                value->setAnchorPoint({1, 0.5f});
                value->setPosition(size.width - 60, size.height / 2);
                holder->addChild(value.get(), 1, row.valueTag);
            }
        } else if (RefPtr<RoraziSwitch> toggle = RoraziSwitch::create()) {
            const bool enabledRow = row.tag == kTagEnabledRow;
            // The switch shows the loaded state; flipping it does not touch m_enabled or m_vibrate
            // until the alarm is saved.
            toggle->setOn(enabledRow ? m_enabled == 1 : m_vibrate == 1);
            toggle->setScale(kSwitchScale);
            toggle->setPosition(size.width - 80, size.height / 2);
            holder->addChild(toggle.get(), 1, enabledRow ? kTagEnabledSwitch : kTagVibrateSwitch);
        }
    }
    // The texts go in last because setRowText looks up row and label by tag, and both must already
    // be in the tree.
    setRowText(kTagTimeText, timeText(m_hour, m_minutes));
    setRowText(kTagWeekText, getWeekString());
    setRowText(kTagSnoozeText, RoraziAlarmSnoozDialog::snoozeText(m_snooze));
    setRowText(kTagSoundText, soundRowText());

    auto buttons = Menu::create();
    buttons->setPosition(0, 0);
    auto done = VNMenuItemImage::create("crono/ui/set_done_off.pg", "crono/ui/set_done_on.pg",
                                        [this](MenuItem* b) { onClickSet(b); });
    auto cancel = VNMenuItemImage::create("crono/ui/cancell_off.pg", "crono/ui/cancell_on.pg",
                                          [this](MenuItem* b) { onClickCancel(b); });
    if (done) {
        done->setSeNo(VNMenuItemImage::kSilent);
        done->setScale(kButtonScale);
        // The two buttons are centred on the quarters of the width: on a view 640 wide, at 160 and
        // 480.
        done->setPosition(visible.width / 4, visible.height / 10);
        buttons->addChild(done.get(), 0, kTagDoneButton);
    }
    if (cancel) {
        cancel->setSeNo(VNMenuItemImage::kSilent);
        cancel->setScale(kButtonScale);
        cancel->setPosition(visible.width * 3 / 4, visible.height / 10);
        buttons->addChild(cancel.get(), 0, kTagCancelButton);
    }
    addChild(buttons.get(), kZButtons, kTagButtonMenu);
}

MenuItem* RoraziAlamSettingScreen::getRow(int tag) const
{
    Node* menu = getChildByTag(kTagRowMenu);
    // Null when the menu is missing, or when the row was skipped or is not a menu item; callers
    // test for it.
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

MenuItem* RoraziAlamSettingScreen::getButton(int tag) const
{
    Node* menu = getChildByTag(kTagButtonMenu);
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

RoraziSwitch* RoraziAlamSettingScreen::getSwitch(int tag) const
{
    // Switch rows are direct children of the screen, not of the row menu. A tag other than the
    // enabled switch's is looked for in the vibration row.
    Node* row = getChildByTag(tag == kTagEnabledSwitch ? kTagEnabledRow : kTagVibrateRow);
    return row ? dynamic_cast<RoraziSwitch*>(row->getChildByTag(tag)) : nullptr;
}

namespace {
// Maps a value label's tag to the row that holds it, so callers need to know only the label. The
// sound row is the fallback for other tags.
int rowOfText(int tag)
{
    switch (tag) {
    case RoraziAlamSettingScreen::kTagTimeText: return RoraziAlamSettingScreen::kTagTimeRow;
    case RoraziAlamSettingScreen::kTagWeekText: return RoraziAlamSettingScreen::kTagRepeatRow;
    case RoraziAlamSettingScreen::kTagSnoozeText: return RoraziAlamSettingScreen::kTagSnoozeRow;
    default: return RoraziAlamSettingScreen::kTagSoundRow;
    }
}
} // namespace

void RoraziAlamSettingScreen::setRowText(int tag, const std::string& text)
{
    MenuItem* row = getRow(rowOfText(tag));
    // A row or label that was not created is passed over silently, so the screen still works with
    // a picture or font missing.
    if (auto* label = row ? dynamic_cast<LabelBMFont*>(row->getChildByTag(tag)) : nullptr) label->setString(text);
}

std::string RoraziAlamSettingScreen::getRowText(int tag) const
{
    MenuItem* row = getRow(rowOfText(tag));
    auto* label = row ? dynamic_cast<LabelBMFont*>(row->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "";
}

std::string RoraziAlamSettingScreen::soundRowText() const
{
    return RoraziUtils::getCharacterName(m_characterIndex) + " " + RoraziUtils::getAlarmTitle(m_characterIndex, m_voiceId);
}

// Writes the days in the form the record stores: seven digits, 1 for a chosen day. A shorter list
// is filled up with 0, so three days of 1, 0, 1 give "1010000"; entries past the seventh are
// ignored.
std::string RoraziAlamSettingScreen::getDaysOfWeek() const
{
    if (m_days.empty()) return "0000000";
    std::string digits;
    for (std::size_t i = 0; i < 7; ++i) digits += i < m_days.size() && m_days[i] ? '1' : '0';
    return digits;
}

std::string RoraziAlamSettingScreen::getWeekString() const
{
    std::string text = RoraziUtils::getWeekString(m_days);
    // No chosen day gives an empty text, which the row shows as "なし" instead of staying blank.
    return text.empty() ? "なし" : text;
}

// Runs when the screen first appears and again when the pushed voice picker is popped. The first
// time the editor's values go out to the temporary ids, so the picker starts from this alarm;
// later the ids are the newer ones and come in. Swapping the two directions would lose the
// player's choice.
void RoraziAlamSettingScreen::onEnter()
{
    RoraziBaseScreen::onEnter();
    log("RoraziAlamSettingScreen::onEnter()");
    if (m_firstEntry) {
        RoraziUtils::setTemporaryCharacterId(m_characterIndex);
        RoraziUtils::setTemporarySoundId(m_voiceId);
        m_firstEntry = false;
    } else {
        m_characterIndex = RoraziUtils::getTemporaryCharacterId();
        m_voiceId = RoraziUtils::getTemporarySoundId();
        setRowText(kTagSoundText, soundRowText());
    }
    // onClickSound disabled the row before pushing the picker; coming back makes it usable again.
    if (MenuItem* row = getRow(kTagSoundRow)) row->setEnabled(true);
}

// ---- dialogs ------------------------------------------------------------------------------------

void RoraziAlamSettingScreen::openDialog(Node* dialog)
{
    // Leaving before the keypad is switched off matters: without a dialog, no callback would
    // switch it on again.
    if (!dialog) return;
    playSesy000();
    addChild(dialog, kDialogZ);
    // The screen's keys stay off while a dialog is open; the dialog callbacks below turn them back
    // on.
    setKeypadEnabled(false);
}

void RoraziAlamSettingScreen::onClickAlarmTime(MenuItem*)
{
    // The temporary reference lives until openDialog returns, by which time the dialog has been
    // added as a child.
    openDialog(RoraziAlarmTimeDialog::create(m_hour, m_minutes, [this](RoraziAlarmTimeDialog* d) { onAlarmTime(d); }).get());
}

void RoraziAlamSettingScreen::onClickRepeat(MenuItem*)
{
    // The dialog gets a pointer to m_days itself, so onAlarmWeek has nothing to fetch from it and
    // only redraws the row.
    openDialog(RoraziAlarmWeekDialog::create(&m_days, [this](RoraziAlarmWeekDialog* d) { onAlarmWeek(d); }).get());
}

void RoraziAlamSettingScreen::onClickSnooz(MenuItem*)
{
    // This dialog reports a cancel separately: m_snooze then keeps its value and the back sound
    // plays, but the keys must still come back on.
    openDialog(RoraziAlarmSnoozDialog::create(
                   m_snooze, [this](RoraziAlarmSnoozDialog* d) { onAlarmSnooz(d); },
                   [this](RoraziAlarmSnoozDialog* d) { onAlarmSnoozCancel(d); })
                   .get());
}

void RoraziAlamSettingScreen::onAlarmTime(RoraziAlarmTimeDialog* dialog)
{
    setKeypadEnabled(true);
    m_hour = dialog->getHour();
    m_minutes = dialog->getMinutes();
    setRowText(kTagTimeText, timeText(m_hour, m_minutes));
    playSesy001();
}

void RoraziAlamSettingScreen::onAlarmWeek(RoraziAlarmWeekDialog*)
{
    setKeypadEnabled(true);
    playSesy001();
    setRowText(kTagWeekText, getWeekString());
}

void RoraziAlamSettingScreen::onAlarmSnooz(RoraziAlarmSnoozDialog* dialog)
{
    setKeypadEnabled(true);
    playSesy001();
    // The snooze value is the number of a choice, not minutes; snoozeText turns it into the row's
    // text.
    m_snooze = dialog->getSnooz();
    setRowText(kTagSnoozeText, RoraziAlarmSnoozDialog::snoozeText(m_snooze));
}

void RoraziAlamSettingScreen::onAlarmSnoozCancel(RoraziAlarmSnoozDialog*)
{
    setKeypadEnabled(true);
    playSesy003();
}

void RoraziAlamSettingScreen::onClickSound(MenuItem* row)
{
    // Keeps a second tap from pushing another picker while the first slides in.
    row->setEnabled(false);
    playSesy000();
    RefPtr<Scene> picker = makeScene(kKindSelectCharacter, 0);
    if (!picker) return;
    // Pushed rather than replaced, so this editor stays underneath with its unsaved entries.
    Director::shared().pushScene(
        TransitionSlideIn::create(kSlideSeconds, picker.get(), TransitionSlideIn::Edge::Right).get());
}

// ---- saving -------------------------------------------------------------------------------------

void RoraziAlamSettingScreen::onClickSet(MenuItem* button)
{
    // One tap gives one save: the button comes back only if storing fails.
    button->setEnabled(false);
    // If a switch was not created, the value loaded by init is kept, so saving does not change a
    // setting the player could not see.
    if (RoraziSwitch* on = getSwitch(kTagEnabledSwitch)) m_enabled = on->isOn() ? 1 : 0;
    if (RoraziSwitch* vibrate = getSwitch(kTagVibrateSwitch)) m_vibrate = vibrate->isOn() ? 1 : 0;
    log("(;´Д｀)ﾉθﾞﾞ ｳﾞｲｨｨｨｨﾝ %d", m_vibrate);
    const std::string days = getDaysOfWeek();
    log("繰り返し設定 => %s", days.c_str());
    m_voiceId = RoraziUtils::getTemporarySoundId();
    // File name and text are looked up from the voice id and stored with the alarm. An empty file
    // name is logged but does not stop the save.
    const std::string fileName = RoraziUtils::getAlarmFileName(m_voiceId);
    const std::string message = RoraziUtils::getAlarmText(m_voiceId);
    if (fileName.empty()) log("[Warning] -- voice %d is in no talk list; the alarm is stored without a voice", m_voiceId);
    RefPtr<RoraziAlarmTblDto> record = RoraziAlarmTblDto::createWithCopy(
        m_alarmId, m_enabled, m_hour, m_minutes, m_snooze, days, m_voiceId, m_vibrate, fileName, message);
    bool stored = false;
    // Insert and update report success differently: insert returns the new id, with 0 for failure,
    // and update a number that must be above 0.
    if (isNewAlarm()) {
        const int id = RoraziStorageUtile::insertChAlarmTbl(record.get());
        stored = id != 0;
        // The new id is kept because the notification below is registered under it.
        if (stored) m_alarmId = id;
    } else {
        stored = RoraziStorageUtile::updateChAlarmTbl(record.get()) > 0;
    }
    if (!stored) {
        // Nothing was stored: the host hears nothing and the player keeps what they entered.
        log("[Error] -- alarm %d not stored, the editor stays", m_alarmId);
        showSaveFailure();
        button->setEnabled(true);
        return;
    }
    // Only after the record is stored, because the host is given nothing but the id.
    NativeLauncher::addNotification(m_alarmId);
    userActionControl();
    playSesy001();
    moveTo(kKindAlarmList, 0, Move::SlideFromLeft);
}

void RoraziAlamSettingScreen::showSaveFailure()
{
    RefPtr<VNAlertView> alert = VNAlertView::createWithMessage(kSaveFailedMessage, "OK", nullptr);
    if (!alert) return;
    // Added above the screen's own content before it is shown; the entries underneath stay as they
    // are for another try.
    addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
}

// Leaves for the alarm list without writing anything, so changes made here go away with the screen
// and a stored alarm stays as it was.
void RoraziAlamSettingScreen::onClickCancel(MenuItem* button)
{
    button->setEnabled(false);
    userActionControl();
    playSesy003();
    moveTo(kKindAlarmList, 0, Move::SlideFromLeft);
}
