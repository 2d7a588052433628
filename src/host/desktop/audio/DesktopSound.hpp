// DesktopSound: the host's sound service on the desktop: finds and decodes ".sg" assets, plays
// them on the Mixer's channels, and keeps the mixer's clock — the audio device when one opens,
// otherwise the frame clock (advanceFrame() mixes 1/60 s, exactly kFrameSamples frames).
// A sound that is missing or does not decode is logged and reported as ended on the next frame,
// so a scene waiting for it goes on.
#pragma once

#include "host/Host.hpp"
#include "host/desktop/audio/AudioDevice.hpp"
#include "host/desktop/audio/Mixer.hpp"

#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

class AssetStore;

class DesktopSound {
public:
    static constexpr std::size_t kFrameSamples = Mixer::kSampleRate / 60;   // 735

    explicit DesktopSound(const AssetStore& assets);
    ~DesktopSound();

    // withDevice false: the frame clock drives the mixer (headless, tests).
    void start(bool withDevice);
    bool hasDevice() const { return m_device.isOpen(); }
    void setPaused(bool paused);

    void play(const SoundRequest& request);
    void setVolume(int channel, float volume) { m_mixer.setVolume(channel, volume); }
    bool isPlaying(int channel) const { return m_mixer.isPlaying(channel); }
    void stop(int channel, float fadeSeconds) { m_mixer.stop(channel, fadeSeconds); }
    void pause(int channel) { m_mixer.pause(channel); }
    void resume(int channel) { m_mixer.resume(channel); }
    void playEffect(const std::string& path, float volume);

    // One frame of the frame clock: mixes kFrameSamples frames when no device runs.
    void advanceFrame();
    std::vector<MixerReport> takeReports() { return m_mixer.takeReports(); }

    Mixer& mixer() { return m_mixer; }
    // The decoded sound of an asset, through a small cache of short sounds.
    std::shared_ptr<const DecodedSound> load(const std::string& path, const char* use);

private:
    const AssetStore& m_assets;
    Mixer m_mixer;
    AudioDevice m_device{m_mixer};
    bool m_paused = false;
    std::vector<float> m_scratch;
    // Most recently used first; only sounds of a few seconds are kept (interface effects).
    std::list<std::pair<std::string, std::shared_ptr<const DecodedSound>>> m_cache;
};

} // namespace host
