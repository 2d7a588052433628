/*
 * Builds the parts the voice clock's list screens have in common. attach() configures, fills and
 * adds a table, and addTable() does the same for one it creates first. The scroll bar is not kept
 * in a variable: reload() finds it again by its tag inside the table's container.
 */
#include "voiceclock/RoraziListTable.hpp"

#include "engine/scene/Director.hpp"
#include "ui/ScrollBar.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <cstdio>

using namespace engine;

namespace rorazilist {

namespace {
// The header bar (100 px at 0.5) and the footer bar (173 px at 0.375).
constexpr float kHeaderHeight = 50;
// 173 * 0.375 = 64.875 points, so on a view 480 points high the list area runs from 64.875 to 430.
constexpr float kFooterHeight = 173 * 0.375f;

ScrollBar* barOf(TableView& table)
{
    // Null when the container has no child with this tag or the child is of another type, which
    // reload() accepts.
    return dynamic_cast<ScrollBar*>(table.getContainer()->getChildByTag(ScrollBar::kTag));
}
} // namespace

void setFrame(RoraziBaseScreen& screen, const std::string& title)
{
    screen.setBackgroundImageWithPath("crono/bg/bg_rorazi.pg");
    screen.setHeaderImageWithPath("crono/ui/head_bar_wood_black.pg");
    screen.setTitleImageWithPath(title);
}

float footerTop() { return kFooterHeight; }
float headerBottom() { return Director::shared().getVisibleSize().height - kHeaderHeight; }

RefPtr<TableView> addTable(Node& screen, TableViewDataSource* source, TableViewDelegate* delegate, Vec2 origin,
                           Size size, int tag, bool withScrollBar)
{
    RefPtr<TableView> table = TableView::create(source, size);
    if (table) attach(screen, *table, delegate, origin, tag, withScrollBar);
    return table;
}

void attach(Node& screen, TableView& table, TableViewDelegate* delegate, Vec2 origin, int tag, bool withScrollBar)
{
    table.setDirection(ScrollView::Direction::Vertical);
    table.setVerticalFillOrder(TableView::FillOrder::TopDown);
    table.setDelegate(delegate);
    table.setPosition(origin);
    screen.addChild(&table, 1, tag);
    // Direction, fill order and delegate are set before this first load, so the rows are laid out
    // from the top at once.
    table.reloadData();
    if (!withScrollBar) return;
    if (RefPtr<ScrollBar> bar = ScrollBar::create(&table, 1)) {
        ScrollBar* shown = bar.get();   // owned by the table's container
        // The callback holds a plain pointer, so the bar must not be removed from the container
        // while the callback is set.
        table.setScrollCallback([shown](ScrollView*) { shown->Refresh(); });
    }
}

void reload(TableView& table)
{
    table.reloadData();
    if (ScrollBar* bar = barOf(table)) bar->Refresh();
}

std::string rowPicture(int characterIndex)
{
    // Index 5 gives voice_set_05.pg or voice_set_05_mask.pg; even an 11-character int fits in the
    // 48 bytes.
    char path[48];
    if (RoraziUtils::isCharacterAvailable(characterIndex))
        std::snprintf(path, sizeof path, "crono/ui/voice_set_%02d.pg", characterIndex);
    else
        std::snprintf(path, sizeof path, "crono/ui/voice_set_%02d_mask.pg", characterIndex);
    return path;
}

} // namespace rorazilist
