// VNKeyboardFocus: a desk player's way through a screen's buttons. Added to a screen with its
// buttons in reading order, it follows the arrow keys: Left and Right step back and forth along
// that order, Up and Down go to the nearest button of the row above or below; nothing wraps.
// The first arrow focuses the default button. Enter acts as a tap on the focused button (its
// sound, then its action). A button the mouse rests on takes the focus. The focused button shows
// its pressed look. With nothing focused, Enter is left to the host (which taps the centre).
// A modal focus (a dialog's) also takes the arrows and the pointer where it has no button, so the
// screen under it never moves. It listens while it is on screen; a phone never sends these keys.
#pragma once

#include "engine/input/HoverDispatcher.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/menu/MenuItem.hpp"
#include "engine/scene/Node.hpp"

#include <vector>

class VNKeyboardFocus : public engine::Node, public engine::KeyHandler, public engine::HoverHandler {
public:
    // `buttons` in reading order; `defaultIndex` is focused by the first arrow.
    static engine::RefPtr<VNKeyboardFocus> create(const std::vector<engine::MenuItem*>& buttons,
                                                  std::size_t defaultIndex = 0, bool modal = false);
    bool init(const std::vector<engine::MenuItem*>& buttons, std::size_t defaultIndex, bool modal);

    // A new set of buttons (a screen that changed one); the focus stays if its button is still there.
    void setButtons(const std::vector<engine::MenuItem*>& buttons, std::size_t defaultIndex);

    // Null when nothing has the focus (or the focused button is hidden or disabled).
    engine::MenuItem* getFocused() const;
    void setFocused(engine::MenuItem* button);

    bool keyNavigationClicked(engine::Key key) override;
    bool pointerHovered(const engine::Vec2& designPoint) override;

    void onEnter() override;
    void onExit() override;

protected:
    VNKeyboardFocus() = default;

private:
    static bool isUsable(const engine::MenuItem* button);
    engine::MenuItem* step(int direction) const;          // along the reading order
    engine::MenuItem* nearestInRow(bool above) const;     // the row above (true) or below

    std::vector<engine::RefPtr<engine::MenuItem>> m_buttons;
    std::size_t m_defaultIndex = 0;
    bool m_modal = false;
    engine::RefPtr<engine::MenuItem> m_focused;
};
