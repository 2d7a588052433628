// GameDataUtil: the static services over the variable store of GameManager's GameData.
//   GameDataUtil.cpp        paths and expressions: reading, substitution, definitions, flag strings
//   GameDataUtilTables.cpp  the packaged tables: start-up and per-game loads, row lookups
//   GameDataUtilFiles.cpp   save slots, settings and memory files, read marks, unlocks, extras lists
// A path is "CATEGORY.FIELD", with "CATEGORY[INDEX]" for an element of an array category and
// "FIELD[INDEX]" / "FIELD+N" / "FIELD-N" in the field part. A missing value reads as none (a Null
// Value); errors are logged and leave the store unchanged. Indexes outside the stored length do
// nothing.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/base/Value.hpp"
#include "story/script/EventWord.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameData;

class GameDataUtil {
public:
    // ---- the store and its paths -------------------------------------------------------------
    // The category object (mutable, owned by the store) or nullptr.
    static engine::Value* getCoreDataObject(std::string_view category);

    // Evaluates an expression: a number, a built-in ("主人公呼び名()", "主人公姓名()", "乱数(a,b)"),
    // a path, or a definition naming one. `indexSource` (a dictionary of names to index texts, the
    // current subevent's parameters) answers INDEX names first. None is a Null Value.
    static engine::Value getGameDataObject(std::string_view expression, const engine::Value* indexSource = nullptr);
    // Stores `value` at `target` (a path or a definition naming one), logging what it did.
    static void setSubstituteGameData(const engine::Value& value, std::string_view target,
                                      const engine::Value* indexSource = nullptr);

    // The "変換文字列" of a definition: with the kind its prefix names, or in every kind when
    // the name has no listed prefix. nullptr when there is none.
    static const std::string* findDefinitionToValue(std::string_view name);
    static const std::string* findDefinitionToValue(std::string_view name, std::string_view kind);
    // An INDEX text as a number: "イベントID取得(\"名前\")" gives the subevent's "ID番号" (-1 when
    // unknown), a definition its value, anything else its integer reading (non-numbers 0).
    static int getIndexStringToNumber(std::string_view text);

    // Flag strings: one decimal digit per flag. A non-digit or a position outside the string
    // reads 0; writing stores the first character of the value's decimal form, and a position
    // outside the string leaves it unchanged.
    static int getStringToFlg(std::string_view flags, int position);
    static std::string changeFlgString(std::string_view flags, int position, int value);

    // The first dictionary of `list` whose `key` equals `text`, or nullptr.
    static const engine::Value* findDictionaryWithList(const engine::Value& list, std::string_view key,
                                                       std::string_view text);

    // 進行状況.話者: "なし", "0", "-1" or a person id.
    static std::string getNowWashaId();
    // The route from the flags 400-406 of 進行状況.イベントフラグ (types 1, 2, 5, 3, 4, 6, 7); 0 for none.
    static int getNowCharacterType();
    // The story scene is on screen and 進行状況.現在フィルター is not "なし".
    static bool getEnableSepia();
    // The person's voice switch in 環境設定.人物別音声フラグ (the route people, the heroine's circle and
    // a few more have their own; everyone else shares the last one). On when the setting is missing.
    static bool getPersonVoiceFlg(int person);

    // ---- tables --------------------------------------------------------------------------------
    // The whole start-up load: definitions, subevents, read marks, voices, the fixed tables, the
    // settings and memory files, the memory tables; then music 0 heard and memory event 290 seen.
    static void loadGameData();
    // The per-game categories (進行状況, 変化, 主人公, 主要キャラ, NPC) from save `slot`, or fresh
    // from the table files when the slot is -1 or holds no readable save.
    static void loadEventData(int slot);
    static void readStatusData();     // fresh 進行状況 and 変化
    static void readCharacterData();  // fresh 主人公, 主要キャラ and NPC

    static std::optional<std::string> getSubEventFile(std::string_view name);
    static std::optional<std::string> getReadmarkNumber(std::string_view eventName, std::string_view text);
    static std::vector<std::string> getReadmarkKeys(std::string_view eventName, std::string_view number);
    // "%07d" of num + speaker * 10000: the voice file is "voice/%07d.sg" of it.
    static std::optional<std::string> getVoicemarkNumber(std::string_view eventName, std::string_view text,
                                                         int speaker);

    // A new word from row `id` of 用語辞典 (glossary) or ルビ付き単語 (ruby), offset 0 and length the
    // name's character count; null when the row does not exist.
    static engine::RefPtr<EventWord> getYougoWord(int id);
    static engine::RefPtr<EventWord> getRubyWord(int id);
    static const engine::Value* getYougoList();
    static const engine::Value* getYougoData(int id);
    static const engine::Value* getStoryData(int id);
    static const engine::Value* getBackgroundData(int index);
    static const engine::Value* getStillData(int index);
    static const engine::Value* getEffectData(int index);
    static const engine::Value* getAnimeData(int index);
    static engine::Value* getTransformationData(int index);
    // The first row whose "人物ID" is the decimal text of `id`.
    static engine::Value* getPcData(int id);
    static engine::Value* getNpcData(int id);
    static engine::Value* getHeroineData();
    static const engine::Value* getLoopSoundData(std::string_view fileName);

    // ---- files ---------------------------------------------------------------------------------
    // The writable directory, with a trailing '/'.
    static std::string getRootPath();
    static std::string getSaveDataPath(int slot);       // ".../savedata%03d.plist"
    static std::string getSaveThumbnailPath(int slot);  // ".../savedata%03d.png"

    // Writes slot `slot` from copies of the five per-game categories and `snapshot`; once the slot
    // is written, its thumbnail from `screenshotPng` (PNG bytes of the story screen), or none (an
    // older one is deleted). A failed write changes neither file.
    static bool saveEventData(const engine::Value& snapshot, int slot,
                              const std::vector<std::uint8_t>* screenshotPng = nullptr);
    // The save dictionary, or nullopt for no save (a missing or unreadable file; the latter is
    // logged and left untouched on disk).
    static std::optional<engine::Value> getSaveData(int slot);
    static std::optional<engine::Value> getBackupData(int slot);
    static void removeSaveData(int slot);

    static void readSystemData();  // 環境設定 and 想い出 from their files, else the defaults
    static bool saveSystemSettingData();
    static bool saveSystemMemoryData();
    static void initSettingData();
    static void removeAllData();

    static bool getKidokuFlg(int messageNumber);
    static bool getKidokuFlg(std::string_view text, std::string_view eventName);
    static void setKidokuFlg(int messageNumber, bool value);
    static void setKidokuFlg(std::string_view text, std::string_view eventName, bool value);

    static void setYougoFlg(int id, int value);
    static void setMusicFlg(int id, int value);
    static void setAlbumFlg(int id, int value);
    static bool getAlbumFlg(int id);

    // Drops the sprite frames, then the textures, that nothing but their caches holds.
    static void removeUnusedCacheData();

    static bool getEnableHakujaKyou();
    static bool getEnableHououSei();

    // Copies of the rows for the extras, sorted by integer "管理番号" (rows with "なし" left out).
    static engine::Value getMemoryMusicList();
    static engine::Value getMemoryEventList(int type);
    static engine::Value getMemoryStillList(int type);

private:
    static GameData& store();
    static void markAlwaysOpenExtras();
};
