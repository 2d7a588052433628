// RoraziUtils: the per-character tables, the stored values and the unlock slots.
// The rules (dates, classes, friendship) are in RoraziUtilsRules.cpp, the draw in RoraziUtilsDraw.cpp.
#include "voiceclock/RoraziUtils.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziGalleryList.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"

#include <array>
#include <cstdio>


namespace {

// One row per character; the position in kCharacters is the character index itself, so rows must
// not be reordered.
struct CharacterRow {
    const char* name;
    const char* dayBackground;
    const char* nightBackground;
    // Not derivable from the index: index 5 has family 7 and index 6 has family 6, which is why it
    // is stored in the row.
    int waistUpFamily;
    const char* sadWaistUp;
    int storyCharacter;
};

const std::array<CharacterRow, RoraziUtils::kCharacterCount> kCharacters = {{
    {"朱雀公", "bg_clock_013.pg", "bg_clock_014.pg", 1, "00010021", 1},
    {"白虎公", "bg_clock_025.pg", "bg_clock_026.pg", 2, "00020020", 2},
    {"玄武公", "bg_clock_031.pg", "bg_clock_032.pg", 3, "00030020", 3},
    {"青龍公", "bg_clock_034.pg", "bg_clock_035.pg", 4, "00040020", 4},
    {"麒麟公", "bg_clock_036.pg", "bg_clock_037.pg", 5, "00050020", 5},
    {"鳳凰公", "bg_clock_085.pg", "bg_clock_086.pg", 7, "00070080", 7},
    {"白蛇公", "bg_clock_007.pg", "bg_clock_008.pg", 6, "00060070", 6},
}};

// Bounds-checked access for all the table getters. The test comes before the cast because a
// negative index turned into size_t would become a huge position. The null result is what lets
// each getter fall back to "" or 0.
const CharacterRow* characterRow(int characterIndex)
{
    if (characterIndex < 0 || characterIndex >= RoraziUtils::kCharacterCount) return nullptr;
    return &kCharacters[static_cast<std::size_t>(characterIndex)];
}

// The voice id ranges of each character: the main range and the 7xx range (none for hakuja).
struct VoiceRange {
    int first;
    int last;
    int characterIndex;
};
// Not sorted by character index: 501 to 600 belongs to 6 and 601 to 700 to 5, so voice 550 gives 6
// and voice 650 gives 5. The ranges do not overlap, so the order of the rows does not matter.
const VoiceRange kVoiceRanges[] = {
    {101, 200, 1}, {201, 300, 2}, {301, 400, 3}, {401, 500, 4}, {501, 600, 6}, {601, 700, 5},
    {701, 706, 0}, {707, 712, 1}, {713, 718, 2}, {719, 724, 3}, {725, 730, 4}, {731, 736, 5},
};

// Builds a per-character key with the index as at least two digits: "VoicFriendPointKey" and 3
// give "VoicFriendPointKey03". The prefixes, including the differing "Voic" and "Voice", name
// values already stored; changing one would make the old values read as their defaults. The buffer
// holds 63 characters, and a longer key would be cut.
std::string characterKey(const char* prefix, int characterIndex)
{
    char key[64];
    std::snprintf(key, sizeof key, "%s%02d", prefix, characterIndex);
    return key;
}

engine::UserDefaults& defaults() { return engine::UserDefaults::shared(); }

// Shared by the integer setters, so that each stored value is followed by a flush.
void storeInteger(const std::string& key, int value)
{
    defaults().setInteger(key, value);
    defaults().flush();
}

} // namespace

std::string RoraziUtils::getCharacterName(int characterIndex)
{
    const CharacterRow* row = characterRow(characterIndex);
    return row ? row->name : "";
}

std::string RoraziUtils::getBackGroundDaytime(int characterIndex)
{
    const CharacterRow* row = characterRow(characterIndex);
    return row ? row->dayBackground : "";
}

std::string RoraziUtils::getBackGroundNight(int characterIndex)
{
    const CharacterRow* row = characterRow(characterIndex);
    return row ? row->nightBackground : "";
}

