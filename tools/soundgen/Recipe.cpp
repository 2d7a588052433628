/*
 * Turns recipe text into sound descriptions in one pass, a line at a time. parseRecipe splits each
 * line into words and applies it to the sound begun last, and its events go to that sound's last
 * layer, so the order of lines matters. Lengths become seconds and note names become hertz while
 * parsing, so later stages need neither the tempo nor the names. The first bad line ends the parse
 * with an error and no sounds.
 */
#include "tools/soundgen/Recipe.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace soundgen {
namespace {

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Accepts a word only if strtod reads it to the end, so "2x" is refused, as are infinities and
// NaN.
std::optional<double> number(const std::string& s)
{
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace

// Counts semitones up from C and turns them into a MIDI number, where A4 is 69. Bb5 gives 11 - 1 =
// 10, then 12 * 6 + 10 = 82, about 932.3 Hz. Cb4 falls to 59, the same as B3.
std::optional<double> noteFrequency(const std::string& name)
{
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = kSemitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    // A name without an octave, such as "C#", leaves an empty string here, which number refuses.
    auto octave = number(name.substr(i));
    if (!octave || *octave != std::floor(*octave) || *octave < 0 || *octave > 9) return std::nullopt;
    const int midi = 12 * (static_cast<int>(*octave) + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

ParseResult parseRecipe(const std::string& text, const std::string& name)
{
    ParseResult result;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    double tempo = 120;
    // Drops the sounds parsed so far, so a failed result never carries half a recipe. lineNo is
    // captured by reference and gives the current line.
    auto fail = [&](const std::string& what) {
        result.sounds.clear();
        result.error = name + ":" + std::to_string(lineNo) + ": " + what;
        return result;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // A comment starts with '#' at the start of a line or after a space ("G#4" is a note).
        for (std::size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                line.erase(i);
                break;
            }
        auto w = words(line);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        if (cmd == "sound") {
            if (w.size() != 2) return fail("sound takes one path");
            if (w[1].front() == '/' || w[1].find("..") != std::string::npos) return fail("the path must stay inside the resource directory");
            SoundRecipe s;
            s.path = w[1];
            s.line = lineNo;
            result.sounds.push_back(s);
            // The tempo lives in the parser, not in SoundRecipe, so it has to be reset or it would
            // carry over from the sound before.
            tempo = 120;
            continue;
        }
        if (result.sounds.empty()) return fail("'" + cmd + "' before the first 'sound'");
        SoundRecipe& sound = result.sounds.back();
        // A trailing 'b' means beats: at tempo 120, "2b" is 2 * 60 / 120 = 1 second. The tempo in
        // force at this line counts, so a later change leaves earlier events as they are.
        auto length = [&](const std::string& s) -> std::optional<double> {
            bool beats = !s.empty() && s.back() == 'b';
            auto v = number(beats ? s.substr(0, s.size() - 1) : s);
            if (!v || *v < 0) return std::nullopt;
            return beats ? *v * 60.0 / tempo : *v;
        };
        if (cmd == "rate" || cmd == "gain" || cmd == "tempo") {
            auto v = w.size() == 2 ? number(w[1]) : std::nullopt;
            if (!v || *v <= 0) return fail(cmd + " takes one positive number");
            if (cmd == "rate") {
                if (*v < 8000 || *v > 96000) return fail("rate must be 8000 - 96000");
                sound.rate = static_cast<int>(*v);
            } else if (cmd == "gain") {
                sound.gain = *v;
            } else {
                tempo = *v;
            }
            continue;
        }
        if (cmd == "layer") {
            // A sound starts with one layer, so events before the first 'layer' have a place to
            // go.
            sound.layers.emplace_back();
            continue;
        }
        Event e;
        // Zero means the command takes no options and skips the option loop below.
        std::size_t optionsFrom = 0;
        if (cmd == "rest" || cmd == "pause") {
            auto len = w.size() == 2 ? length(w[1]) : std::nullopt;
            if (!len) return fail(cmd + " takes a length");
            e.kind = Event::Kind::Rest;
            e.seconds = *len;
        } else if (cmd == "mark") {
            if (w.size() != 2 || (w[1] != "loopstart" && w[1] != "loopend")) return fail("mark takes loopstart or loopend");
            e.kind = Event::Kind::Mark;
            e.mark = w[1];
        } else if (cmd == "tone" || cmd == "note" || cmd == "chord") {
            if (w.size() < 3) return fail(cmd + " takes a pitch and a length");
            e.kind = Event::Kind::Tone;
            if (cmd == "tone") {
                auto f = number(w[1]);
                if (!f || *f <= 0) return fail("tone frequency must be a positive number");
                e.frequencies.push_back(*f);
            } else {
                std::string notes = w[1];
                std::size_t start = 0;
                // The <= lets a trailing '+' yield an empty last name, so "C4+" is refused instead
                // of passing as C4.
                while (start <= notes.size()) {
                    std::size_t plus = notes.find('+', start);
                    std::string n = notes.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
                    auto f = noteFrequency(n);
                    if (!f) return fail("not a note name: '" + n + "'");
                    e.frequencies.push_back(*f);
                    if (plus == std::string::npos) break;
                    start = plus + 1;
                }
                if (cmd == "note" && e.frequencies.size() != 1) return fail("note takes one note; use chord");
            }
            auto len = length(w[2]);
            if (!len) return fail("not a length: '" + w[2] + "'");
            e.seconds = *len;
            optionsFrom = 3;
        } else if (cmd == "syllable") {
            auto len = w.size() >= 2 ? length(w[1]) : std::nullopt;
            if (!len) return fail("syllable takes a length");
            e.kind = Event::Kind::Syllable;
            e.seconds = *len;
            // A syllable's pitch is its single frequency; pitch= replaces it below.
            e.frequencies = {200};
            e.level = 0.6;
            optionsFrom = 2;
        } else {
            return fail("unknown command '" + cmd + "'");
        }
        for (std::size_t i = optionsFrom; optionsFrom && i < w.size(); ++i) {
            auto eq = w[i].find('=');
            if (eq == std::string::npos) return fail("options are key=value: '" + w[i] + "'");
            std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
            if (key == "wave" && e.kind == Event::Kind::Tone) {
                if (value != "sine" && value != "square" && value != "triangle" && value != "saw" && value != "noise")
                    return fail("unknown wave '" + value + "'");
                e.wave = value;
            } else if (key == "vowel" && e.kind == Event::Kind::Syllable) {
                if (value.size() != 1 || std::string("aiueo").find(value[0]) == std::string::npos)
                    return fail("vowel is one of a i u e o");
                e.vowel = value[0];
            } else {
                const bool tone = e.kind == Event::Kind::Tone;
                // Keys depend on the kind: a syllable takes level and pitch here, a tone level,
                // attack, release and to. A key of the wrong kind, wave= on a syllable included,
                // fails as unknown.
                const bool known = key == "level" || (tone && (key == "attack" || key == "release" || key == "to")) ||
                                   (!tone && key == "pitch");
                if (!known) return fail("unknown option '" + key + "' for " + cmd);
                // The slide target may be a note name or a number: to=A4 and to=440 mean the same.
                auto v = key == "to" && noteFrequency(value) ? noteFrequency(value) : number(value);
                if (!v || *v < 0) return fail("option " + key + " needs a number");
                if (key == "level") e.level = *v;
                else if (key == "attack") e.attack = *v;
                else if (key == "release") e.release = *v;
                else if (key == "to") e.toFrequency = *v;
                else e.frequencies = {*v};
            }
        }
        sound.layers.back().push_back(e);
    }
    // A text with only blank lines and comments gets here without an error, so it is reported
    // without a line number.
    if (result.sounds.empty() && result.error.empty()) result.error = name + ": no sound in the recipe";
    return result;
}

} // namespace soundgen
