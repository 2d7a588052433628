// Menu: a layer at the origin that routes single touches to its items. It claims a touch only
// when the touch begins on a visible, enabled item while the menu is enabled and it and every
// ancestor are visible; a claimed touch is swallowed (default priority -128). While tracking,
// the pressed item follows the finger; lifting the finger activates the item under it, and a
// cancelled touch activates nothing. Item positions are in the menu's space, which is the parent's
// space as long as the menu stays at the origin. Colour and opacity cascade to the items.
#pragma once

#include "engine/menu/MenuItem.hpp"
#include "engine/scene/Layer.hpp"

#include <vector>

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static RefPtr<Menu> create();
    static RefPtr<Menu> create(const std::vector<MenuItem*>& items);
    bool initWithItems(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // Stacks the children top to bottom (or left to right), each taking its size × scale, with
    // `padding` points between them, the whole run centred on the menu's origin.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);
    static constexpr float kDefaultPadding = 5;

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    // The item being pressed, or null.
    MenuItem* getSelectedItem() const { return m_selectedItem.get(); }

    bool supportsColorOpacity() const override { return true; }
    void onExit() override;

protected:
    Menu() = default;
    // The topmost visible, enabled item under the touch, or null.
    virtual MenuItem* itemForTouch(Touch* touch) const;
    bool canClaimTouches() const;

private:
    void track(MenuItem* item);

    bool m_enabled = true;
    bool m_tracking = false;
    RefPtr<MenuItem> m_selectedItem;
};

} // namespace engine
