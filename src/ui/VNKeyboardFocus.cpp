/*
 * Moves a focus among a screen's buttons by key or pointer and activates the focused one on Enter.
 * The node registers with the shared key and hover dispatchers between onEnter and onExit, and
 * both kinds of input end in setFocused, which takes the pressed look from the old button and
 * gives it to the new. The focus is read through getFocused, so a button that is hidden, disabled
 * or off screen counts as unfocused. The handlers return true when they have used the event.
 */
#include "ui/VNKeyboardFocus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Buttons whose centres lie within this many points of each other vertically share a row.
constexpr float kRowTolerance = 4;

engine::Vec2 centreOf(const engine::MenuItem* button)
{
    const engine::Size size = button->getContentSize();
    return button->convertToWorldSpace({size.width / 2, size.height / 2});
}
} // namespace

engine::RefPtr<VNKeyboardFocus> VNKeyboardFocus::create(const std::vector<engine::MenuItem*>& buttons,
                                                        std::size_t defaultIndex, bool modal)
{
    return engine::adoptIfInit(new VNKeyboardFocus(), &VNKeyboardFocus::init, buttons, defaultIndex, modal);
}

bool VNKeyboardFocus::init(const std::vector<engine::MenuItem*>& buttons, std::size_t defaultIndex, bool modal)
{
    setButtons(buttons, defaultIndex);
    m_modal = modal;
    return true;
}

void VNKeyboardFocus::setButtons(const std::vector<engine::MenuItem*>& buttons, std::size_t defaultIndex)
{
    m_buttons.clear();
    for (engine::MenuItem* button : buttons)
        if (button) m_buttons.emplace_back(button);
    m_defaultIndex = defaultIndex;
    if (std::find(m_buttons.begin(), m_buttons.end(), m_focused) == m_buttons.end()) m_focused.reset();
}

bool VNKeyboardFocus::isUsable(const engine::MenuItem* button)
{
    return button && button->isRunning() && button->isVisibleInTree() && button->isEnabled();
}

engine::MenuItem* VNKeyboardFocus::getFocused() const { return isUsable(m_focused.get()) ? m_focused.get() : nullptr; }

void VNKeyboardFocus::setFocused(engine::MenuItem* button)
{
    // Without this return, hovering repeatedly over the same button would run unselected and
    // selected on it each time.
    if (button == m_focused.get()) return;
    if (m_focused) m_focused->unselected();
    m_focused = button;
    if (m_focused) m_focused->selected();
}

// Walks outward from the focused button, skipping unusable ones, and gives null past either end.
// The index is signed so that stepping left from button 0 reaches −1 and ends the loop instead of
// wrapping to a huge value.
engine::MenuItem* VNKeyboardFocus::step(int direction) const
{
    std::size_t at = 0;
    while (at < m_buttons.size() && m_buttons[at] != m_focused) ++at;
    for (long i = static_cast<long>(at) + direction; i >= 0 && i < static_cast<long>(m_buttons.size()); i += direction)
        if (isUsable(m_buttons[static_cast<std::size_t>(i)].get())) return m_buttons[static_cast<std::size_t>(i)].get();
    return nullptr;
}

// Needs a focused button, which keyNavigationClicked checks before calling.
engine::MenuItem* VNKeyboardFocus::nearestInRow(bool above) const
{
    const engine::Vec2 from = centreOf(m_focused.get());
    // The nearest row first, then the nearest button in it; ties keep the reading order.
    engine::MenuItem* best = nullptr;
    float bestRow = std::numeric_limits<float>::max(), bestColumn = std::numeric_limits<float>::max();
    for (const auto& button : m_buttons) {
        if (!isUsable(button.get()) || button == m_focused) continue;
        const engine::Vec2 c = centreOf(button.get());
        const float rise = above ? c.y - from.y : from.y - c.y;
        // Drops the focused button's own row and whatever lies on the other side, where rise is
        // negative.
        if (rise <= kRowTolerance) continue;
        const float column = std::fabs(c.x - from.x);
        // A candidate wins by being more than 4 points nearer in height, or in the same row and
        // closer sideways. Going down from y = 100: a button at y = 60, 50 to the side, has rise
        // 40 and is taken; one at y = 58, 10 to the side, has rise 42, counts as the same row and
        // replaces it; one at y = 20 has rise 80 and is passed over.
        if (rise < bestRow - kRowTolerance || (std::fabs(rise - bestRow) <= kRowTolerance && column < bestColumn)) {
            best = button.get();
            // Keeps the smaller rise, so the row being compared against does not drift away as
            // slightly farther buttons of it are accepted.
            bestRow = std::min(bestRow, rise);
            bestColumn = column;
        }
    }
    return best;
}

bool VNKeyboardFocus::keyNavigationClicked(engine::Key key)
{
    if (!isRunning() || !isVisibleInTree()) return false;
    engine::MenuItem* focused = getFocused();
    if (key == engine::Key::Enter) {
        if (!focused) return false;
        engine::RefPtr<VNKeyboardFocus> keepAlive(this);   // the action may take the screen away
        // The action may also replace the button list, so this reference keeps the button alive
        // until activate returns.
        engine::RefPtr<engine::MenuItem> button(focused);
        button->activate();
        return true;
    }
    if (!focused) {
        // The first arrow lands on the default button (or the first usable one).
        engine::MenuItem* first =
            m_defaultIndex < m_buttons.size() && isUsable(m_buttons[m_defaultIndex].get()) ? m_buttons[m_defaultIndex].get()
                                                                                            : nullptr;
        if (!first) {
            m_focused.reset();
            first = step(1);
        }
        setFocused(first);
        return first != nullptr || m_modal;
    }
    engine::MenuItem* next = nullptr;
    switch (key) {
    case engine::Key::Left: next = step(-1); break;
    case engine::Key::Right: next = step(1); break;
    case engine::Key::Up: next = nearestInRow(true); break;
    case engine::Key::Down: next = nearestInRow(false); break;
    default: break;
    }
    // With no button that way the focus stays put, and the key still counts as used.
    if (next) setFocused(next);
    return true;
}

bool VNKeyboardFocus::pointerHovered(const engine::Vec2& designPoint)
{
    if (!isRunning() || !isVisibleInTree()) return false;
    // From the last button down, as a menu picks the one drawn on top.
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it) {
        if (isUsable(it->get()) && (*it)->containsWorldPoint(designPoint)) {
            setFocused(it->get());
            return true;
        }
    }
    return m_modal;
}

void VNKeyboardFocus::onEnter()
{
    Node::onEnter();
    engine::KeyDispatcher::shared().addHandler(this);
    engine::HoverDispatcher::shared().addHandler(this);
    // Coming back to a screen: its menus forgot every look while it was covered.
    if (m_focused) m_focused->selected();
}

void VNKeyboardFocus::onExit()
{
    engine::KeyDispatcher::shared().removeHandler(this);
    engine::HoverDispatcher::shared().removeHandler(this);
    Node::onExit();
}
