// RoraziUtils: the voice clock's rules and stored state: the fixed per-character tables, the
// user-default keys, the unlock slots, the date arithmetic, the time, season and friendship
// classes, the friendship update on a visit and the voice draw.
// Every reading of the date and time goes through engine::Clock, so tests and --clock runs can
// fix the day. Character indexes: 0 suzaku, 1 byakko, 2 genbu, 3 seiryu, 4 kirin, 5 houou,
// 6 hakuja (not the story's character numbers). Every setter flushes the user defaults at once.
#pragma once

#include "voiceclock/JsonList.hpp"
#include "voiceclock/RoraziTalkEntry.hpp"

#include <optional>
#include <string>
#include <vector>

class RoraziUtils {
public:
    static constexpr int kCharacterCount = 7;
    // Slots 0 to 8 are always open; 9 to 18 open by share posts.
    static constexpr int kUnlockSlotCount = 19;
    static constexpr int kFirstClosedSlot = 9;
    static constexpr float kMaxFriendPoint = 6.0f;

    // Fixed per-character tables; an index outside 0..6 gives "" or 0.
    static std::string getCharacterName(int characterIndex);
    static std::string getBackGroundDaytime(int characterIndex);
    static std::string getBackGroundNight(int characterIndex);
    // The sad waist-up id as an eight-digit string ("00010021").
    static std::string getDownWaistUp(int characterIndex);
    // The waist-up family k of the figures "000k0000" (1 to 7).
    static int getWaistUpFamily(int characterIndex);
    // The story's character number (kMainCharacterType) of the same character.
    static int getStoryCharacterNumber(int characterIndex);
    // The character index of a voice id by its range; an id in no range gives 0.
    static int getCharacterId(int voiceId);
    static bool isHououEnable();
    static bool isHakujaEnable();

    // The character's gallery pictures in list order: the full pictures ("crono/gallery/%s") when
    // `full`, else the thumbnails ("crono/gallery/thumbnail/%s"). Entries the list cannot use are
    // skipped (logged); a missing or broken list gives none.
    static std::vector<std::string> getGallaryImg(int characterIndex, bool full);

    // "crono/rorazi_talk_%02d.json".
    static std::string getTalkListPath(int characterIndex);
    // Fills the character's history rows from its talk list when it has none.
    static void initHistoryData(int characterIndex);
    // The JSON list in a file read through the search paths; empty (logged) when missing or bad.
    static JsonList getJsonData(const std::string& path);

    // Stored values.
    static std::string getLastLoginDate(int characterIndex);
    static void setLastLoginDate(int characterIndex);
    // 0.0 to 6.0: a stored value outside (or not a number) is taken as the nearest end, logged.
    static float getFriendPoint(int characterIndex);
    static void setFriendPoint(int characterIndex, float value);
    static int getMaxFriendPoint(int characterIndex);
    static void setMaxFriendPoint(int characterIndex, int value);
    static int getLastPlayId(int characterIndex);
    static void setLastPlayId(int characterIndex, int voiceId);
    static int getSeriesVoiceId(int characterIndex);
    static void setSeriesVoiceId(int characterIndex, int voiceId);
    // "TalkMainCharacter" (7 = none chosen yet): the character the talk screen shows, or none when
    // none is chosen, the stored value is no character index (logged), or the character is one
    // the story has not opened yet (5 or 6).
    static constexpr int kNoTalkCharacter = 7;
    static std::optional<int> getTalkMainCharacter();
    static void setTalkMainCharacter(int characterIndex);
    static bool isCharacterAvailable(int characterIndex);
    static int getTemporaryCharacterId();
    static void setTemporaryCharacterId(int characterIndex);
    static int getTemporarySoundId();
    static void setTemporarySoundId(int voiceId);
    // True when the play counts have not been reset today ("NON" or any other stored day).
    static bool isClearDaylyPlayCount();
    static void setClearDaylyPlayCount();

    // Unlock slots: 19 booleans; slots outside 0..18 read as closed.
    static std::vector<bool> getVoiceOpenStatus(int characterIndex);
    static bool isVoiceOpen(int characterIndex, int slot);
    static void setVoiceOpen(int characterIndex, int slot);

    // Dates "%d/%02d/%02d" of the local day; day 00 counts as the last day of the month before.
    static std::string getTodayString();
    static bool isOverDate(const std::string& date);
    static int getDays(int year, int month, int day);
    // Days from a stored date to today; never negative, 0 for an unreadable date.
    static int getGapDate(const std::string& date);
    static bool isUpdateLoginDate(int characterIndex);
    static bool isUpdateFriendPoint(int characterIndex);
    // Applies a visit's rise (next day) or fall (longer gap), stores and returns the new value.
    static float updateFriendPoint(int characterIndex);

    // Classes of the present moment and of the stored friendship.
    static int getFavorabilityRating(int characterIndex);
    static int getTimeCategory();
    static int getSeasonCategory();
    static bool isSeason(int season);
    static bool isRating(int friendshipClass, int required);
    static int getZodiac();
    static bool isBackgroundDayTimeImage();

    // One voice draw for the character: the chosen talk entry, or none when nothing can play.
    static std::optional<RoraziTalkEntry> loadVoiceFile(int characterIndex);
    // The waist-up id of a "wu_id" ("wu_00010021" gives 10021); 0 when it has no second part.
    static int getWaistUpId(const std::string& wuId);
};
