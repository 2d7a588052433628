/*
 * Carries one touch from press to release over the menu's child items, and lines those children up
 * in a column or row. A touch is claimed in touchBegan, each move hit-tests again and shifts the
 * pressed look through track(), and touchEnded ends the tracking before it activates anything.
 * m_tracking says that a touch is held, while m_selectedItem may be null during that time because
 * the finger can slide off every item.
 */
#include "engine/menu/Menu.hpp"

#include "engine/input/Touch.hpp"

namespace engine {

RefPtr<Menu> Menu::create() { return create(std::vector<MenuItem*>{}); }

RefPtr<Menu> Menu::create(const std::vector<MenuItem*>& items)
{
    return adoptIfInit(new Menu(), &Menu::initWithItems, items);
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items)
{
    if (!Layer::init()) return false;
    setPosition(Vec2(0, 0));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setTouchPriority(kDefaultTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

void Menu::alignItemsVerticallyWithPadding(float padding)
{
    const auto& children = getChildren();
    // Starts one padding below zero because the loop adds a padding per child, one more than there
    // are gaps. Heights 20 and 30 with padding 5 give -5 + 25 + 35 = 55, so y starts at 27.5 and
    // the centres land at 17.5 and -12.5.
    float height = -padding;
    for (const RefPtr<Node>& child : children) height += child->getContentSize().height * child->getScaleY() + padding;
    float y = height * 0.5f;
    for (const RefPtr<Node>& child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(Vec2(0, y - h * 0.5f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding)
{
    const auto& children = getChildren();
    float width = -padding;
    for (const RefPtr<Node>& child : children) width += child->getContentSize().width * child->getScaleX() + padding;
    // Runs left to right from the negative half width, whereas the vertical layout starts at the
    // positive half and counts down.
    float x = -width * 0.5f;
    for (const RefPtr<Node>& child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(Vec2(x + w * 0.5f, 0));
        x += w + padding;
    }
}

bool Menu::canClaimTouches() const { return m_enabled && isRunning() && isVisibleInTree(); }

MenuItem* Menu::itemForTouch(Touch* touch) const
{
    const Vec2 location = touch->getLocation();
    const auto& children = getChildren();
    // From the top of the drawing order down, so the item drawn over another gets the touch.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(location)) return item;
    }
    return nullptr;
}

void Menu::track(MenuItem* item)
{
    // Staying on the same item must not send it unselected() and selected() again on each move.
    if (item == m_selectedItem.get()) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

bool Menu::touchBegan(Touch* touch)
{
    // A second finger is refused while the first is tracked, so m_selectedItem belongs to one
    // touch.
    if (m_tracking || !canClaimTouches()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    track(item);
    return true;
}

void Menu::touchMoved(Touch* touch)
{
    if (!m_tracking) return;
    track(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch)
{
    if (!m_tracking) return;
    m_tracking = false;
    // The menu may be hidden or disabled while the finger is down: then nothing fires.
    MenuItem* item = canClaimTouches() ? itemForTouch(touch) : nullptr;
    // The release must hit the item that already shows the pressed look, otherwise nothing fires.
    // The reference is taken here because track(nullptr) drops the one in m_selectedItem.
    RefPtr<MenuItem> chosen = item == m_selectedItem.get() ? m_selectedItem : RefPtr<MenuItem>();
    // The pressed look goes before the callback runs, so an item that changes its appearance in
    // activate() starts from the unpressed state.
    track(nullptr);
    if (chosen) {
        RefPtr<Menu> keepAlive(this);   // the callback may take the menu out of the tree
        chosen->activate();
    }
}

void Menu::touchCancelled(Touch* touch)
{
    (void)touch;
    m_tracking = false;
    track(nullptr);
}

void Menu::onExit()
{
    // Leaving the stage in mid-touch forgets the touch, so a late move or end returns early.
    m_tracking = false;
    track(nullptr);
    Layer::onExit();
}

} // namespace engine
