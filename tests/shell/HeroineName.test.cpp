#include "shell/HeroineName.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using heroine_name::resolve;

const std::string kAllowed = "あいうえおかきくけこさやねみ山田ab ";

TEST(HeroineName, NamesAreCutCheckedAndFallBackToTheDefault)
{
    struct Case {
        std::string entered;
        std::string name;
        std::vector<std::string> rejected;
    };
    const Case cases[] = {
        {"あいうえおか", "あいうえ", {}},                          // cut before the check: か never checked
        {"あいうえxか", "あいうえ", {}},                           // x is the fifth: cut away
        {"あcいc", "さやね", {"c", "c"}},                          // repeats listed each time
        {"", "さやね", {}},
        {"   ", "さやね", {}},                                     // half-width spaces only
        {"\u3000\u3000", "さやね", {"\u3000", "\u3000"}},           // not drawable here: rejected
        {"\xEF\xBB\xBF山田あい", "山田あい", {}},                  // the mark is dropped, four kept
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "さやね", {"\uFEFF"}},         // only one leading mark goes
        {"a\x80", "さやね", {"\uFFFD"}},                           // stray continuation byte
        {"\xF8\xFF", "さやね", {"\uFFFD", "\uFFFD"}},               // no lead byte
        {"あ\xE3\x81", "さやね", {"\uFFFD", "\uFFFD"}},             // cut at the end
        {"\xC0\xAF", "さやね", {"\uFFFD", "\uFFFD"}},               // overlong
        {"ab", "ab", {}},
    };
    // However long the entry, only its first four characters are looked at.
    std::string longEntry;
    for (int i = 0; i < 10000; ++i) longEntry += "あ\x80";
    EXPECT_EQ(resolve(longEntry, kAllowed).rejected, (std::vector<std::string>{"\uFFFD", "\uFFFD"}));
    for (const Case& c : cases) {
        heroine_name::Result result = resolve(c.entered, kAllowed);
        EXPECT_EQ(result.name, c.name) << c.entered;
        EXPECT_EQ(result.rejected, c.rejected) << c.entered;
    }
}

TEST(HeroineName, FullWidthSpacesAloneAreBlankWhenTheFontDrawsThem)
{
    EXPECT_EQ(resolve("\u3000 ", kAllowed + "\u3000").name, "さやね");
    EXPECT_TRUE(resolve("\u3000 ", kAllowed + "\u3000").rejected.empty());
}

TEST(HeroineName, WithoutAnAllowedListEveryCharacterIsRejected)
{
    heroine_name::Result result = resolve("さや", "");
    EXPECT_EQ(result.name, "さやね");
    EXPECT_EQ(result.rejected, (std::vector<std::string>{"さ", "や"}));
}

TEST(HeroineName, TheCutNeverSplitsACodePoint)
{
    EXPECT_EQ(heroine_name::cut("山田山田山"), "山田山田");
    EXPECT_EQ(heroine_name::cut("😀😀😀😀😀"), "😀😀😀😀");
    EXPECT_EQ(heroine_name::cut("\xEF\xBB\xBF"), "");
}

TEST(HeroineName, TheMessageBracketsEachRejectedCharacter)
{
    EXPECT_EQ(heroine_name::rejectionMessage({"c", "c"}), "使用できない文字\n「c」「c」\nが含まれています");
}

} // namespace
