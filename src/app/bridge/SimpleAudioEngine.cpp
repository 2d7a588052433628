/*
 * Hands an effect's path and volume to the current host; with no host the effect is logged and
 * dropped, not kept for later.
 */
#include "app/bridge/SimpleAudioEngine.hpp"

#include "engine/base/Log.hpp"
#include "host/Host.hpp"

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    static SimpleAudioEngine engine;
    return &engine;
}

void SimpleAudioEngine::playEffect(const std::string& path, float volume)
{
    if (host::Host* h = host::Host::current())
        h->playEffect(path, volume);
    else
        engine::log("[Error] -- no host for the effect %s, nothing played", path.c_str());
}
