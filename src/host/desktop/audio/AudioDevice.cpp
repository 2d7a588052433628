/*
 * Opens SDL's default output as stereo float at the mixer's rate and lets SDL's audio thread pull
 * frames straight out of the mixer. open() starts the audio subsystem if it is not running, then
 * the device, and undoes its own part on failure, so a later call can try again from the start.
 * close() takes both down in reverse order and does nothing when called twice.
 */
#include "host/desktop/audio/AudioDevice.hpp"

#include "engine/base/Log.hpp"
#include "host/desktop/audio/Mixer.hpp"

#include <SDL.h>

#ifdef MIRAV_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#endif

namespace host {
namespace {

#ifdef MIRAV_HAVE_ALSA
// ALSA's complaints while SDL probes for a device (no card, no "default" PCM) are the log's, not
// the console's: the one line that matters, "no audio device", is logged as an error below.
void logAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    // Longer messages are cut to 511 characters by vsnprintf, which still ends them with a zero.
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    engine::log("[Host] ALSA %s:%d (%s): %s%s%s", file ? file : "?", line, function ? function : "?", text,
                error ? ": " : "", error ? snd_strerror(error) : "");
}
#endif

void routeAudioLibraryMessagesToTheLog()
{
#ifdef MIRAV_HAVE_ALSA
    snd_lib_error_set_handler(&logAlsaMessage);
#endif
}

} // namespace

AudioDevice::~AudioDevice() { close(); }

bool AudioDevice::open()
{
    if (m_device) return true;
    // The handler has to be in place before SDL starts audio, since that is when the drivers are
    // probed.
    routeAudioLibraryMessagesToTheLog();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::log("[Error] -- no audio: SDL audio did not start (%s), sound keeps time silently",
                        SDL_GetError());
            return false;
        }
        // Only a subsystem started here is shut down here; one that was already running stays up
        // for its other users.
        m_ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // 1024 frames at 44100 Hz is about 23 ms of sound per callback.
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
    // SDL opens a device paused; no callback runs until this call.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioDevice::close()
{
    // Closing the device ends its callbacks, so this comes before the subsystem goes and before
    // the mixer may be destroyed.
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
    // SDL counts bytes and the mixer counts stereo frames of two floats: 8192 bytes are 1024
    // frames.
    self->m_mixer.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / (2 * sizeof(float)));
}

} // namespace host
