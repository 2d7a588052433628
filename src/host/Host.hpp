// Host: everything the game asks of the application around it — sound channels, movies, packaged
// assets, resource directories, text entry, web pages, share posts, alarms, dialogs, orientation.
// Two implementations exist (desktop/ and jni/); the game never sees which one runs: only the
// bridge classes of src/app (NativeLauncher, SoundEngine, MovieEngine...) call this interface.
// Completions travel back through HostListener, which the bridge installs; a host delivers them
// on the engine thread only (the thread that runs Director::mainLoop).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One request on a sound channel. Loop points count sample frames of the sound file itself;
// loopEndSample 0 means "to the end of the sound".
struct SoundRequest {
    int channel = 0;
    std::string path;
    float volume = 1.0f;          // 0.0 - 1.0
    float fadeInSeconds = 0.0f;
    unsigned long loopStartSample = 0;
    unsigned long loopEndSample = 0;
    bool loop = false;
    // A looping effect whose loop points come from the loop table. The desktop mixer treats it
    // like any other loop (the whole sound is decoded up front either way).
    bool buffer = false;
};

// The two opaque handles the phone host's movie listener carries; nothing reads them back.
struct MovieHandles {
    std::uint64_t engine = 0;
    std::uint64_t delegate = 0;
};

// The system's entry points, as the phone host's native methods reach them.
class HostListener {
public:
    virtual ~HostListener() = default;
    virtual void hostSoundDidFinish(int channel) = 0;
    virtual void hostSoundInToSound(int channel) = 0;
    virtual void hostSoundOutOfSound(int channel) = 0;
    virtual void hostMovieDidFinish() = 0;
    virtual void hostTextEntryDidFinish(const std::string& text) = 0;
    virtual void hostPostDidSucceed() = 0;
    virtual void hostAlarmsDidChange() = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // The host the bridge talks to; null until main (or the library-load entry) sets one.
    static Host* current() { return s_current; }
    static void setCurrent(Host* host) { s_current = host; }

    void setListener(HostListener* listener) { m_listener = listener; }
    HostListener* listener() const { return m_listener; }

    // --- main activity -------------------------------------------------------------------
    virtual void changeOrientation(int orientation) = 0;   // 0 landscape, 1 portrait
    virtual void postShareText(const std::string& text) = 0;
    virtual void openWebPage(const std::string& url) = 0;
    virtual void showTextField(const std::string& initialText) = 0;
    virtual void addAlarm(int alarmId) = 0;
    virtual void deleteAlarm(int alarmId) = 0;
    // title absent: a dialog without a title.
    virtual void showDialog(const std::optional<std::string>& title, const std::string& message,
                            const std::string& button) = 0;
    // Directory paths end with '/'; empty when the host cannot say.
    virtual std::optional<std::string> resourceDirectory() = 0;
    virtual std::optional<std::string> resourceDirectoryForSD() = 0;
    virtual bool isMountSdcard() = 0;
    // Where the game keeps its saves, settings, user defaults and "databases/" (the phone's
    // application data directory); with '/'; empty when the host cannot say.
    virtual std::optional<std::string> writableDirectory() = 0;
    // The plain bytes / text of a packaged asset; empty when the asset cannot be supplied.
    virtual std::optional<std::vector<std::uint8_t>> decrypt(const std::string& path) = 0;
    virtual std::optional<std::string> decryptString(const std::string& path) = 0;
    // Returns false when the host could not even start (the completion will never come).
    virtual bool playMovie(const std::string& path, const MovieHandles& handles) = 0;
    // Ends the movie on screen, without a completion. Hosts that cannot stop one ignore it.
    virtual void stopMovie() = 0;

    // --- sound service ---------------------------------------------------------------------
    virtual void playSound(const SoundRequest& request) = 0;
    virtual void setSoundVolume(int channel, float volume) = 0;
    virtual bool isSoundPlaying(int channel) = 0;
    virtual void stopSoundWithFadeTime(int channel, float fadeSeconds) = 0;
    virtual void pauseSound(int channel) = 0;
    virtual void resumeSound(int channel) = 0;

    // --- the platform's simple effect player (short interface sounds) ----------------------
    virtual void playEffect(const std::string& path, float volume) = 0;

private:
    inline static Host* s_current = nullptr;   // borrowed; main owns the host
    HostListener* m_listener = nullptr;        // borrowed; the bridge outlives the host's use of it
};

} // namespace host
