/*
 * Shows the stored alarms as a table whose rows toggle a delete flag, and removes the flagged ones
 * once the player confirms. The flags live in the alarm objects held in m_alarms, which feed the
 * table's cells and are later handed whole to storage. m_marked follows each flip so that the
 * delete button can be switched without scanning the list. Nothing is deleted until the
 * confirmation's callback runs; cancelling leaves the screen and drops the flags with it.
 */
#include "voiceclock/RoraziAlarmDeleteScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "voiceclock/RoraziAlarmTableViewCell2.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

namespace {
constexpr float kTableTop = 420, kTableBottom = 80;
}

RefPtr<Scene> RoraziAlarmDeleteScreen::scene() { return rorazilist::sceneOf(create()); }

RefPtr<RoraziAlarmDeleteScreen> RoraziAlarmDeleteScreen::create()
{
    return adoptIfInit(new RoraziAlarmDeleteScreen(), &RoraziAlarmDeleteScreen::init);
}

bool RoraziAlarmDeleteScreen::init()
{
    log("RoraziAlarmDeleteScreen::init() - START");
    if (!RoraziBaseScreen::init()) return false;
    rorazilist::setFrame(*this, "crono/ui/head_bar_alarm_setting.pg");
    // The alarms are loaded before the table is made, because the data source methods answer from
    // m_alarms and the table may ask as soon as it exists.
    m_alarms = RoraziStorageUtile::selectChAlarmTblAll();
    const Size visible = Director::shared().getVisibleSize();

    // The table fills the band from y 80 to y 420, so it is 340 high and stays clear of the
    // buttons below when they sit lower than 80.
    const Size area(visible.width, kTableTop - kTableBottom);
    m_table = rorazilist::addTable(*this, this, this, Vec2(0, kTableBottom), area, kTagTable, false);
    if (!m_table) return false;

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    auto remove = VNMenuItemImage::create("crono/ui/del_off.pg", "crono/ui/del_on.pg", "crono/ui/del_disable.pg",
                                          [this](MenuItem* b) { onClickDelete(b); });
    auto cancel = VNMenuItemImage::create("crono/ui/cancell_off.pg", "crono/ui/cancell_on.pg",
                                          [this](MenuItem* b) { onClickCancel(b); });
    // Both buttons are made silent because their handlers play the sounds. A button whose pictures
    // fail to load is left out and the screen still opens.
    if (remove) {
        remove->setSeNo(VNMenuItemImage::kSilent);
        remove->setScale(kButtonScale);
        remove->setPosition(visible.width / 4, visible.height / 10);
        // m_marked starts at 0, so the button starts in the state changeButtonState would give it.
        remove->setEnabled(false);
        menu->addChild(remove.get(), 0, kTagDeleteButton);
    }
    if (cancel) {
        cancel->setSeNo(VNMenuItemImage::kSilent);
        cancel->setScale(kButtonScale);
        cancel->setPosition(visible.width * 3 / 4, visible.height / 10);
        menu->addChild(cancel.get(), 0, kTagCancelButton);
    }
    addChild(menu.get(), 3, kTagButtonMenu);
    log("RoraziAlarmDeleteScreen::init() - END");
    return true;
}

// Returns null when the menu or the button is absent, so callers must check. The menu owns the
// result.
MenuItem* RoraziAlarmDeleteScreen::getButton(int tag) const
{
    Node* menu = getChildByTag(kTagButtonMenu);
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

void RoraziAlarmDeleteScreen::changeButtonState()
{
    if (MenuItem* remove = getButton(kTagDeleteButton)) remove->setEnabled(m_marked > 0);
}

// Only asks. The marks stay untouched, and the "いいえ" button has no callback, so declining brings
// the player back to the same selection. Adding the alert as a child keeps it alive after the
// local reference ends.
void RoraziAlarmDeleteScreen::onClickDelete(MenuItem*)
{
    playSesy001();
    RefPtr<VNAlertView> alert = VNAlertView::createWithMessage(
        kConfirmMessage, "はい", "いいえ", [this](VNAlertView* a) { onClickOk(a); }, nullptr);
    if (!alert) return;
    addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
}

// Passes the entire list, not a filtered one: the delete flag in each alarm is what tells the
// marked ones apart. The deletion is requested before the move back to the list starts.
void RoraziAlarmDeleteScreen::onClickOk(VNAlertView*)
{
    playSesy001();
    userActionControl();
    RoraziStorageUtile::selectDelete(m_alarms);
    moveTo(kKindAlarmList, 0, Move::ZoomFlip);
}

void RoraziAlarmDeleteScreen::onClickCancel(MenuItem* button)
{
    // Disabled first, so a second tap cannot start another move while this one is under way. The
    // button is used here and must not be null, unlike in the two handlers above, which ignore
    // their argument.
    button->setEnabled(false);
    userActionControl();
    playSesy003();
    moveTo(kKindAlarmList, 0, Move::ZoomFlip);
}

Size RoraziAlarmDeleteScreen::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(Director::shared().getVisibleSize().width, RoraziAlarmTableViewCell::kHeight);
}

unsigned RoraziAlarmDeleteScreen::numberOfCellsInTableView(TableView*) { return static_cast<unsigned>(m_alarms.size()); }

RefPtr<TableViewCell> RoraziAlarmDeleteScreen::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<TableViewCell> reused = table->dequeueCell();
    // An empty queue and a cell of another type both end as null here, and a new cell is made. A
    // reused cell still shows its former row, so every setter below has to run for each alarm.
    RefPtr<RoraziAlarmTableViewCell2> cell(dynamic_cast<RoraziAlarmTableViewCell2*>(reused.get()));
    if (!cell) cell = RoraziAlarmTableViewCell2::create();
    // An index past the end gets a cell with no alarm data set on it, so m_alarms is never read
    // out of range.
    if (idx >= m_alarms.size()) return cell;
    const RoraziAlarmTblDto& alarm = *m_alarms[idx];
    char text[40];
    std::snprintf(text, sizeof text, "crono/ui/bg_list_%02d.pg", RoraziUtils::getCharacterId(alarm.getAlertId()));
    cell->setBackground(text);
    std::snprintf(text, sizeof text, "%02d:%02d", alarm.getAlarmHour(), alarm.getAlarmMinutes());
    cell->setTime(text);
    cell->setDays(RoraziUtils::getWeekString(alarm.getAlarmDaysOfWeek()));
    cell->setBtnDeleteImagePath("crono/ui/btn_delete_on.pg", "crono/ui/btn_delete_off.pg");
    cell->setSelected(alarm.isDeleteFlg());
    return cell;
}

void RoraziAlarmDeleteScreen::tableCellTouched(TableView*, TableViewCell* cell)
{
    if (cell->getIdx() >= m_alarms.size()) return;
    RoraziAlarmTblDto& alarm = *m_alarms[cell->getIdx()];
    // The flag is flipped before the count is changed, since the count reads the new value. From 0
    // marked, touching a row gives flag 1, count 1 and an enabled button; touching it again gives
    // flag 0, count 0 and a disabled one.
    alarm.setDeleteFlg(alarm.isDeleteFlg() ? 0 : 1);
    // Only the touched row is redrawn, so the table needs no reload and keeps its scroll position.
    if (auto* row = dynamic_cast<RoraziAlarmTableViewCell2*>(cell)) row->setSelected(alarm.isDeleteFlg());
    m_marked += alarm.isDeleteFlg() ? 1 : -1;
    playSesy004();
    changeButtonState();
}
