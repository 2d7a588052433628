// The text helpers the scripts and screens share, and UTF-8 character counting.
#include "story/script/StringUtil.hpp"

#include "story/script/MultiString.hpp"

#include <gtest/gtest.h>

namespace {

// Pins the results of the story's text helpers on small literal inputs, mostly at their edges:
// empty text, a missing delimiter, overflow and malformed UTF-8. The tests share no fixture or
// state, so each can run alone.
TEST(StringUtil, TrimStripsOnlyAsciiBlanks)
{
    // The full-width space U+3000 stays although it leads the trimmed text.
    EXPECT_EQ(StringUtil::stringByTrimmingCharacters(" \t\r\n　全角 \n"), "　全角");
    EXPECT_EQ(StringUtil::stringByTrimmingLeftCharacters("\n\t a b "), "a b ");
    EXPECT_EQ(StringUtil::stringByTrimmingCharacters(" \n\t"), "");
}

TEST(StringUtil, SplittingKeepsEmptyComponents)
{
    using List = std::vector<std::string>;
    // Three separators give four parts, with an empty one between neighbours and after the last.
    EXPECT_EQ(StringUtil::componentsSeparatedByString("a▼▼b▼", "▼"), (List{"a", "", "b", ""}));
    EXPECT_EQ(StringUtil::componentsSeparatedByString("abc", ","), (List{"abc"}));
    EXPECT_EQ(StringUtil::componentsSeparatedByString("", ","), (List{""}));
}

TEST(StringUtil, ReplaceAndCountAreNonOverlapping)
{
    // The scan resumes behind a whole match, so "aa" is found at 0 and 2 but not at 1.
    EXPECT_EQ(StringUtil::replaceString("aaaa", "aa", "b"), "bb");
    EXPECT_EQ(StringUtil::replaceString("■x■", "■", ""), "x");
    // An empty pattern matches nothing, so the text comes back unchanged.
    EXPECT_EQ(StringUtil::replaceString("x", "", "y"), "x");
    EXPECT_EQ(StringUtil::findCharacterCount("aaaa", "aa"), 2);
    EXPECT_EQ(StringUtil::findCharacterCount("abc", ""), 0);
}

TEST(StringUtil, EnclosedParts)
{
    EXPECT_EQ(StringUtil::stringByEncloseCharacters("乱数(1,2)", "(", ")"), "1,2");
    // With either bracket missing the result tests false, which keeps it apart from a found part.
    EXPECT_FALSE(StringUtil::stringByEncloseCharacters("乱数(1,2", "(", ")"));
    EXPECT_FALSE(StringUtil::stringByEncloseCharacters("乱数1,2)", "(", ")"));
    EXPECT_EQ(StringUtil::stringByRemoveEncloseCharacters("名[3].縁", "[", "]"), "名.縁");
    EXPECT_EQ(StringUtil::stringByRemoveEncloseCharacters("名.縁", "[", "]"), "名.縁");
}

TEST(StringUtil, SmallParsers)
{
    // The text is escaped twice: &amp;lt; must first become &lt; and then <.
    EXPECT_EQ(StringUtil::replaceXmlString(" &amp;lt;br/&amp;gt; &quot;a&apos; "), "<br/> \"a'");
    EXPECT_EQ(StringUtil::stringSpaceToPostion("120 -30"), engine::Vec2(120, -30));
    for (const char* bad : {"120", "120  30", "a b", "1 2 3", ""}) EXPECT_EQ(StringUtil::stringSpaceToPostion(bad), engine::Vec2());
    // A line loses one closing mark at most, so "はい、、" keeps its first.
    EXPECT_EQ(StringUtil::stringByTrimOrvCharacters("お礼を言う。\nはい、、\n黙る"), "お礼を言う\nはい、\n黙る");
    // Positions count characters from zero, not bytes; a range past the end is cut to what
    // remains.
    EXPECT_EQ(StringUtil::substringNumberWithRange("朱雀門で待つ", 1, 2), "雀門");
    EXPECT_EQ(StringUtil::substringNumberWithRange("朱雀", 1, 9), "雀");
    EXPECT_EQ(StringUtil::intValue(" 12ab"), 12);
    EXPECT_EQ(StringUtil::intValue("x"), 0);
    // Too large a number stops at the int maximum instead of wrapping.
    EXPECT_EQ(StringUtil::intValue("99999999999"), 2147483647);
}

TEST(MultiString, CountsCodePointsAndSurvivesMalformedBytes)
{
    struct Case {
        std::string text;
        int count;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"朱雀門", 3},
        {"a\xF0\x9F\x8C\xB8z", 3},  // a four-byte sequence counts once
        {"\x80\x80", 2},             // stray continuation bytes count one each
        {"\xE6\x9C", 1},             // a sequence cut short at the end
        {"\xFF\x80\x80\x80\x80\x80", 1}, // the longest lead byte covers six bytes
    };
    // Counting and splitting must agree on malformed bytes too.
    for (const Case& c : cases) {
        EXPECT_EQ(MultiString::characterCount(c.text), c.count) << c.text;
        EXPECT_EQ(static_cast<int>(MultiString::characters(c.text).size()), c.count);
    }
    EXPECT_EQ(MultiString::characters("朱a")[0], "朱");
}

} // namespace
