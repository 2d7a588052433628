// EventScene, loading a save: the snapshot's subevents are pushed again and each is walked,
// executing nothing, to its saved place; then the backlog comes back and the stage is rebuilt
// from the progress variables the stage commands keep. Every variable the skipped scripts
// changed is already in the loaded store, so only the place and the stage are rebuilt.
//
// A place is looked for, in this order: the exact record (number and how often it came before),
// its key text, its neighbours (a line whose own text was fixed), and last the nearest earlier
// line from which going on repeats no command that changes variables (else the line after the
// last such command). Every fallback is logged; a load that finds no place goes back to the
// title without running or writing anything.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "stage/BrightColor.hpp"
#include "stage/EventNovelNode.hpp"
#include "stage/StageState.hpp"
#include "story/player/StoryWalk.hpp"
#include "story/script/StringUtil.hpp"

#include <algorithm>
#include <cstdlib>

using engine::Value;

namespace {

// Text, or none when missing or of another type.
std::optional<std::string> textOf(const Value& dictionary, std::string_view key)
{
    const Value* value = dictionary.find(key);
    if (!value || !value->isString()) return std::nullopt;
    return value->asString();
}

// A whole number written as text, or none.
std::optional<int> numberOf(const Value& dictionary, std::string_view key)
{
    auto text = textOf(dictionary, key);
    if (!text || !StringUtil::isIntegerString(*text)) return std::nullopt;
    return StringUtil::intValue(*text);
}

EventElement::Attributes attributesOf(const Value& dictionary)
{
    EventElement::Attributes attributes;
    if (!dictionary.isDictionary()) return attributes;
    for (const auto& [name, value] : dictionary.dictionaryEntries())
        if (value.isString()) attributes[name] = value.asString();
    return attributes;
}

bool isSet(const Value& value) { return value.isString() && value.asString() != "なし"; }

bool isIntegerValue(const Value& value) { return value.isString() && StringUtil::isIntegerString(value.asString()); }

// Where a level is saved, as its snapshot entry says.
struct SavedPlace {
    std::string name;
    std::string readMark; // a lower level's call value; the top's number or "なし"
    std::optional<std::string> arg1, arg2;
    const Value* parameters = nullptr;
    int occurrence = 0;
    std::optional<int> textIndex;
    std::optional<std::string> key, previousKey, nextKey;
};

// How a place was found, for the log.
enum class Found { Exact, KeyText, Neighbours, SafePoint };

const char* describe(Found how)
{
    switch (how) {
    case Found::KeyText: return "the saved line's text, its number changed";
    case Found::Neighbours: return "the saved line's neighbours, its own text changed";
    case Found::SafePoint: return "the nearest earlier line that repeats no variable change";
    default: return "the saved place";
    }
}

struct Landing {
    std::size_t step = 0;
    Found how = Found::Exact;
};

bool isLine(const StoryStep& step)
{
    return (step.id == kEventFunctionID::OutputDaihon || step.id == kEventFunctionID::Fudo) && step.shown;
}

// Of several candidates, the one nearest the saved record index (the first without one).
std::optional<std::size_t> nearest(const std::vector<std::size_t>& candidates, const StoryWalk& walk,
                                   std::optional<int> textIndex)
{
    std::optional<std::size_t> best;
    int bestDistance = 0;
    for (std::size_t candidate : candidates) {
        const int distance = textIndex ? std::abs(walk.steps()[candidate].textIndex - *textIndex) : 0;
        if (!best || distance < bestDistance) best = candidate, bestDistance = distance;
    }
    return best;
}

// The nearest earlier line from `estimate` (the step the saved place would stand at) with no
// variable change between; when a change comes first, the first line after it.
std::optional<std::size_t> safePoint(const StoryWalk& walk, std::size_t estimate, bool choiceToo)
{
    const auto& steps = walk.steps();
    auto lands = [&](const StoryStep& step) {
        return isLine(step) || (choiceToo && step.id == kEventFunctionID::SelectionExe);
    };
    std::size_t from = 0;
    for (std::size_t i = std::min(estimate, steps.size()); i-- > 0;) {
        if (lands(steps[i])) return i;
        if (StoryWalk::changesVariables(steps[i].id)) {
            from = i + 1;
            break;
        }
    }
    for (std::size_t i = from; i < steps.size(); ++i)
        if (isLine(steps[i])) return i;
    return std::nullopt;
}

// Where the saved line (or question) stands now.
std::optional<Landing> findText(const Event& event, const StoryWalk& walk, const SavedPlace& saved, bool question)
{
    const auto& steps = walk.steps();
    // The keys of the saved number: one lookup, not one per record (the table is searched in order).
    const std::vector<std::string> numbered = GameDataUtil::getReadmarkKeys(event.getEventName(), saved.readMark);
    auto ofKind = [&](const StoryStep& step) {
        return question ? step.id == kEventFunctionID::Question : isLine(step);
    };
    std::vector<std::size_t> byKey, byNeighbours;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const StoryStep& step = steps[i];
        if (step.textIndex < 0) continue;
        if (ofKind(step) && step.occurrence == saved.occurrence &&
            std::find(numbered.begin(), numbered.end(), step.key) != numbered.end())
            return Landing{i, Found::Exact};
        if (!ofKind(step)) continue;
        if (saved.key && step.key == *saved.key) byKey.push_back(i);
        if ((saved.previousKey || saved.nextKey) && walk.previousKey(i) == saved.previousKey &&
            walk.nextKey(i) == saved.nextKey)
            byNeighbours.push_back(i);
    }
    if (auto found = nearest(byKey, walk, saved.textIndex)) return Landing{*found, Found::KeyText};
    if (auto found = nearest(byNeighbours, walk, saved.textIndex)) return Landing{*found, Found::Neighbours};
    return std::nullopt;
}

