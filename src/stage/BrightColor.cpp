// BrightColor: brightness texts to tints and back.
#include "stage/BrightColor.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace {

// Turns eight hex digits into a tint and a tint back into digits. Reading collects four bytes
// through hexDigit, whose -1 rejects the whole text; writing halves each component, because
// reading doubles it.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

engine::Color4B brightStringToColor3B(std::string_view text)
{
    int v[4] = {0, 0, 0, 0};
    bool good = text.size() == 8;
    for (std::size_t i = 0; good && i < 8; ++i) {
        const int d = hexDigit(text[i]);
        good = d >= 0;
        v[i / 2] = v[i / 2] * 16 + d;
    }
    if (!good) {
        engine::log("[Error] -- brightness \"%.*s\" is not eight hex digits, white taken", static_cast<int>(text.size()),
                    text.data());
        return {255, 255, 255, 255};
    }
    float k = static_cast<float>(std::min(v[0], 128)) / 128.0f;
    // "40404040" gives k = 0.5 and 64 for each component; "40806020" has a 128, so k is 1: red 64,
    // green 192, blue 255.
    if (v[1] >= 128 || v[2] >= 128 || v[3] >= 128) k = 1.0f;
    auto component = [k](int value) { return static_cast<std::uint8_t>(std::min(255, static_cast<int>(2.0f * value * k))); };
    return {component(v[3]), component(v[2]), component(v[1]), 255};
}

std::string brightColorToString(const engine::Color3B& color)
{
    // Rounds up, so 255 gives 128 and reads back as 255.
    auto half = [](std::uint8_t c) { return (c + 1) / 2; };
    char text[9];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x", 0x80, half(color.b), half(color.g), half(color.r));
    return text;
}
