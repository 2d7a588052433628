// GameDataUtil, part three: the files in the writable directory and what is kept in them.
//   savedata%03d.plist   {進行状況, 変化, 主人公, 主要キャラ, NPC, 復帰データ}: one game's state
//   savedata%03d.png     its thumbnail, written after the slot; a save without a screenshot has none
//   settingdata.plist    環境設定;  memorydata.plist  想い出 (read marks, unlocks; shared by all saves)
// Every file is written whole or not at all. An unreadable settings or memory file is moved aside
// (".corrupt") before the defaults are used, or, when it cannot be moved, kept where it is and not
// written in this run; an unreadable save reads as no save and stays as it is until the player
// saves to that slot.
#include "app/bridge/NativeLauncher.hpp"
#include "data/GameData.hpp"
#include "data/GameDataDefaults.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/PlistFile.hpp"
#include "engine/resources/UserDefaults.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <set>

using engine::Value;

namespace {
const char* const kSettingFile = "settingdata.plist";
const char* const kMemoryFile = "memorydata.plist";
const char* const kSaveCategories[] = {"進行状況", "変化", "主人公", "主要キャラ", "NPC"};
constexpr int kLastSlotToDelete = 209;

bool fileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void removeIfPresent(const std::string& path)
{
    if (fileExists(path) && !engine::FileUtils::shared().removeFile(path))
        engine::log("[Error] -- cannot delete %s, left in place", path.c_str());
}

bool writeLogged(const std::string& path, const Value& value)
{
    bool ok = engine::writePlistFile(path, value);
    engine::log(ok ? "save Success:%s" : "save Failed:%s", path.c_str());
    return ok;
}

// The settings and memory files found unreadable at start-up and left where they are: nothing is
// written over them until they are read again (a restart, or deleting all data).
std::set<std::string>& heldFiles()
{
    static std::set<std::string> held;
    return held;
}

// A settings or memory category into its file; a store without the category writes nothing.
bool writePersistent(const char* category, const char* fileName)
{
    const Value* value = GameDataUtil::getCoreDataObject(category);
    std::string path = GameDataUtil::getRootPath() + fileName;
    if (heldFiles().count(fileName)) return false;  // said once, when it was read
    if (!value) {
        engine::log("save Failed:%s", path.c_str());
        return false;
    }
    return writeLogged(path, *value);
}

// Settings are numbers or runs of flags, all decimal text. A value of another shape (a list, a
// word) would read as 0: the default takes its place, with a line.
void replaceMalformedSettings(Value& settings, const std::string& path)
{
    auto isDecimal = [](const std::string& text) {
        std::size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
        return text.size() > start && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                                  [](unsigned char c) { return std::isdigit(c) != 0; });
    };
    const Value defaults = GameDataDefaults::settings();
    for (const auto& [key, fallback] : defaults.dictionaryEntries()) {
        Value* stored = settings.find(key);
        if (!stored || (stored->isString() && isDecimal(stored->asString()))) continue;
        engine::log("[Error] -- %s: %s is %s, not a number: the default \"%s\" used", path.c_str(), key.c_str(),
                    stored->isString() ? ("\"" + stored->asString() + "\"").c_str() : "not a text",
                    fallback.asString().c_str());
        *stored = fallback;
    }
}

// A settings or memory category from its file, or the defaults (also for an unreadable file,
// which is kept aside, or held in place when it cannot be moved, so a player's read marks and
// unlocks can be recovered).
Value readPersistent(const char* fileName, const char* what, Value (*defaults)())
{
    std::string path = GameDataUtil::getRootPath() + fileName;
    engine::StoredDictionary stored = engine::readStoredDictionary(path, what);
    if (stored.held)
        heldFiles().insert(fileName);
    else
        heldFiles().erase(fileName);
    return stored.value ? std::move(*stored.value) : defaults();
}

std::string* memoryFlags(const char* key)
{
    Value* memory = GameDataUtil::getCoreDataObject("想い出");
    Value* flags = memory ? memory->find(key) : nullptr;
    return flags ? flags->mutableString() : nullptr;
}

int memoryFlag(const char* key, int position)
{
    const Value* memory = GameDataUtil::getCoreDataObject("想い出");
    return memory ? GameDataUtil::getStringToFlg(memory->get(key).asString(), position) : 0;
}

void setMemoryFlag(const char* key, int id, int value)
{
    GameDataUtil::setSubstituteGameData(Value::fromInt(value), std::string("想い出.") + key + "[" + std::to_string(id) + "]");
}

bool isListed(const Value& row)
{
    const Value* order = row.find("管理番号");
    return order && order->isString() && order->asString() != "なし";
}

void sortByOrder(Value& list)
{
    Value::Array& rows = *list.mutableArray();
    std::stable_sort(rows.begin(), rows.end(), [](const Value& a, const Value& b) {
        return a.get("管理番号").asLongLong() < b.get("管理番号").asLongLong();
    });
}

const char* flagText(int flag) { return flag == 1 ? "1" : "0"; }

