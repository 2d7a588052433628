// VNRadioMenu: a menu in which one item stays selected (the current item). Pressing an item lights
// it in place of the current one; lifting on it, or anywhere outside the items, makes it current
// and activates it. Lifting on another item, or a cancelled touch, lights the current item again
// and fires nothing. Sliding onto another item moves the light with the finger.
#pragma once

#include "engine/menu/Menu.hpp"

#include <vector>

class VNRadioMenu : public engine::Menu {
public:
    static engine::RefPtr<VNRadioMenu> createWithArray(const std::vector<engine::MenuItem*>& items);

    // Unselects the previous current item and makes `item` current; the caller selects `item`.
    void setSelectedRadioItem(engine::MenuItem* item);
    engine::MenuItem* getCurrentItem() const { return m_currentItem.get(); }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void onExit() override;

protected:
    VNRadioMenu() = default;

private:
    void restoreCurrent();

    engine::RefPtr<engine::MenuItem> m_currentItem;
    engine::RefPtr<engine::MenuItem> m_trackedItem;
    bool m_tracking = false;
};
