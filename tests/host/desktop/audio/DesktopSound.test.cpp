// The desktop mixer on the frame clock: ends after the right number of frames, the voice's
// level reports, loop points, fades, and sounds that cannot play.
#include "host/desktop/AssetStore.hpp"
#include "host/desktop/audio/DesktopSound.hpp"
#include "support/TestAssets.hpp"

#include <gtest/gtest.h>

using host::MixerReport;
using Kind = host::MixerReport::Kind;
using hosttest::Signal;

namespace {

// Sounds are written to a scratch directory, played through DesktopSound and then stepped by hand,
// so results depend on counted frames and not on real time. Each advanceFrame() mixes 735 samples
// at 44.1 kHz, a sixtieth of a second, and takeReports() hands over and empties what the mixer
// noted meanwhile. framesUntilReport() measures when something happens, run() collects everything
// that happens, and some tests call the mixer directly for exact samples and gains. In the tests
// channel 0 carries music, 2 the voice and 1 and 3 other sounds.
class DesktopSoundTest : public ::testing::Test {
protected:
    // `assets` is declared before `sound`, so it is ready when handed over here and is destroyed
    // after it. Swapping the two members would break both.
    DesktopSoundTest() : sound(assets) { assets.setRoots({dir.str()}); sound.start(false); }

    void write(const std::string& path, const Signal& signal, int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, and it compiles
        // only in a function returning void.
        ASSERT_TRUE(hosttest::writeSound(dir.path() / path, signal, format));
    }
    host::SoundRequest request(int channel, const std::string& path)
    {
        host::SoundRequest r;
        r.channel = channel;
        r.path = path;
        return r;
    }
    // Runs frames until a report arrives (at most `limit`), returning the frame count it took.
    int framesUntilReport(int limit, std::vector<MixerReport>* reports = nullptr)
    {
        // Counting from 1 makes the result the number of frames advanced: a report after the first
        // advanceFrame() gives 1.
        for (int frame = 1; frame <= limit; ++frame) {
            sound.advanceFrame();
            auto got = sound.takeReports();
            if (!got.empty()) {
                if (reports) *reports = got;
                return frame;
            }
        }
        // No expected frame is negative, so a sound that stays silent past the limit fails the
        // comparison.
        return -1;
    }
    std::vector<MixerReport> run(int frames)
    {
        std::vector<MixerReport> all;
        for (int i = 0; i < frames; ++i) {
            sound.advanceFrame();
            // Taking the reports after each frame keeps them in the order they arose and leaves
            // none over for the next call.
            for (auto& r : sound.takeReports()) all.push_back(r);
        }
        return all;
    }

