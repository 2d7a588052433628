// SimpleAudioEngine: the platform's small effect player for interface sounds (button clicks,
// tabs, dialogs): fire and forget, no channel, no completion. It plays through the host.
// Its background-music side exists for callers that stop "the engine's background music" on
// leaving a screen; the program never starts music on it (its music uses SoundEngine channels).
#pragma once

#include <string>

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();

    void playEffect(const std::string& path, float volume);
    bool isBackgroundMusicPlaying() const { return false; }
    void stopBackgroundMusic() {}
};
