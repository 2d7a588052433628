/*
 * Gives a menu entry its callback, its centred anchor and its hit test, which a menu combines by
 * testing the point first and calling activate() on release.
 */
#include "engine/menu/MenuItem.hpp"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback)
{
    return adoptIfInit(new MenuItem(), &MenuItem::init, std::move(callback));
}

bool MenuItem::init(Callback callback)
{
    m_callback = std::move(callback);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void MenuItem::activate()
{
    if (!m_enabled || !m_callback) return;
    RefPtr<MenuItem> keepAlive(this);
    // Running a copy keeps the function object alive even if setCallback() is called from inside
    // it.
    Callback callback = m_callback;   // the callback may replace itself
    callback(this);
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const
{
    // The point is brought into the item's space, so the test stays a plain rectangle from (0, 0)
    // to the content size.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

} // namespace engine
