/*
 * Fills the alarm list from storage and turns taps into screen changes. init() reads the rows into
 * m_alarms first, because the button states and the table callbacks both depend on that vector.
 * The table asks for count, size and cells by index, and an index is a position in m_alarms, so
 * vector and table have to change together; reloadList() refills the one and then reloads the
 * other. Each tap handler blocks the tapped control before it calls moveTo().
 */
#include "voiceclock/RoraziAlarmListScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "voiceclock/RoraziAlarmTableViewCell.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

namespace {
constexpr float kButtonsY = 388;
constexpr float kTableTop = 362, kTableBottom = 66;
constexpr int kZButtons = 3;

// Pads both parts to two digits, so 7 and 5 give "07:05". snprintf stops at the buffer's end, so
// out-of-range numbers are cut to 15 characters.
std::string timeText(int hour, int minutes)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minutes);
    return text;
}
} // namespace

RefPtr<Scene> RoraziAlarmListScreen::scene() { return rorazilist::sceneOf(create()); }

RefPtr<RoraziAlarmListScreen> RoraziAlarmListScreen::create()
{
    return adoptIfInit(new RoraziAlarmListScreen(), &RoraziAlarmListScreen::init);
}

bool RoraziAlarmListScreen::init()
{
    log("RoraziAlarmListScreen::init() - START");
    if (!RoraziBaseScreen::init()) return false;
    setTag(kTag);
    rorazilist::setFrame(*this, "crono/ui/head_bar_alarm_setting.pg");
    creatBottomMenu();
    SpriteFrameCache::shared().addSpriteFramesWithFile("crono/clock/clockB.plist");

    m_alarms = RoraziStorageUtile::selectChAlarmTblAll();
    const Size visible = Director::shared().getVisibleSize();
    // Compares with >= so that add stays disabled even if storage holds more rows than the limit,
    // such as 21.
    const bool full = m_alarms.size() >= kMaxAlarms;
    m_add = VNMenuItemImage::create(full ? "crono/ui/btn_alarm_add_disable.pg" : "crono/ui/btn_alarm_add.pg",
                                    full ? "crono/ui/btn_alarm_add_disable.pg" : "crono/ui/btn_alarm_add_pressed.pg",
                                    [this](MenuItem* button) { onClickAdd(button); });
    m_delete = VNMenuItemImage::create("crono/ui/btn_alarm_del.pg", "crono/ui/btn_alarm_del_pressed.pg",
                                       [this](MenuItem* button) { onClickDelete(button); });
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    // A button whose picture could not be made is left out, and the screen still opens without it.
    if (m_add) {
        m_add->setScale(kButtonScale);
        // The two buttons meet at the middle of the screen: half the drawn width is subtracted
        // here and added for delete. A picture 296 wide gives 296 * 0.3648649 / 2 = 54, so the
        // centres lie 54 to either side.
        m_add->setPosition(visible.width / 2 - m_add->getContentSize().width * kButtonScale / 2, kButtonsY);
        m_add->setEnabled(!full);
        menu->addChild(m_add.get(), 0, kAddButtonTag);
    }
    if (m_delete) {
        m_delete->setScale(kButtonScale);
        m_delete->setPosition(visible.width / 2 + m_delete->getContentSize().width * kButtonScale / 2, kButtonsY);
        // Delete has no separate disabled picture here, so opacity 180 of 255 shows that it cannot
        // be tapped.
        if (m_alarms.empty()) {
            m_delete->setEnabled(false);
            m_delete->setOpacity(kDisabledDeleteOpacity);
        }
        menu->addChild(m_delete.get(), 0, kDeleteButtonTag);
    }
    addChild(menu.get(), kZButtons);

    // The table gets 362 - 66 = 296 points of height, which shows about five and a half rows of
    // 53.5.
    const Size area(visible.width, kTableTop - kTableBottom);
    // The screen is data source and delegate as well as parent. m_alarms is already filled, so a
    // table that asks for rows while it is being built gets the right count.
    m_table = rorazilist::addTable(*this, this, this, Vec2(0, kTableBottom), area, kTableTag);
    if (!m_table) return false;
    log("RoraziAlarmListScreen::init() - END");
    return true;
}

