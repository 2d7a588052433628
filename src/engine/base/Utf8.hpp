// Utf8: the one UTF-8 codec of the program, between UTF-8 text, code points and UTF-16 (the phone
// host's strings). Header-only so the content tools can use it without linking the engine.
// Strict both ways: a malformed sequence (stray continuation byte, overlong form, surrogate, value
// past U+10FFFF, truncated tail) decodes to one U+FFFD per bad byte, so the character count of
// valid text is never disturbed by a broken neighbour; a value that is no character (a surrogate,
// past U+10FFFF; a lone surrogate in UTF-16) encodes as U+FFFD. `malformed`, when given, is set
// once anything was replaced and never cleared by these calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

inline constexpr bool isScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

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
    if (value < kSmallest[length] || !isScalarValue(value)) return fail();
    pos += length;
    return value;
}

// All code points of `text`.
inline std::vector<char32_t> decode(std::string_view text, bool* malformed = nullptr)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    if (malformed) *malformed = false;
    for (std::size_t pos = 0; pos < text.size();) out.push_back(decodeOne(text, pos, malformed));
    return out;
}

// Bytes of the well-formed sequence at `pos`; 0 when it is malformed.
inline std::size_t sequenceLength(std::string_view text, std::size_t pos)
{
    bool malformed = false;
    std::size_t next = pos;
    decodeOne(text, next, &malformed);
    return malformed ? 0 : next - pos;
}

inline bool isValid(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t length = sequenceLength(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

inline void append(std::string& out, char32_t c, bool* malformed = nullptr)
{
    if (!isScalarValue(c)) {
        if (malformed) *malformed = true;
        c = kReplacement;
    }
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

// UTF-16, as the phone host's strings hold it: a code point past U+FFFF becomes a surrogate pair.
inline std::u16string toUtf16(std::string_view text, bool* malformed = nullptr)
{
    std::u16string out;
    out.reserve(text.size());
    if (malformed) *malformed = false;
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t c = decodeOne(text, pos, malformed);
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

inline std::string fromUtf16(std::u16string_view units, bool* malformed = nullptr)
{
    auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
    auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
    std::string out;
    out.reserve(units.size());
    if (malformed) *malformed = false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (isHigh(units[i]) && i + 1 < units.size() && isLow(units[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        append(out, c, malformed);   // a lone surrogate is no character: U+FFFD
    }
    return out;
}

} // namespace engine::utf8
