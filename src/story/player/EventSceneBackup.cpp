// EventScene, the snapshot a save keeps beside the variable store (under "復帰データ"):
//   "過去サブイベント"  array, one per stack level below the top, bottom first:
//                      "名前" subevent, "リードマーク" the value of its current element (the call
//                      into the next level), "引数1" / "引数2" that call's attributes when present,
//                      "イベント引数" the level's parameters when it has any
//   "サブイベント"      the top subevent's name
//   "シーン"           sceneMode as decimal text
//   "イベント引数"      the top subevent's parameters (always present)
//   "リードマーク"      at a text line, fudo text or question: its read-mark number; else "なし"
//   "履歴"             the backlog records, oldest first
// A text line without a read-mark number cannot be found again on load, so it gives no snapshot.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "story/player/GameEventContext.hpp"

std::optional<engine::Value> EventScene::getBackupData() const
{
    Event* top = getNowEvent();
    if (!top) return std::nullopt;

    engine::Value lower = engine::Value::makeArray();
    for (std::size_t i = 0; i + 1 < m_eventStack.size(); ++i) {
        const Event& level = *m_eventStack[i];
        engine::Value entry = engine::Value::makeDictionary();
        entry.set("名前", engine::Value(level.getEventName()));
        const EventElement* call = level.getNowEventElement();
        entry.set("リードマーク", engine::Value(call ? call->getValue() : std::string()));
        if (call) {
            if (auto arg = call->getAttribute("引数1")) entry.set("引数1", engine::Value(*arg));
            if (auto arg = call->getAttribute("引数2")) entry.set("引数2", engine::Value(*arg));
        }
        if (!level.getParameters().empty())
            entry.set("イベント引数", parametersToValue(level.getParameters()));
        lower.push(std::move(entry));
    }

    std::string readMark = "なし";
    if (isTextFunction()) {
        const EventElement* line = top->getNowEventElement();
        auto number = line ? GameDataUtil::getReadmarkNumber(top->getEventName(), line->getInvisible()) : std::nullopt;
        if (!number) return std::nullopt;
        readMark = *number;
    }

    engine::Value history = engine::Value::makeArray();
    for (const auto& record : m_history) history.push(record->dictionary());

    engine::Value snapshot = engine::Value::makeDictionary();
    snapshot.set("過去サブイベント", std::move(lower));
    snapshot.set("サブイベント", engine::Value(top->getEventName()));
    snapshot.set("シーン", engine::Value::fromInt(static_cast<int>(m_sceneMode)));
    snapshot.set("イベント引数", parametersToValue(top->getParameters()));
    snapshot.set("リードマーク", engine::Value(readMark));
    snapshot.set("履歴", std::move(history));
    return snapshot;
}
