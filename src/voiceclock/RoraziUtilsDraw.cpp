// RoraziUtils: the voice draw. It marks the eligible voices of the character's talk list in the
// history table (effective weight, lot 1), then picks at random among the marked rows with the
// fewest plays today and, among those, the highest weight. A pending series voice is drawn for
// certain. The whole draw runs on one connection inside one transaction, so the host's reader
// never sees a half-marked table.
#include "voiceclock/RoraziUtils.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"

#include <sqlite3.h>

namespace {

// BEGIN/COMMIT around the draw; without a transaction the statements still run one by one.
class DrawTransaction {
public:
    explicit DrawTransaction(sqlite3* db) : m_db(db)
    {
        m_open = db && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~DrawTransaction()
    {
        if (m_open && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            engine::log("[Error] -- voice draw not saved (%s), play counts unchanged", sqlite3_errmsg(m_db));
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    DrawTransaction(const DrawTransaction&) = delete;
    DrawTransaction& operator=(const DrawTransaction&) = delete;

private:
    sqlite3* m_db;
    bool m_open = false;
};

} // namespace

std::optional<RoraziTalkEntry> RoraziUtils::loadVoiceFile(int characterIndex)
{
    int lastPlayId = getLastPlayId(characterIndex);
    int timeClass = getTimeCategory();
    engine::log("時刻区分：%d", timeClass);
    int friendshipClass = getFavorabilityRating(characterIndex);
    engine::log("友好区分: %d", friendshipClass);
    int seriesId = getSeriesVoiceId(characterIndex);
    engine::log("連続音声: %d", seriesId);
    std::vector<bool> openSlots = getVoiceOpenStatus(characterIndex);
    engine::log("前回再生音声ID: %d", lastPlayId);

    JsonList talkList = getJsonData(getTalkListPath(characterIndex));
    std::optional<RoraziTalkEntry> chosen;
    {
        RoraziStorageUtile::Connection connection;
        sqlite3* db = connection.get();
        DrawTransaction transaction(db);
        RoraziStorageUtile::updateAllEffectiveChPlayHistoryTbl(db);

        std::optional<std::size_t> fallback;
        for (std::size_t i = 0; i < talkList.size(); ++i) {
            if (seriesId != 0) {
                int marked = RoraziStorageUtile::updateEffectiveChPlayHistoryTbl(db, seriesId, 1, 1);
                if (marked != 0) break;
                // A follower id that names no stored voice would silence the character for good.
                engine::log("[Error] -- series voice %d of character %d has no history row, series dropped",
                            seriesId, characterIndex);
                seriesId = 0;
                setSeriesVoiceId(characterIndex, 0);
            }
            RoraziTalkEntry entry = RoraziTalkEntry::fromList(talkList, i);
            bool slotOpen = entry.open >= 0 && entry.open < kUnlockSlotCount &&
                            openSlots[static_cast<std::size_t>(entry.open)];
            if (!slotOpen || entry.alarm == 1 || entry.series == 1) continue;
            if (entry.id == lastPlayId) {
                fallback = i;
                continue;
            }
            if (!isRating(friendshipClass, entry.friendPoint)) continue;
            int effective;
            if (entry.time == timeClass)
                effective = 2;
            else if (entry.time != 0)
                continue;
            else
                effective = 1;
            if (isSeason(entry.season))
                effective += 1;
            else if (entry.season != 0)
                continue;
            RoraziStorageUtile::updateEffectiveChPlayHistoryTbl(db, entry.id, effective, 1);
        }

        int fewestPlays = RoraziStorageUtile::selectMinPlayCntChPlayHistoryTbl(db);
        engine::log("最低再生回数%d", fewestPlays);
        std::vector<int> candidates = RoraziStorageUtile::selectChPlayHistoryTbl(db, fewestPlays);
        engine::log("len : %d", static_cast<int>(candidates.size()));

        std::optional<std::size_t> position = fallback;
        if (!candidates.empty()) {
            int index = candidates[engine::Random::shared().below(static_cast<std::uint32_t>(candidates.size()))];
            if (index >= 0 && static_cast<std::size_t>(index) < talkList.size())
                position = static_cast<std::size_t>(index);
            else
                engine::log("[Error] -- history row names entry %d of %s, which has %zu entries; fallback taken",
                            index, talkList.source().c_str(), talkList.size());
        }
        if (!position) {
            engine::log("[Error] -- voice draw of character %d found no voice to play, nothing played",
                        characterIndex);
            return std::nullopt;
        }
        chosen = RoraziTalkEntry::fromList(talkList, *position);
        RoraziStorageUtile::updatePlayCntChPlayHistoryTbl(db, chosen->id);
    }
    setLastPlayId(characterIndex, chosen->id);
    setSeriesVoiceId(characterIndex, chosen->seriesId);
    return chosen;
}
