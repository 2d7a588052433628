/*
 * Pins the UTF-8 helpers to exact bytes and code points. Well-formed text must come through decode
 * and append unchanged, while damaged input must turn into U+FFFD and raise the malformed flag.
 * The UTF-16 conversions are held to the same rule.
 */
#include "engine/base/Utf8.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
constexpr char32_t R = utf8::kReplacement;
} // namespace

TEST(Utf8, WellFormedTextDecodesAndEncodesBackUnchanged)
{
    const std::string text = "A\u00e9\u6731\U0001F600\u00a0";   // 1, 2, 3, 4 and 2 bytes
    // Starts out true, so the check below shows that decode clears the flag and does not merely
    // leave it alone.
    bool malformed = true;
    std::vector<char32_t> points = utf8::decode(text, &malformed);
    EXPECT_FALSE(malformed);
    EXPECT_EQ(points, (std::vector<char32_t>{U'A', 0xE9, 0x6731, 0x1F600, 0xA0}));
    std::string back;
    for (char32_t c : points) utf8::append(back, c);
    EXPECT_EQ(back, text);
    EXPECT_TRUE(utf8::isValid(text));
}

TEST(Utf8, EachMalformedByteBecomesOneReplacementAndLeavesItsNeighboursAlone)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> points;
    };
    // Literals such as "a\x80" "b" are split because a hex escape takes every hex digit that
    // follows: "\x80b" would read the b as part of the number.
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
        {"truncated tail", "a\xE3\x81", {U'a', R, R}},
        {"truncated before ASCII", "\xE3\x81" "b", {R, R, U'b'}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead F8", "\xF8" "a", {R, U'a'}},
        {"lead FF", "\xFF", {R}},
    };
    for (const Case& c : cases) {
        bool malformed = false;
        EXPECT_EQ(utf8::decode(c.bytes, &malformed), c.points) << c.what;
        EXPECT_TRUE(malformed) << c.what;
        EXPECT_FALSE(utf8::isValid(c.bytes)) << c.what;
        // Looks at offset 0 only: "a\x80b" is invalid as a whole, yet its first sequence has a
        // length because 'a' is intact.
        EXPECT_EQ(utf8::sequenceLength(c.bytes, 0) == 0, c.points[0] == R) << c.what;
    }
}

TEST(Utf8, ValuesThatAreNoCharacterEncodeAsTheReplacement)
{
    for (char32_t c : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        bool malformed = false;
        std::string out;
        utf8::append(out, c, &malformed);
        EXPECT_EQ(out, "\uFFFD") << std::hex << unsigned(c);
        EXPECT_TRUE(malformed);
    }
    EXPECT_EQ(utf8::encode(0x10FFFF), "\U0010FFFF");
}

TEST(Utf8, Utf16CarriesPairsBothWaysAndReplacesLoneSurrogates)
{
    const std::string text = "\u6731\U0001F600z";
    bool malformed = true;
    std::u16string units = utf8::toUtf16(text, &malformed);
    EXPECT_FALSE(malformed);
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits are 0x3D, giving 0xD83D, and its lower
    // ten are 0x200, giving 0xDE00.
    EXPECT_EQ(units, (std::u16string{0x6731, 0xD83D, 0xDE00, u'z'}));
    EXPECT_EQ(utf8::fromUtf16(units, &malformed), text);
    EXPECT_FALSE(malformed);

    EXPECT_EQ(utf8::toUtf16("a\xE3\x81", &malformed), (std::u16string{u'a', 0xFFFD, 0xFFFD}));
    EXPECT_TRUE(malformed);
    const std::u16string lone = {0xD83D, u'a', 0xDE00};
    EXPECT_EQ(utf8::fromUtf16(lone, &malformed), "\uFFFDa\uFFFD");
    EXPECT_TRUE(malformed);
}
