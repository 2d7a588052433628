/*
 * Turns sound requests into decoded samples and hands them to the mixer, which does the playing.
 * load() goes from cache to asset store to decoder and gives null on failure; play() answers that
 * with an end report, while playEffect() just stays silent. The mixer is advanced by either the
 * audio device or advanceFrame(), never both, or sound would run too fast.
 */
#include "host/desktop/audio/DesktopSound.hpp"

#include "engine/base/Log.hpp"
#include "host/desktop/AssetStore.hpp"
#include "host/desktop/audio/SoundDecoder.hpp"

namespace host {
namespace {
constexpr std::size_t kCacheEntries = 32;
// 220500 frames, or 882000 bytes of 16-bit stereo, so a full cache of 32 holds at most about 28 MB
// of samples.
constexpr std::size_t kCacheMaxFrames = Mixer::kSampleRate * 5;
} // namespace

DesktopSound::DesktopSound(const AssetStore& assets) : m_assets(assets), m_scratch(kFrameSamples * 2) {}

DesktopSound::~DesktopSound() { m_device.close(); }

void DesktopSound::start(bool withDevice)
{
    if (withDevice) m_device.open();
}

void DesktopSound::setPaused(bool paused)
{
    // Kept here as well because without a device there is nothing to pause: the flag is what stops
    // the frame clock.
    m_paused = paused;
    m_device.setPaused(paused);
}

std::shared_ptr<const DecodedSound> DesktopSound::load(const std::string& path, const char* use)
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first != path) continue;
        // splice relinks the node without copying, so the iterator stays valid for the return
        // below.
        m_cache.splice(m_cache.begin(), m_cache, it);
        return it->second;
    }
    auto bytes = m_assets.readBytes(path, use);
    if (!bytes) return nullptr;
    auto sound = decodeSound(*bytes, Mixer::kSampleRate, path);
    if (sound && sound->frames() <= kCacheMaxFrames) {
        m_cache.emplace_front(path, sound);
        // Dropping the oldest entry does not cut a sound that is playing: the mixer holds its own
        // shared pointer.
        if (m_cache.size() > kCacheEntries) m_cache.pop_back();
    }
    return sound;
}

void DesktopSound::play(const SoundRequest& request)
{
    if (request.channel < 0 || request.channel >= Mixer::kChannelCount) {
        engine::log("[Error] -- no sound channel %d for %s, nothing played", request.channel, request.path.c_str());
        return;
    }
    auto sound = load(request.path, "a sound channel");
    if (!sound) {
        // This also frees the channel, so the sound that was playing there ends even though its
        // replacement failed.
        m_mixer.reportEndWithoutPlaying(request.channel);
        return;
    }
    Mixer::PlayParams params;
    params.volume = request.volume;
    params.fadeInSeconds = request.fadeInSeconds;
    params.loopStartSample = request.loopStartSample;
    params.loopEndSample = request.loopEndSample;
    params.loop = request.loop;
    m_mixer.play(request.channel, std::move(sound), params);
}

void DesktopSound::playEffect(const std::string& path, float volume)
{
    if (auto sound = load(path, "an interface sound")) m_mixer.playEffect(std::move(sound), volume);
}

void DesktopSound::advanceFrame()
{
    if (m_device.isOpen() || m_paused) return;
    m_mixer.mix(m_scratch.data(), kFrameSamples);
}

} // namespace host
