/*
 * Translates SDL events into the host's touch, key and text calls. Mouse and finger events go to
 * the host at once in screen pixels, whereas swipes made by keys or the wheel are queued in
 * m_steps and played by step(), one entry per call, in design coordinates. m_mouseDown and
 * m_finger record which real pointer owns the single touch; each blocks the other, and either one
 * holds the queue back. Key presses are offered to an open text entry first, then to a ringing
 * alarm, then to the game.
 */
#include "host/desktop/InputMapper.hpp"

#include "engine/input/KeyDispatcher.hpp"
#include "engine/input/WheelDispatcher.hpp"
#include "engine/scene/GLView.hpp"
#include "host/desktop/DesktopHost.hpp"

#include <SDL.h>

namespace host {

engine::Vec2 InputMapper::windowToScreenPixels(float x, float y) const
{
    // Window coordinates may be smaller than the drawable's pixels (high-density screens).
    SDL_Window* window = m_host.m_window;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // An 800x600 window with a 1600x1200 drawable gives a factor of 2, so (100, 50) becomes (200,
    // 100). A side reported as 0 falls back to 1, which also avoids dividing by zero.
    float sx = ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return {x * sx, y * sy};
}

void InputMapper::queueCentreTap()
{
    engine::Size size = engine::GLView::shared().getVisibleSize();
    engine::Vec2 centre(size.width / 2, size.height / 2);
    m_steps.push_back({Phase::Began, centre});
    m_steps.push_back({Phase::Ended, centre});
}

void InputMapper::queueSwipe(int direction)
{
    engine::Size size = engine::GLView::shared().getVisibleSize();
    engine::Vec2 from(size.width / 2, size.height / 2);
    engine::Vec2 delta;
    // Design y grows upwards, so down is negative. Any value other than 0, 1 or 2 is taken as up.
    switch (direction) {
    case 0: delta = {size.width * kSwipeShare, 0}; break;
    case 1: delta = {-size.width * kSwipeShare, 0}; break;
    case 2: delta = {0, -size.height * kSwipeShare}; break;
    default: delta = {0, size.height * kSwipeShare}; break;
    }
    m_steps.push_back({Phase::Began, from});
    // Six frames make one Began, four Moved at t = 1/5 to 4/5, and one Ended at the full distance.
    // On a width of 1000 a swipe right goes through x = 500, 580, 660, 740, 820 and 900.
    for (int i = 1; i < kSwipeFrames - 1; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(kSwipeFrames - 1);
        m_steps.push_back({Phase::Moved, {from.x + delta.x * t, from.y + delta.y * t}});
    }
    m_steps.push_back({Phase::Ended, {from.x + delta.x, from.y + delta.y}});
}

void InputMapper::step()
{
    // A key gesture waits while a real finger or button is down: one touch at a time.
    if (m_steps.empty() || m_mouseDown || m_finger >= 0) return;
    // Copied, since pop_front destroys the queued element.
    Step s = m_steps.front();
    m_steps.pop_front();
    switch (s.phase) {
    case Phase::Began: m_host.touchBegan(s.design.x, s.design.y); break;
    case Phase::Moved: m_host.touchMoved(s.design.x, s.design.y); break;
    case Phase::Ended: m_host.touchEnded(s.design.x, s.design.y); break;
    }
}

void InputMapper::handleKey(const SDL_Event& event, bool down)
{
    const SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_LCTRL || key == SDLK_RCTRL) {
        // Letting go of one Ctrl key while the other is still down keeps the modifier set, so the
        // hold goes on.
        const bool held = down || (SDL_GetModState() & KMOD_CTRL) != 0;
        // Queues one swipe per hold: key repeats and a second Ctrl key add none. This has to run
        // before setSkipKeyHeld, because it needs the state from before this press.
        if (down && !event.key.repeat && !m_host.isSkipKeyHeld() && !m_host.isInputTaken()) queueSwipe(0);
        m_host.setSkipKeyHeld(held);
        return;
    }
    // Releases and repeats matter only to Ctrl above. Everything below acts once per press, so
    // holding Backspace erases one character.
    if (!down || event.key.repeat) return;
    // An open text entry swallows all remaining keys, so typing "m" or "s" triggers no menu or
    // snooze. The characters themselves arrive through SDL_TEXTINPUT.
    if (m_host.isTextEntryOpen()) {
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) m_host.commitTextEntry();
        else if (key == SDLK_BACKSPACE) m_host.eraseTextEntryCharacter();
        else if (key == SDLK_ESCAPE) m_host.cancelTextEntry();
        return;
    }
    // A ringing alarm takes Enter (stop) and S (snooze) before the game.
    AlarmService& alarms = m_host.launcher().alarms();
    // Other keys, Space and Escape among them, still reach the game while an alarm rings.
    if (alarms.ringing() && (key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_s)) {
        if (key == SDLK_s) alarms.snooze();
        else alarms.stop();
        return;
    }
    switch (key) {
    case SDLK_ESCAPE: m_host.pressKey(engine::Key::Escape); break;
    case SDLK_F1:
    case SDLK_m: m_host.pressKey(engine::Key::Menu); break;
    case SDLK_UP: m_host.pressKey(engine::Key::Up); break;
    case SDLK_DOWN: m_host.pressKey(engine::Key::Down); break;
    case SDLK_LEFT: m_host.pressKey(engine::Key::Left); break;
    case SDLK_RIGHT: m_host.pressKey(engine::Key::Right); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: m_host.pressKey(engine::Key::Enter); break;
    default: break;
    }
}