// Truth of a flag read through an expression: its number, so a name that resolves to nothing
// (an expression evaluates to its own text) never counts as seen.
bool flagIsSet(std::string_view expression) { return GameDataUtil::getGameDataObject(expression).asInt() != 0; }
} // namespace

std::string GameDataUtil::getRootPath() { return engine::FileUtils::shared().writablePath(); }

std::string GameDataUtil::getSaveDataPath(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "savedata%03d.plist", slot);
    return getRootPath() + name;
}

std::string GameDataUtil::getSaveThumbnailPath(int slot)
{
    char name[32];
    std::snprintf(name, sizeof name, "savedata%03d.png", slot);
    return getRootPath() + name;
}

bool GameDataUtil::saveEventData(const Value& snapshot, int slot, const std::vector<std::uint8_t>* screenshotPng)
{
    Value save = Value::makeDictionary();
    for (const char* category : kSaveCategories)
        if (const Value* value = getCoreDataObject(category)) save.set(category, *value);
    save.set("復帰データ", snapshot.isNull() ? Value::makeDictionary() : snapshot);
    if (!writeLogged(getSaveDataPath(slot), save)) return false;   // the slot and its thumbnail stay as they were
    // The thumbnail follows the slot just written: an older one would show another moment.
    std::string thumbnail = getSaveThumbnailPath(slot);
    if (!screenshotPng) {
        removeIfPresent(thumbnail);
        return true;
    }
    std::string_view bytes(reinterpret_cast<const char*>(screenshotPng->data()), screenshotPng->size());
    if (!engine::FileUtils::shared().writeFileAtomically(thumbnail, bytes)) {
        engine::log("[Error] -- cannot write the thumbnail %s, the slot is shown without one", thumbnail.c_str());
        removeIfPresent(thumbnail);
    }
    return true;
}

std::optional<Value> GameDataUtil::getSaveData(int slot)
{
    std::string path = getSaveDataPath(slot);
    std::error_code status;
    if (!std::filesystem::exists(path, status)) return std::nullopt;
    if (!fileExists(path)) {
        engine::log("[Error] -- save data %s is not a file (a directory?), read as no save", path.c_str());
        return std::nullopt;
    }
    engine::PlistError error;
    auto save = engine::readPlistFile(path, &error);
    if (save && save->isDictionary()) return save;
    if (save) error = engine::PlistError{1, "the root is not a dictionary"};
    engine::log("[Error] -- save data unreadable: %s line %d (%s), read as no save", path.c_str(), error.line,
                error.message.c_str());
    return std::nullopt;
}

std::optional<Value> GameDataUtil::getBackupData(int slot)
{
    auto save = getSaveData(slot);
    if (!save) return std::nullopt;
    Value* backup = save->find("復帰データ");
    if (!backup) return std::nullopt;
    return std::move(*backup);
}

void GameDataUtil::removeSaveData(int slot)
{
    removeIfPresent(getSaveDataPath(slot));
    removeIfPresent(getSaveThumbnailPath(slot));
}

void GameDataUtil::readSystemData()
{
    Value settings = readPersistent(kSettingFile, "settings", &GameDataDefaults::settings);
    replaceMalformedSettings(settings, getRootPath() + kSettingFile);
    store().setCategory("環境設定", std::move(settings));
    store().setCategory("想い出", readPersistent(kMemoryFile, "memory data", &GameDataDefaults::memory));
    if (heldFiles().count(kMemoryFile))
        NativeLauncher::showAlertView("想い出データを読み込めません",
                                      getRootPath() + kMemoryFile +
                                          " を読み込めず、退避もできませんでした。ファイルはそのまま残し、"
                                          "今回のプレイでは既読と解放の記録を保存しません。",
                                      "OK");
}

bool GameDataUtil::saveSystemSettingData() { return writePersistent("環境設定", kSettingFile); }

bool GameDataUtil::saveSystemMemoryData() { return writePersistent("想い出", kMemoryFile); }

void GameDataUtil::initSettingData()
{
    store().removeCategory("環境設定");
    removeIfPresent(getRootPath() + kSettingFile);
    store().setCategory("環境設定", GameDataDefaults::settings());
}

void GameDataUtil::removeAllData()
{
    removeIfPresent(getRootPath() + kSettingFile);
    removeIfPresent(getRootPath() + kMemoryFile);
    for (int slot = 0; slot <= kLastSlotToDelete; ++slot) removeSaveData(slot);
    readSystemData();
    markAlwaysOpenExtras();  // as at start-up, so they stay open without a restart
    auto& defaults = engine::UserDefaults::shared();
    defaults.setBool("ClearPrologue", false);
    defaults.flush();
}

bool GameDataUtil::getKidokuFlg(int messageNumber) { return memoryFlag("既読メッセージフラグ", messageNumber) != 0; }

bool GameDataUtil::getKidokuFlg(std::string_view text, std::string_view eventName)
{
    auto number = getReadmarkNumber(eventName, text);
    if (!number) {
        engine::log("[Error] -- Kidoku Get Number Not Found : %.*s", static_cast<int>(text.size()), text.data());
        return false;
    }
    return getKidokuFlg(Value(*number).asInt());
}

