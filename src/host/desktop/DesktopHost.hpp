// DesktopHost: the host a player at a desk gets — SDL2 window input, the audio mixer, FFmpeg
// movies, packaged assets from the resource directory, a text box, the desktop's web opener,
// clipboard and message boxes. Headless (no window): the same services without a device; the
// mixer moves 1/60 s per frame, so every completion and level report is repeatable in tests.
//
// The main loop, once per frame and before Director::mainLoop():
//     host.pumpEvents();   // window input → touches and keys (windowed only)
//     host.beginFrame();   // headless mixing, movie time, reports delivered in order
// and gives the director the host's drawing context (wrapContext), which draws the movie and
// the text box over the scene. Reports raised on the audio thread (a sound's end, the voice
// going into and out of sound) are queued and delivered on the engine thread at the next
// beginFrame(), in the order they happened; so are the host's own completions.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "host/Host.hpp"
#include "host/desktop/AssetStore.hpp"
#include "host/desktop/DesktopLauncher.hpp"
#include "host/desktop/audio/DesktopSound.hpp"
#include "host/desktop/movie/MoviePlayer.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {
class GLContext;
}

namespace host {

class InputMapper;
class HostOverlay;

struct DesktopHostConfig {
    std::string resourceDirectory;     // the built content
    std::string sdResourceDirectory;   // a second resource directory; empty: none "mounted"
    std::string writableDirectory;     // saves, settings, the database; share posts are kept there too
    bool headless = false;             // no sound device, no window
};

class DesktopHost : public Host {
public:
    explicit DesktopHost(DesktopHostConfig config);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the sound device unless headless (without one, sound keeps the frame clock).
    void start();
    // The game's window (borrowed; null when headless): input, clipboard, dialogs, orientation.
    void setWindow(SDL_Window* window);
    bool isHeadless() const { return m_config.headless || !m_window; }
    // The context the director should draw with: `real` plus the host's movie and text box on
    // top. Call again after the context is recreated. Borrowed; lives as long as the host.
    engine::GLContext* wrapContext(engine::GLContext* real);

    // Reads the window's events and feeds the touch and key dispatchers, and plays one frame of
    // key gestures. Returns false once the player asked to close the window.
    bool pumpEvents();
    // Sleeps up to `seconds`, handling window input as it arrives (no key gesture steps: those
    // go by frames). False once the player asked to close the window. Headless: sleeps.
    bool waitForInput(double seconds);
    void beginFrame();

    // Minimised / restored windows: the program's background and foreground entries. Sound
    // holds still while in the background.
    void setLifecycleHandler(std::function<void(bool background)> handler) { m_lifecycle = std::move(handler); }
    void setInBackground(bool background);
    bool isInBackground() const { return m_inBackground; }

    // Input entry for whatever plays the player's part (the window, the drive file), in design
    // points: a movie on screen takes a tap as "end the movie", an open text box takes no
    // touch; anything else goes to the touch dispatcher.
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);
    // True while a movie or the text box has the input.
    bool isInputTaken() const { return isMoviePlaying() || isTextEntryOpen(); }
    // A desk player's key (the window's, or a drive file's): back and menu go to the game as the
    // hardware keys; the arrows to the keyboard focus; Enter to the focused button, or, where
    // nothing has the focus (and over a movie), a tap at the centre of the screen.
    void pressKey(engine::Key key);
    // The mouse rests at a design point with no button down (not over a movie or the text box).
    void hover(float x, float y);
    // The mouse's right button pressed at a design point: a list under it takes it as a long
    // press; where nothing takes it, it is the desk's Escape (the story's menu, a screen's back).
    void rightClick(float x, float y);

    // The text box: open while the game waits for text. finishTextEntry closes it; the text
    // reaches the game at the next frame. False (with a reason) when no text entry is open.
    bool isTextEntryOpen() const { return m_textEntry.has_value(); }
    bool finishTextEntry(const std::string& text, std::string& whyNot);
    const std::string& textEntryText() const { return m_textEntry ? *m_textEntry : m_noText; }
    const std::string& textEntryComposition() const { return m_composition; }

