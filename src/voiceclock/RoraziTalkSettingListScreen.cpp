/*
 * Builds a table with one row per character and turns a press on a row's button into the stored
 * talk character and a move to the talk screen. The row data is made once in init, and the table
 * then asks for cells by index and gets them filled from it. Row index, character index and button
 * tag are the same number throughout, which is how a press finds its character, so the rows must
 * stay in character order.
 */
#include "voiceclock/RoraziTalkSettingListScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/MenuItem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "voiceclock/RoraziListTable.hpp"
#include "voiceclock/RoraziTalkSettingListTableViewCell.hpp"
#include "voiceclock/RoraziUtils.hpp"

using namespace engine;

RefPtr<Scene> RoraziTalkSettingListScreen::scene() { return rorazilist::sceneOf(create()); }

RefPtr<RoraziTalkSettingListScreen> RoraziTalkSettingListScreen::create()
{
    return adoptIfInit(new RoraziTalkSettingListScreen(), &RoraziTalkSettingListScreen::init);
}

bool RoraziTalkSettingListScreen::init()
{
    log("RoraziTalkSettingListScreen::init() - START");
    if (!RoraziBaseScreen::init()) return false;
    rorazilist::setFrame(*this, "crono/ui/head_bar_talksetting.pg");
    creatBottomMenu();
    // The rows must exist before the table does, since the table's size and cells are answered
    // from them.
    m_rows = createLsitData();
    const float bottom = rorazilist::footerTop();
    // The table fills the space between footer and header: with the header's lower edge at 400 and
    // the footer's top at 50 it would be 350 high.
    const Size area(Director::shared().getVisibleSize().width, rorazilist::headerBottom() - bottom);
    m_table = rorazilist::addTable(*this, this, this, Vec2(0, bottom), area, kTagTable);
    log("RoraziTalkSettingListScreen::init() - END");
    return true;
}

std::vector<RefPtr<RoraziListBean>> RoraziTalkSettingListScreen::createLsitData()
{
    // With no stored choice this is empty, and each available row then gets the "off" look.
    const std::optional<int> chosen = RoraziUtils::getTalkMainCharacter();
    std::vector<RefPtr<RoraziListBean>> rows;
    for (int index = 0; index < RoraziUtils::kCharacterCount; ++index) {
        RefPtr<RoraziListBean> row = RoraziListBean::createWithCopy();
        row->setBackground(rorazilist::rowPicture(index));
        // An unavailable character's row gets neither flag; tableCellAtIndex reads that as a row
        // without a button.
        if (RoraziUtils::isCharacterAvailable(index)) {
            const bool isChosen = chosen && *chosen == index;
            row->setButtonOn(isChosen);
            row->setButtonOff(!isChosen);
        }
        rows.push_back(row);
    }
    return rows;
}

Size RoraziTalkSettingListScreen::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(Director::shared().getVisibleSize().width, RoraziTalkSettingListTableViewCell::kHeight);
}

unsigned RoraziTalkSettingListScreen::numberOfCellsInTableView(TableView*)
{
    return static_cast<unsigned>(m_rows.size());
}

RefPtr<TableViewCell> RoraziTalkSettingListScreen::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<RoraziTalkSettingListTableViewCell> cell;
    // A cell that has scrolled out is used again if it is of the right type; the cast gives null
    // for another type, and a new cell is made.
    if (RefPtr<TableViewCell> reused = table->dequeueCell())
        cell = RefPtr<RoraziTalkSettingListTableViewCell>(dynamic_cast<RoraziTalkSettingListTableViewCell*>(reused.get()));
    if (!cell) cell = RoraziTalkSettingListTableViewCell::create();
    const RoraziListBean& row = *m_rows.at(idx);
    cell->setIndex(static_cast<int>(idx));
    cell->setPicture(row.getBackground());
    cell->setText(row.getText());
    // A reused cell may still hold the button of its former row, so both branches act: one
    // replaces it, the other removes it.
    if (row.isButtonOn() || row.isButtonOff()) {
        cell->setSetBtn(row.isButtonOn() ? "crono/ui/alarm_voiceset.pg" : "crono/ui/alarm_voiceset_off.pg",
                        "crono/ui/alarm_voiceset_on.pg", [this](MenuItem* button) { onClickSetting(button); });
        // Each call of setSetBtn puts in a new button, so the tag must be set again afterwards;
        // onClickSetting reads the character from it.
        if (MenuItem* button = cell->getSetButton()) button->setTag(static_cast<int>(idx));
    } else {
        cell->clearBtn();
    }
    return cell;
}

void RoraziTalkSettingListScreen::tableCellTouched(TableView*, TableViewCell*) {}

void RoraziTalkSettingListScreen::onClickSetting(MenuItem* button)
{
    const int index = button->getTag();
    if (!RoraziUtils::isCharacterAvailable(index)) return;
    // Button, screen and table are all switched off before the fade, so a second press cannot
    // store another character while the move is under way.
    button->setEnabled(false);
    userActionControl();
    if (m_table) m_table->setTouchEnabled(false);
    playSesy000();
    RoraziUtils::setTalkMainCharacter(index);
    moveTo(kKindTalkMain, index, Move::FadeWhite);
}
