// The voice draw over a real database and a talk list of the test's own: fewest plays first,
// the time and season preference, friendship and unlock conditions, series chains, the
// fallback to the last voice, and the draws that find nothing.
#include "voiceclock/RoraziUtils.hpp"

#include "VoiceClockFixture.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"

#include <set>

namespace {

class RoraziDraw : public VoiceClockFixture {
protected:
    static constexpr int kCharacter = 1;

    // Entries as JSON objects without the brackets; the list becomes character 1's.
    void useTalkList(const std::string& entries)
    {
        writeResource("crono/rorazi_talk_01.json", "[" + entries + "]");
        RoraziStorageUtile::sqlliteCreateTable();
        RoraziUtils::initHistoryData(kCharacter);
    }

    int draw()
    {
        std::optional<RoraziTalkEntry> entry = RoraziUtils::loadVoiceFile(kCharacter);
        return entry ? entry->id : 0;
    }

    std::vector<int> draws(int count)
    {
        std::vector<int> ids;
        ids.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) ids.push_back(draw());
        return ids;
    }
};

TEST_F(RoraziDraw, FewestPlaysFirstAndAmongThemTheBestFit)
{
    setClock("2026-04-15 12:00");  // time class 2, spring
    useTalkList(R"({"id": 101}, {"id": 102, "time": 2}, {"id": 103, "time": 2, "season": 1},
                   {"id": 104, "season": 1}, {"id": 105, "time": 3}, {"id": 106, "season": 2})");
    std::vector<int> ids = draws(12);
    EXPECT_EQ(ids[0], 103);                                           // time and season: 3
    EXPECT_EQ((std::set<int>{ids[1], ids[2]}), (std::set<int>{102, 104}));  // 2 each
    EXPECT_EQ(ids[3], 101);                                           // any time: 1
    EXPECT_EQ(ids[4], 103);                                           // all heard once: the best again
    for (int id : ids) {
        EXPECT_NE(id, 105);
        EXPECT_NE(id, 106);
    }
    for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_NE(ids[i], ids[i - 1]) << i;  // the last one waits
}

TEST_F(RoraziDraw, AtHalfPastTenAnyTimeVoicesAreTheTimeClassAndTheLastVoiceIsTheFallback)
{
    setClock("2026-04-15 10:30");
    useTalkList(R"({"id": 101}, {"id": 102, "time": 1}, {"id": 103, "time": 2}, {"id": 104, "time": 5})");
    EXPECT_EQ(draws(3), (std::vector<int>{101, 101, 101}));
    EXPECT_EQ(RoraziUtils::getLastPlayId(kCharacter), 101);
}

TEST_F(RoraziDraw, ASeriesFollowerIsDrawnForCertainUntilTheChainEnds)
{
    setClock("2026-04-15 12:00");
    useTalkList(R"({"id": 101}, {"id": 102, "time": 2, "seriesId": 105},
                   {"id": 105, "series": 1, "time": 5, "seriesId": 106}, {"id": 106, "series": 1, "friendPoint": 5})");
    EXPECT_EQ(draws(4), (std::vector<int>{102, 105, 106, 101}));
    EXPECT_EQ(RoraziUtils::getSeriesVoiceId(kCharacter), 0);
    std::vector<int> later = draws(12);  // followers come only right after the voice before them
    for (std::size_t i = 0; i < later.size(); ++i) {
        int before = i == 0 ? 101 : later[i - 1];
        EXPECT_EQ(later[i] == 105, before == 102) << i;
        EXPECT_EQ(later[i] == 106, before == 105) << i;
    }
}

