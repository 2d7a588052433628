// GameDataUtil, part two: the packaged tables. Every table is a generic list file (GameData::readXmlList);
// a table whose row count differs from the one the game is built for logs its message and stays
// empty, so nothing reads a shifted row. Numbered fields ("パーティクル0".."パーティクル14") are
// folded into one fixed-length array, missing numbers giving "".
#include "data/GameData.hpp"
#include "data/GameDataDefaults.hpp"
#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "story/script/MultiString.hpp"

#include <cstdio>
#include <initializer_list>

using engine::Value;

namespace {
using Fold = GameData::FoldedField;

// Drives one table load: readTable reads file, folds the numbered fields and checks rows;
// loadTable stores the result under category. message is used only when rows is not negative, so a
// rule with -1 can leave it empty. folds does not own its elements: a copied rule still points at
// the array of the constant it came from.
struct TableRule {
    const char* category;
    const char* file;
    int rows;               // -1: any count
    const char* message;    // logged on a wrong count
    std::initializer_list<Fold> folds;  // numbered fields folded into arrays
};

// Its rows are found by 名前 in getSubEventFile, not by position, so no lookup here depends on the
// row count.
const TableRule kEventList{"サブイベント定義", "other/eventlist.tg", -1, "", {}};
// Loaded before readSystemData. For most of these the position in the file is the id: rowOf takes
// the index directly, so a lost or added row would give every later id the wrong data. That is why
// the counts are exact.
const TableRule kStatusTables[] = {
    {"ストーリー", "other/storydata.tg", 14, "read Story Data Error", {}},
    {"会話背景", "other/talkbackgrounddata.tg", 500, "read Background Data Error",
     {{"レイヤーCG", 3}, {"パーティクル", 15}, {"アニメ", 5}}},
    {"アニメ", "other/animedata.tg", 200, "read Anime Data Error", {}},
    {"エフェクト", "other/effectdata.tg", 23, "read Effect Data Error", {{"パーティクル", 10}, {"アニメ", 5}}},
    {"スチル", "other/stilldata.tg", 300, "read Still Data Error", {{"パーティクル", 10}, {"アニメ", 5}}},
    {"恋愛イベント", "other/loveeventdata.tg", 168, "read Love Event Data Error", {}},
};
const TableRule kMemoryTables[] = {
    {"アルバム", "other/albumdata.tg", 300, "read Album Data Error", {{"差分", 2}}},
    {"想い出イベント", "other/memorydata.tg", 300, "read Memory Event Data Error", {}},
    {"想い出曲", "other/musicdata.tg", 40, "read Music Data Error", {}},
    {"用語辞典", "other/yougodata.tg", 512, "read Yougo Data Error", {}},
    {"ルビ付き単語", "other/rubydata.tg", 800, "read Ruby Data Error", {}},
    {"ヘルプ", "other/helpdata.tg", 256, "read Help Data Error", {}},
    {"ループサウンド", "other/loopdata.tg", 54, "read Loop Data Error", {}},
};
// This table and the three below are in neither load loop. The fresh...() functions read them
// again on each call and add the play state, so a new game starts from the packaged rows and not
// from rows changed during play.
const TableRule kTransformationTable{"変化", "other/transformationdata.tg", 7, "read Transform Data Error", {}};
const TableRule kHeroineTable{"主人公", "other/heroinedata.tg", 1, "read Heroine Data Error", {}};
// The 24 here is the same number freshPcs passes to flags(); 7 rows of 24 also match the 168 rows
// of 恋愛イベント. Change these together.
const TableRule kPcTable{"主要キャラ", "other/pcdata.tg", 7, "read Pc Data Error", {{"関連恋愛イベント", 24}}};
const TableRule kNpcTable{"NPC", "other/npcdata.tg", 100, "read NPc Data Error", {}};

// Speakers with a voice document.
constexpr int kVoicedSpeakers[] = {1, 2, 3, 4, 5, 6, 7, 20, 22, 26, 27};
// Both ends are included: 50 to 79 are 30 documents, besides the 11 speakers listed above.
constexpr int kFirstVoicedNpc = 50, kLastVoicedNpc = 79;

// The rows of a table, reshaped; an empty array when it is missing or has the wrong length.
Value readTable(const TableRule& rule)
{
    auto table = GameData::readXmlList(rule.file, std::span<const Fold>(rule.folds.begin(), rule.folds.size()));
    // A table that cannot be read gives an empty array without a message here; only a wrong row
    // count logs rule.message.
    if (!table) return Value::makeArray();
    // The sign is tested first because -1 cast to size_t would be a huge number and reject every
    // file.
    if (rule.rows >= 0 && table->size() != static_cast<std::size_t>(rule.rows)) {
        engine::log("%s", rule.message);
        return Value::makeArray();
    }
    return std::move(*table);
}

// The category is set even when readTable gives an empty array, so a lookup finds a table without
// rows and not leftovers of an earlier load.
void loadTable(GameData& data, const TableRule& rule) { data.setCategory(rule.category, readTable(rule)); }

// Puts the same starting fields into every row. The table must be an array, since mutableArray()
// is dereferenced directly; an empty one skips the loop.
void addFields(Value& table, std::initializer_list<std::pair<const char*, Value>> fields)
{
    for (Value& row : *table.mutableArray())
        for (const auto& [key, value] : fields) row.set(key, value);
}

Value freshTransformations()
{
    Value table = readTable(kTransformationTable);
    addFields(table, {{"変身可能回数", Value("0")}, {"入手経験フラグ", Value("0")}, {"使用不可フラグ", Value("0")}});
    return table;
}

// Unlike the other fresh...() functions this gives a dictionary, as the table has a single row,
// and loadEventData expects that type for 主人公. Only four packaged fields are taken over. Without a
// row the dictionary has no keys at all.
Value freshHeroine()
{
    Value table = readTable(kHeroineTable);
    Value heroine = Value::makeDictionary();
    if (table.empty()) return heroine;
    const Value& row = table.at(0);
    for (const char* key : {"人物ID", "初期姓", "初期名", "初期愛称"}) heroine.set(key, row.get(key).isNull() ? Value("") : row.get(key));
    // The current name starts from these constants, not from the 初期 fields copied above; the two
    // sets are separate keys.
    heroine.set("姓", "沢霧");
    heroine.set("名", "さやね");
    heroine.set("愛称", "山吹");
    heroine.set("自動服変更", "なし");
    heroine.set("変化対象", "0");
    return heroine;
}

Value freshPcs()
{
    Value table = readTable(kPcTable);
    const Value loveFlags(GameDataDefaults::flags(24));
    addFields(table, {{"縁", Value("0")},
                      {"縁上限", Value("500")},
                      {"自動服変更", Value("なし")},
                      {"WU表示位置", Value("なし")},
                      {"名前知りフラグ", Value("0")},
                      {"情報表示フラグ", Value("0")},
                      {"人物選択フラグ", Value("0")},
                      {"呼び名状態", Value("0")},
                      {"恋愛EV発生済フラグ", loveFlags},
                      {"恋愛EV成功フラグ", loveFlags},
                      {"特別名表示フラグ", Value("0")},
                      {"恋愛失敗フラグ", Value("0")}});
    return table;
}

// Same pattern as freshPcs, but 名前知りフラグ starts at "1" here and at "0" for the main characters.
Value freshNpcs()
{
    Value table = readTable(kNpcTable);
    addFields(table, {{"顔ID", Value("なし")},
                      {"自動服変更", Value("なし")},
                      {"WU表示位置", Value("なし")},
                      {"名前知りフラグ", Value("1")},
                      {"特別名表示フラグ", Value("0")}});
    return table;
}

// The index is the row's position, not an ID field in it. With 14 story rows, 13 is the last valid
// index; 14, -1 or a missing table give nullptr. The row belongs to the store.
const Value* rowOf(const char* category, int index)
{
    const Value* table = GameDataUtil::getCoreDataObject(category);
    return table && index >= 0 ? table->atOrNull(static_cast<std::size_t>(index)) : nullptr;
}

// Searches by the 人物ID field, compared as text, so id 20 looks for "20" wherever that row stands.
// The const_cast only undoes the const of the search helper: the table itself was obtained as
// writable.
Value* rowByPerson(const char* category, int id)
{
    Value* table = GameDataUtil::getCoreDataObject(category);
    if (!table) return nullptr;
    return const_cast<Value*>(GameDataUtil::findDictionaryWithList(*table, "人物ID", std::to_string(id)));
}

} // namespace

