/*
 * Sums channels, effect voices and the movie stream into one clamped float buffer, with one mutex
 * guarding all state between the calling threads and the one that pulls mix(). A channel is
 * occupied exactly while its sound pointer is set: play() fills it, mixChannel() moves it on frame
 * by frame, and release() empties it. Reports made during a mix wait with their frame stamp until
 * mix() has sorted them and put them behind those already queued. The private helpers expect the
 * caller to hold the lock, which is not recursive.
 */
#include "host/desktop/audio/Mixer.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>
#include <cmath>

namespace host {
namespace {
constexpr float kScale = 1.0f / 32768.0f;

// NaN and infinity become silence; std::clamp alone would let NaN through into the output.
float clampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Zero means no fade, and negative or non-finite times count as that; 0.5 s gives 22050 frames.
float fadeFrames(float seconds)
{
    return std::isfinite(seconds) && seconds > 0 ? seconds * static_cast<float>(Mixer::kSampleRate) : 0.0f;
}
} // namespace

Mixer::Mixer() = default;

void Mixer::queueReport(MixerReport::Kind kind, int index, std::optional<std::size_t> mixFrame)
{
    if (mixFrame) m_mixReports.push_back({*mixFrame, {kind, index}});
    else m_reports.push_back({kind, index});
}

void Mixer::release(Channel& channel, int index, End end, std::optional<std::size_t> mixFrame)
{
    // This must come before the resets below, which forget the open syllable, and before the
    // Finished report, so a listener sees the mouth close first and the voice end after.
    if (channel.sound && index == kVoiceChannel && channel.level.isInSound())
        queueReport(MixerReport::Kind::OutOfSound, index, mixFrame);
    if (end == End::Finished) queueReport(MixerReport::Kind::Finished, index, mixFrame);
    channel.sound.reset();
    channel.level.reset();
    channel.paused = false;
    channel.stopAfterFade = false;
    channel.fadeStep = 0;
    channel.fadeGain = 1;
}

void Mixer::play(int channel, std::shared_ptr<const DecodedSound> sound, const PlayParams& params)
{
    if (!isChannel(channel) || !sound) return;
    std::lock_guard lock(m_mutex);
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    // Clears the old sound's pause, fade and level state too, so a new sound starts running even
    // on a paused channel.
    release(c, channel, End::Cut);
    const std::size_t frames = sound->frames();
    c.loop = params.loop;
    // File frames become mixer frames here: an end of 11025 in a 22050 Hz file is 22050. The cap
    // at the sound's length keeps a looping position inside the samples.
    c.loopEnd = params.loopEndSample == 0 ? frames : std::min(frames, sound->toMixerFrame(params.loopEndSample));
    c.loopStart = sound->toMixerFrame(params.loopStartSample);
    // With the end already capped, this test also catches a start beyond the end of the sound. An
    // empty sound lands here as well and is ended by its first mix.
    if (c.loop && c.loopStart >= c.loopEnd) {
        engine::log("[Error] -- loop points out of order: start %lu, end %lu, channel %d; the whole sound loops",
                    params.loopStartSample, params.loopEndSample, channel);
        c.loopStart = 0;
        c.loopEnd = frames;
    }
    c.sound = std::move(sound);
    c.position = 0;
    c.volume = clampVolume(params.volume);
    float fade = fadeFrames(params.fadeInSeconds);
    // A fade-in starts from silence and grows by an equal step per frame: 0.5 s gives steps of
    // 1/22050.
    c.fadeGain = fade > 0 ? 0.0f : 1.0f;
    c.fadeStep = fade > 0 ? 1.0f / fade : 0.0f;
}

void Mixer::reportEndWithoutPlaying(int channel)
{
    if (!isChannel(channel)) return;
    std::lock_guard lock(m_mutex);
    release(m_channels[static_cast<std::size_t>(channel)], channel, End::Finished);
}

void Mixer::setVolume(int channel, float volume)
{
    if (!isChannel(channel)) return;
    std::lock_guard lock(m_mutex);
    m_channels[static_cast<std::size_t>(channel)].volume = clampVolume(volume);
}

bool Mixer::isPlaying(int channel) const
{
    if (!isChannel(channel)) return false;
    std::lock_guard lock(m_mutex);
    const Channel& c = m_channels[static_cast<std::size_t>(channel)];
    return c.sound && !c.paused;
}

bool Mixer::isPaused(int channel) const
{
    if (!isChannel(channel)) return false;
    std::lock_guard lock(m_mutex);
    const Channel& c = m_channels[static_cast<std::size_t>(channel)];
    return c.sound && c.paused;
}

void Mixer::stop(int channel, float fadeSeconds)
{
    if (!isChannel(channel)) return;
    std::lock_guard lock(m_mutex);
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    if (!c.sound) return;
    float fade = fadeFrames(fadeSeconds);
    // A paused sound cannot fade (its time stands still): it stops at once.
    if (fade <= 0 || c.paused || c.fadeGain <= 0) {
        // The zero-gain case covers a stop right after play() with a fade-in. Its fade step would
        // come out as zero, which stepFade() takes for no fade, and the channel would never be
        // freed.
        release(c, channel, End::Cut);
        return;
    }
    c.stopAfterFade = true;
    // The fade runs from the present gain, so stopping halfway through a fade-in does not jump:
    // from 0.5 over one second the step is -0.5/44100. It replaces any fade-in still under way.
    c.fadeStep = -c.fadeGain / fade;
}

void Mixer::pause(int channel)
{
    if (!isChannel(channel)) return;
    std::lock_guard lock(m_mutex);
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    if (c.sound) c.paused = true;
}

void Mixer::resume(int channel)
{
    if (!isChannel(channel)) return;
    std::lock_guard lock(m_mutex);
    m_channels[static_cast<std::size_t>(channel)].paused = false;
}

float Mixer::channelGain(int channel) const
{
    if (!isChannel(channel)) return 0;
    std::lock_guard lock(m_mutex);
    const Channel& c = m_channels[static_cast<std::size_t>(channel)];
    return c.sound ? c.volume * c.fadeGain : 0.0f;
}

std::optional<std::size_t> Mixer::channelPosition(int channel) const
{
    if (!isChannel(channel)) return std::nullopt;
    std::lock_guard lock(m_mutex);
    const Channel& c = m_channels[static_cast<std::size_t>(channel)];
    if (!c.sound) return std::nullopt;
    return c.position;
}

void Mixer::stopAll()
{
    std::lock_guard lock(m_mutex);
    for (int i = 0; i < kChannelCount; ++i) release(m_channels[static_cast<std::size_t>(i)], i, End::Cut);
    for (Effect& e : m_effects) e.sound.reset();
    // Drops the movie sound still queued; the count of frames already played is left as it is.
    m_stream.clear();
}

void Mixer::playEffect(std::shared_ptr<const DecodedSound> sound, float volume)
{
    if (!sound) return;
    std::lock_guard lock(m_mutex);
    // A free voice, or else the one nearest its end.
    Effect* slot = &m_effects[0];
    // The slot compared against always holds a sound, because the search ends at the first free
    // voice. With all eight busy, the one with the fewest frames left is overwritten.
    for (Effect& e : m_effects) {
        if (!e.sound) {
            slot = &e;
            break;
        }
        if (e.sound->frames() - e.position < slot->sound->frames() - slot->position) slot = &e;
    }
    slot->sound = std::move(sound);
    slot->position = 0;
    slot->volume = clampVolume(volume);
}

void Mixer::queueStream(const std::int16_t* frames, std::size_t frameCount)
{
    std::lock_guard lock(m_mutex);
    m_stream.insert(m_stream.end(), frames, frames + frameCount * 2);
}

void Mixer::clearStream()
{
    std::lock_guard lock(m_mutex);
    m_stream.clear();
    // The played count starts again with the stream, so the next movie's sound counts from zero.
    m_streamPlayed = 0;
}

std::size_t Mixer::streamQueuedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_stream.size() / 2;
}

