// The variable store's expressions over the demo game's store: each input line is read as an
// expression, used as an index text, and written to as a target (a line "A=B" stores B at A).
#include "FuzzSupport.hpp"

#include "data/GameData.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"

#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::setUp();
    GameData& store = GameManager::sharedGameManager().getGameData();
    // A new game of the demo pack; each input starts from its variables (the tables are left
    // as they are: copying them for every input would cost more than the input itself).
    static const char* const kVariables[] = {"進行状況", "変化", "主人公", "主要キャラ", "NPC", "想い出", "環境設定"};
    static const std::vector<engine::Value> newGame = [&] {
        GameDataUtil::loadGameData();
        GameDataUtil::loadEventData(-1);
        std::vector<engine::Value> copies;
        for (const char* category : kVariables) copies.push_back(*store.getCategory(category));
        return copies;
    }();
    for (std::size_t i = 0; i < newGame.size(); ++i) store.setCategory(kVariables[i], newGame[i]);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::Value parameters = engine::Value::makeDictionary();
    parameters.set("引数1", "3");
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::size_t equals = line.find('=');
        if (equals != std::string_view::npos) {
            engine::Value value = GameDataUtil::getGameDataObject(line.substr(equals + 1), &parameters);
            GameDataUtil::setSubstituteGameData(value, line.substr(0, equals), &parameters);
        } else {
            (void)GameDataUtil::getGameDataObject(line, &parameters).asInt();
            (void)GameDataUtil::getIndexStringToNumber(line);
        }
    }
    return 0;
}
