// DesktopHost: the host a player at a desk gets — SDL2 window input, the audio mixer, FFmpeg
// movies, packaged assets from the resource directory, a text box, the desktop's web opener,
// clipboard and message boxes. Headless (no window): the same services without a device; the
// mixer moves 1/60 s per frame, so every completion and level report is repeatable in tests.
//
// The main loop, once per frame and before Director::mainLoop():
//     host.pumpEvents();   // window input → touches and keys (windowed only)
//     host.beginFrame();   // headless mixing, movie time, reports delivered in order
// Reports raised on the audio thread (a sound's end, the voice going into and out of sound) are
// queued and delivered on the engine thread at the next beginFrame(), in the order they happened.
#pragma once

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

namespace host {

class InputMapper;
class TextEntryBox;
class MovieOverlay;

struct DesktopHostConfig {
    std::string resourceDirectory;     // the built content
    std::string sdResourceDirectory;   // a second resource directory; empty: none "mounted"
    std::string writableDirectory;     // share-post log
    bool headless = false;             // no sound device and no window
};

class DesktopHost : public Host {
public:
    explicit DesktopHost(DesktopHostConfig config);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Opens the sound device unless headless. Call once, before the first frame.
    void start();
    // The game's window (borrowed; null when headless): input, clipboard, dialogs, orientation.
    void setWindow(SDL_Window* window);
    bool isHeadless() const { return m_config.headless || !m_window; }

    // Reads the window's events and feeds the touch and key dispatchers. Returns false once the
    // player asked to close the window.
    bool pumpEvents();
    void beginFrame();

    // Input entry for anything that plays the player's part (the window, the drive file): a
    // movie on screen takes a tap as "end the movie", an open text box takes none; anything
    // else goes to the touch dispatcher. Points in design coordinates.
    void touchBegan(float x, float y);
    void touchMoved(float x, float y);
    void touchEnded(float x, float y);

    // The text box: open while the game waits for text; finishing closes it and sends the text
    // on at the next frame. False (with a reason) when no text entry is open.
    bool isTextEntryOpen() const { return m_textEntry.has_value(); }
    bool finishTextEntry(const std::string& text, std::string& whyNot);
    const std::string& textEntryText() const;

    // Held Ctrl: the story starts its read skip by a swipe to the right when Ctrl goes down; the
    // held state is here for a story that wants to end the skip when Ctrl is let go.
    bool isSkipKeyHeld() const { return m_skipKeyHeld; }

    bool isMoviePlaying() const { return m_movie.isOpen(); }
    const MoviePlayer& movie() const { return m_movie; }
    int orientation() const { return m_orientation; }
    DesktopSound& sound() { return m_sound; }
    DesktopLauncher& launcher() { return m_launcher; }
    const AssetStore& assets() const { return m_assets; }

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
    void setSkipKeyHeld(bool held) { m_skipKeyHeld = held; }

    DesktopHostConfig m_config;
    SDL_Window* m_window = nullptr;
    AssetStore m_assets;
    DesktopSound m_sound;
    DesktopLauncher m_launcher;
    MoviePlayer m_movie;
    std::unique_ptr<InputMapper> m_input;
    std::optional<std::string> m_textEntry;   // the text being edited while the box is open
    std::vector<std::function<void(HostListener&)>> m_reports;   // engine-thread reports
    bool m_skipKeyHeld = false;
    int m_orientation = 0;
};

} // namespace host