std::string RoraziUtils::getDownWaistUp(int characterIndex)
{
    const CharacterRow* row = characterRow(characterIndex);
    return row ? row->sadWaistUp : "";
}

int RoraziUtils::getWaistUpFamily(int characterIndex)
{
    const CharacterRow* row = characterRow(characterIndex);
    return row ? row->waistUpFamily : 0;
}

int RoraziUtils::getStoryCharacterNumber(int characterIndex)
{
    const CharacterRow* row = characterRow(characterIndex);
    return row ? row->storyCharacter : 0;
}

int RoraziUtils::getCharacterId(int voiceId)
{
    // Both ends are inclusive: 706 still gives 0 and 707 gives 1.
    for (const VoiceRange& range : kVoiceRanges)
        if (voiceId >= range.first && voiceId <= range.last) return range.characterIndex;
    return 0;  // ids up to 100 are suzaku's, and an id in no range falls back to the same
}

bool RoraziUtils::isHououEnable() { return GameDataUtil::getEnableHououSei(); }

bool RoraziUtils::isHakujaEnable() { return GameDataUtil::getEnableHakujaKyou(); }

std::string RoraziUtils::getTalkListPath(int characterIndex) { return RoraziAssets::talkList(characterIndex); }

void RoraziUtils::initHistoryData(int characterIndex)
{
    // Existing rows are left alone, since they carry the play counts the draw relies on. The check
    // also comes before the list is read, so later calls cost no file access.
    if (RoraziStorageUtile::selectCountForKey(characterIndex) != 0) return;
    JsonList talkList = getJsonData(getTalkListPath(characterIndex));
    // With a missing or broken list nothing is inserted, so the count stays 0 and a later call
    // tries again.
    if (talkList.empty()) return;
    RoraziStorageUtile::insertChPlayHistoryTbl(characterIndex, talkList);
}

std::vector<std::string> RoraziUtils::getGallaryImg(int characterIndex, bool full)
{
    const std::string path = RoraziAssets::galleryList();
    std::optional<std::string> text = engine::FileUtils::shared().readText(path);
    if (!text) {
        engine::log("[Error] -- gallery list missing: %s, no pictures", path.c_str());
        return {};
    }
    const RoraziGalleryList list = RoraziGalleryList::parse(*text);
    // Problems found by the parser are only logged; the entries it could use are still searched
    // below.
    for (const std::string& problem : list.problems) engine::log("[Error] -- %s: %s", path.c_str(), problem.c_str());
    std::vector<std::string> pictures;
    for (const RoraziGalleryEntry& entry : list.entries)
        if (entry.characterIndex == characterIndex)
            pictures.push_back(full ? RoraziAssets::galleryPicture(entry.fileName)
                                    : RoraziAssets::galleryThumbnail(entry.fileName));
    return pictures;
}

// The file is read and parsed again on every call, with nothing cached here. A caller that needs
// several entries should keep the returned list rather than ask once per entry.
JsonList RoraziUtils::getJsonData(const std::string& path)
{
    std::optional<std::string> text = engine::FileUtils::shared().readText(path);
    if (!text) {
        engine::log("[Error] -- JSON list missing: %s, empty list taken", path.c_str());
        return JsonList();
    }
    return JsonList::parse(*text, path);
}

std::string RoraziUtils::getLastLoginDate(int characterIndex)
{
    // The default is yesterday with the day lowered without carry ("2026/03/00"), so a first
    // visit counts as a visit on the next day.
    engine::LocalTime today = engine::Clock::shared().localNow();
    char yesterday[32];
    std::snprintf(yesterday, sizeof yesterday, "%d/%02d/%02d", today.year, today.month, today.day - 1);
    // The default is returned but not stored. On 15 March 2026 it is "2026/03/14", which
    // getGapDate() turns into a gap of 1, so updateFriendPoint() treats a first visit as a rise.
    // The date moves on only through setLastLoginDate(), so the friendship update has to read it
    // before that call.
    return defaults().getString(characterKey("VoicLastLoginKey", characterIndex), yesterday);
}