void InputMapper::handleWheel(const SDL_Event& event)
{
    if (event.wheel.which == SDL_TOUCH_MOUSEID || m_host.isInputTaken()) return;
    // Touch pads report fractions of a notch; a wheel reports whole ones.
    float notches = event.wheel.preciseY != 0 ? event.wheel.preciseY : static_cast<float>(event.wheel.y);
    // SDL reverses the sign for flipped ("natural") scrolling; undoing that keeps positive meaning
    // wheel up.
    if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
    if (notches == 0) return;
    // A list under the pointer scrolls; anywhere else the wheel up is the swipe up.
    const engine::Vec2 pointer = windowToScreenPixels(static_cast<float>(event.wheel.mouseX),
                                                      static_cast<float>(event.wheel.mouseY));
    if (engine::WheelDispatcher::shared().handleWheel(pointer, notches)) return;
    // The amount does not matter here: 0.25 or 3 notches in one event queue the same single swipe.
    // Wheel down outside a list does nothing.
    if (notches > 0) queueSwipe(3);
}

void InputMapper::handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // Only noted; whoever polls isQuitRequested() decides when to stop.
        m_quit = true;
        break;
    case SDL_KEYDOWN:
        handleKey(event, true);
        break;
    case SDL_KEYUP:
        handleKey(event, false);
        break;
    case SDL_TEXTINPUT:
        m_host.appendTextEntry(event.text.text);
        break;
    case SDL_TEXTEDITING:
        m_host.setTextEntryComposition(event.edit.text);
        break;
    case SDL_MOUSEWHEEL:
        handleWheel(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // Touch screens also send mouse events; the finger events below carry those.
        if (event.button.which == SDL_TOUCH_MOUSEID || m_finger >= 0) break;
        // Acts on the press and starts no touch, so its release needs no handling. It is ignored
        // while the left button is down.
        if (event.button.button == SDL_BUTTON_RIGHT && !m_mouseDown) {
            m_host.rightClickAtScreen(windowToScreenPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        }
        if (event.button.button != SDL_BUTTON_LEFT) break;
        m_mouseDown = true;
        m_host.touchBeganAtScreen(windowToScreenPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID || m_finger >= 0) break;
        const engine::Vec2 at = windowToScreenPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        if (m_mouseDown) m_host.touchMovedAtScreen(at);
        else m_host.hoverAtScreen(at);
        break;
    }
    case SDL_MOUSEBUTTONUP:
        // A release counts only after a press that was accepted above, so the host gets no end
        // without a beginning.
        if (!m_mouseDown || event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        m_mouseDown = false;
        m_host.touchEndedAtScreen(windowToScreenPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (m_mouseDown) break;
        // The first finger down claims the touch until it lifts. Events of further fingers fail
        // the id test that follows and are dropped.
        if (event.type == SDL_FINGERDOWN && m_finger < 0) m_finger = static_cast<long long>(event.tfinger.fingerId);
        if (static_cast<long long>(event.tfinger.fingerId) != m_finger) break;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_host.m_window, &ww, &wh);
        // SDL gives finger positions as fractions of the window, so they are scaled to window
        // units first: 0.5 in a window 800 wide is 400, which is then converted to pixels like a
        // mouse position.
        engine::Vec2 p = windowToScreenPixels(event.tfinger.x * static_cast<float>(ww), event.tfinger.y * static_cast<float>(wh));
        if (event.type == SDL_FINGERDOWN) m_host.touchBeganAtScreen(p);
        else if (event.type == SDL_FINGERMOTION) m_host.touchMovedAtScreen(p);
        else {
            // Frees the touch, so that the mouse, another finger or the waiting queue can go on.
            m_finger = -1;
            m_host.touchEndedAtScreen(p);
        }
        break;
    }
    case SDL_WINDOWEVENT:
        m_host.handleWindowEvent(event.window.event);
        break;
    default:
        break;
    }
}

} // namespace host
