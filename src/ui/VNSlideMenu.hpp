// VNSlideMenu: a gauge of items (volume flowers, speed steps): the first n items are lit. A touch
// lights up to the item under it and follows the finger; past the first item's left edge nothing
// is lit. Lifting commits and activates the item lit last (or commits nothing, left of the first);
// lifting on another item than the one followed only ends the touch; a cancelled touch returns
// the gauge to the committed item. The delegate hears every change of the lit count.
#pragma once

#include "engine/menu/Menu.hpp"

#include <vector>

class VNSlideMenu;

class VNSlideMenuDelegate {
public:
    virtual ~VNSlideMenuDelegate() = default;
    virtual void slideMenuDidSelectCount(VNSlideMenu* menu, int count) = 0;
};

class VNSlideMenu : public engine::Menu {
public:
    // The items in gauge order; none are lit.
    static engine::RefPtr<VNSlideMenu> createWithArray(const std::vector<engine::MenuItem*>& items);

    int getSelectedCount() const;
    // Lights the first n; tells the delegate in every case.
    void setSelectedCount(int count);
    // Lights the items up to and including `item` (null: none); tells the delegate when the count changed.
    void setSelectedToItem(engine::MenuItem* item);

    // Borrowed: the delegate outlives the menu.
    void setSlideDelegate(VNSlideMenuDelegate* delegate) { m_slideDelegate = delegate; }
    engine::MenuItem* getCommittedItem() const { return m_committedItem.get(); }

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

protected:
    VNSlideMenu() = default;

private:
    std::vector<engine::MenuItem*> items() const;   // borrowed: the children, in gauge order
    bool isLeftOfFirstItem(engine::Touch* touch) const;
    void light(int count);

    engine::RefPtr<engine::MenuItem> m_committedItem;
    engine::RefPtr<engine::MenuItem> m_trackedItem;
    bool m_tracking = false;
    VNSlideMenuDelegate* m_slideDelegate = nullptr;
};
