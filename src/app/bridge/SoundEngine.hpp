// SoundEngine: the four sound channels of kSoundPlayerType as the game sees them, and the
// per-channel delegates their completions go to. One exists per process (GameManager makes it);
// on creation it becomes the SoundEngineManager's current engine. Delegates are borrowed.
// Lock order for completions: the manager's mutex, then this engine's (both re-entrant, so a
// delegate may set or clear delegates from inside its callback).
#pragma once

#include "engine/base/Ref.hpp"

#include <array>
#include <mutex>
#include <string>

class SoundEngineDelegate;

enum kSoundPlayerType {
    kSoundPlayerTypeBackgroundMusic = 0,
    kSoundPlayerTypeLoopEffect = 1,
    kSoundPlayerTypeVoice = 2,
    kSoundPlayerTypeEffect = 3,
};
inline constexpr int kSoundPlayerTypeCount = 4;

class SoundEngine : public engine::Ref {
public:
    static engine::RefPtr<SoundEngine> create();
    bool init();
    ~SoundEngine() override;

    void setDelegate(int channel, SoundEngineDelegate* delegate);
    SoundEngineDelegate* getSoundEngineDelegate(int channel);
    // Drops `delegate` from every channel it is set on.
    void removeDelegate(SoundEngineDelegate* delegate);

    // loopEndSample 0: the whole sound loops. Logs the phone bridge's "playSoundJNI" line.
    void playWithContentsOfFile(int channel, const std::string& path, float volume, float fadeSeconds,
                                unsigned long loopStartSample, unsigned long loopEndSample, bool loop,
                                bool buffer);
    void setVolume(int channel, float volume);
    bool isPlaying(int channel);
    void stopWithFadeTime(int channel, float fadeSeconds);
    void pause(int channel);
    void resume(int channel);

    // Completions, routed here by SoundEngineManager.
    void soundDidFinishPlaying(int channel);
    void soundInToSound(int channel);
    void soundOutOfSound(int channel);

private:
    static bool isChannel(int channel) { return channel >= 0 && channel < kSoundPlayerTypeCount; }

    std::recursive_mutex m_mutex;
    std::array<SoundEngineDelegate*, kSoundPlayerTypeCount> m_delegates{};   // borrowed
};
