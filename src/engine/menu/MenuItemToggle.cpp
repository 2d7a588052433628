/*
 * Holds a list of sub-items of which only the selected one is a child node, and steps through them
 * in a circle. setSelectedIndex() does the swap and resizes the item to what it shows; activate()
 * goes through it before the base class runs the callback. An index of -1 means that nothing has
 * been selected yet.
 */
#include "engine/menu/MenuItemToggle.hpp"

#include "engine/base/Log.hpp"

namespace engine {

RefPtr<MenuItemToggle> MenuItemToggle::create(const std::vector<MenuItem*>& subItems, Callback callback)
{
    return adoptIfInit(new MenuItemToggle(), &MenuItemToggle::initWithItems, subItems, std::move(callback));
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& subItems, Callback callback)
{
    if (!init(std::move(callback))) return false;
    for (MenuItem* item : subItems)
        if (item) m_subItems.emplace_back(item);
    if (m_subItems.empty()) {
        log("[Error] -- create toggle item failed: no sub-items, no item");
        return false;
    }
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (!item) return;
    m_subItems.emplace_back(item);
    if (m_selectedIndex < 0) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return m_selectedIndex >= 0 ? m_subItems[std::size_t(m_selectedIndex)].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(int index)
{
    if (index < 0 || std::size_t(index) >= m_subItems.size()) {
        log("[Error] -- toggle index %d out of range (0..%zu), index kept", index, m_subItems.size() - 1);
        return;
    }
    // Taken out without cleanup because it will be shown again; m_subItems keeps it alive
    // meanwhile.
    if (MenuItem* current = getSelectedItem(); current && index != m_selectedIndex) removeChild(current, false);
    m_selectedIndex = index;
    MenuItem* shown = getSelectedItem();
    if (!shown->getParent()) addChild(shown);
    const Size& size = shown->getContentSize();
    // The touch area follows the shown sub-item, so it can change with each state.
    setContentSize(size);
    shown->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
}

void MenuItemToggle::activate()
{
    if (!isEnabled()) return;
    RefPtr<MenuItemToggle> keepAlive(this);
    // The remainder wraps the last state to the first: with three sub-items, index 2 gives (2 + 1)
    // % 3 = 0.
    setSelectedIndex(int((std::size_t(m_selectedIndex) + 1) % m_subItems.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    // Only the shown sub-item gets the pressed look. Menu calls unselected() before activate(), so
    // the look is cleared on this sub-item before the index moves on.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are updated too, so the next one shown already has the right state.
    for (const RefPtr<MenuItem>& item : m_subItems) item->setEnabled(enabled);
}

} // namespace engine
