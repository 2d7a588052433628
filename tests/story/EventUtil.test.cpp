// The command table and the route characters' names.
#include "story/script/EventUtil.hpp"

#include "story/script/EventFunctionID.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(EventUtil, CommandNamesCompareExactly)
{
    EXPECT_EQ(EventUtil::getFunctionNameToID("台本出力"), kFunctionOutputDaihon);
    EXPECT_EQ(EventUtil::getFunctionNameToID("場合"), kFunctionCase);
    EXPECT_EQ(EventUtil::getFunctionNameToID("場合外"), kFunctionCaseDefault);
    EXPECT_EQ(EventUtil::getFunctionNameToID("セピアＯＮ"), kFunctionSepiaOn);
    for (const char* unknown : {"", "セピアON", "場合 ", "サブイベント終わり", "春の朝。"})
        EXPECT_EQ(EventUtil::getFunctionNameToID(unknown), kFunctionUnknown) << unknown;
}

TEST(EventUtil, EveryCommandHasItsOwnIdAndNoneUsesTheReservedOnes)
{
    std::set<int> ids;
    std::set<std::string_view> names;
    for (const auto& [name, id] : EventUtil::getFunctionTable()) {
        EXPECT_TRUE(ids.insert(id).second) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(EventUtil::getFunctionNameToID(name), id);
        for (int reserved : {0, 1, 2, 8}) EXPECT_NE(id, reserved) << name;
    }
    EXPECT_EQ(ids.size(), 84u);
    EXPECT_EQ(*ids.begin(), 3);
    EXPECT_EQ(*ids.rbegin(), 87);
}

TEST(EventUtil, CharacterNamesByType)
{
    EXPECT_EQ(EventUtil::getCharacterTypeToName(1), "朱雀公");
    EXPECT_EQ(EventUtil::getCharacterTypeToName(6), "白蛇公");
    EXPECT_EQ(EventUtil::getCharacterTypeToFistName(6), "師匠");
    EXPECT_EQ(EventUtil::getCharacterTypeToFistName(7), "鳳凰");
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
    EXPECT_EQ(withTitle.rfind("白虎（ＣＶ：" + EventUtil::getCharacterTypeToCvName(2) + "）", 0), 0u);
    EXPECT_NE(withTitle.find("「春の門」"), std::string::npos);
    EXPECT_EQ(withoutTitle.find("「"), std::string::npos);
    EXPECT_NE(withoutTitle.find("→"), std::string::npos);
}

} // namespace