// The step where a lost record would stand: after its previous neighbour, or at its next one, or
// at its record index.
std::size_t estimateOf(const StoryWalk& walk, const SavedPlace& saved)
{
    std::vector<std::size_t> previous, next;
    for (int t = 0; t < walk.textCount(); ++t) {
        const std::size_t i = *walk.textStep(t);
        if (saved.previousKey && walk.steps()[i].key == *saved.previousKey) previous.push_back(i);
        if (saved.nextKey && walk.steps()[i].key == *saved.nextKey) next.push_back(i);
    }
    const std::optional<int> index = saved.textIndex;
    if (auto found = nearest(previous, walk, index ? std::optional<int>(*index - 1) : std::nullopt)) return *found + 1;
    if (auto found = nearest(next, walk, index ? std::optional<int>(*index + 1) : std::nullopt)) return *found;
    if (index) {
        if (auto step = walk.textStep(*index)) return *step;
        return walk.steps().size();
    }
    return 0;
}

// Walks the event from its start to `target`, executing nothing: an 音声収録時 lends the next line
// its voice (a floating text drops it, as a line does once shown), a 選択肢実行 is kept for its
// question.
void walkTo(Event& event, const StoryWalk& walk, std::size_t target)
{
    event.rewind();
    for (std::size_t i = 0; i <= target; ++i) {
        event.nextEvent();
        const kEventFunctionID id = walk.steps()[i].id;
        if (id == kEventFunctionID::VoiceRecording) event.setVoiceRecording(*event.getNowEventElement());
        else if (id == kEventFunctionID::Fudo || (id == kEventFunctionID::OutputDaihon && i != target))
            event.resetVoiceRecording();
        else if (id == kEventFunctionID::SelectionExe) event.keepEvent();
    }
}

std::string placeText(const Event& event, std::size_t step)
{
    const EventElement* element = event.getNowEventElement();
    const int line = element ? element->getLine() : 0;
    std::string text = event.getEventName();
    if (line > 0) text += " line " + std::to_string(line);
    return text + " (step " + std::to_string(step) + ")";
}

} // namespace

