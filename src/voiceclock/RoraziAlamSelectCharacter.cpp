#include "voiceclock/RoraziAlamSelectCharacter.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "voiceclock/RoraziTableViewCell.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

namespace {
constexpr float kTableTop = 430, kTableBottom = 0;
}

RefPtr<Scene> RoraziAlamSelectCharacter::scene()
{
    auto screen = create();
    if (!screen) return nullptr;
    auto scene = Scene::create();
    scene->addChild(screen.get());
    return scene;
}

RefPtr<RoraziAlamSelectCharacter> RoraziAlamSelectCharacter::create()
{
    return adoptIfInit(new RoraziAlamSelectCharacter(), &RoraziAlamSelectCharacter::init);
}

bool RoraziAlamSelectCharacter::init()
{
    log("RoraziAlamSelectCharacter::init() - START");
    if (!RoraziBaseScreen::init()) return false;
    setBackgroundImageWithPath("crono/bg/bg_rorazi.pg");
    setHeaderImageWithPath("crono/ui/head_bar_wood_black.pg");
    setTitleImageWithPath("crono/ui/head_bar_alarm_setting.pg");
    const Size visible = Director::shared().getVisibleSize();
    m_table = TableView::create(this, Size(visible.width, kTableTop - kTableBottom));
    if (!m_table) return false;
    m_table->setDirection(ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(TableView::FillOrder::TopDown);
    m_table->setDelegate(this);
    m_table->setPosition(0, kTableBottom);
    addChild(m_table.get(), 2, kTableTag);
    m_table->reloadData();
    log("RoraziAlamSelectCharacter::init() - END");
    return true;
}

int RoraziAlamSelectCharacter::getSoundCount(int characterIndex)
{
    return characterIndex == RoraziUtils::kCharacterCount - 1 ? 100 : 106;
}

Size RoraziAlamSelectCharacter::tableCellSizeForIndex(TableView*, unsigned)
{
    return Size(RoraziTableViewCell::kWidth, RoraziTableViewCell::kHeight);
}

unsigned RoraziAlamSelectCharacter::numberOfCellsInTableView(TableView*) { return RoraziUtils::kCharacterCount; }

RefPtr<TableViewCell> RoraziAlamSelectCharacter::tableCellAtIndex(TableView* table, unsigned idx)
{
    RefPtr<TableViewCell> reused = table->dequeueCell();
    RefPtr<RoraziTableViewCell> cell(dynamic_cast<RoraziTableViewCell*>(reused.get()));
    if (!cell) cell = RoraziTableViewCell::create();
    const int index = static_cast<int>(idx);
    char text[48];
    if (!RoraziUtils::isCharacterAvailable(index)) {
        std::snprintf(text, sizeof text, "crono/ui/voice_set_%02d_mask.pg", index);
        cell->setPicture(text);
        cell->setText("");
        cell->setIcon("crono/ui/tap_arrow.pg");
        if (cell->getIcon()) cell->getIcon()->setOpacity(0);
        return cell;
    }
    std::snprintf(text, sizeof text, "crono/ui/voice_set_%02d.pg", index);
    cell->setPicture(text);
    std::snprintf(text, sizeof text, "(%d/%d)", RoraziUtils::getOpenVoiceCount(index), getSoundCount(index));
    cell->setText(text);
    cell->setIcon(index == RoraziUtils::getTemporaryCharacterId() ? "crono/ui/voice_stting.pg" : "crono/ui/tap_arrow.pg");
    return cell;
}

void RoraziAlamSelectCharacter::tableCellTouched(TableView*, TableViewCell* cell)
{
    const int index = static_cast<int>(cell->getIdx());
    if (!RoraziUtils::isCharacterAvailable(index)) return;
    userActionControl();
    m_table->setTouchEnabled(false);
    playSesy000();
    moveTo(kKindAlarmSoundSet, index, Move::SlideFromRight);
}

void RoraziAlamSelectCharacter::tableCellHighlight(TableView*, TableViewCell* cell)
{
    if (!RoraziUtils::isCharacterAvailable(static_cast<int>(cell->getIdx()))) return;
    if (auto* row = dynamic_cast<RoraziTableViewCell*>(cell)) row->highlight();
}

void RoraziAlamSelectCharacter::tableCellUnhighlight(TableView*, TableViewCell* cell)
{
    if (!RoraziUtils::isCharacterAvailable(static_cast<int>(cell->getIdx()))) return;
    if (auto* row = dynamic_cast<RoraziTableViewCell*>(cell)) row->unhighlight();
}
