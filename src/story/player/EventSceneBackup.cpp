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
// Keys that find the place again after the scripts changed (readers that predate them ignore
// them; a restore without them takes the first match, as those readers do):
//   per lower level    "呼び出し順" how many calls of the same value and arguments come before
//                      it in the subevent; "記録番号" how many text records come before it
//   top                "リードマーク本文" the text record's key; "リードマーク順" how many text
//                      records of the same key (so of the same number) come before it in the
//                      subevent; "記録番号" its index among
//                      the subevent's text records (at a transformation choice: how many come
//                      before it); "前の記録" / "次の記録" the neighbouring records' keys, when
//                      there are any; "変化選択順" at a transformation choice, how many come
//                      before it
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "story/player/GameEventContext.hpp"
#include "story/player/StoryWalk.hpp"

#include <algorithm>

const StoryWalk& EventScene::walkOf(Event& event) const
{
    // Walks of subevents no longer on the stack go; a subevent keeps its walk while it stays.
    std::erase_if(m_walks, [this](const auto& kept) {
        return std::none_of(m_eventStack.begin(), m_eventStack.end(),
                            [&](const auto& level) { return level.get() == kept.first.get(); });
    });
    for (const auto& [kept, walk] : m_walks)
        if (kept.get() == &event) return *walk;
    m_walks.emplace_back(engine::RefPtr<Event>(&event), std::make_shared<StoryWalk>(event));
    return *m_walks.back().second;
}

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
        const StoryWalk& walk = walkOf(*m_eventStack[i]);
        if (auto at = walk.stepAt(level)) {
            entry.set("呼び出し順", engine::Value::fromInt(walk.steps()[*at].occurrence));
            entry.set("記録番号", engine::Value::fromInt(walk.steps()[*at].textsBefore));
        }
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

    const StoryWalk& walk = walkOf(*m_eventStack.back());
    if (auto at = walk.stepAt(*top)) {
        const StoryStep& step = walk.steps()[*at];
        if (step.id == kEventFunctionID::SelectTransformation) {
            snapshot.set("変化選択順", engine::Value::fromInt(step.occurrence));
            snapshot.set("記録番号", engine::Value::fromInt(step.textsBefore));
        } else if (isTextFunction() && step.textIndex >= 0) {
            snapshot.set("リードマーク本文", engine::Value(step.key));
            snapshot.set("リードマーク順", engine::Value::fromInt(step.occurrence));
            snapshot.set("記録番号", engine::Value::fromInt(step.textIndex));
            if (auto key = walk.previousKey(*at)) snapshot.set("前の記録", engine::Value(*key));
            if (auto key = walk.nextKey(*at)) snapshot.set("次の記録", engine::Value(*key));
        }
    }
    return snapshot;
}
