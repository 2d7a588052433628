/*
 * Turns a sound recipe into mono samples and writes them to an audio file. render walks each layer
 * from time 0 and adds tones and syllables into one shared buffer, then applies the gain and
 * clips; writeSound encodes the result. voiceRecipe makes a recipe from a line of text, one event
 * for each character up to a time limit, for render to play like any other. Times become sample
 * counts through the recipe's rate, so writeSound needs that same rate.
 */
#include "tools/soundgen/Synth.hpp"

#include "engine/base/Utf8.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace soundgen {
namespace {

double wave(const std::string& kind, double phase, std::minstd_rand& noise)
{
    const double x = phase - std::floor(phase);
    if (kind == "square") return x < 0.5 ? 0.6 : -0.6;
    if (kind == "triangle") return 4 * std::fabs(x - 0.5) - 1;
    if (kind == "saw") return 0.7 * (2 * x - 1);
    if (kind == "noise") return std::uniform_real_distribution<double>(-1, 1)(noise);
    return std::sin(2 * M_PI * x);
}

// Rough formants (F1, F2) of the five vowels.
void formants(char vowel, double& f1, double& f2)
{
    switch (vowel) {
    case 'i': f1 = 300; f2 = 2300; break;
    case 'u': f1 = 350; f2 = 1300; break;
    case 'e': f1 = 500; f2 = 1900; break;
    case 'o': f1 = 500; f2 = 900; break;
    default: f1 = 800; f2 = 1200; break;
    }
}

void addTone(std::vector<float>& out, std::size_t at, const Event& e, int rate, std::minstd_rand& noise)
{
    const auto n = static_cast<std::size_t>(std::lround(e.seconds * rate));
    if (out.size() < at + n) out.resize(at + n, 0.0f);
    // Each note keeps a running phase, so a slide changes pitch without a jump in the waveform.
    std::vector<double> phase(e.frequencies.size(), 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = 1;
        if (e.attack > 0 && t < e.attack) env = t / e.attack;
        const double untilEnd = e.seconds - t;
        if (e.release > 0 && untilEnd < e.release) env = std::min(env, std::max(0.0, untilEnd / e.release));
        const double progress = n > 1 ? static_cast<double>(i) / (n - 1) : 0;
        double v = 0;
        for (std::size_t k = 0; k < e.frequencies.size(); ++k) {
            double f = e.frequencies[k];
            // The slide is a ratio measured from the first note, so a chord keeps its intervals.
            // From 440 to 880 Hz, the halfway point is 440 * 2^0.5, about 622 Hz.
            if (e.toFrequency > 0) f = f * std::pow(e.toFrequency / e.frequencies[0], progress);
            phase[k] += f / rate;
            v += wave(e.wave, phase[k], noise);
        }
        v /= std::sqrt(static_cast<double>(e.frequencies.size()));
        out[at + i] += static_cast<float>(v * e.level * env);
    }
}

void addSyllable(std::vector<float>& out, std::size_t at, const Event& e, int rate)
{
    const auto n = static_cast<std::size_t>(std::lround(e.seconds * rate));
    if (out.size() < at + n) out.resize(at + n, 0.0f);
    double f1, f2;
    formants(e.vowel, f1, f2);
    const double f0 = e.frequencies.empty() ? 200 : e.frequencies[0];
    // Harmonic weights: a falling spectrum lifted near the two formants.
    std::vector<double> weight;
    double total = 0;
    for (int k = 1; k * f0 < 4000; ++k) {
        const double f = k * f0;
        // For 'a' at 200 Hz, the fourth harmonic sits on F1 at 800 Hz and weighs 0.25 + 1.5 +
        // 0.01, about 1.76; the third, at 600 Hz, weighs about 0.59.
        double w = 1.0 / k + 1.5 * std::exp(-std::pow((f - f1) / 150, 2)) + 0.8 * std::exp(-std::pow((f - f2) / 200, 2));
        weight.push_back(w);
        total += w;
    }
    double phase = 0;
    // A third plus a half of the length is the most these can take, so the two ramps never
    // overlap.
    const double attack = std::min(0.03, e.seconds / 3), release = std::min(0.06, e.seconds / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double env = t < attack ? t / attack : 1.0;
        if (e.seconds - t < release) env = std::min(env, std::max(0.0, (e.seconds - t) / release));
        // The voice falls a little over the syllable, as speech does.
        phase += f0 * (1.05 - 0.1 * t / std::max(e.seconds, 1e-6)) / rate;
        double v = 0;
        for (std::size_t k = 0; k < weight.size(); ++k) v += weight[k] * std::sin(2 * M_PI * phase * (k + 1));
        // Dividing by the weights' sum bounds v to 1; the factor 2.2 lifts it again, and render
        // clips what passes 1.
        out[at + i] += static_cast<float>(e.level * env * v / total * 2.2);
    }
}

// Kana, kanji, digits and ASCII letters get a syllable; other characters become pauses. 0x30FC,
// the long-vowel mark, is tested apart from the kana range, which leaves the middle dot 0x30FB as
// a pause.
bool isSpoken(std::uint32_t cp)
{
    return (cp >= 0x3041 && cp <= 0x30FA) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) ||
           (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp == 0x30FC;
}

} // namespace

