// Recipe: the text a content author writes to describe sounds; parseRecipe turns it into
// SoundRecipes. The format (one command a line; '#' at the start of a line or after a space
// starts a comment):
//
//   sound PATH            starts a sound; PATH is where it goes in the resource directory
//                         (".sg" files are written as Ogg Vorbis)
//   rate HZ               sample rate (default 44100)
//   gain X                level of the whole sound, 0..1 (default 0.8)
//   tempo BPM             beats per minute for lengths written in beats (default 120)
//   layer                 starts another layer at time 0; layers play together
//   tone FREQ LEN [opts]  a tone of FREQ Hz
//   note NAME LEN [opts]  a tone by note name: C4, F#3, Bb5 (A4 = 440 Hz)
//   chord N+N+... LEN [opts]   notes sounding together
//   rest LEN              silence (also: pause LEN)
//   syllable LEN [pitch=HZ] [vowel=a|i|u|e|o] [level=X]
//                         a voiced syllable: a buzz through the vowel's formants, with an attack
//                         and a fall, as a voice's mouth opens and closes
//   mark loopstart        the loop starts here (this layer's present time)
//   mark loopend          the loop ends here; without it the loop runs to the end of the sound
//
// LEN is seconds ("0.25") or beats ("2b"). Tone options: wave=sine|square|triangle|saw|noise,
// level=X (default 0.5), attack=S (0.005), release=S (0.02), to=FREQ (slide to FREQ).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soundgen {

struct Event {
    enum class Kind { Tone, Rest, Syllable, Mark } kind = Kind::Rest;
    double seconds = 0;
    std::vector<double> frequencies;   // tone / chord
    double toFrequency = 0;            // slide target, 0 = none
    std::string wave = "sine";
    double level = 0.5;
    double attack = 0.005;
    double release = 0.02;
    char vowel = 'a';                  // syllable
    std::string mark;                  // "loopstart" / "loopend"
};

struct SoundRecipe {
    std::string path;
    int line = 0;
    int rate = 44100;
    double gain = 0.8;
    std::vector<std::vector<Event>> layers{1};
};

struct ParseResult {
    std::vector<SoundRecipe> sounds;
    std::string error;   // "<name>:<line>: what is wrong" when parsing failed
};

ParseResult parseRecipe(const std::string& text, const std::string& name);
// "A4" → 440; none for a malformed name.
std::optional<double> noteFrequency(const std::string& name);

} // namespace soundgen
