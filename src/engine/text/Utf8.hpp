// Utf8: decoding UTF-8 text into code points and back, header-only so the content tools can use
// it without linking the engine. A malformed sequence (stray continuation byte, overlong form,
// surrogate, value past U+10FFFF, truncated tail) becomes one U+FFFD per bad lead byte, so the
// character count of valid text is never disturbed by a broken neighbour.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos` and advances `pos` past it (by one byte when malformed).
inline char32_t decodeOne(std::string_view text, std::size_t& pos, bool* malformed = nullptr)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    auto fail = [&]() {
        if (malformed) *malformed = true;
        ++pos;
        return kReplacement;
    };
    if (length == 1) {
        ++pos;
        return lead;
    }
    if (length == 0 || pos + length > text.size()) return fail();
    char32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) return fail();
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return fail();
    pos += length;
    return value;
}

// All code points of `text`; `malformed` (when given) reports whether anything was replaced.
inline std::vector<char32_t> decode(std::string_view text, bool* malformed = nullptr)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    if (malformed) *malformed = false;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(decodeOne(text, pos, malformed));
    return out;
}

inline void append(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string encode(char32_t c)
{
    std::string out;
    append(out, c);
    return out;
}

} // namespace engine::utf8
