/*
 * Keeps a borrowed pointer to the engine that receives the host's sound reports; while none is
 * set, reports are dropped.
 */
#include "app/bridge/SoundEngineManager.hpp"

#include "app/bridge/SoundEngine.hpp"
#include "engine/base/Log.hpp"

SoundEngineManager* SoundEngineManager::sharedSoundEngineManager()
{
    static SoundEngineManager manager;
    return &manager;
}

void SoundEngineManager::setSoundEngine(SoundEngine* engine)
{
    std::lock_guard lock(m_mutex);
    m_engine = engine;
}

SoundEngine* SoundEngineManager::getSoundEngine()
{
    std::lock_guard lock(m_mutex);
    return m_engine;
}

void SoundEngineManager::removeSoundEngine(SoundEngine* engine)
{
    std::lock_guard lock(m_mutex);
    // An engine destroyed after a newer one took over must not clear the newer one's registration.
    if (m_engine == engine) m_engine = nullptr;
}

void SoundEngineManager::soundDidFinishPlaying(int channel)
{
    // Held for the whole delivery: if another thread destroys the engine, its destructor waits in
    // removeSoundEngine() until the callback is done.
    std::lock_guard lock(m_mutex);
    engine::log("SoundEngineManager::soundDidFinishPlaying %d", channel);
    if (m_engine) m_engine->soundDidFinishPlaying(channel);
}

void SoundEngineManager::soundInToSound(int channel)
{
    if (SoundEngine* engine = getSoundEngine()) engine->soundInToSound(channel);
}

void SoundEngineManager::soundOutOfSound(int channel)
{
    if (SoundEngine* engine = getSoundEngine()) engine->soundOutOfSound(channel);
}
