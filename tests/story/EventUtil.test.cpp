// The route characters' names and the share text.
#include "story/script/EventUtil.hpp"

#include <gtest/gtest.h>

namespace {

// Checks the lookups by character type, at entries inside the range and just outside it, and how
// the share text is put together from its parts.
TEST(EventUtil, CharacterNamesByType)
{
    EXPECT_EQ(EventUtil::getCharacterTypeToName(1), "朱雀公");
    EXPECT_EQ(EventUtil::getCharacterTypeToName(6), "白蛇公");
    EXPECT_EQ(EventUtil::getCharacterTypeToFistName(6), "師匠");
    EXPECT_EQ(EventUtil::getCharacterTypeToFistName(7), "鳳凰");
    // 0 and 8 lie right next to the valid types 1 and 7.
    for (int outside : {0, 8, -1}) {
        EXPECT_EQ(EventUtil::getCharacterTypeToName(outside), "");
        EXPECT_EQ(EventUtil::getCharacterTypeToFistName(outside), "");
        EXPECT_EQ(EventUtil::getCharacterTypeToCvName(outside), "");
        EXPECT_EQ(EventUtil::getCharacterTypeToTwitterText(outside, "x"), "");
    }
}

TEST(EventUtil, ShareTextNamesTheEventOnlyWhenGiven)
{
    std::string withTitle = EventUtil::getCharacterTypeToTwitterText(2, "春の門");
    std::string withoutTitle = EventUtil::getCharacterTypeToTwitterText(2, "");
    // Searching backwards from position 0 can match only at the start, so the text must begin with
    // the name and voice credit.
    EXPECT_EQ(withTitle.rfind("白虎（ＣＶ：" + EventUtil::getCharacterTypeToCvName(2) + "）", 0), 0u);
    EXPECT_NE(withTitle.find("「春の門」"), std::string::npos);
    EXPECT_EQ(withoutTitle.find("「"), std::string::npos);
    EXPECT_NE(withoutTitle.find("→"), std::string::npos);
}

} // namespace
