// mirav-moviegen: encodes a demo movie (".mg") from generated frames, so the content has real
// movies to play without shipping video files. A frame shows the movie's number in large block
// digits on a colour of its own, a ball crossing the screen and a bar filling with the time,
// so a viewer can tell which movie runs and that it moves. The sound is a soft chord with a
// chime every second.
//
//   mirav-moviegen --output FILE --number N [--size 320x180] [--fps 30] [--seconds 3]
//                  [--silent]
#include "tools/moviegen/MovieEncoder.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Segments a-g of the digits 0-9, bit 0 = a (top), clockwise, g (middle) last.
const unsigned char kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

// Draws through a reference into the caller's frame buffer, which must already hold width × height
// × 4 bytes and must outlive the painter.
struct Painter {
    int width, height;
    std::vector<std::uint8_t>& rgba;
    void fill(int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        // The rectangle is clipped to the frame, so it may hang over an edge; a zero or negative w
        // or h leaves a loop empty and draws nothing.
        for (int yy = std::max(0, y); yy < std::min(height, y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min(width, x + w); ++xx) {
                std::uint8_t* p = &rgba[(static_cast<std::size_t>(yy) * width + xx) * 4];
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = 255;
            }
    }
    void digit(int d, int x, int y, int w, int h)
    {
        const int t = std::max(2, w / 5);
        const unsigned char s = kSegments[d % 10];
        const int half = h / 2;
        if (s & 0x01) fill(x, y, w, t, 255, 255, 255);
        if (s & 0x02) fill(x + w - t, y, t, half, 255, 255, 255);
        if (s & 0x04) fill(x + w - t, y + half, t, h - half, 255, 255, 255);
        if (s & 0x08) fill(x, y + h - t, w, t, 255, 255, 255);
        if (s & 0x10) fill(x, y + half, t, h - half, 255, 255, 255);
        if (s & 0x20) fill(x, y, t, half, 255, 255, 255);
        if (s & 0x40) fill(x, y + half - t / 2, w, t, 255, 255, 255);
    }
};

void hueToRgb(double hue, std::uint8_t out[3])
{
    for (int i = 0; i < 3; ++i) {
        // A hue of 0 or more keeps the fmod argument at 0 or above. Hue 0 gives v = 0, 0 and 2,
        // clamped to 0, 0 and 1, so the colour is 60, 60, 180; the ceiling of 180 keeps the white
        // digits distinct.
        double v = std::fabs(std::fmod(hue * 6 + 4 - 2 * i, 6.0) - 3) - 1;
        out[i] = static_cast<std::uint8_t>(60 + 120 * std::clamp(v, 0.0, 1.0));
    }
}

int usage(const char* why)
{
    std::fprintf(stderr, "mirav-moviegen: %s\nusage: mirav-moviegen --output FILE --number N [--size WxH] [--fps N] "
                         "[--seconds S] [--silent]\n", why);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output;
    int number = -1, width = 320, height = 180, fps = 30;
    double seconds = 3;
    bool silent = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i on to take the next argument; at the end of the list it returns null, the
        // option's test fails and the chain falls through to the usage error.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--output" && (v = value())) output = v;
        else if (a == "--number" && (v = value())) number = std::atoi(v);
        else if (a == "--size" && (v = value())) {
            if (std::sscanf(v, "%dx%d", &width, &height) != 2) return usage("--size takes WxH");
        } else if (a == "--fps" && (v = value())) fps = std::atoi(v);
        else if (a == "--seconds" && (v = value())) seconds = std::atof(v);
        else if (a == "--silent") silent = true;
        else return usage(("unknown or incomplete option " + a).c_str());
    }
    if (output.empty() || number < 0) return usage("--output and --number are required");
    if (!(seconds > 0)) return usage("--seconds must be positive");

    moviegen::MovieSpec spec;
    spec.width = width;
    spec.height = height;
    spec.fps = fps;
    spec.frames = std::max(1, static_cast<int>(std::lround(seconds * fps)));
    std::uint8_t colour[3];
    hueToRgb(std::fmod(number * 0.137, 1.0), colour);
    // Captures main's locals by reference, spec included, so it can run only while main is on the
    // stack; encodeMovie below is called within that time.
    spec.drawFrame = [&](int frame, std::vector<std::uint8_t>& rgba) {
        Painter p{width, height, rgba};
        p.fill(0, 0, width, height, colour[0], colour[1], colour[2]);
        const int dh = height / 3, dw = dh / 2, gap = dw / 3;
        const int digits = 3, total = digits * dw + (digits - 1) * gap;
        // Digits are taken from the right: 42 is drawn as 042, and of a number above 999 the last
        // three digits show.
        int n = number;
        for (int i = digits - 1; i >= 0; --i, n /= 10)
            p.digit(n % 10, (width - total) / 2 + i * (dw + gap), height / 6, dw, dh);
        // Runs from 0 on the first frame to 1 on the last; a single frame takes 1.0, which also
        // avoids a division by zero.
        const double t = spec.frames > 1 ? static_cast<double>(frame) / (spec.frames - 1) : 1.0;
        const int ball = std::max(4, height / 10);
        p.fill(static_cast<int>(t * (width - ball)), height * 2 / 3 - ball / 2, ball, ball, 250, 250, 210);
        p.fill(0, height - height / 20, static_cast<int>(t * width), height / 20, 255, 255, 255);
    };
    if (!silent) {
        const int rate = spec.soundRate;
        const auto total = static_cast<std::size_t>(seconds * rate);
        spec.sound.resize(total);
        // Each step of the number raises the base by a semitone, and 12 starts over at 220 Hz; 7
        // gives about 330 Hz.
        const double base = 220.0 * std::pow(2.0, (number % 12) / 12.0);
        for (std::size_t i = 0; i < total; ++i) {
            const double s = static_cast<double>(i) / rate;
            // Rises over the first 0.3 s and falls over the last 0.3 s, so the sound does not
            // start or stop abruptly; at s = 0.15 of a 3 s movie it is 0.5.
            const double fade = std::min({1.0, s / 0.3, (seconds - s) / 0.3});
            double v = 0.12 * (std::sin(2 * M_PI * base * s) + std::sin(2 * M_PI * base * 1.25 * s) +
                               std::sin(2 * M_PI * base * 1.5 * s));
            const double sinceChime = std::fmod(s, 1.0);
            // The chime's decay restarts at each whole second and is down to about 0.02 after half
            // a second. Chord and chime together stay within 3 × 0.12 + 0.2 = 0.56, inside the
            // -1..1 range.
            v += 0.2 * std::sin(2 * M_PI * base * 4 * s) * std::exp(-sinceChime * 8);
            spec.sound[i] = static_cast<float>(v * fade);
        }
    }
    std::string error;
    if (!moviegen::encodeMovie(output, spec, error)) {
        std::fprintf(stderr, "mirav-moviegen: %s: %s\n", output.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