TEST_F(RoraziDraw, FriendshipUnlocksAlarmsAndDatesDecideWhatMayBeDrawn)
{
    setClock("2026-12-25 16:00");  // time class 0, winter, the dated voice's day
    useTalkList(R"({"id": 110}, {"id": 111, "friendPoint": 1}, {"id": 112, "friendPoint": 2},
                   {"id": 113, "friendPoint": 3}, {"id": 114, "friendPoint": 4}, {"id": 115, "friendPoint": 5},
                   {"id": 120, "alarm": 1}, {"id": 121, "open": 9}, {"id": 122, "open": 12},
                   {"id": 123, "open": 8}, {"id": 124, "open": 30}, {"id": 130, "season": 11225},
                   {"id": 131, "season": 10101})");
    RoraziUtils::setFriendPoint(kCharacter, 4.5f);  // class 4
    std::vector<int> ids = draws(20);
    EXPECT_EQ(ids[0], 130);  // dated voice on its day: one point more
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{110, 114, 123, 130}));

    RoraziUtils::setVoiceOpen(kCharacter, 12);
    RoraziUtils::setFriendPoint(kCharacter, 2.0f);  // class 3
    setClock("2026-12-26 16:00");
    RoraziStorageUtile::clearPlayCntChPlayHistoryTbl();
    ids = draws(20);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{110, 111, 112, 113, 122, 123}));
}

TEST_F(RoraziDraw, NothingToDrawLeavesEverythingAsItWas)
{
    useTalkList(R"({"id": 101, "alarm": 1}, {"id": 102, "series": 1}, {"id": 103, "open": 15},
                   {"id": 104, "time": 3})");
    RoraziUtils::setLastPlayId(kCharacter, 77);
    EXPECT_EQ(draw(), 0);
    EXPECT_TRUE(logged("voice draw of character 1 found no voice to play"));
    EXPECT_EQ(RoraziUtils::getLastPlayId(kCharacter), 77);
    RoraziStorageUtile::Connection db;
    EXPECT_EQ(RoraziStorageUtile::selectChPlayHistoryTbl(db.get(), 1), std::vector<int>{});
}

// Regression: a follower id without a row marked nothing, so every later draw found nothing.
TEST_F(RoraziDraw, APendingSeriesVoiceWithoutARowIsDropped)
{
    useTalkList(R"({"id": 101}, {"id": 102})");
    RoraziUtils::setSeriesVoiceId(kCharacter, 999);
    int id = draw();
    EXPECT_TRUE(id == 101 || id == 102) << id;
    EXPECT_TRUE(logged("series voice 999 of character 1 has no history row, series dropped"));
    EXPECT_EQ(RoraziUtils::getSeriesVoiceId(kCharacter), 0);
}

TEST_F(RoraziDraw, ABadTalkListDrawsNothingAndTheGameGoesOn)
{
    struct Case {
        const char* text;
        const char* logLine;
    } cases[] = {
        {nullptr, "JSON list missing: crono/rorazi_talk_01.json"},
        {"{\"id\": 101", "JSON list unreadable: crono/rorazi_talk_01.json"},
        {"[{\"id\": \"101\", \"time\": \"2\"}]", "item 0: \"id\" is not an integer"},
    };
    for (const Case& c : cases) {
        m_log.clear();
        std::filesystem::remove(m_root / "resources" / "crono" / "rorazi_talk_01.json");
        if (c.text) writeResource("crono/rorazi_talk_01.json", c.text);
        RoraziStorageUtile::sqlliteCreateTable();
        RoraziUtils::initHistoryData(kCharacter);
        std::optional<RoraziTalkEntry> entry = RoraziUtils::loadVoiceFile(kCharacter);
        EXPECT_TRUE(logged(c.logLine)) << c.logLine;
        // The wrong-typed entry reads as voice 0 of any time, which is still a voice to play.
        if (entry) {
            EXPECT_EQ(entry->id, 0);
        }
    }
}

TEST_F(RoraziDraw, AnUnusableDatabaseStillPlaysTheLastVoice)
{
    writeResource("crono/rorazi_talk_01.json", R"([{"id": 101}, {"id": 102}])");
    std::ofstream(m_root / "data" / "databases") << "not a directory";
    RoraziUtils::setLastPlayId(kCharacter, 102);
    EXPECT_EQ(draw(), 102);
}

} // namespace
