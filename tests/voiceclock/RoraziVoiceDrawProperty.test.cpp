// A property of the voice draw over many simulated days with the demo talk lists: after the
// daily reset, no voice the draw may choose repeats before every such voice was heard, the
// better-fitting voices come first, and a series follower always comes right after its lead.
#include "voiceclock/RoraziUtils.hpp"

#include "VoiceClockFixture.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"

#include <map>
#include <random>
#include <set>

namespace {

class RoraziVoiceDrawProperty : public VoiceClockFixture {
protected:
    void SetUp() override
    {
        VoiceClockFixture::SetUp();
        engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
    }

    // The weight the draw should give an entry right now, or 0 when it may not be chosen. Written
    // from the rules, not from the draw, so that the two can disagree.
    static int expectedWeight(const RoraziTalkEntry& entry, const std::vector<bool>& open, int timeClass,
                              int friendshipClass)
    {
        if (entry.open < 0 || entry.open >= 19 || !open[static_cast<std::size_t>(entry.open)]) return 0;
        if (entry.alarm == 1 || entry.series == 1) return 0;
        if (!RoraziUtils::isRating(friendshipClass, entry.friendPoint)) return 0;
        if (entry.time != 0 && entry.time != timeClass) return 0;
        bool seasonMatches = RoraziUtils::isSeason(entry.season);
        if (entry.season != 0 && !seasonMatches) return 0;
        return (entry.time == timeClass ? 2 : 1) + (seasonMatches ? 1 : 0);
    }
};

TEST_F(RoraziVoiceDrawProperty, WithinADayNoVoiceRepeatsBeforeAllWereHeard)
{
    std::mt19937 random(20260415);
    const float friendships[] = {0.0f, 0.5f, 1.5f, 3.0f, 4.5f, 6.0f};
    RoraziStorageUtile::sqlliteCreateTable();
    std::time_t day = *engine::Clock::parse("2026-01-01 00:00");
    for (int character = 0; character < RoraziUtils::kCharacterCount; ++character) {
        SCOPED_TRACE(character);
        RoraziUtils::initHistoryData(character);
        JsonList list = RoraziUtils::getJsonData(RoraziUtils::getTalkListPath(character));
        std::map<int, RoraziTalkEntry> entries;
        for (std::size_t i = 0; i < list.size(); ++i) {
            RoraziTalkEntry entry = RoraziTalkEntry::fromList(list, i);
            entries[entry.id] = entry;
        }
        for (int slot = 9; slot < 19; ++slot)
            if (random() % 2) {
                RoraziUtils::setVoiceOpen(character, slot);
            }
        std::vector<bool> open = RoraziUtils::getVoiceOpenStatus(character);

        int follower = 0;
        for (int d = 0; d < 40; ++d, day += (1 + static_cast<std::time_t>(random() % 17)) * 24 * 60 * 60) {
            engine::Clock::shared().setFixed(day + static_cast<std::time_t>(random() % (24 * 60)) * 60);
            engine::LocalTime now = engine::Clock::shared().localNow();
            SCOPED_TRACE(testing::Message() << now.year << "-" << now.month << "-" << now.day << " " << now.hour);
            if (RoraziUtils::isClearDaylyPlayCount()) {
                RoraziUtils::setClearDaylyPlayCount();
                RoraziStorageUtile::clearPlayCntChPlayHistoryTbl();
            }
            RoraziUtils::setFriendPoint(character, friendships[random() % 6]);
            int timeClass = RoraziUtils::getTimeCategory();
            int friendshipClass = RoraziUtils::getFavorabilityRating(character);
            std::map<int, int> weights;
            for (const auto& [id, entry] : entries)
                if (int weight = expectedWeight(entry, open, timeClass, friendshipClass)) weights[id] = weight;
            ASSERT_FALSE(weights.empty());

            std::set<int> heardThisRound;
            int previousWeight = 0;
            for (int normalDraws = 0; normalDraws < 2 * static_cast<int>(weights.size());) {
                std::optional<RoraziTalkEntry> drawn = RoraziUtils::loadVoiceFile(character);
                ASSERT_TRUE(drawn);
                if (follower != 0) {
                    ASSERT_EQ(drawn->id, follower);
                    follower = drawn->seriesId;
                    continue;
                }
                follower = drawn->seriesId;
                ++normalDraws;
                ASSERT_TRUE(weights.count(drawn->id)) << drawn->id << " may not be drawn now";
                ASSERT_TRUE(heardThisRound.insert(drawn->id).second) << drawn->id << " repeated too early";
                // The first draw of a round may skip the voice heard last; from the second on,
                // the weights only go down.
                int weight = weights[drawn->id];
                if (heardThisRound.size() > 2) {
                    ASSERT_LE(weight, previousWeight) << drawn->id;
                }
                previousWeight = weight;
                if (heardThisRound.size() == weights.size()) heardThisRound.clear();
            }
        }
    }
}

} // namespace