void EventScene::abandonLoad(const char* why)
{
    engine::log("[Error] -- Load Error: %s; back to the title, nothing run and nothing written", why);
    m_eventStack.clear();
    m_loadAbandoned = true;
}

void EventScene::onLoadEvent()
{
    m_loadAbandoned = false;
    // Mend: a slot without a save or a snapshot used to start the story from nothing, and the
    // story's end then ran on the loaded data (progress flags, route slots, the next story card).
    std::optional<Value> snapshot = GameDataUtil::getBackupData(m_loadNumber);
    if (!snapshot || !snapshot->isDictionary() || snapshot->empty()) {
        abandonLoad("the slot holds no snapshot");
        return;
    }
    const std::optional<int> mode = numberOf(*snapshot, "シーン");
    if (!mode || *mode < 0 || *mode > static_cast<int>(SceneMode::Movie)) {
        abandonLoad("the snapshot's シーン is not a scene mode");
        return;
    }
    m_sceneMode = static_cast<SceneMode>(*mode);
    engine::log("load scene : %d", *mode);
    if (m_sceneMode == SceneMode::Movie) {
        // Nothing saves during a movie, and a movie cannot be found again.
        abandonLoad("a movie's snapshot names no place");
        return;
    }
    const SceneMode savedMode = m_sceneMode;
    bool elsewhere = false;
    if (!restoreLevels(*snapshot, elsewhere)) return;
    restoreHistory(*snapshot, savedMode, elsewhere);
    rebuildStage();
}

