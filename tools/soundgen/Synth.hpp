// Synth: renders a SoundRecipe to mono samples, and makes the recipe of a spoken line from its
// text (one syllable per character, pauses at punctuation) so every voice the story needs moves
// the speaker's mouth in step with its words.
#pragma once

#include "tools/soundgen/Recipe.hpp"

#include <string>
#include <vector>

namespace soundgen {

struct Rendered {
    std::vector<float> samples;
    unsigned long loopStart = 0;   // sample frames of the file
    unsigned long loopEnd = 0;     // 0: the end of the sound
    bool hasLoop = false;
};

Rendered render(const SoundRecipe& recipe);

// The voice of `speaker` saying `text`; characters outside the kana and kanji (punctuation,
// "…", spaces) become pauses, so a line has syllables and silences as speech does.
SoundRecipe voiceRecipe(const std::string& path, int speaker, const std::string& text);

// Writes Ogg Vorbis (".sg", ".ogg") or WAV (".wav") by the file's extension; false with a reason.
bool writeSound(const std::string& path, const Rendered& sound, int rate, std::string& error);

} // namespace soundgen
