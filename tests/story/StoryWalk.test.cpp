// The walk a save names its place by, made in stretches as saves ask for it.
#include "story/player/StoryWalk.hpp"

#include "FixtureEventContext.hpp"

#include <gtest/gtest.h>

namespace {

std::string describe(const StoryStep& step)
{
    return std::to_string(static_cast<int>(step.id)) + ":" + step.key + " t" + std::to_string(step.textIndex) + " b" +
           std::to_string(step.textsBefore) + " o" + std::to_string(step.occurrence);
}

std::vector<std::string> describeAll(const std::vector<StoryStep>& steps)
{
    std::vector<std::string> lines;
    for (const StoryStep& step : steps) lines.push_back(describe(step));
    return lines;
}

} // namespace

TEST(StoryWalk, AWalkMadeInStretchesFindsEachPlaceAsOneMadeAtOnceAndLeavesTheCursor)
{
    FixtureEventContext context;
    auto event = Event::create(context);
    ASSERT_TRUE(event->parse("story/records.tg", "ページ"));
    const std::vector<StoryStep> whole = StoryWalk(*event).steps();
    ASSERT_GE(whole.size(), 5u);

    // The story stands on each step in turn; a new walk is asked there, as a call's first save.
    for (std::size_t place = 0; place < whole.size(); ++place) {
        event->rewind();
        for (std::size_t i = 0; i <= place; ++i) event->nextEvent();
        const EventElement* standing = event->getNowEventElement();
        StoryWalk walk(*event);
        const auto at = walk.stepAt(*event);
        ASSERT_EQ(at, place);
        EXPECT_EQ(describe(walk.step(*at)), describe(whole[place]));
        const auto next = walk.nextKey(*at);
        const auto previous = walk.previousKey(*at);
        EXPECT_EQ(event->getNowEventElement(), standing) << "the story's cursor is put back";
        EXPECT_EQ(describeAll(walk.steps()), describeAll(whole)) << "walked on from step " << place;
        StoryWalk atOnce(*event);
        atOnce.steps();
        EXPECT_EQ(next, atOnce.nextKey(place));
        EXPECT_EQ(previous, atOnce.previousKey(place));
        EXPECT_EQ(walk.textCount(), atOnce.textCount());
    }
}
