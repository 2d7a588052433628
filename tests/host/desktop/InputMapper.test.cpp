// A desk player's input reaches the game as a phone player's would: the window's keys, wheel
// and mouse become the taps, swipes and hardware keys the real gesture layer and key dispatcher
// already understand; an open text box takes the keyboard instead.
#include "engine/input/GestureLayer.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/input/RightClickDispatcher.hpp"
#include "engine/input/WheelDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "host/desktop/InputMapper.hpp"
#include "support/TestAssets.hpp"
#include "tests/host/support/RecordingListener.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// Each test feeds hand-made SDL events to the desktop host's InputMapper, runs a few frames and
// then compares what arrived with a list of strings. The recorders below stand at the far ends:
// PlayerLayer behind the gesture code, KeyRecorder behind the key dispatcher, the two left-half
// lists behind the wheel and right-click dispatchers, and the listener for the text box. The order
// is events, then run(), then the check, because gestures play out over frames. GLView, Director
// and the dispatchers are shared by the whole process, so the fixture resets the Director, and
// handlers registered by address are removed before they go.
struct PlayerLayer : engine::GestureLayer {
    std::vector<std::string> seen;
    static engine::RefPtr<PlayerLayer> create() { return engine::makeRef<PlayerLayer>(); }
    void xtTapGesture(const engine::Vec2& p) override
    {
        // Rounding hides float noise, but a half goes away from zero: a y of 202.5 is written down
        // as 203.
        seen.push_back("tap " + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.y)));
    }
    void xtSwipeGesture(int direction, float, float) override { seen.push_back("swipe " + std::to_string(direction)); }
};

struct KeyRecorder : engine::KeyHandler {
    std::vector<std::string> seen;
    void keyBackClicked() override { seen.push_back("back"); }
    void keyMenuClicked() override { seen.push_back("menu"); }
};

SDL_Event key(SDL_Keycode code, bool down, bool repeat = false)
{
    // SDL_Event is a union; the braces zero it, so fields a test does not set, such as modifiers,
    // read as none.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    // While a key is held SDL sends further key-down events with repeat set; this flag is the only
    // difference between such an event and a fresh press.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A turn of the wheel with the pointer at window pixel (x, y).
SDL_Event wheel(int notches, int x = 0, int y = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// A list that covers the left half of the screen and writes down the turns it takes.
struct LeftHalfList : engine::WheelHandler {
    std::vector<std::string> seen;
    bool wheelScrolled(const engine::Vec2& point, float notches) override
    {
        // The design is 480 points wide, so 240 is the middle. Returning false declines the turn,
        // which leaves it free to become the backlog swipe.
        if (point.x >= 240) return false;
        seen.push_back("scroll " + std::to_string(std::lround(point.x)) + "," + std::to_string(std::lround(point.y)) +
                       " by " + std::to_string(std::lround(notches)));
        return true;
    }
};

SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    // Motion and button events lay out their fields differently inside the union, so x, y and
    // which must be written through the member that fits the type. A motion ignores the button
    // argument.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
        e.button.which = which;
    }
    return e;
}

class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 1280 / 480 and 720 / 270 are both 8/3, so pixels and points differ by one factor on both
        // axes, and the expected points below follow from it.
        engine::GLView::shared().setFrameSize({1280, 720});
        engine::GLView::shared().setDesignResolutionSize({480, 270});
        engine::Director::shared().reset();
        scene = engine::Scene::create();
        layer = PlayerLayer::create();
        scene->addChild(layer.get());
        engine::Director::shared().runWithScene(scene.get());
        // The host does not exist yet, so this frame turns the Director alone; run() tests
        // `desktop` for this reason.
        run(1);
        engine::KeyDispatcher::shared().addHandler(&keys);
        host::DesktopHostConfig c;
        c.resourceDirectory = dir.str();
        c.headless = true;
        desktop = std::make_unique<host::DesktopHost>(c);
        desktop->setListener(&listener);
    }
    void TearDown() override
    {
        // The dispatcher outlives the fixture and was given the address of a member, so the
        // handler has to leave before `keys` is destroyed.
        engine::KeyDispatcher::shared().removeHandler(&keys);
        engine::Director::shared().reset();
    }
    void run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            if (desktop) {
                // The host's share of the frame comes before the Director's, so input played out
                // in this frame reaches the scene in the same frame.
                desktop->pumpEvents();
                desktop->beginFrame();
            }
            engine::Director::shared().mainLoop();
        }
    }
    std::vector<std::string> gestures()
    {
        std::vector<std::string> out;
        // The swap empties the layer's record, so each call returns just the gestures since the
        // last one and cases do not leak into each other.
        out.swap(layer->seen);
        return out;
    }

    hosttest::LogRecorder log;
    hosttest::ScratchDir dir;
    hosttest::RecordingListener listener;
    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<PlayerLayer> layer;
    KeyRecorder keys;
    // Declared last and so destroyed first, while the listener and the scratch directory it was
    // given still exist.
    std::unique_ptr<host::DesktopHost> desktop;
};