std::uint64_t Mixer::streamPlayedFrames() const
{
    std::lock_guard lock(m_mutex);
    return m_streamPlayed;
}

// Adds one channel to the buffer frame by frame rather than in blocks, because a loop wrap, the
// end of the sound, a fade and a level change can each fall on any frame. The caller has checked
// that the channel holds a sound and is not paused.
void Mixer::mixChannel(int index, Channel& c, float* out, std::size_t frameCount)
{
    // An empty sound ends on its first mix.
    if (c.sound->frames() == 0) {
        release(c, index, End::Finished, 0);
        return;
    }
    for (std::size_t i = 0; i < frameCount && c.sound; ++i) {
        const std::int16_t* frame = &c.sound->samples[c.position * 2];
        // The detector gets the raw samples, ahead of volume and fade, and its report is stamped
        // with this frame.
        if (index == kVoiceChannel) reportLevelChange(c.level.feed(frame[0], frame[1]), index, i);
        const float gain = c.volume * c.fadeGain * kScale;
        out[2 * i] += frame[0] * gain;
        out[2 * i + 1] += frame[1] * gain;
        if (!advance(c)) {
            // Frame i was still heard, so the end belongs to the frame after it. The stamp can
            // equal frameCount when the sound ends with the buffer.
            release(c, index, End::Finished, i + 1);
            break;
        }
        // Releasing clears the sound pointer, which ends the loop through its condition; the rest
        // of the buffer gets nothing from this channel.
        if (stepFade(c) && c.stopAfterFade) release(c, index, End::Cut, i);
    }
}