void GameDataUtil::loadGameData()
{
    GameData& data = store();
    engine::log("read event define");
    data.loadDefinitions("other/dinedata.tg");
    engine::log("read subevent define");
    loadTable(data, kEventList);
    engine::log("read readmark");
    data.loadReadmarks("idacc/reakmark.tg");
    engine::log("read voice");
    char path[32];
    auto readVoice = [&](int speaker) {
        // One buffer serves all calls; speaker 7 gives "idacc/voice007.tg". Even the longest int
        // fits in 32 bytes.
        std::snprintf(path, sizeof path, "idacc/voice%03d.tg", speaker);
        data.loadVoiceDocument(speaker, path);
    };
    for (int speaker : kVoicedSpeakers) readVoice(speaker);
    for (int speaker = kFirstVoicedNpc; speaker <= kLastVoicedNpc; ++speaker) readVoice(speaker);
    engine::log("read status");
    for (const TableRule& rule : kStatusTables) loadTable(data, rule);
    data.setCategory("プラットフォーム", GameDataDefaults::platform());

    readSystemData();

    for (const TableRule& rule : kMemoryTables) loadTable(data, rule);
    // Runs last, so no later step of this method can write over the two flags.
    markAlwaysOpenExtras();
}

// Called on every loadGameData, not just on a first start; writing "1" again leaves an already
// open entry open.
void GameDataUtil::markAlwaysOpenExtras()
{
    // Music 0 and memory event 290 are open in the extras from the first start.
    setSubstituteGameData(Value("1"), "想い出.曲鑑賞済フラグ[0]");
    setSubstituteGameData(Value("1"), "想い出.イベント鑑賞済フラグ[290]");
}

