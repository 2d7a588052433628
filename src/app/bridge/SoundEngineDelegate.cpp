/*
 * Gives the callbacks empty bodies, so a delegate overrides only those it needs, and takes a dying
 * delegate off the current engine's channels.
 */
#include "app/bridge/SoundEngineDelegate.hpp"

#include "app/bridge/SoundEngine.hpp"
#include "app/bridge/SoundEngineManager.hpp"

SoundEngineDelegate::~SoundEngineDelegate()
{
    // Null once the current engine is destroyed; its delegate table went with it.
    if (SoundEngine* engine = SoundEngineManager::sharedSoundEngineManager()->getSoundEngine())
        engine->removeDelegate(this);
}

void SoundEngineDelegate::soundEngineDidStarted(SoundEngine*, int) {}
void SoundEngineDelegate::soundEngineDidStoped(SoundEngine*, int) {}
void SoundEngineDelegate::soundEngineInToSound(SoundEngine*, int) {}
void SoundEngineDelegate::soundEngineOutOfSound(SoundEngine*, int) {}