bool EventScene::restoreLevels(const Value& snapshot, bool& elsewhere)
{
    // The saved levels, bottom first, then the top.
    std::vector<SavedPlace> places;
    const Value* lower = snapshot.find("過去サブイベント");
    if (lower && !lower->isArray()) {
        abandonLoad("the snapshot's 過去サブイベント is not a list");
        return false;
    }
    if (lower) {
        for (const Value& entry : lower->arrayItems()) {
            auto name = entry.isDictionary() ? textOf(entry, "名前") : std::nullopt;
            auto call = entry.isDictionary() ? textOf(entry, "リードマーク") : std::nullopt;
            if (!name || !call) {
                abandonLoad("a level of 過去サブイベント lacks its 名前 or リードマーク");
                return false;
            }
            SavedPlace place;
            place.name = *name;
            place.readMark = *call;
            place.arg1 = textOf(entry, "引数1");
            place.arg2 = textOf(entry, "引数2");
            place.parameters = entry.find("イベント引数");
            place.occurrence = numberOf(entry, "呼び出し順").value_or(0);
            place.textIndex = numberOf(entry, "記録番号");
            places.push_back(std::move(place));
        }
    }
    auto topName = textOf(snapshot, "サブイベント");
    auto topMark = textOf(snapshot, "リードマーク");
    if (!topName || !topMark) {
        abandonLoad("the snapshot lacks its サブイベント or リードマーク");
        return false;
    }
    SavedPlace top;
    top.name = *topName;
    top.readMark = *topMark;
    top.parameters = snapshot.find("イベント引数");
    top.occurrence =
        numberOf(snapshot, m_sceneMode == SceneMode::Transformation ? "変化選択順" : "リードマーク順").value_or(0);
    top.textIndex = numberOf(snapshot, "記録番号");
    top.key = textOf(snapshot, "リードマーク本文");
    top.previousKey = textOf(snapshot, "前の記録");
    top.nextKey = textOf(snapshot, "次の記録");
    places.push_back(std::move(top));

    for (std::size_t level = 0; level < places.size(); ++level) {
        const SavedPlace& saved = places[level];
        const bool isTop = level + 1 == places.size();
        engine::log(isTop ? "[Load] -- Last %s %s" : "[Load] -- Past %s %s", saved.name.c_str(),
                    saved.readMark.c_str());

        Event* below = m_eventStack.empty() ? nullptr : getNowEvent();
        if (!addEvent(saved.name)) {
            if (!below) {
                abandonLoad("the saved subevent cannot be loaded");
                return false;
            }
            // The subevent is gone: the level below goes on after its call, which is not repeated.
            const StoryWalk& walk = walkOf(*below);
            const std::size_t call = walk.stepAt(*below).value_or(0);
            std::optional<std::size_t> next;
            for (std::size_t i = call + 1; i < walk.steps().size() && !next; ++i)
                if (isLine(walk.steps()[i])) next = i;
            if (!next) {
                abandonLoad("the saved subevent is gone and no line follows its call");
                return false;
            }
            walkTo(*below, walk, *next);
            m_sceneMode = SceneMode::Normal;
            elsewhere = true;
            engine::log("[Load] -- restored at %s instead of %s read mark %s (the saved subevent is gone)",
                        placeText(*below, *next).c_str(), saved.name.c_str(), saved.readMark.c_str());
            return true;
        }
        Event& event = *getNowEvent();
        // The saved place lies inside blocks that were taken.
        event.setConditionMet(true);
        event.setCaseMatched(true);
        if (saved.parameters && saved.parameters->isDictionary()) {
            for (const auto& [name, value] : saved.parameters->dictionaryEntries())
                if (value.isString()) event.addParameter(value.asString(), name);
        } else if (saved.parameters) {
            engine::log("[Error] -- the snapshot's イベント引数 of %s is not a dictionary, no arguments taken",
                        saved.name.c_str());
        }

        const StoryWalk& walk = walkOf(event);
        const auto& steps = walk.steps();
        std::optional<Landing> landing;
        bool atQuestion = false;
        // Mend: identical lines share a number and a call may be made twice with the same
        // arguments; the first match landed early and ran the commands between again, so the
        // saved occurrence picks the one. Likewise the saved transformation choice, not the first.
        if (!isTop) {
            for (std::size_t i = 0; i < steps.size() && !landing; ++i) {
                const StoryStep& step = steps[i];
                if (step.id == kEventFunctionID::CallSubEvent && step.key == saved.readMark &&
                    step.arg1 == saved.arg1 && step.arg2 == saved.arg2 && step.occurrence == saved.occurrence)
                    landing = Landing{i, Found::Exact};
            }
        } else if (m_sceneMode == SceneMode::Transformation) {
            for (std::size_t i = 0; i < steps.size() && !landing; ++i)
                if (steps[i].id == kEventFunctionID::SelectTransformation && steps[i].occurrence == saved.occurrence)
                    landing = Landing{i, Found::Exact};
        } else {
            landing = findText(event, walk, saved, m_sceneMode == SceneMode::Selection);
            atQuestion = m_sceneMode == SceneMode::Selection && landing;
        }
        if (!landing) {
            const std::size_t estimate = estimateOf(walk, saved);
            if (auto safe = safePoint(walk, estimate, isTop && m_sceneMode == SceneMode::Selection)) {
                landing = Landing{*safe, Found::SafePoint};
                // What is found is a line or a choice to ask again; nothing of the deeper levels.
                m_sceneMode =
                    steps[*safe].id == kEventFunctionID::SelectionExe ? SceneMode::Selection : SceneMode::Normal;
            }
        }
        if (!landing) {
            abandonLoad("no place in the saved subevent to go on from");
            return false;
        }

        walkTo(event, walk, landing->step);
        if (atQuestion) event.backKeepEvent();
        if (landing->how != Found::Exact) {
            elsewhere = true;
            engine::log("[Load] -- restored at %s instead of %s read mark %s (%s)",
                        placeText(event, landing->step).c_str(), saved.name.c_str(), saved.readMark.c_str(),
                        describe(landing->how));
            // The deeper levels were inside what is now ahead again.
            if (!isTop) return true;
        }
    }
    return true;
}

