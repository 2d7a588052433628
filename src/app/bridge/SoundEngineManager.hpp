// SoundEngineManager: routes the host's sound completions to the current SoundEngine.
// The end of a sound is delivered under the manager's mutex, then the engine's; level changes
// (into / out of sound) go straight to the engine, as they are frequent and order-free.
#pragma once

#include <mutex>

class SoundEngine;

class SoundEngineManager {
public:
    static SoundEngineManager* sharedSoundEngineManager();

    void setSoundEngine(SoundEngine* engine);   // borrowed; the engine clears itself on destruction
    SoundEngine* getSoundEngine();
    // Clears the current engine only when it is `engine`.
    void removeSoundEngine(SoundEngine* engine);

    void soundDidFinishPlaying(int channel);
    void soundInToSound(int channel);
    void soundOutOfSound(int channel);

private:
    std::recursive_mutex m_mutex;
    SoundEngine* m_engine = nullptr;
};