void RoraziUtils::setLastLoginDate(int characterIndex)
{
    defaults().setString(characterKey("VoicLastLoginKey", characterIndex), getTodayString());
    defaults().flush();
}

// The correction applies to the returned value only; the stored one stays as it is until
// setFriendPoint() overwrites it, so the log line can repeat on each read.
float RoraziUtils::getFriendPoint(int characterIndex)
{
    const std::string key = characterKey("VoicFriendPointKey", characterIndex);
    const float stored = defaults().getFloat(key, 0.0f);
    // A value out of range would pass every "not 6.0" test, run the rise on a value the rule
    // does not change, and overfill the gauge.
    if (stored >= 0.0f && stored <= kMaxFriendPoint) return stored;
    // 7.5 becomes 6.0 and -1 becomes 0.0. A NaN fails every comparison, including the range test
    // above, and so ends at 0.0 too.
    const float taken = stored > kMaxFriendPoint ? kMaxFriendPoint : 0.0f;
    // The value is read again as a string so that the log shows what is stored rather than the
    // float it was converted to.
    engine::log("[Error] -- %s is %s, outside 0 to 6; %.1f taken", key.c_str(),
                defaults().getString(key, "").c_str(), static_cast<double>(taken));
    return taken;
}

// Stores the value unchecked; the limits are applied on reading, and updateFriendPoint() caps its
// rise before it calls this.
void RoraziUtils::setFriendPoint(int characterIndex, float value)
{
    defaults().setFloat(characterKey("VoicFriendPointKey", characterIndex), value);
    defaults().flush();
}

// The highest whole level reached so far, which picks the speed of the climb in
// updateFriendPoint(). At 2.0 points a stored 2 means new ground and adds 0.5, while a stored 3
// means regained ground and adds 1.0.
int RoraziUtils::getMaxFriendPoint(int characterIndex)
{
    return defaults().getInteger(characterKey("VoicMaxFriendPointKey", characterIndex), 0);
}

void RoraziUtils::setMaxFriendPoint(int characterIndex, int value)
{
    storeInteger(characterKey("VoicMaxFriendPointKey", characterIndex), value);
}

// The draw holds this voice back and takes it only when no other candidate is found, which avoids
// an immediate repeat. 0 stands for no earlier play.
int RoraziUtils::getLastPlayId(int characterIndex)
{
    return defaults().getInteger(characterKey("VoicLastPlayKey", characterIndex), 0);
}

void RoraziUtils::setLastPlayId(int characterIndex, int voiceId)
{
    storeInteger(characterKey("VoicLastPlayKey", characterIndex), voiceId);
}

// The voice that must follow the last one, or 0 for none. The draw marks only this voice while it
// is set, then stores the follower of the voice it chose, so a series ends at an entry whose
// follower is 0.
int RoraziUtils::getSeriesVoiceId(int characterIndex)
{
    return defaults().getInteger(characterKey("VoiceSeriesKey", characterIndex), 0);
}

void RoraziUtils::setSeriesVoiceId(int characterIndex, int voiceId)
{
    storeInteger(characterKey("VoiceSeriesKey", characterIndex), voiceId);
}

bool RoraziUtils::isCharacterAvailable(int characterIndex)
{
    if (characterIndex == 5) return isHououEnable();
    if (characterIndex == 6) return isHakujaEnable();
    // Indexes 0 to 4 need no story flag; negative values and 7 upwards are refused.
    return characterIndex >= 0 && characterIndex < 5;
}

std::optional<int> RoraziUtils::getTalkMainCharacter()
{
    const int stored = defaults().getInteger("TalkMainCharacter", kNoTalkCharacter);
    // This test has to come first: 7 equals kCharacterCount, so the range check below would
    // otherwise log the normal "none chosen" state as an error.
    if (stored == kNoTalkCharacter) return std::nullopt;
    if (stored < 0 || stored >= kCharacterCount) {
        engine::log("[Error] -- TalkMainCharacter is %d, no character index; the talk character choice opens",
                    stored);
        return std::nullopt;
    }
    // The stored choice is kept, so the same character is returned once the story opens it.
    if (!isCharacterAvailable(stored)) {
        engine::log("TalkMainCharacter %d is not open in the story yet; the talk character choice opens", stored);
        return std::nullopt;
    }
    return stored;
}