TEST_F(InputMapperTest, DeskKeysBecomeTheTapsSwipesAndKeysTheGameKnows)
{
    struct Case {
        std::vector<SDL_Event> events;
        std::vector<std::string> gestures;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {{key(SDLK_RETURN, true)}, {"tap 240,135"}, {}},
        {{key(SDLK_SPACE, true), key(SDLK_SPACE, true, true)}, {"tap 240,135"}, {}},   // held: one tap
        {{key(SDLK_LCTRL, true), key(SDLK_LCTRL, true, true), key(SDLK_LCTRL, false)}, {"swipe 0"}, {}},
        {{wheel(1)}, {"swipe 3"}, {}},
        {{wheel(-1)}, {}, {}},
        {{key(SDLK_ESCAPE, true)}, {}, {"back"}},
        {{key(SDLK_F1, true), key(SDLK_m, true)}, {}, {"menu", "menu"}},
        {{key(SDLK_a, true)}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case of " << c.events.size() << " events, first key " << c.events[0].key.keysym.sym);
        for (const SDL_Event& e : c.events) desktop->input().handle(e);
        // A swipe is spread over kSwipeFrames frames. Running past its end lets it finish inside
        // its own case instead of showing up in the next.
        run(host::InputMapper::kSwipeFrames + 2);
        EXPECT_EQ(gestures(), c.gestures);
        EXPECT_EQ(keys.seen, c.keys);
        // Unlike gestures(), reading keys.seen does not empty it; without this the F1 case would
        // still begin with the "back" of the Escape case.
        keys.seen.clear();
    }
}

TEST_F(InputMapperTest, TheWheelScrollsTheListUnderThePointerAndElsewhereOpensTheBacklog)
{
    LeftHalfList list;
    engine::WheelDispatcher::shared().addHandler(&list, 0);
    // Window pixels at 8/3 a point: (160, 360) is design point (60, 135).
    desktop->input().handle(wheel(-2, 160, 360));
    desktop->input().handle(wheel(1, 160, 360));
    SDL_Event flipped = wheel(1, 160, 360);
    // SDL marks a wheel whose direction the system has reversed. The mapper undoes that, so a
    // flipped +1 reaches the list as -1.
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    desktop->input().handle(flipped);
    run(host::InputMapper::kSwipeFrames + 2);
    EXPECT_EQ(list.seen, (std::vector<std::string>{"scroll 60,135 by -2", "scroll 60,135 by 1", "scroll 60,135 by -1"}));
    EXPECT_TRUE(gestures().empty());
    // Pixel 1000 is point 375, right of the list's edge at 240, so the list declines and the turn
    // becomes the swipe.
    desktop->input().handle(wheel(1, 1000, 360));
    run(host::InputMapper::kSwipeFrames + 2);
    EXPECT_EQ(gestures(), (std::vector<std::string>{"swipe 3"}));
    engine::WheelDispatcher::shared().removeHandler(&list);
}

TEST_F(InputMapperTest, HeldCtrlIsKnownUntilItIsLetGo)
{
    desktop->input().handle(key(SDLK_RCTRL, true));
    EXPECT_TRUE(desktop->isSkipKeyHeld());
    run(10);
    EXPECT_TRUE(desktop->isSkipKeyHeld());
    desktop->input().handle(key(SDLK_RCTRL, false));
    EXPECT_FALSE(desktop->isSkipKeyHeld());
    // Read once, after the release: the press, ten held frames and the letting go together gave a
    // single swipe.
    EXPECT_EQ(gestures(), (std::vector<std::string>{"swipe 0"}));
}

TEST_F(InputMapperTest, MouseIsOneTouchInDesignPointsAndTouchScreenEchoesAreIgnored)
{
    // 1280 × 720 pixels show 480 × 270 points: 8/3 pixels a point, y turned upwards.
    desktop->input().handle(mouse(SDL_MOUSEBUTTONDOWN, 320, 180));
    // A frame passes between press and release, as it would with a real click.
    run(1);
    desktop->input().handle(mouse(SDL_MOUSEBUTTONUP, 320, 180));
    run(1);
    // 320 × 3/8 is 120. 180 × 3/8 is 67.5 down from the top, so 270 - 67.5 = 202.5 from the
    // bottom, rounded to 203.
    EXPECT_EQ(gestures(), (std::vector<std::string>{"tap 120,203"}));

    // SDL also reports a finger as a mouse with this id, next to the finger event itself. Taking
    // both would count one touch twice.
    desktop->input().handle(mouse(SDL_MOUSEBUTTONDOWN, 200, 400, SDL_TOUCH_MOUSEID));
    desktop->input().handle(mouse(SDL_MOUSEBUTTONUP, 200, 400, SDL_TOUCH_MOUSEID));
    run(2);
    EXPECT_TRUE(gestures().empty());

    // A drag to the left is the game's left swipe.
    desktop->input().handle(mouse(SDL_MOUSEBUTTONDOWN, 900, 360));
    // Five moves, one a frame, carry the pointer 500 pixels or 187.5 points at a constant height,
    // so the gesture code sees a steady horizontal drag.
    for (int x = 800; x >= 400; x -= 100) {
        run(1);
        desktop->input().handle(mouse(SDL_MOUSEMOTION, x, 360));
    }
    run(1);
    desktop->input().handle(mouse(SDL_MOUSEBUTTONUP, 400, 360));
    run(1);
    EXPECT_EQ(gestures(), (std::vector<std::string>{"swipe 1"}));
}

TEST_F(InputMapperTest, OpenTextBoxTakesTheKeyboard)
{
    desktop->showTextField("ab");
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL's text field is a fixed array, so the copy is bounded by its size; the two characters
    // take six bytes of UTF-8 and a terminator.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "朱音");
    desktop->input().handle(text);
    EXPECT_EQ(desktop->textEntryText(), "ab朱音");
    desktop->input().handle(key(SDLK_BACKSPACE, true));
    EXPECT_EQ(desktop->textEntryText(), "ab朱");   // one character, not one byte
    // SDL delivers typed letters as text events; a key-down alone carries no text.
    desktop->input().handle(key(SDLK_m, true));   // typed into the box, not the menu key
    desktop->input().handle(key(SDLK_ESCAPE, true));
    run(1);
    EXPECT_TRUE(keys.seen.empty());
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"text ab"}));   // Esc gives back the text it opened with

    desktop->showTextField("");
    desktop->input().handle(text);
    // With the box open the wheel is swallowed as well; the run below is long enough for a swipe
    // to have shown if one had started.
    desktop->input().handle(wheel(1));
    desktop->input().handle(key(SDLK_RETURN, true));
    run(host::InputMapper::kSwipeFrames + 2);
    EXPECT_EQ(listener.take(), (std::vector<std::string>{"text 朱音"}));
    EXPECT_TRUE(gestures().empty());
}

} // namespace

