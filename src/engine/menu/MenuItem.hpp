// MenuItem: one touchable entry of a Menu. Activation runs the item's callback (with the item)
// while the item is enabled; selected/unselected show the pressed look while a touch rests on
// it. Items draw nothing themselves: their looks are children (images, captions, plates), and
// their colour and opacity cascade into those children, so fading a menu reaches every caption.
#pragma once

#include "engine/scene/Node.hpp"

#include <functional>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    static RefPtr<MenuItem> create(Callback callback = nullptr);
    bool init(Callback callback);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    // Runs the callback when enabled. The item stays alive until the callback returns, even if
    // the callback removes it (or its menu) from the tree.
    virtual void activate();
    virtual void selected() { m_selected = true; }
    virtual void unselected() { m_selected = false; }
    bool isSelected() const { return m_selected; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    // True when the design-space point lies on the item's content rectangle (in its own space,
    // so scale, rotation and the anchor count).
    bool containsWorldPoint(const Vec2& worldPoint) const;

    bool supportsColorOpacity() const override { return true; }

protected:
    MenuItem() = default;

private:
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

} // namespace engine
