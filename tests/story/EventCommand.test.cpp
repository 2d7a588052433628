// The command table: every row has an id and a name of its own that the name map finds, the
// columns of a row agree, and every asset pattern the game builds paths with is one the lint
// reaches through a row (or through the voice table).
#include "story/script/EventCommand.hpp"
#include "story/script/EventUtil.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using Kind = EventCommand::Kind;
using Operand = EventCommand::Operand;

TEST(EventCommand, EveryRowHasItsOwnIdAndNameAndTheNameMapFindsIt)
{
    std::set<kEventFunctionID> ids;
    std::set<std::string_view> names;
    for (const EventCommand& command : EventCommand::all()) {
        const std::string name(command.name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(ids.insert(command.id).second) << name;
        EXPECT_TRUE(names.insert(command.name).second) << name;
        EXPECT_EQ(EventCommand::idOf(command.name), command.id) << name;
        EXPECT_EQ(EventUtil::getFunctionNameToID(command.name), command.id) << name;
        EXPECT_EQ(EventCommand::find(command.id), &command) << name;
    }
    for (int noCommand : {0, 1, 2, 8, -1, 1000})
        EXPECT_EQ(EventCommand::find(static_cast<kEventFunctionID>(noCommand)), nullptr) << noCommand;
    for (const char* unknown : {"", "セピアON", "場合 ", "サブイベント終わり", "春の朝。", "春の朝、鐘が鳴る。都の門はまだ閉じている"})
        EXPECT_EQ(EventCommand::idOf(unknown), kEventFunctionID::Unknown) << unknown;
}

TEST(EventCommand, TheColumnsOfARowAgree)
{
    for (const EventCommand& command : EventCommand::all()) {
        const std::string name(command.name);
        if (command.asset) {
            // The lint fills an asset from the attribute, or from an operand that gives a value.
            const bool filledByOperand = command.operand == Operand::Expression ||
                                         command.operand == Operand::Background ||
                                         command.operand == Operand::SoundName;
            EXPECT_TRUE(!command.assetAttribute.empty() || filledByOperand) << name;
        } else {
            EXPECT_TRUE(command.assetAttribute.empty()) << name;
        }
        // Only a command runs and waits; a piece of text is taken in before any dispatch.
        if (command.kind == Kind::Text || command.kind == Kind::Break) {
            EXPECT_EQ(command.run, EventCommand::Run::GoesOn) << name;
        }
    }
    // The containers whose records the interpreter and the lint tell apart by name.
    std::set<std::string_view> blockNames;
    for (const EventCommand& command : EventCommand::all())
        if (command.namesItsBlock()) blockNames.insert(command.name);
    EXPECT_EQ(blockNames, (std::set<std::string_view>{"選択肢", "質問", "ボックス", "ヘルプ", "浮動", "音声収録時"}));
}

TEST(StoryAssets, EveryPatternIsOneTheLintReaches)
{
    for (const AssetPattern* pattern : StoryAssets::all()) {
        const std::string format(pattern->format());
        const bool named = std::any_of(EventCommand::all().begin(), EventCommand::all().end(),
                                       [&](const EventCommand& command) { return command.asset == pattern; });
        // Voices are named by the voice table, which the lint reads for every line.
        EXPECT_TRUE(named || pattern == &StoryAssets::kVoice) << format << " is named by no command";
        EXPECT_FALSE(pattern->kindPrefix().empty()) << format;
        EXPECT_EQ(pattern->path(7).rfind(pattern->kindPrefix(), 0), 0u) << format;
    }
}

TEST(StoryAssets, PatternsFillInNumbersAndNames)
{
    EXPECT_EQ(StoryAssets::kStill.path(7), "still/bg_ev_007.pg");
    EXPECT_EQ(StoryAssets::kFigure.path(10001), "wu/wu_00010001.pg");
    EXPECT_EQ(StoryAssets::kMovie.path(1), "movie/movie_001.mg");
    EXPECT_EQ(StoryAssets::kVoice.path(10020), "voice/0010020.sg");
    EXPECT_EQ(StoryAssets::kStill.kindPrefix(), "still/bg_ev_");
    // System sounds live apart from the story's own, chosen by the name.
    EXPECT_EQ(StoryAssets::kSoundEffect.path("SESY001"), "sound/sesy/SESY001.sg");
    EXPECT_EQ(StoryAssets::kSoundEffect.path("SEEV_風"), "sound/seev/SEEV_風.sg");
    EXPECT_EQ(StoryAssets::kSoundEffect.kindPrefix("SESY001"), "sound/sesy/");
    EXPECT_EQ(StoryAssets::kSoundEffect.kindPrefix("SEEV_風"), "sound/seev/");
}

} // namespace