Rendered render(const SoundRecipe& recipe)
{
    Rendered out;
    // A fixed seed gives the same noise on each render of a recipe.
    std::minstd_rand noise(12345);
    for (const auto& layer : recipe.layers) {
        std::size_t at = 0;
        for (const Event& e : layer) {
            switch (e.kind) {
            case Event::Kind::Tone: addTone(out.samples, at, e, recipe.rate, noise); break;
            case Event::Kind::Syllable: addSyllable(out.samples, at, e, recipe.rate); break;
            case Event::Kind::Rest: break;
            case Event::Kind::Mark:
                if (e.mark == "loopstart") {
                    out.loopStart = at;
                    out.hasLoop = true;
                } else {
                    out.loopEnd = at;
                    out.hasLoop = true;
                }
                break;
            }
            // Rounded the same way as in addTone and addSyllable, so the next event starts right
            // after the last sample written. A rest only moves this position.
            if (e.kind != Event::Kind::Mark) at += static_cast<std::size_t>(std::lround(e.seconds * recipe.rate));
            if (out.samples.size() < at) out.samples.resize(at, 0.0f);
        }
    }
    for (float& s : out.samples) s = std::clamp(static_cast<float>(s * recipe.gain), -1.0f, 1.0f);
    // Layers after the mark may lengthen the buffer, so the loop end can be judged only here. A
    // mark at the very end is stored as 0.
    if (out.loopEnd >= out.samples.size()) out.loopEnd = 0;
    return out;
}

SoundRecipe voiceRecipe(const std::string& path, int speaker, const std::string& text)
{
    SoundRecipe r;
    r.path = path;
    r.gain = 0.9;
    // Speakers 1-7 and 50-79 are the heroines and the young cast: higher voices.
    const bool high = (speaker >= 1 && speaker <= 7) || speaker >= 50;
    const double base = high ? 230 + (speaker * 17) % 60 : 120 + (speaker * 13) % 40;
    static const char kVowels[] = {'a', 'i', 'u', 'e', 'o'};
    auto& events = r.layers[0];
    Event lead;
    lead.kind = Event::Kind::Rest;
    lead.seconds = 0.05;
    events.push_back(lead);
    double total = 0;
    std::size_t index = 0;
    for (const std::uint32_t cp : engine::utf8::decode(text)) {
        // Checked before adding, so the text part can pass 8 seconds by one event, at most 0.3.
        if (total > 8.0) break;   // a long line is cut short: the voice is only a stand-in
        Event e;
        if (isSpoken(cp)) {
            e.kind = Event::Kind::Syllable;
            e.seconds = cp >= 0x4E00 ? 0.2 : 0.12;   // a kanji reads as about two morae
            e.frequencies = {base * (1 + 0.06 * std::sin(static_cast<double>(index) * 1.7))};
            // The vowel depends on the character and its position: U+3042 gives 12354 * 7 % 5 = 3,
            // 'e', in first place and 'o' in second.
            e.vowel = kVowels[(cp * 7 + index) % 5];
            e.level = 0.55;
        } else {
            e.kind = Event::Kind::Rest;
            e.seconds = (cp == 0x3002 || cp == 0x2026) ? 0.3 : (cp == 0x3001 || cp == 0xFF01 || cp == 0xFF1F) ? 0.18 : 0.08;
        }
        total += e.seconds;
        events.push_back(e);
        ++index;
    }
    Event tail;
    tail.kind = Event::Kind::Rest;
    tail.seconds = 0.1;
    events.push_back(tail);
    return r;
}

bool writeSound(const std::string& path, const Rendered& sound, int rate, std::string& error)
{
    const bool wav = path.size() > 4 && path.substr(path.size() - 4) == ".wav";
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16) : (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        // No handle exists after a failed open, so the library's global error is read through
        // nullptr.
        error = std::string("cannot write: ") + sf_strerror(nullptr);
        return false;
    }
    if (!wav) {
        double quality = 0.5;
        // The encoder takes the quality only before the first samples are written.
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const auto frames = static_cast<sf_count_t>(sound.samples.size());
    const bool ok = sf_writef_float(file, sound.samples.data(), frames) == frames;
    // Read before sf_close, which ends the handle.
    if (!ok) error = std::string("write failed: ") + sf_strerror(file);
    sf_close(file);
    return ok;
}

} // namespace soundgen
