/*
 * Turns a row of menu items into a gauge whose level is the number of lit items. Touches find an
 * item and pass it to setSelectedToItem, which converts it to a count, relights the row through
 * light() and reports a changed count to the delegate. The level is not stored but counted from
 * the items' own selected state. m_trackedItem is the item the finger is on, m_committedItem the
 * one a cancelled touch goes back to.
 */
#include "ui/VNSlideMenu.hpp"

#include "engine/input/Touch.hpp"

#include <algorithm>

engine::RefPtr<VNSlideMenu> VNSlideMenu::createWithArray(const std::vector<engine::MenuItem*>& items)
{
    auto menu = engine::adoptIfInit(new VNSlideMenu(), &VNSlideMenu::initWithItems, items);
    // Puts out any item that arrived already lit; no delegate is set yet, so nobody is told.
    if (menu) menu->setSelectedToItem(nullptr);
    return menu;
}

std::vector<engine::MenuItem*> VNSlideMenu::items() const
{
    // Children in the order they were added: the gauge's order, whatever their z.
    std::vector<engine::MenuItem*> found;
    for (const auto& child : getChildren())
        if (auto* item = dynamic_cast<engine::MenuItem*>(child.get())) found.push_back(item);
    return found;
}

int VNSlideMenu::getSelectedCount() const
{
    const auto all = items();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](engine::MenuItem* i) { return i->isSelected(); }));
}

void VNSlideMenu::light(int count)
{
    const auto all = items();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (static_cast<int>(i) < count) all[i]->selected();
        else all[i]->unselected();
    }
}

void VNSlideMenu::setSelectedCount(int count)
{
    light(count);
    // Reports the count read back from the items, not the argument, which may be negative or
    // exceed their number.
    if (m_slideDelegate) m_slideDelegate->slideMenuDidSelectCount(this, getSelectedCount());
}

void VNSlideMenu::setSelectedToItem(engine::MenuItem* item)
{
    const int before = getSelectedCount();
    const auto all = items();
    const auto at = std::find(all.begin(), all.end(), item);
    // The third item is at index 2 and gives a count of 3; null or an item not in this menu is not
    // found and gives 0.
    light(at == all.end() ? 0 : static_cast<int>(at - all.begin()) + 1);
    const int now = getSelectedCount();
    if (now != before && m_slideDelegate) m_slideDelegate->slideMenuDidSelectCount(this, now);
}

bool VNSlideMenu::isLeftOfFirstItem(engine::Touch* touch) const
{
    const auto all = items();
    if (all.empty()) return false;
    engine::MenuItem* first = all.front();
    // Measured in the first item's own space, where x = 0 is its left edge; the height of the
    // touch plays no part.
    return first->convertToNodeSpace(touch->getLocation()).x < 0;
}

bool VNSlideMenu::touchBegan(engine::Touch* touch)
{
    if (m_tracking || !canClaimTouches()) return false;
    engine::MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    m_trackedItem = item;
    setSelectedToItem(item);
    return true;
}

void VNSlideMenu::touchMoved(engine::Touch* touch)
{
    if (!m_tracking) return;
    if (isLeftOfFirstItem(touch)) {
        // With no tracked item, sliding back onto even the same item passes the comparison below
        // and lights it again.
        m_trackedItem.reset();
        setSelectedToItem(nullptr);
        return;
    }
    engine::MenuItem* item = itemForTouch(touch);
    if (!item || item == m_trackedItem.get()) return;
    m_trackedItem = item;
    setSelectedToItem(item);
}

void VNSlideMenu::touchEnded(engine::Touch* touch)
{
    if (!m_tracking) return;
    m_tracking = false;
    engine::MenuItem* item = canClaimTouches() ? itemForTouch(touch) : nullptr;
    if (item && item != m_trackedItem.get()) return;
    const bool none = isLeftOfFirstItem(touch);
    // A lift outside the items, but not left of the first, commits the item followed last.
    m_committedItem = none ? nullptr : std::move(m_trackedItem);
    m_trackedItem.reset();
    setSelectedToItem(m_committedItem.get());
    // The action may drop the last outside reference to this menu, so one is held until it
    // returns.
    engine::RefPtr<VNSlideMenu> keepAlive(this);
    if (m_committedItem) m_committedItem->activate();
}

void VNSlideMenu::touchCancelled(engine::Touch* touch)
{
    (void)touch;
    if (!m_tracking) return;
    m_tracking = false;
    m_trackedItem.reset();
    setSelectedToItem(m_committedItem.get());
}
