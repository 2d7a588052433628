// Mixer: the desktop host's sound: four channels (0 music, 1 looping effect, 2 voice, 3 one-shot),
// a pool of fire-and-forget interface effects, and one stream for a movie's sound, mixed into
// stereo float frames at kSampleRate. Whoever pulls mix() sets the clock: the audio device's
// thread when there is one, the frame clock (1/60 s per frame) when headless.
//
// Reports (a channel's natural end; the voice channel going into and out of sound) are queued
// while mixing, stamped with the frame they happened on, and taken in that order by the engine
// thread with takeReports(). A sound that is stopped, replaced or loops never reports an end.
// Every public call is thread-safe (one mutex; the audio thread holds it only while mixing).
#pragma once

#include "host/desktop/audio/DecodedSound.hpp"
#include "host/desktop/audio/LevelDetector.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace host {

struct MixerReport {
    enum class Kind { Finished, IntoSound, OutOfSound };
    Kind kind = Kind::Finished;
    int channel = 0;
    bool operator==(const MixerReport&) const = default;
};

class Mixer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannelCount = 4;
    static constexpr int kVoiceChannel = 2;
    static constexpr int kEffectVoices = 8;

    struct PlayParams {
        float volume = 1.0f;
        float fadeInSeconds = 0.0f;
        unsigned long loopStartSample = 0;   // in the file's own sample frames
        unsigned long loopEndSample = 0;     // 0: the end of the sound
        bool loop = false;
    };

    Mixer();

    // Replaces what plays on the channel (without an end report for the old sound).
    void play(int channel, std::shared_ptr<const DecodedSound> sound, const PlayParams& params);
    // Queues an end report for a channel whose sound could not start, so a scene waiting for
    // it goes on.
    void reportEndWithoutPlaying(int channel);
    void setVolume(int channel, float volume);
    // True while a sound is on the channel and not paused (a fade-out still counts).
    bool isPlaying(int channel) const;
    bool isPaused(int channel) const;
    // Fades out over `fadeSeconds` (0: at once), then the channel is free; no end report.
    void stop(int channel, float fadeSeconds);
    void pause(int channel);
    void resume(int channel);
    // Channel volume times the fade's present gain (0 when nothing plays).
    float channelGain(int channel) const;
    // Frame position within the channel's sound, for inspection.
    std::optional<std::size_t> channelPosition(int channel) const;
    void stopAll();

    void playEffect(std::shared_ptr<const DecodedSound> sound, float volume);

    // The movie's sound: 16-bit stereo frames at kSampleRate, played as they are queued.
    void queueStream(const std::int16_t* frames, std::size_t frameCount);
    void clearStream();
    std::size_t streamQueuedFrames() const;
    std::uint64_t streamPlayedFrames() const;

    // Mixes `frameCount` stereo frames (interleaved) into `out`, overwriting it.
    void mix(float* out, std::size_t frameCount);
    std::vector<MixerReport> takeReports();

private:
    struct Channel {
        std::shared_ptr<const DecodedSound> sound;
        std::size_t position = 0;
        std::size_t loopStart = 0, loopEnd = 0;   // mixer frames; loopEnd is exclusive
        bool loop = false;
        bool paused = false;
        float volume = 1.0f;
        float fadeGain = 1.0f;
        float fadeStep = 0.0f;    // gain change per frame
        bool stopAfterFade = false;
        LevelDetector level{kSampleRate};
    };
    struct Effect {
        std::shared_ptr<const DecodedSound> sound;
        std::size_t position = 0;
        float volume = 1.0f;
    };
    struct StampedReport {
        std::size_t frame;
        MixerReport report;
    };

    // How a sound leaves its channel: Finished (it played to its end, or could not start) reports
    // the end; Cut (stopped, replaced, faded out) does not.
    enum class End { Finished, Cut };

    static bool isChannel(int channel) { return channel >= 0 && channel < kChannelCount; }
    // A report made while mixing carries the frame it happened on (mixFrame); others queue as
    // they come.
    void queueReport(MixerReport::Kind kind, int index, std::optional<std::size_t> mixFrame);
    // Frees the channel; an open syllable on the voice channel closes (OutOfSound).
    void release(Channel& channel, int index, End end, std::optional<std::size_t> mixFrame = std::nullopt);
    void mixChannel(int index, Channel& channel, float* out, std::size_t frameCount);
    void reportLevelChange(LevelDetector::Change change, int index, std::size_t mixFrame);
    // Moves to the next frame, wrapping at the loop end; false once a sound that does not loop ended.
    static bool advance(Channel& channel);
    // One frame of the fade; true when it reached silence.
    static bool stepFade(Channel& channel);

    mutable std::mutex m_mutex;
    std::array<Channel, kChannelCount> m_channels;
    std::array<Effect, kEffectVoices> m_effects;
    std::deque<std::int16_t> m_stream;
    std::uint64_t m_streamPlayed = 0;
    std::vector<StampedReport> m_mixReports;   // of the mix() call in progress
    std::vector<MixerReport> m_reports;        // waiting for takeReports()
};

} // namespace host
