// The data tables: list tables (rows of fields, with folded numbered fields), the definitions,
// the read-mark and voice documents, all read from the same input, then looked up.
#include "FuzzSupport.hpp"

#include "data/GameData.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzHost& host = fuzz::setUp();
    host.served = fuzz::textOf(data, size);
    static const GameData::FoldedField kFolds[] = {{"パーティクル", 15}, {"差分", 4}};
    if (auto table = GameData::readXmlList("other/fuzz.tg", kFolds)) {
        for (const engine::Value& row : table->arrayItems()) (void)row.get("人物ID").asInt();
    }

    GameData& store = GameManager::sharedGameManager().getGameData();
    store.clear();
    if (store.loadDefinitions("other/dinedata.tg")) {
        (void)store.findDefinition("人物・朱雀", "");
        (void)GameDataUtil::getIndexStringToNumber("人物・朱雀");
    }
    if (store.loadReadmarks("idacc/reakmark.tg")) (void)store.findReadmark("イベント・序章", "春の朝。");
    if (store.loadVoiceDocument(1, "idacc/voice001.tg")) {
        (void)store.findVoicemark("イベント・序章", "春の朝。", 1);
        (void)GameDataUtil::getVoicemarkNumber("イベント・序章", "春の朝。", 1);
    }
    store.clear();
    host.served.reset();
    return 0;
}