    // Held Ctrl. Pressing it starts the story's read skip (a swipe to the right); the held state
    // is here for a story that wants to end the skip when Ctrl is let go.
    bool isSkipKeyHeld() const { return m_skipKeyHeld; }

    bool isMoviePlaying() const { return m_movie.isOpen(); }
    const MoviePlayer& movie() const { return m_movie; }
    int orientation() const { return m_orientation; }
    DesktopSound& sound() { return m_sound; }
    DesktopLauncher& launcher() { return m_launcher; }
    const AssetStore& assets() const { return m_assets; }
    InputMapper& input() { return *m_input; }

    // --- Host ------------------------------------------------------------------------------
    void changeOrientation(int orientation) override;
    void postShareText(const std::string& text) override;
    void openWebPage(const std::string& url) override;
    void showTextField(const std::string& initialText) override;
    void addAlarm(int alarmId) override;
    void deleteAlarm(int alarmId) override;
    void showDialog(const std::optional<std::string>& title, const std::string& message,
                    const std::string& button) override;
    std::optional<std::string> resourceDirectory() override;
    std::optional<std::string> resourceDirectoryForSD() override;
    bool isMountSdcard() override;
    std::optional<std::string> writableDirectory() override;
    std::optional<std::vector<std::uint8_t>> decrypt(const std::string& path) override;
    std::optional<std::string> decryptString(const std::string& path) override;
    bool playMovie(const std::string& path, const MovieHandles& handles) override;
    void stopMovie() override;
    void playSound(const SoundRequest& request) override;
    void setSoundVolume(int channel, float volume) override;
    bool isSoundPlaying(int channel) override;
    void stopSoundWithFadeTime(int channel, float fadeSeconds) override;
    void pauseSound(int channel) override;
    void resumeSound(int channel) override;
    void playEffect(const std::string& path, float volume) override;

private:
    friend class InputMapper;
    void post(std::function<void(HostListener&)> report);
    void endMovie(bool report);

    void touchBeganAtScreen(const engine::Vec2& pixels);
    void touchMovedAtScreen(const engine::Vec2& pixels);
    void touchEndedAtScreen(const engine::Vec2& pixels);
    void hoverAtScreen(const engine::Vec2& pixels);
    void rightClickAtScreen(const engine::Vec2& pixels);
    engine::Vec2 designToScreen(float x, float y) const;

    void setSkipKeyHeld(bool held) { m_skipKeyHeld = held; }
    void appendTextEntry(const char* utf8);
    void setTextEntryComposition(const char* utf8) { m_composition = utf8 ? utf8 : ""; }
    void eraseTextEntryCharacter();
    void commitTextEntry();
    void cancelTextEntry();
    void handleWindowEvent(int windowEvent);

    DesktopHostConfig m_config;
    SDL_Window* m_window = nullptr;
    AssetStore m_assets;
    DesktopSound m_sound;
    DesktopLauncher m_launcher;
    MoviePlayer m_movie;
    std::unique_ptr<InputMapper> m_input;
    std::unique_ptr<HostOverlay> m_overlay;
    std::function<void(bool)> m_lifecycle;
    std::vector<std::function<void(HostListener&)>> m_reports;   // engine-thread reports
    std::optional<std::string> m_textEntry;   // the text being edited while the box is open
    std::string m_textEntryInitial;
    std::string m_composition;                // IME text not yet committed
    const std::string m_noText;
    bool m_movieTouchDown = false;
    bool m_inBackground = false;
    bool m_skipKeyHeld = false;
    int m_orientation = 0;
    // The landscape window the player had before a turn to portrait, so turning back restores it
    // even when the portrait window had to shrink to fit the display.
    int m_landscapeWidth = 0, m_landscapeHeight = 0;
};

} // namespace host