void RoraziUtils::setTalkMainCharacter(int characterIndex) { storeInteger("TalkMainCharacter", characterIndex); }

int RoraziUtils::getTemporaryCharacterId() { return defaults().getInteger("TemporaryCharacterId", 0); }
void RoraziUtils::setTemporaryCharacterId(int characterIndex) { storeInteger("TemporaryCharacterId", characterIndex); }
// One value for all characters, not one per index; getAlarmSoundData() compares it with each entry
// to mark the chosen row.
int RoraziUtils::getTemporarySoundId() { return defaults().getInteger("TemporarySoundId", 0); }
void RoraziUtils::setTemporarySoundId(int voiceId) { storeInteger("TemporarySoundId", voiceId); }

// Only answers the question and changes nothing. It keeps returning true until
// setClearDaylyPlayCount() stores today's date, so the caller has to pair the reset with that
// call.
bool RoraziUtils::isClearDaylyPlayCount()
{
    std::string date = defaults().getString("TalkPlayCountDaylyKey", "NON");
    engine::log("再生回数初期化日時 - %s", date.c_str());
    if (date == "NON") return true;
    // Any other day than today, not only an earlier one: after the clock was set back (a run
    // with --clock, a changed phone date) a later stored day would hold the reset off for as
    // long as that day is ahead, and voices would repeat before all were heard.
    bool over = date != getTodayString();
    engine::log("再生回数初期化判定 - %d", over ? 1 : 0);
    return over;
}

void RoraziUtils::setClearDaylyPlayCount()
{
    std::string today = getTodayString();
    defaults().setString("TalkPlayCountDaylyKey", today);
    defaults().flush();
    engine::log("再生回数初期化日時更新 - %s", today.c_str());
}

// The stored string has one character per slot, '1' for open. It may be empty or short, and slots
// past its end read as closed.
std::vector<bool> RoraziUtils::getVoiceOpenStatus(int characterIndex)
{
    std::string flags = defaults().getString(characterKey("VoiceOpenKey", characterIndex), "");
    std::vector<bool> open(kUnlockSlotCount, false);
    for (int slot = 0; slot < kUnlockSlotCount; ++slot) {
        auto position = static_cast<std::size_t>(slot);
        // Slots 0 to 8 are open whatever the string says. From slot 9 on the length is tested
        // before the character is read: "0000000001" opens slot 9 and leaves 10 to 18 closed.
        open[position] = slot < kFirstClosedSlot || (position < flags.size() && flags[position] == '1');
    }
    return open;
}

bool RoraziUtils::isVoiceOpen(int characterIndex, int slot)
{
    // Talk lists pass their "open" number straight in, so an out-of-range value must end here
    // before it is used as a position.
    if (slot < 0 || slot >= kUnlockSlotCount) return false;
    return getVoiceOpenStatus(characterIndex)[static_cast<std::size_t>(slot)];
}

void RoraziUtils::setVoiceOpen(int characterIndex, int slot)
{
    if (slot < 0 || slot >= kUnlockSlotCount) {
        engine::log("[Error] -- unlock slot %d of character %d is outside 0 to 18, nothing opened", slot,
                    characterIndex);
        return;
    }
    std::string key = characterKey("VoiceOpenKey", characterIndex);
    std::string old = defaults().getString(key, "");
    // The string is rebuilt at its full 19 characters, because the old one may be shorter than the
    // slot's position. Opening slot 12 with nothing stored gives twelve '0', a '1' and six '0'.
    std::string flags(kUnlockSlotCount, '0');
    // Earlier unlocks are carried over; characters beyond the nineteenth are dropped.
    for (std::size_t i = 0; i < flags.size() && i < old.size(); ++i) flags[i] = old[i];
    flags[static_cast<std::size_t>(slot)] = '1';
    defaults().setString(key, flags);
    defaults().flush();
}
