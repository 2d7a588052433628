#include "host/desktop/audio/AudioDevice.hpp"

#include "engine/base/Log.hpp"
#include "host/desktop/audio/Mixer.hpp"

#include <SDL.h>

namespace host {

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open()
{
    if (m_device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::log("[Error] -- no audio: SDL audio did not start (%s), sound keeps time silently",
                        SDL_GetError());
            return false;
        }
        m_ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware wants.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!m_device) {
        engine::log("[Error] -- no audio device (%s), sound keeps time silently", SDL_GetError());
        if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_ownsSubsystem = false;
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioDevice::close()
{
    if (m_device) SDL_CloseAudioDevice(m_device);
    m_device = 0;
    if (m_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_ownsSubsystem = false;
}

void AudioDevice::setPaused(bool paused)
{
    if (m_device) SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
}

void AudioDevice::callback(void* user, std::uint8_t* stream, int length)
{
    auto* self = static_cast<AudioDevice*>(user);
    self->m_mixer.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
}

} // namespace host