void GameDataUtil::readStatusData()
{
    store().setCategory("進行状況", GameDataDefaults::status());
    store().setCategory("変化", freshTransformations());
}

// With readStatusData this resets the same five categories that kParts lists in loadEventData. A
// new category kept per save has to be added in both places.
void GameDataUtil::readCharacterData()
{
    store().setCategory("主人公", freshHeroine());
    store().setCategory("主要キャラ", freshPcs());
    store().setCategory("NPC", freshNpcs());
}

namespace {

// The saved value over the fresh one: entries of dictionaries and arrays one by one, so keys and
// entries only the fresh data has stay; a saved value of another kind than a fresh container is
// dropped (the fresh one is what every reader expects).
void takeSaved(Value& fresh, Value saved)
{
    if (fresh.isDictionary() && saved.isDictionary()) {
        for (auto& [key, value] : *saved.mutableDictionary()) {
            // A key known to both is merged deeper, a key only the save has is added. Fresh {縁:
            // "0", 縁上限: "500"} with saved {縁: "120"} becomes {縁: "120", 縁上限: "500"}.
            if (Value* own = fresh.find(key)) takeSaved(*own, std::move(value));
            else fresh.set(key, std::move(value));
        }
        return;
    }
    if (fresh.isArray() && saved.isArray()) {
        auto& items = *saved.mutableArray();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Entries are matched by position. Five saved entries over seven fresh ones leave the
            // last two fresh; nine over seven append two, in order, since each push fills exactly
            // the index that was missing.
            if (Value* own = fresh.atOrNull(i)) takeSaved(*own, std::move(items[i]));
            else fresh.push(std::move(items[i]));
        }
        return;
    }
    // Only containers are guarded. Over a plain fresh value such as "0", a saved value of any kind
    // wins.
    if ((fresh.isDictionary() || fresh.isArray()) && saved.type() != fresh.type()) return;
    fresh = std::move(saved);
}

} // namespace

// Slot -1 starts a new game without looking for a save, and a slot whose save cannot be had takes
// the same path. Otherwise each category is merged or replaced on its own, so one unusable part
// does not cost the others.
void GameDataUtil::loadEventData(int slot)
{
    std::optional<Value> save = slot == -1 ? std::nullopt : getSaveData(slot);
    if (!save) {
        readStatusData();
        readCharacterData();
        return;
    }
    // type must be the type fresh() returns: takeSaved would drop a saved container of another
    // kind.
    struct Part {
        const char* category;
        Value::Type type;
        Value (*fresh)();
    };
    static const Part kParts[] = {{"進行状況", Value::Type::Dictionary, &GameDataDefaults::status},
                                  {"変化", Value::Type::Array, &freshTransformations},
                                  {"主人公", Value::Type::Dictionary, &freshHeroine},
                                  {"主要キャラ", Value::Type::Array, &freshPcs},
                                  {"NPC", Value::Type::Array, &freshNpcs}};
    for (const Part& part : kParts) {
        Value* saved = save->find(part.category);
        if (saved && saved->type() == part.type) {
            // A save made before the tables gained a key keeps working: what it lacks is fresh.
            Value merged = part.fresh();
            // Moving out of the save is fine because it is a local copy and each category is taken
            // from it once.
            takeSaved(merged, std::move(*saved));
            store().setCategory(part.category, std::move(merged));
            continue;
        }
        engine::log("[Error] -- save %03d has no usable %s, fresh data taken", slot, part.category);
        store().setCategory(part.category, part.fresh());
    }
}

