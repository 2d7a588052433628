/*
 * Wraps a label as a menu item, taking its size once at creation and swapping its colour when the
 * enabled state changes. The colour to restore is remembered at the moment of disabling, so a
 * colour given to the label while enabled survives.
 */
#include "engine/menu/MenuItemLabel.hpp"

#include "engine/base/Log.hpp"

namespace engine {

RefPtr<MenuItemLabel> MenuItemLabel::create(Node* label, Callback callback)
{
    return adoptIfInit(new MenuItemLabel(), &MenuItemLabel::initWithLabel, label, std::move(callback));
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback)
{
    if (!label) {
        log("[Error] -- create label item failed: no label, no item");
        return false;
    }
    if (!init(std::move(callback))) return false;
    m_label = label;
    m_enabledColor = label->getColor();
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(Vec2(0, 0));
    addChild(label);
    const Size& size = label->getContentSize();
    // The label keeps its own scale, so the touch area must include it: a 100 × 20 label at scale
    // 0.5 gives a 50 × 10 item.
    setContentSize(Size(size.width * label->getScaleX(), size.height * label->getScaleY()));
    return true;
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Only a real change counts: disabling twice would otherwise store the grey as the colour to
    // restore.
    if (enabled != isEnabled()) {
        if (!enabled) m_enabledColor = m_label->getColor();
        m_label->setColor(enabled ? m_enabledColor : kDisabledColor);
    }
    MenuItem::setEnabled(enabled);
}

} // namespace engine
