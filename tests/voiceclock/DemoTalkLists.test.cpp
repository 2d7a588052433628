// The demo talk lists as the program reads them from the built resource directory: every list
// gives the draw something for each path it has (time classes, seasons, a dated voice,
// friendship classes, a series chain, alarm-only voices, every unlock slot), ids that fit, and a
// generated voice file for every entry.
#include "voiceclock/RoraziUtils.hpp"

#include "VoiceClockFixture.hpp"

#include <map>
#include <set>

namespace {

class DemoTalkLists : public VoiceClockFixture {
protected:
    void SetUp() override
    {
        VoiceClockFixture::SetUp();
        engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
    }
};

TEST_F(DemoTalkLists, EveryListCoversEveryPathOfTheDraw)
{
    std::set<int> allIds;
    std::set<std::string> allFiles;
    for (int character = 0; character < RoraziUtils::kCharacterCount; ++character) {
        SCOPED_TRACE(character);
        JsonList list = RoraziUtils::getJsonData(RoraziUtils::getTalkListPath(character));
        ASSERT_GT(list.size(), 0u);
        std::map<int, RoraziTalkEntry> byId;
        std::set<int> times, seasons, friendPoints, slots;
        int dated = 0, alarms = 0, fallbacks = 0;
        int family = RoraziUtils::getWaistUpFamily(character);
        std::set<int> figures = {family * 10000, family * 10000 + 10,
                                 std::atoi(RoraziUtils::getDownWaistUp(character).c_str())};
        for (std::size_t i = 0; i < list.size(); ++i) {
            RoraziTalkEntry entry = RoraziTalkEntry::fromList(list, i);
            EXPECT_TRUE(allIds.insert(entry.id).second) << "duplicate id " << entry.id;
            EXPECT_TRUE(allFiles.insert(entry.fileName).second) << entry.fileName;
            EXPECT_EQ(RoraziUtils::getCharacterId(entry.id), character) << entry.id;
            EXPECT_TRUE(figures.count(RoraziUtils::getWaistUpId(entry.wuId))) << entry.wuId;
            EXPECT_EQ(entry.fileName.size() > 3 ? entry.fileName.substr(entry.fileName.size() - 3) : "", ".sg");
            EXPECT_FALSE(entry.title.empty());
            EXPECT_FALSE(entry.talkString.empty());
            EXPECT_GT(entry.voiceLength, 0);
            EXPECT_TRUE(engine::FileUtils::shared().isFileExist("sound/voice/rorazi/" + entry.fileName))
                << entry.fileName;
            byId[entry.id] = entry;
            slots.insert(entry.open);
            if (entry.alarm == 1) {
                ++alarms;
                continue;
            }
            if (entry.series == 1) continue;
            times.insert(entry.time);
            friendPoints.insert(entry.friendPoint);
            if (entry.season > 4) {
                ++dated;
                int month = entry.season / 100 % 100, day = entry.season % 100;
                EXPECT_TRUE(entry.season / 10000 == 1 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
                    << entry.season;
            } else {
                seasons.insert(entry.season);
            }
            // What the talk screen can always play: open, any time, any season, any friendship.
            if (entry.open < 9 && entry.time == 0 && entry.season == 0 && entry.friendPoint == 0) ++fallbacks;
        }
        EXPECT_EQ(times, (std::set<int>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(seasons, (std::set<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(friendPoints, (std::set<int>{0, 1, 2, 3, 4, 5}));
        for (int slot = 9; slot < 19; ++slot) EXPECT_TRUE(slots.count(slot)) << "slot " << slot;
        EXPECT_GE(dated, 1);
        EXPECT_GE(alarms, 1);
        EXPECT_GE(fallbacks, 1);

        // Series chains stay inside the list, lead to followers and end.
        int followers = 0;
        for (const auto& [id, entry] : byId) {
            int next = entry.seriesId, steps = 0;
            while (next != 0 && steps++ < 10) {
                ASSERT_TRUE(byId.count(next)) << id << " -> " << next;
                EXPECT_EQ(byId[next].series, 1) << next;
                next = byId[next].seriesId;
                ++followers;
            }
            EXPECT_EQ(next, 0) << "the chain from " << id << " does not end";
        }
        EXPECT_GE(followers, 2);
    }
    EXPECT_FALSE(logged("[Error]"));
}

} // namespace