std::optional<std::string> GameDataUtil::getSubEventFile(std::string_view name)
{
    const Value* list = getCoreDataObject("サブイベント定義");
    const Value* row = list ? findDictionaryWithList(*list, "名前", name) : nullptr;
    const Value* file = row ? row->find("ファイル名") : nullptr;
    if (!file) return std::nullopt;
    // An empty file name is still returned as an empty string; nullopt means that the list, the
    // row or the field is missing.
    return file->asString();
}

std::optional<std::string> GameDataUtil::getReadmarkNumber(std::string_view eventName, std::string_view text)
{
    return store().findReadmark(eventName, text);
}

std::vector<std::string> GameDataUtil::getReadmarkKeys(std::string_view eventName, std::string_view number)
{
    return store().findReadmarkKeys(eventName, number);
}

// Builds the voice file number as the marked number plus speaker × 10000, padded to seven digits:
// number 12 of speaker 3 gives 30012, returned as "0030012".
std::optional<std::string> GameDataUtil::getVoicemarkNumber(std::string_view eventName, std::string_view text,
                                                            int speaker)
{
    auto number = store().findVoicemark(eventName, text, speaker);
    if (!number) return std::nullopt;
    // A voice file number has seven digits: a <num> that would not fit gives no voice.
    const long long voice = Value(*number).asLongLong();
    // The limits are checked before adding, so the sum can neither overflow nor turn negative. For
    // speaker 3 the number must lie between -30000 and 9969999.
    if (voice < -speaker * 10000LL || voice > 9999999LL - speaker * 10000LL) {
        engine::log("[Error] -- voice number %s of speaker %d in %.*s does not fit seven digits, no voice",
                    number->c_str(), speaker, static_cast<int>(eventName.size()), eventName.data());
        return std::nullopt;
    }
    char formatted[16];
    std::snprintf(formatted, sizeof formatted, "%07lld", voice + speaker * 10000LL);
    return std::string(formatted);
}

// The id is the row's position in 用語辞典. getRubyWord works the same way on its own table, but
// passes false where this passes true.
engine::RefPtr<EventWord> GameDataUtil::getYougoWord(int id)
{
    const Value* row = rowOf("用語辞典", id);
    if (!row) return nullptr;
    const std::string& name = row->get("名前").asString();
    return EventWord::create(name, row->get("読み方").asString(), true, id, MultiString::characterCount(name));
}

engine::RefPtr<EventWord> GameDataUtil::getRubyWord(int id)
{
    const Value* row = rowOf("ルビ付き単語", id);
    if (!row) return nullptr;
    const std::string& name = row->get("名前").asString();
    return EventWord::create(name, row->get("読み方").asString(), false, id, MultiString::characterCount(name));
}

const Value* GameDataUtil::getYougoList() { return getCoreDataObject("用語辞典"); }
const Value* GameDataUtil::getYougoData(int id) { return rowOf("用語辞典", id); }
const Value* GameDataUtil::getStoryData(int id) { return rowOf("ストーリー", id); }
const Value* GameDataUtil::getBackgroundData(int index) { return rowOf("会話背景", index); }
const Value* GameDataUtil::getStillData(int index) { return rowOf("スチル", index); }
const Value* GameDataUtil::getEffectData(int index) { return rowOf("エフェクト", index); }
const Value* GameDataUtil::getAnimeData(int index) { return rowOf("アニメ", index); }
// Writable, unlike the index getters above, because these rows carry play state such as 変身可能回数.
Value* GameDataUtil::getTransformationData(int index) { return const_cast<Value*>(rowOf("変化", index)); }
// Here and in getNpcData the id is a 人物ID, not a row position.
Value* GameDataUtil::getPcData(int id) { return rowByPerson("主要キャラ", id); }
Value* GameDataUtil::getNpcData(int id) { return rowByPerson("NPC", id); }
Value* GameDataUtil::getHeroineData() { return getCoreDataObject("主人公"); }

// The name has neither folder nor extension: playBackgroundMusic asks for "bgm05". It treats
// nullptr as a track without loop points.
const Value* GameDataUtil::getLoopSoundData(std::string_view fileName)
{
    const Value* table = getCoreDataObject("ループサウンド");
    return table ? findDictionaryWithList(*table, "ファイル名", fileName) : nullptr;
}
