// EventScene, the speaker: 話者 records who speaks, and the next line resolves that person into
// the name and ruby on the name plate: narration has no plate, the heroine shows her given name,
// a person whose name the heroine does not know yet shows "？？？" without ruby.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/StringUtil.hpp"

namespace {

const engine::Value* personRow(int person)
{
    return person >= 1 && person <= 7 ? GameDataUtil::getPcData(person) : GameDataUtil::getNpcData(person);
}

bool isNone(const std::string& text)
{
    return text.empty() || text == "なし";
}

} // namespace

void EventScene::functionSpeakPerson(const EventElement& element)
{
    const std::string value = getEventValue(element.getValue()).value_or(element.getValue());
    const int person = StringUtil::intValue(value);
    engine::log("[Function] -- SpeakPersonID : %d", person);
    speakerChangedFace(person);
    GameDataUtil::setSubstituteGameData(engine::Value::fromInt(person), "進行状況.話者");
}

std::string EventScene::getEventSpeakPersonName(int person) const
{
    if (person == -1) return "";
    if (person == 0) {
        const engine::Value* heroine = GameDataUtil::getHeroineData();
        return heroine ? heroine->get("名").asString() : std::string();
    }
    const engine::Value* row = personRow(person);
    if (!row) {
        engine::log("[Error] -- speaker %d has no row in the person tables, no name shown", person);
        return "";
    }
    if (!row->get("名前知りフラグ").asBool()) return "？？？";
    const std::string& special = row->get("特別名").asString();
    if (row->get("特別名表示フラグ").asBool() && !isNone(special)) return special;
    return row->get("姓名").asString();
}

std::string EventScene::getEventSpeakPersonRuby(int person) const
{
    if (person < 1 || (person > 7 && person < 20)) return "";
    const engine::Value* row = personRow(person);
    if (!row || !row->get("名前知りフラグ").asBool() || row->get("特別名表示フラグ").asBool()) return "";
    const std::string& ruby = row->get("ルビ").asString();
    return isNone(ruby) ? std::string() : ruby;
}

void EventScene::setEventSpeakPerson(int person)
{
    engine::log("[Function] -- SpeakPersonID : %d", person);
    if (!m_novelNode) return;
    const std::string name = getEventSpeakPersonName(person);
    const std::string ruby = getEventSpeakPersonRuby(person);
    m_novelNode->setNameText(name.c_str(), ruby.empty() ? nullptr : ruby.c_str(), person);
    showSpeakerFace(person);
}
