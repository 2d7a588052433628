// AudioDevice: SDL2's audio output pulling frames from the Mixer on SDL's audio thread.
// open() fails (one log line) on a machine without sound; the host then drives the mixer
// from the frame clock instead, so time and reports go on exactly as with a device.
#pragma once

#include <cstdint>

namespace host {

class Mixer;

class AudioDevice {
public:
    explicit AudioDevice(Mixer& mixer) : m_mixer(mixer) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool open();
    void close();
    bool isOpen() const { return m_device != 0; }
    // Holds the device still (the application went to the background) and lets it go again.
    void setPaused(bool paused);

private:
    static void callback(void* user, std::uint8_t* stream, int length);

    Mixer& m_mixer;
    std::uint32_t m_device = 0;
    bool m_ownsSubsystem = false;
};

} // namespace host
