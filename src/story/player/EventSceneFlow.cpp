// EventScene, flow control: conditions with AND and OR groups, case selection, assignments,
// waits, subevent calls and jumps, and the block markers. These commands steer the walk of the
// current subevent and change variables; they show nothing.
// A condition group is evaluated child by child while the walk moves into it; when the group is
// done the walk stands on its last node, so the next advance continues after the group.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/player/GameEventContext.hpp"
#include "story/script/StringUtil.hpp"

#include <algorithm>
#include <climits>
#include <tinyxml2.h>

namespace {

constexpr const char* kWaitTimer = "endWait";

bool compareValues(const std::string& op, const std::string& a, const std::string& b)
{
    if (op == "==") return a == b;
    if (op == "!=" || op == "=!") return a != b;
    const int left = StringUtil::intValue(a), right = StringUtil::intValue(b);
    if (op == ">=") return left >= right;
    if (op == "<=") return left <= right;
    if (op == ">") return left > right;
    if (op == "<") return left < right;
    return false;
}

} // namespace

// ---- conditions --------------------------------------------------------------------------------

bool EventScene::functionCheck(const EventElement& element)
{
    const std::vector<std::string> parts = StringUtil::componentsSeparatedByString(element.getValue(), " ");
    if (parts.size() != 3) {
        engine::log("[Error] -- Check ComponentsList Error");
        return false;
    }
    const std::optional<std::string> a = getEventValue(parts[0]);
    const std::optional<std::string> b = getEventValue(parts[2]);
    if (!a || !b) {
        engine::log("[Error] -- Check Not Values Error");
        return false;
    }
    engine::log("[Function] -- Check %s %s %s", parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
    engine::log("[Function] -- Check %s %s %s", a->c_str(), parts[1].c_str(), b->c_str());
    return compareValues(parts[1], *a, *b);
}

// Evaluates the element children of the group under the cursor (条件, 論理積 or 論理和).
bool EventScene::evaluateGroup(kEventFunctionID groupId)
{
    Event* event = getNowEvent();
    if (!event) return false;
    const tinyxml2::XMLNode* group = event->getCurrentNode();
    bool anyTrue = false, anyFalse = false;
    if (group && group->FirstChildElement()) {
        for (;;) {
            event->nextEvent();
            const tinyxml2::XMLNode* node = event->getCurrentNode();
            // A group never reaches past its own children (a malformed one could try).
            if (event->isEndEvent() || !node || node->Parent() != group) break;
            const bool last = event->isPerentLastEvent();
            if (node->ToElement()) {
                engine::RefPtr<EventElement> child(event->getNowEventElement());
                const kEventFunctionID id = child ? child->getFunctionID() : kEventFunctionID::Unknown;
                std::optional<bool> result;
                if (id == kEventFunctionID::Check) {
                    result = functionCheck(*child);
                } else if (id == kEventFunctionID::CheckAnd && groupId != kEventFunctionID::CheckAnd) {
                    result = functionCheckAnd();
                } else if (id == kEventFunctionID::CheckOr && groupId != kEventFunctionID::CheckOr) {
                    result = functionCheckOr();
                } else {
                    // Not evaluated: its own children are passed over as well.
                    if (node->FirstChildElement()) event->skipEvent();
                    if (groupId == kEventFunctionID::CheckOr) result = false;
                }
                if (result) (*result ? anyTrue : anyFalse) = true;
            }
            if (last) break;
        }
    }
    return groupId == kEventFunctionID::CheckOr ? anyTrue : !anyFalse;
}

bool EventScene::functionCheckAnd()
{
    return evaluateGroup(kEventFunctionID::CheckAnd);
}

bool EventScene::functionCheckOr()
{
    return evaluateGroup(kEventFunctionID::CheckOr);
}

void EventScene::functionConditionExe()
{
    Event* event = getNowEvent();
    if (!event) return;
    event->setConditionMet(false);
    event->keepEvent();
}

void EventScene::functionElseConditionExe()
{
    Event* event = getNowEvent();
    if (!event) return;
    // After a branch that ran, every further one is passed over.
    if (event->isConditionMet()) event->skipEvent();
    else event->keepEvent();
}

void EventScene::functionTerm(bool useKeep)
{
    Event* event = getNowEvent();
    if (!event) return;
    const bool result = evaluateGroup(kEventFunctionID::Term);
    event->setConditionMet(result);
    if (result) return;
    if (useKeep) event->skipKeepEvent();
    else event->skipSubKeepEvent();
}

// ---- cases -------------------------------------------------------------------------------------

void EventScene::functionCaseExe(const EventElement& element)
{
    if (Event* event = getNowEvent()) event->keepCaseValueOf(element);
}

void EventScene::functionCase(const EventElement& element)
{
    Event* event = getNowEvent();
    if (!event) return;
    if (!event->isCaseMatched() && !element.getAttribute("値")) {
        // A choice branch: the choices command finds it again through the sub-kept block.
        event->subKeepEvent();
        return;
    }
    event->enterCase(element);
}

void EventScene::functionCaseDefault()
{
    if (Event* event = getNowEvent()) event->enterCaseDefault();
}

// ---- variables ---------------------------------------------------------------------------------

void EventScene::functionSubstitute(const EventElement& element)
{
    Event* event = getNowEvent();
    auto target = element.getAttribute("変数名");
    if (!target) return;
    auto value = getEventValue(element.getValue());
    if (!value) {
        engine::log("[Error] -- Substitute %s: \"%s\" has no value, nothing stored", target->c_str(),
                    element.getValue().c_str());
        return;
    }
    engine::Value indexSource = parametersToValue(event ? event->getParameters() : EventParameters{});
    GameDataUtil::setSubstituteGameData(engine::Value(*value), *target, &indexSource);
}

void EventScene::functionSubtraction(const EventElement& element)
{
    auto target = element.getAttribute("変数名");
    if (!target) return;
    const int current = StringUtil::intValue(getEventValue(*target).value_or("0"));
    const int amount = StringUtil::intValue(getEventValue(element.getValue()).value_or("0"));
    // Values are ints: a difference that would not fit one stops at the end of the range.
    const long long exact = static_cast<long long>(current) - amount;
    const int difference = static_cast<int>(std::clamp<long long>(exact, INT_MIN, INT_MAX));
    if (difference != exact)
        engine::log("[Error] -- Subtraction %s: %d - %d does not fit, %d stored", target->c_str(), current, amount,
                    difference);
    std::string result = std::to_string(difference);
    if (auto floor = element.getAttribute("下限"); floor && difference < StringUtil::intValue(*floor))
        result = *floor;
    GameDataUtil::setSubstituteGameData(engine::Value(result), *target);
}

void EventScene::functionMidashi(const EventElement& element)
{
    GameDataUtil::setSubstituteGameData(engine::Value(element.getValue()), "進行状況.イベント見出し");
}

// ---- waits -------------------------------------------------------------------------------------

bool EventScene::functionWait(const EventElement& element)
{
    if (!isEventAnimation()) return false;
    auto value = getEventValue(element.getValue());
    if (!value) return false;
    const float seconds = engine::Value(*value).asFloat() / 10.0f;   // tenths of a second
    scheduleOnce(kWaitTimer, [this](float) { endWait(); }, seconds);
    engine::log("[Function] -- Wait : %fs", seconds);
    return true;
}

// ---- subevents ---------------------------------------------------------------------------------

bool EventScene::functionJumpSubEvent(const EventElement& element)
{
    // A jump leaves every level, so its arguments can only come from the store.
    auto storeValue = [](const std::optional<std::string>& expression) -> std::optional<std::string> {
        if (!expression) return std::nullopt;
        engine::Value value = GameDataUtil::getGameDataObject(*expression);
        if (!value.isString()) return std::nullopt;
        return value.asString();
    };
    const auto arg1 = storeValue(element.getAttribute("引数1"));
    const auto arg2 = storeValue(element.getAttribute("引数2"));
    m_eventStack.clear();
    return addEvent(element.getValue(), arg1, arg2);
}

bool EventScene::functionCallSubEvent(const EventElement& element)
{
    // Evaluated in the caller, so a caller's parameter can be passed on by its name.
    auto callerValue = [this](const std::optional<std::string>& expression) -> std::optional<std::string> {
        if (!expression) return std::nullopt;
        return getEventValue(*expression);
    };
    return addEvent(element.getValue(), callerValue(element.getAttribute("引数1")),
                    callerValue(element.getAttribute("引数2")));
}

void EventScene::functionEndSubEvent()
{
    engine::log("[Function] -- EndSubEvent");
    if (!m_eventStack.empty()) m_eventStack.pop_back();
}

// ---- markers -----------------------------------------------------------------------------------

void EventScene::functionRecollectionBlock(const EventElement& element)
{
    Event* event = getNowEvent();
    if (!event) return;
    const kEventFunctionID block = element.getFunctionID();
    const bool run = block == kEventFunctionID::Recollection      ? m_recollection
                     : block == kEventFunctionID::NonRecollection ? !m_recollection
                                                                  : false;
    if (!run) event->skipEvent();
}

void EventScene::functionVoiceRecording(const EventElement& element)
{
    // The next line takes this element's key, event and speaker for its voice.
    if (Event* event = getNowEvent()) event->setVoiceRecording(element);
}
