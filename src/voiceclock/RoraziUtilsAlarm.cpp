// RoraziUtils: what the alarm screens read from the talk lists, and the repeat days' text.
#include "voiceclock/RoraziAlarmSoundSetBean.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <array>

namespace {
// Monday comes first, so days[0] in getWeekString() is Monday and days[6] Sunday.
constexpr std::array<const char*, 7> kDayNames = {"月", "火", "水", "木", "金", "土", "日"};

// The first entry of the voice's character's talk list with that id.
std::optional<RoraziTalkEntry> findVoice(int voiceId)
{
    // An id in no range gives character 0, so that list is searched and the result is empty unless
    // it holds the id.
    const int character = RoraziUtils::getCharacterId(voiceId);
    JsonList list = RoraziUtils::getJsonData(RoraziUtils::getTalkListPath(character));
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.getInt(i, "id") == voiceId) return RoraziTalkEntry::fromList(list, i);
    }
    return std::nullopt;
}
} // namespace

// A space goes in only before a second or later name: days 0 and 2 give "月 水", no day gives "". A
// shorter vector is accepted, and flags after the seventh are ignored.
std::string RoraziUtils::getWeekString(const std::vector<bool>& days)
{
    std::string text;
    for (std::size_t i = 0; i < days.size() && i < kDayNames.size(); ++i) {
        if (!days[i]) continue;
        if (!text.empty()) text += ' ';
        text += kDayNames[i];
    }
    return text;
}

// Rows keep the order of the talk list. Only the unlock slot filters them; the draw's other
// conditions, such as time, season and friendship, play no part here.
std::vector<engine::RefPtr<RoraziAlarmSoundSetBean>> RoraziUtils::getAlarmSoundData(int characterIndex)
{
    std::vector<engine::RefPtr<RoraziAlarmSoundSetBean>> rows;
    JsonList list = getJsonData(getTalkListPath(characterIndex));
    const std::vector<bool> open = getVoiceOpenStatus(characterIndex);
    const int chosen = getTemporarySoundId();
    for (std::size_t i = 0; i < list.size(); ++i) {
        RoraziTalkEntry entry = RoraziTalkEntry::fromList(list, i);
        // The range test must precede the indexing, since the slot number comes from the list
        // file.
        if (entry.open < 0 || entry.open >= static_cast<int>(open.size()) || !open[entry.open]) continue;
        rows.push_back(RoraziAlarmSoundSetBean::createWithCopy(entry.id, entry.voiceLength, entry.title, entry.fileName,
                                                               false, entry.id == chosen));
    }
    return rows;
}

std::string RoraziUtils::getAlarmFileName(int voiceId)
{
    std::optional<RoraziTalkEntry> entry = findVoice(voiceId);
    return entry ? entry->fileName : "";
}

std::string RoraziUtils::getAlarmText(int voiceId)
{
    std::optional<RoraziTalkEntry> entry = findVoice(voiceId);
    return entry ? entry->talkString : "";
}

// Searches the list of the given character instead of deriving it from the voice id, so a voice of
// another character gives "".
std::string RoraziUtils::getAlarmTitle(int characterIndex, int voiceId)
{
    JsonList list = getJsonData(getTalkListPath(characterIndex));
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list.getInt(i, "id") == voiceId) return list.getString(i, "title");
    }
    return "";
}

int RoraziUtils::getOpenVoiceCount(int characterIndex)
{
    JsonList list = getJsonData(getTalkListPath(characterIndex));
    int count = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Each call reads the stored flags again. A slot number outside 0 to 18 counts as closed.
        if (isVoiceOpen(characterIndex, list.getInt(i, "open"))) ++count;
    }
    return count;
}
