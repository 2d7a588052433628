// MenuItemToggle: an item that cycles through sub-items (one per state) and shows only the
// selected one. Activation advances the selected index FIRST and then runs the callback, so the
// callback reads the new state. Pressed look and enabled state are passed to the sub-items.
#pragma once

#include "engine/menu/MenuItem.hpp"

#include <vector>

namespace engine {

class MenuItemToggle : public MenuItem {
public:
    // Null with a log line when there are no sub-items.
    static RefPtr<MenuItemToggle> create(const std::vector<MenuItem*>& subItems, Callback callback = nullptr);
    bool initWithItems(const std::vector<MenuItem*>& subItems, Callback callback);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return m_subItems; }
    // Out-of-range indexes are ignored (with a log line).
    void setSelectedIndex(int index);
    int getSelectedIndex() const { return m_selectedIndex; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemToggle() = default;

private:
    std::vector<RefPtr<MenuItem>> m_subItems;
    int m_selectedIndex = -1;
};

} // namespace engine