    hosttest::LogRecorder log;
    hosttest::ScratchDir dir;
    host::AssetStore assets;
    host::DesktopSound sound;
};

TEST_F(DesktopSoundTest, SoundReportsItsEndOnTheFrameItsLastSampleIsMixed)
{
    struct Case {
        std::size_t frames;
        int rate;
        int expectedFrame;
    };
    // 735 samples make one frame at 44.1 kHz; a 22.05 kHz sound takes twice as many frames.
    const Case cases[] = {{735, 44100, 1}, {736, 44100, 2}, {44100, 44100, 60}, {22050, 22050, 60}, {0, 44100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " samples at " << c.rate);
        Signal s;
        s.rate = c.rate;
        s.frames(c.frames, 0.25f);
        const std::string path = "sound/seev/len" + std::to_string(c.frames) + "_" + std::to_string(c.rate) + ".sg";
        write(path, s);
        sound.play(request(3, path));
        // An empty sound may already be over when play() returns, so the check does not demand
        // that it is playing.
        EXPECT_TRUE(sound.isPlaying(3) || c.frames == 0);
        std::vector<MixerReport> reports;
        // 735 samples fill exactly one frame, while 736 leave one sample for a second. 22050
        // samples at 22.05 kHz last one second, hence 60 frames. An empty sound still needs one
        // frame to report its end.
        EXPECT_EQ(framesUntilReport(200, &reports), c.expectedFrame);
        EXPECT_EQ(reports, (std::vector<MixerReport>{{Kind::Finished, 3}}));
        EXPECT_FALSE(sound.isPlaying(3));
    }
}

TEST_F(DesktopSoundTest, OggVorbisVoiceOfThreeSyllablesReportsEachSyllableThenItsEnd)
{
    Signal voice;
    voice.silence(0.1).tone(0.2).silence(0.15).tone(0.25).silence(0.2).tone(0.15);
    write("voice/0010001.sg", voice, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    auto r = request(2, "voice/0010001.sg");
    r.volume = 0.0f;   // a silenced voice still moves the mouth
    sound.play(r);
    // The voice lasts 1.05 seconds, or 63 frames, so 90 leave room for its end. Its last tone runs
    // right up to the end, yet the syllable is closed before Finished is reported.
    auto reports = run(90);
    const std::vector<MixerReport> expected{
        {Kind::IntoSound, 2}, {Kind::OutOfSound, 2}, {Kind::IntoSound, 2}, {Kind::OutOfSound, 2},
        {Kind::IntoSound, 2}, {Kind::OutOfSound, 2}, {Kind::Finished, 2}};
    EXPECT_EQ(reports, expected);
}

TEST_F(DesktopSoundTest, LevelReportsComeOnlyFromTheVoiceChannel)
{
    Signal s;
    s.tone(0.2).silence(0.2);
    write("sound/seev/tone.sg", s);
    sound.play(request(3, "sound/seev/tone.sg"));
    // The 0.4 seconds are over after 24 of the 40 frames. On the voice channel the same tone would
    // also give an IntoSound and an OutOfSound.
    EXPECT_EQ(run(40), (std::vector<MixerReport>{{Kind::Finished, 3}}));
}

TEST_F(DesktopSoundTest, StoppingOrReplacingAVoiceClosesItsSyllableWithoutAnEnd)
{
    Signal s;
    s.tone(1.0);
    write("voice/long.sg", s);
    sound.play(request(2, "voice/long.sg"));
    EXPECT_EQ(run(5), (std::vector<MixerReport>{{Kind::IntoSound, 2}}));
    sound.play(request(2, "voice/long.sg"));   // the next line's voice replaces it
    // The old voice's OutOfSound comes before the new one's IntoSound, so the two stay paired
    // across a replacement.
    EXPECT_EQ(run(5), (std::vector<MixerReport>{{Kind::OutOfSound, 2}, {Kind::IntoSound, 2}}));
    sound.stop(2, 0.0f);
    // The voice lasts 60 frames, so running 70 would reveal a Finished that came late.
    EXPECT_EQ(run(70), (std::vector<MixerReport>{{Kind::OutOfSound, 2}}));
    EXPECT_FALSE(sound.isPlaying(2));
}

TEST_F(DesktopSoundTest, LoopPointsAreHonouredAndALoopNeverEnds)
{
    // Sample value tells the position: 1000 frames at 0.1, then 1000 at 0.3, then 1000 at 0.6.
    Signal s;
    // The sound is 3000 samples long, the length that an end of 0 stands for in the cases.
    s.frames(1000, 0.1f).frames(1000, 0.3f).frames(1000, 0.6f);
    write("sound/bgm/bgm05.sg", s);
    struct Case {
        unsigned long start, end;
        std::size_t expectStart, expectEnd;
    };
    // end 0: the whole sound; start after end: a log line and the whole sound.
    const Case cases[] = {{1000, 2000, 1000, 2000}, {500, 0, 500, 3000}, {2500, 1200, 0, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.start << "-" << c.end);
        auto r = request(0, "sound/bgm/bgm05.sg");
        r.loop = true;
        r.loopStartSample = c.start;
        r.loopEndSample = c.end;
        sound.play(r);
        std::size_t lowest = SIZE_MAX, highest = 0;
        // One mixed sample is a left and right pair, so a single step needs two floats.
        std::vector<float> out(2);
        for (int frame = 0; frame < 3 * 44100; ++frame) {   // three seconds, one sample at a time
            auto pos = sound.mixer().channelPosition(0);
            ASSERT_TRUE(pos.has_value());
            // The first pass may include the part before the loop start, which would spoil the
            // lowest position. After 3000 samples even the longest case is inside its loop.
            if (frame > 3000) {
                lowest = std::min(lowest, *pos);
                highest = std::max(highest, *pos);
            }
            // Steps of one sample are needed to land on the exact first and last positions of the
            // loop; whole frames of 735 would jump over them.
            sound.mixer().mix(out.data(), 1);
        }
        EXPECT_EQ(lowest, c.expectStart);
        // The loop end is exclusive: with an end of 2000 the last position played is 1999.
        EXPECT_EQ(highest, c.expectEnd - 1);
        EXPECT_TRUE(sound.takeReports().empty());
        EXPECT_TRUE(sound.isPlaying(0));
    }
    // The log is kept across the cases, so the count of 1 also shows that the two well-formed
    // loops logged nothing.
    EXPECT_EQ(log.count("loop points out of order"), 1);
}

TEST_F(DesktopSoundTest, FadeInReachesItsVolumeAndFadeOutStopsWithoutAnEnd)
{
    Signal s;
    s.frames(44100 * 3, 0.5f);
    write("sound/bgm/bgm01.sg", s);
    auto r = request(0, "sound/bgm/bgm01.sg");
    r.volume = 0.8f;
    r.fadeInSeconds = 0.5f;
    sound.play(r);
    EXPECT_FLOAT_EQ(sound.mixer().channelGain(0), 0.0f);
    // 15 frames are 0.25 seconds, half of the fade, so the gain is half of 0.8.
    run(15);
    EXPECT_NEAR(sound.mixer().channelGain(0), 0.4f, 0.01f);
    run(15);
    EXPECT_NEAR(sound.mixer().channelGain(0), 0.8f, 1e-4f);
    // Ten frames past the end of the fade show that the gain stays at its target and does not
    // climb on.
    run(10);
    EXPECT_NEAR(sound.mixer().channelGain(0), 0.8f, 1e-4f);

    // What reaches the speakers follows: sample 0.5 × 0.8.
    std::vector<float> out(2);
    sound.mixer().mix(out.data(), 1);
    EXPECT_NEAR(out[0], 0.4f, 0.001f);

    sound.setVolume(0, 0.5f);
    EXPECT_NEAR(sound.mixer().channelGain(0), 0.5f, 1e-4f);
    sound.stop(0, 0.25f);
    // The fade-out takes 15 frames. After 14 about a fifteenth of 0.5 is left, near 0.033, and the
    // channel still counts as playing.
    run(14);
    EXPECT_TRUE(sound.isPlaying(0));
    EXPECT_LT(sound.mixer().channelGain(0), 0.05f);
    EXPECT_TRUE(run(2).empty());
    EXPECT_FALSE(sound.isPlaying(0));
}

TEST_F(DesktopSoundTest, PausedChannelHoldsItsPlaceAndIsNotPlaying)
{
    Signal s;
    s.frames(735 * 10, 0.2f);
    write("sound/seev/p.sg", s);
    sound.play(request(1, "sound/seev/p.sg"));
    run(4);
    sound.pause(1);
    EXPECT_FALSE(sound.isPlaying(1));
    // Only 6 of the 10 frames were left, so 20 paused ones would have reached the end if the
    // position had moved.
    EXPECT_TRUE(run(20).empty());
    EXPECT_EQ(sound.mixer().channelPosition(1), 735u * 4);
    sound.resume(1);
    EXPECT_TRUE(sound.isPlaying(1));
    EXPECT_EQ(framesUntilReport(10), 6);
}

TEST_F(DesktopSoundTest, SoundThatCannotPlayIsLoggedAndEndsAtOnceSoTheGameGoesOn)
{
    hosttest::writeText(dir.path() / "sound/seev/broken.sg", "OggS not really a sound");
    struct Case {
        const char* path;
        const char* logged;
    };
    const Case cases[] = {{"sound/seev/broken.sg", "sound does not decode"},
                          {"sound/seev/missing.sg", "asset not found"},
                          {"../outside.sg", "asset path refused"},
                          {"/etc/passwd", "asset path refused"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Two neighbouring cases expect the same message; without clearing, the second would pass
        // on the first one's line.
        log.clear();
        sound.play(request(3, c.path));
        EXPECT_TRUE(log.has(c.logged));
        EXPECT_FALSE(sound.isPlaying(3));
        // The end is reported at the next frame as for a sound that played, so code waiting for
        // Finished is not left hanging.
        EXPECT_EQ(run(1), (std::vector<MixerReport>{{Kind::Finished, 3}}));
    }
    // Interface effects report nothing, whether they play or not.
    sound.playEffect("sound/sesy/missing.sg", 1.0f);
    EXPECT_TRUE(run(2).empty());
}

TEST_F(DesktopSoundTest, InterfaceEffectsMixOverTheChannels)
{
    Signal s;
    s.frames(2000, 0.25f);
    write("sound/sesy/SESY000.sg", s);
    sound.playEffect("sound/sesy/SESY000.sg", 0.5f);
    sound.playEffect("sound/sesy/SESY000.sg", 1.0f);
    std::vector<float> out(2);
    sound.mixer().mix(out.data(), 1);
    // Both effects sound at once and add up: 0.125 + 0.25 = 0.375.
    EXPECT_NEAR(out[0], 0.25f * 0.5f + 0.25f, 0.001f);
    // 2000 samples are used up within three frames, so five go past the end of both effects
    // without a report.
    EXPECT_TRUE(run(5).empty());
}

} // namespace