// A list covering the left half of the screen that takes right-clicks as long presses.
struct LeftHalfPresses : engine::RightClickHandler {
    std::vector<std::string> seen;
    bool rightClicked(const engine::Vec2& point) override
    {
        // Declining here is what lets the click go on to become Esc.
        if (point.x >= 240) return false;
        seen.push_back("press " + std::to_string(std::lround(point.x)) + "," + std::to_string(std::lround(point.y)));
        return true;
    }
};

TEST_F(InputMapperTest, TheRightButtonIsALongPressOnAListAndEscElsewhere)
{
    LeftHalfPresses list;
    engine::RightClickDispatcher::shared().addHandler(&list);
    desktop->input().handle(mouse(SDL_MOUSEBUTTONDOWN, 160, 360, 0, SDL_BUTTON_RIGHT));
    desktop->input().handle(mouse(SDL_MOUSEBUTTONUP, 160, 360, 0, SDL_BUTTON_RIGHT));
    run(2);
    EXPECT_EQ(list.seen, (std::vector<std::string>{"press 60,135"}));
    EXPECT_TRUE(keys.seen.empty());
    desktop->input().handle(mouse(SDL_MOUSEBUTTONDOWN, 1000, 360, 0, SDL_BUTTON_RIGHT));
    run(2);
    EXPECT_EQ(keys.seen, (std::vector<std::string>{"back"}));   // Esc, which no back button took
    EXPECT_TRUE(gestures().empty()) << "the right button never touches";
    // A touch screen's echo is no click.
    desktop->input().handle(mouse(SDL_MOUSEBUTTONDOWN, 160, 360, SDL_TOUCH_MOUSEID, SDL_BUTTON_RIGHT));
    run(2);
    // The list's record was not cleared, so a size still at 1 means the echo added no second
    // press.
    EXPECT_EQ(list.seen.size(), 1u);
    engine::RightClickDispatcher::shared().removeHandler(&list);
}