void EventScene::restoreHistory(const Value& snapshot, SceneMode savedMode, bool elsewhere)
{
    const Value* records = snapshot.find("履歴");
    if (!records || !records->isArray()) {
        if (records) engine::log("[Error] -- the snapshot's 履歴 is not a list, the backlog starts empty");
        return;
    }
    const auto& items = records->arrayItems();
    // The current line is shown, and entered, again. Mend: a question and a transformation
    // choice have no record of their own, so in those modes every record is kept (dropping the
    // last one lost the line before the question).
    std::size_t count = items.size();
    if (savedMode == SceneMode::Normal && count > 0) --count;
    for (std::size_t i = 0; i < count; ++i) appendHistory(EventHistory::createWithDictionary(items[i]));
    // A line found in the saved one's stead, and shown again, takes its record with it.
    Event* top = getNowEvent();
    const EventElement* line = top ? top->getNowEventElement() : nullptr;
    if (elsewhere && m_sceneMode == SceneMode::Normal && line && !m_history.empty() &&
        m_history.back()->getText() == line->getValue())
        m_history.pop_back();
}

void EventScene::rebuildStage()
{
    auto number = [](const Value& value) { return StringUtil::intValue(value.asString()); };
    if (const Value& v = StageState::get("現在会話背景"); isIntegerValue(v))
        setEventBackground(number(v), attributesOf(StageState::get("現在会話背景属性")));
    if (const Value& v = StageState::get("現在会話背景枠"); isIntegerValue(v)) setEventDispFrame(number(v), {});
    if (const Value& v = StageState::get("現在スチル"); isIntegerValue(v))
        setEventDispStill(number(v), attributesOf(StageState::get("現在スチル属性")));
    if (const Value& v = StageState::get("現在顔"); isIntegerValue(v))
        setEventDispFace(number(v), attributesOf(StageState::get("現在顔属性")));
    if (isSet(StageState::get("話者")) && m_novelNode &&
        (m_sceneMode == SceneMode::Transformation || m_sceneMode == SceneMode::Selection))
        m_novelNode->setVisibleNameText(false);
    if (m_westUpNode) {
        for (std::size_t i = 0; i < 3; ++i) {
            const Value& figure = StageState::getEntry("現在WU", i);
            if (!isIntegerValue(figure)) continue;
            const EventElement::Attributes attributes = attributesOf(StageState::getEntry("現在WU属性", i));
            engine::Color3B tint = engine::Color3B::white();
            if (auto bright = attributes.find("輝度"); bright != attributes.end()) {
                const engine::Color4B c = brightStringToColor3B(getEventValue(bright->second).value_or(bright->second));
                tint = {c.r, c.g, c.b};
            }
            auto mode = [&](const char* name) {
                auto found = attributes.find(name);
                return found != attributes.end() && StringUtil::isIntegerString(found->second)
                           ? StringUtil::intValue(found->second)
                           : -1;
            };
            m_westUpNode->addWestUp(number(figure), tint, 1, mode("目モード"), mode("口モード"));
        }
    }
    // The first line starts neither blinking nor lip movement by itself.
    m_eyeCommand = -1;
    m_mouthCommand = -1;
    if (const Value& v = StageState::get("現在画面遷移"); isSet(v)) setEventTransition(v.asString(), 0);
    if (isSet(StageState::get("画面揺れ"))) setEventPlayShake(0);
    for (std::size_t i = 0; i < 4; ++i) {
        if (const Value& v = StageState::getEntry("現在ミニスチル", i); isSet(v))
            setEventDispMiniStill(v.asString(), attributesOf(StageState::getEntry("現在ミニスチル属性", i)));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        if (const Value& v = StageState::getEntry("現在ループエフェクト", i); isIntegerValue(v))
            setEventDispLoopEffect(number(v), attributesOf(StageState::getEntry("現在ループエフェクト属性", i)));
    }
    if (isSet(StageState::get("現在フィルター"))) functionSepiaOn();
    if (const Value& v = StageState::get("現在ＢＧＭ"); isIntegerValue(v))
        setEventPlayBgm(number(v), attributesOf(StageState::get("現在ＢＧＭ属性")));
    if (const Value& v = StageState::get("継続ＢＧＭ"); isSet(v))
        setEventPlayLoopSE(v.asString(), attributesOf(StageState::get("継続ＢＧＭ属性")));
}