void Mixer::reportLevelChange(LevelDetector::Change change, int index, std::size_t mixFrame)
{
    switch (change) {
    case LevelDetector::Change::IntoSound: queueReport(MixerReport::Kind::IntoSound, index, mixFrame); break;
    case LevelDetector::Change::OutOfSound: queueReport(MixerReport::Kind::OutOfSound, index, mixFrame); break;
    case LevelDetector::Change::None: break;
    }
}

// A looping sound plays from frame 0 up to loopEnd and only then jumps to loopStart, so anything
// before loopStart is heard once as an intro. With loopStart 40 and loopEnd 100, frame 99 is
// followed by frame 40.
bool Mixer::advance(Channel& c)
{
    // The position always names the next frame to play: wrap or end right after the last.
    if (++c.position < (c.loop ? c.loopEnd : c.sound->frames())) return true;
    if (!c.loop) return false;
    c.position = c.loopStart;
    return true;
}

bool Mixer::stepFade(Channel& c)
{
    if (c.fadeStep == 0) return false;
    c.fadeGain += c.fadeStep;
    // The gain is set to exactly 1 or 0 at the end of a fade, so rounding in the repeated
    // additions cannot carry it past the limits. Only reaching 0 returns true; a finished fade-in
    // just goes on playing.
    if (c.fadeGain >= 1) {
        c.fadeGain = 1;
        c.fadeStep = 0;
    } else if (c.fadeGain <= 0) {
        c.fadeGain = 0;
        c.fadeStep = 0;
        return true;
    }
    return false;
}

void Mixer::mix(float* out, std::size_t frameCount)
{
    // Everything below adds to the buffer, so it has to start as silence; sources that run out
    // early then leave silence behind them.
    std::fill(out, out + frameCount * 2, 0.0f);
    std::lock_guard lock(m_mutex);
    m_mixReports.clear();
    for (int i = 0; i < kChannelCount; ++i) {
        Channel& c = m_channels[static_cast<std::size_t>(i)];
        if (c.sound && !c.paused) mixChannel(i, c, out, frameCount);
    }
    for (Effect& e : m_effects) {
        if (!e.sound) continue;
        // A voice that reaches its end is freed in the same mix, so this difference cannot wrap
        // below zero.
        const std::size_t n = std::min(frameCount, e.sound->frames() - e.position);
        const std::int16_t* s = &e.sound->samples[e.position * 2];
        const float gain = e.volume * kScale;
        for (std::size_t i = 0; i < 2 * n; ++i) out[i] += s[i] * gain;
        e.position += n;
        if (e.position >= e.sound->frames()) e.sound.reset();
    }
    if (!m_stream.empty()) {
        const std::size_t n = std::min(frameCount, m_stream.size() / 2);
        for (std::size_t i = 0; i < 2 * n; ++i) out[i] += m_stream[i] * kScale;
        m_stream.erase(m_stream.begin(), m_stream.begin() + static_cast<std::ptrdiff_t>(2 * n));
        // Only frames really mixed are counted, so the count stands still while the queue is
        // empty.
        m_streamPlayed += n;
    }
    // Loud sources together may pass full scale; clamping happens once, after the last source, so
    // that the order of adding does not matter.
    for (std::size_t i = 0; i < frameCount * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);

    // Channels were mixed one after another; put their reports back in time order.
    std::stable_sort(m_mixReports.begin(), m_mixReports.end(),
                     [](const StampedReport& a, const StampedReport& b) { return a.frame < b.frame; });
    for (const StampedReport& r : m_mixReports) m_reports.push_back(r.report);
}

std::vector<MixerReport> Mixer::takeReports()
{
    std::lock_guard lock(m_mutex);
    std::vector<MixerReport> taken;
    // Swapping hands the whole queue over without copying, so the audio thread is hardly held up,
    // and each report is delivered once.
    taken.swap(m_reports);
    return taken;
}

} // namespace host

