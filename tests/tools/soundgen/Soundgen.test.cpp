// The sound generator: recipes parse or fail with their line, loop marks become sample counts
// that survive Ogg Vorbis, and a voice made from a line of text has the syllable groups the
// host's level detector finds (so lip movement follows the words).
#include "host/desktop/audio/Mixer.hpp"
#include "host/desktop/audio/SoundDecoder.hpp"
#include "tools/soundgen/Recipe.hpp"
#include "tools/soundgen/Synth.hpp"
#include "support/ProcessDirectory.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Stream buffer iterators take the raw bytes without skipping whitespace, which binary sound data
// needs. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SoundgenRecipe, MistakesAreReportedWithTheirLine)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"tone 440 1\n", "r.txt:1: 'tone' before the first 'sound'"},
        {"sound a.sg\n\nnote H4 1\n", "r.txt:3: not a note name: 'H4'"},
        {"sound a.sg\ntone 440\n", "r.txt:2: tone takes a pitch and a length"},
        {"sound a.sg\ntone 440 -1\n", "r.txt:2: not a length: '-1'"},
        {"sound a.sg\ntone 440 1 wave=organ\n", "r.txt:2: unknown wave 'organ'"},
        {"sound a.sg\ntone 440 1 vowel=a\n", "r.txt:2: unknown option 'vowel' for tone"},
        {"sound ../a.sg\n", "r.txt:1: the path must stay inside the resource directory"},
        {"sound a.sg\nmark here\n", "r.txt:2: mark takes loopstart or loopend"},
        {"# only a comment\n", "r.txt: no sound in the recipe"},
    };
    for (const Case& c : cases) {
        auto parsed = soundgen::parseRecipe(c.text, "r.txt");
        EXPECT_EQ(parsed.error, c.error) << c.text;
        // An error discards the whole recipe, including a sound line that was valid before the
        // mistake.
        EXPECT_TRUE(parsed.sounds.empty());
    }
}

TEST(SoundgenRecipe, NotesLengthsInBeatsAndCommentsAfterASpace)
{
    EXPECT_NEAR(*soundgen::noteFrequency("A4"), 440.0, 1e-9);
    // C4 lies nine semitones below A4, and 440 * 2^(-9/12) is about 261.626.
    EXPECT_NEAR(*soundgen::noteFrequency("C4"), 261.626, 1e-3);
    EXPECT_NEAR(*soundgen::noteFrequency("A#3"), *soundgen::noteFrequency("Bb3"), 1e-9);
    EXPECT_FALSE(soundgen::noteFrequency("A"));
    EXPECT_FALSE(soundgen::noteFrequency("Ax4"));

    // The # in G#4 is a sharp because no space precedes it. At tempo 60 a beat lasts one second,
    // so 2b becomes 2.0 seconds.
    auto parsed = soundgen::parseRecipe("sound s.sg  # the path\ntempo 60\nchord C4+G#4 2b   # two beats\n", "r");
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(parsed.sounds.size(), 1u);
    // A sound without a layer line still has one layer, which holds its events.
    const auto& e = parsed.sounds[0].layers[0].at(0);
    EXPECT_EQ(e.frequencies.size(), 2u);
    EXPECT_DOUBLE_EQ(e.seconds, 2.0);
}

TEST(SoundgenRender, LoopMarksBecomeSampleCountsThatSurviveOggVorbis)
{
    auto parsed = soundgen::parseRecipe("sound sound/bgm/bgm07.sg\nrest 1\nmark loopstart\ntone 330 1\nmark loopend\n"
                                        "tone 440 0.5\nlayer\ntone 110 2.5 level=0.2\n",
                                        "r");
    ASSERT_EQ(parsed.error, "");
    auto rendered = soundgen::render(parsed.sounds[0]);
    EXPECT_TRUE(rendered.hasLoop);
    // One second of rest at 44100 samples per second puts the start mark at 44100, and the one
    // second tone puts the end mark at 88200.
    EXPECT_EQ(rendered.loopStart, 44100u);
    EXPECT_EQ(rendered.loopEnd, 88200u);
    // Layers play together from the start: the first lasts 1+1+0.5 seconds and the second 2.5, so
    // the total is 2.5 * 44100 = 110250 samples rather than the sum of both.
    EXPECT_EQ(rendered.samples.size(), 110250u);   // the longest layer

    auto file = miravtest::freshDirectory("soundgen") / "loop.sg";
    std::string error;
    ASSERT_TRUE(soundgen::writeSound(file.string(), rendered, 44100, error)) << error;
    auto decoded = host::decodeSound(readAll(file), host::Mixer::kSampleRate, "loop");
    ASSERT_TRUE(decoded);
    // The counts can only agree if the mixer's rate equals the 44100 the file was written with,
    // since resampling would change the number of frames.
    EXPECT_EQ(decoded->frames(), rendered.samples.size());
}

TEST(SoundgenVoice, LineOfTextHasTheSyllableGroupsTheLevelDetectorFinds)
{
    struct Case {
        std::string text;
        int groups;
    };
    // Groups are runs of spoken characters between punctuation.
    const Case cases[] = {{"おはよう", 1}, {"あいう、えお。かき", 3}, {"……冗談だ。顔が固いぞ", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto rendered = soundgen::render(soundgen::voiceRecipe("voice/0010001.sg", 1, c.text));
        // The detector carries state from sample to sample, so each text gets a new one.
        host::LevelDetector detector(44100);
        int into = 0, out = 0;
        for (float s : rendered.samples) {
            auto v = static_cast<std::int16_t>(s * 32767);
            // The rendered voice has a single channel, so the same value is passed for both
            // arguments.
            switch (detector.feed(v, v)) {
            case host::LevelDetector::Change::IntoSound: ++into; break;
            case host::LevelDetector::Change::OutOfSound: ++out; break;
            default: break;
            }
        }
        EXPECT_EQ(into, c.groups);
        // Equal counts also require silence after the last group; a voice cut off while still loud
        // would leave this one short.
        EXPECT_EQ(out, c.groups);
    }
}

} // namespace