void RoraziAlarmListScreen::reloadList()
{
    log("RoraziAlarmListScreen::reloadList()");
    m_alarms.clear();
    m_alarms = RoraziStorageUtile::selectChAlarmTblAll();
    // Comes after the refill, because the rows the table asks for are read from m_alarms.
    if (m_table) rorazilist::reload(*m_table);
}

void RoraziAlarmListScreen::onClickAdd(MenuItem* button)
{
    // Disabled first, so that a second tap during the transition cannot start another move.
    button->setEnabled(false);
    userActionControl();
    playSesy000();
    // The 0 stands where a row tap passes its alarm id, and it makes the editor start a new alarm.
    moveTo(kKindAlarmSetting, 0, Move::SlideFromRight);
}

void RoraziAlarmListScreen::onClickDelete(MenuItem* button)
{
    button->setEnabled(false);
    userActionControl();
    playSesy000();
    moveTo(kKindAlarmDelete, 0, Move::ZoomFlip);
}

Size RoraziAlarmListScreen::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(Director::shared().getVisibleSize().width, RoraziAlarmTableViewCell::kHeight);
}

unsigned RoraziAlarmListScreen::numberOfCellsInTableView(TableView*) { return static_cast<unsigned>(m_alarms.size()); }

RefPtr<TableViewCell> RoraziAlarmListScreen::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<TableViewCell> reused = table->dequeueCell();
    // The cast gives null both when there is no cell to reuse and when the cell is of another
    // type; a new one is created in either case.
    RefPtr<RoraziAlarmTableViewCell> cell(dynamic_cast<RoraziAlarmTableViewCell*>(reused.get()));
    if (!cell) cell = RoraziAlarmTableViewCell::create();
    // An index past the end still returns a cell, but without setting its contents.
    if (idx >= m_alarms.size()) return cell;
    const RoraziAlarmTblDto& alarm = *m_alarms[idx];
    char background[40];
    // The number is padded to two digits: character 7 gives "crono/ui/bg_list_07.pg".
    std::snprintf(background, sizeof background, "crono/ui/bg_list_%02d.pg",
                  RoraziUtils::getCharacterId(alarm.getAlertId()));
    // Every part is set again on each call, since a reused cell still shows the alarm it had
    // before.
    cell->setBackground(background);
    cell->setTime(timeText(alarm.getAlarmHour(), alarm.getAlarmMinutes()));
    cell->setDays(RoraziUtils::getWeekString(alarm.getAlarmDaysOfWeek()));
    cell->setOnOffIcon(alarm.isAlaramEnabled() ? "crono/ui/ic_alarm_on.pg" : "crono/ui/ic_alarm_off.pg");
    cell->setArrow("crono/ui/tap_arrow.pg");
    return cell;
}

void RoraziAlarmListScreen::tableCellTouched(TableView*, TableViewCell* cell)
{
    // The cell's index may be out of date if the list has become shorter, so it is checked before
    // it is used.
    if (cell->getIdx() >= m_alarms.size()) return;
    const int alarmId = m_alarms[cell->getIdx()]->getAlarmId();
    userActionControl();
    // Stops further row taps while the editor slides in.
    m_table->setTouchEnabled(false);
    playSesy000();
    moveTo(kKindAlarmSetting, alarmId, Move::SlideFromRight);
}

void RoraziAlarmListScreen::tableCellHighlight(TableView*, TableViewCell* cell)
{
    if (auto* row = dynamic_cast<RoraziAlarmTableViewCell*>(cell)) row->highlight();
}

void RoraziAlarmListScreen::tableCellUnhighlight(TableView*, TableViewCell* cell)
{
    if (auto* row = dynamic_cast<RoraziAlarmTableViewCell*>(cell)) row->unhighlight();
}