void GameDataUtil::setKidokuFlg(int messageNumber, bool value)
{
    std::string* flags = memoryFlags("既読メッセージフラグ");
    // Written in place: the string holds 100000 flags and changes on every line read.
    if (flags && messageNumber >= 0 && static_cast<std::size_t>(messageNumber) < flags->size())
        (*flags)[static_cast<std::size_t>(messageNumber)] = value ? '1' : '0';
}

void GameDataUtil::setKidokuFlg(std::string_view text, std::string_view eventName, bool value)
{
    if (auto number = getReadmarkNumber(eventName, text)) setKidokuFlg(Value(*number).asInt(), value);
}

void GameDataUtil::setYougoFlg(int id, int value) { setMemoryFlag("用語辞典フラグ", id, value); }
void GameDataUtil::setMusicFlg(int id, int value) { setMemoryFlag("曲鑑賞済フラグ", id, value); }
void GameDataUtil::setAlbumFlg(int id, int value) { setMemoryFlag("アルバム鑑賞済フラグ", id, value); }
bool GameDataUtil::getAlbumFlg(int id) { return memoryFlag("アルバム鑑賞済フラグ", id) != 0; }

bool GameDataUtil::getEnableHakujaKyou()
{
    static const char* const kPairs[][2] = {
        {"エンディング鑑賞済・朱雀", "エンディング鑑賞済・ノーマル朱雀"},
        {"エンディング鑑賞済・白虎", "エンディング鑑賞済・ノーマル白虎"},
        {"エンディング鑑賞済・玄武", "エンディング鑑賞済・ノーマル玄武"},
        {"エンディング鑑賞済・青龍", "エンディング鑑賞済・ノーマル青龍"},
        {"エンディング鑑賞済・麒麟", "エンディング鑑賞済・ノーマル麒麟"},
    };
    for (const auto& pair : kPairs)
        if (!flagIsSet(pair[0]) && !flagIsSet(pair[1])) return false;
    return flagIsSet("エンディング鑑賞済・鳳凰") || flagIsSet("エンディング鑑賞済・ノーマル鳳凰") ||
           flagIsSet("エンディング鑑賞済・バッド鳳凰");
}

bool GameDataUtil::getEnableHououSei()
{
    for (int i = 0; i < 16; ++i)
        if (memoryFlag("エンディング鑑賞済フラグ", i) == 1) return true;
    return false;
}

Value GameDataUtil::getMemoryMusicList()
{
    Value list = Value::makeArray();
    const Value* table = getCoreDataObject("想い出曲");
    if (!table) return list;
    for (std::size_t i = 0; i < table->size(); ++i) {
        const Value& row = table->at(i);
        if (!isListed(row)) continue;
        Value item = row;
        item.set("曲鑑賞済フラグ", flagText(memoryFlag("曲鑑賞済フラグ", static_cast<int>(i))));
        list.push(std::move(item));
    }
    sortByOrder(list);
    return list;
}

Value GameDataUtil::getMemoryEventList(int type)
{
    Value list = Value::makeArray();
    const Value* table = getCoreDataObject("想い出イベント");
    if (!table) return list;
    const std::string person = std::to_string(type);
    for (std::size_t i = 0; i < table->size(); ++i) {
        const Value& row = table->at(i);
        if (row.get("人物ID").asString() != person || !isListed(row)) continue;
        Value item = row;
        item.set("イベント鑑賞済フラグ", flagText(memoryFlag("イベント鑑賞済フラグ", static_cast<int>(i))));
        item.set("イベントID", Value::fromInt(static_cast<long long>(i)));
        list.push(std::move(item));
    }
    sortByOrder(list);
    return list;
}

Value GameDataUtil::getMemoryStillList(int type)
{
    Value list = Value::makeArray();
    const Value* table = getCoreDataObject("アルバム");
    if (!table) return list;
    const std::string person = std::to_string(type);
    auto withFlag = [&](std::size_t index) {
        Value item = table->at(index);
        item.set("アルバム鑑賞済フラグ", flagText(memoryFlag("アルバム鑑賞済フラグ", static_cast<int>(index))));
        return item;
    };
    for (std::size_t i = 0; i < table->size(); ++i) {
        const Value& row = table->at(i);
        if (row.get("人物ID").asString() != person || !isListed(row)) continue;
        Value item = withFlag(i);
        Value variations = Value::makeArray();
        for (const Value& entry : row.get("差分").arrayItems()) {
            // "なし", an empty (missing) entry or a row that does not exist names no variation.
            const std::string& text = entry.asString();
            if (text.empty() || text == "なし" || !std::isdigit(static_cast<unsigned char>(text.front()))) continue;
            long long index = entry.asLongLong();
            if (index < 0 || static_cast<std::size_t>(index) >= table->size()) continue;
            variations.push(withFlag(static_cast<std::size_t>(index)));
        }
        item.set("差分リスト", std::move(variations));
        list.push(std::move(item));
    }
    sortByOrder(list);
    return list;
}
