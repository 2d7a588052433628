// EventScene, effects: looping effects in slots (tags 9-12; z 55, or 35 below the figures when
// the effect table says "Z値" 0), one-shot effects (tag 13) that may hold the story until their
// last part has gone, the still's environment effects, the screen shake (tag 27) and the sepia
// look of every stage picture, figure, face and effect.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/EventEffectNode.hpp"
#include "stage/EventStillNode.hpp"
#include "stage/StageState.hpp"
#include "stage/VNShakeNode.hpp"
#include "story/script/StringUtil.hpp"

using engine::Value;

namespace {

using Attributes = EventElement::Attributes;

constexpr int kSingleEffectTag = 13;
constexpr int kEffectZ = 55, kEffectLowZ = 35;

// 識別ID 1-3: tags 10-12 and entries 1-3; without one (or another), tag 9 and entry 0.
int loopIdentifier(const Attributes& attributes)
{
    auto it = attributes.find("識別ID");
    if (it == attributes.end() || !StringUtil::isIntegerString(it->second)) return 0;
    const int n = StringUtil::intValue(it->second);
    return n >= 1 && n <= 3 ? n : 0;
}

// Identifier 2 gives tag 11. As loopIdentifier() returns 0 to 3 only, the result stays within 9 to
// 12, clear of the one-shot tag 13, and the same number also serves as the entry index in the
// stage state.
int loopTag(int identifier) { return 9 + identifier; }

// Copies the attributes into a dictionary with string values, the form in which the stage state
// keeps them next to the effect number.
Value attributesValue(const Attributes& attributes)
{
    Value dictionary = Value::makeDictionary();
    for (const auto& [name, value] : attributes) dictionary.set(name, Value(value));
    return dictionary;
}

// A value in tenths of a second, 0 when there is none.
float tenths(const EventScene& scene, const EventElement& element)
{
    // An empty value is sorted out before getEventValue() is asked. A value that resolves to
    // nothing or to no integer also ends as 0, while "15" becomes 1.5 seconds.
    if (element.getValue().empty()) return 0;
    auto value = scene.getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value)) return 0;
    return static_cast<float>(StringUtil::intValue(*value)) / 10.0f;
}

} // namespace

// ---- looping and one-shot effects ---------------------------------------------------------------

bool EventScene::setEventDispLoopEffect(int number, const Attributes& attributes)
{
    // Only the stage changes here. The stage state is written by functionDispLoopEffect() once
    // this has returned true, so a direct caller must keep the two in step itself.
    const int tag = loopTag(loopIdentifier(attributes));
    const Value* row = GameDataUtil::getEffectData(number);
    const std::string depth = row ? row->get("Z値").asString() : std::string();
    // The integer test comes first so that an effect without a row or with an empty depth isn't
    // taken for depth 0: "0" gives 35, while "3", "" or a missing row gives 55.
    const int z = StringUtil::isIntegerString(depth) && StringUtil::intValue(depth) == 0 ? kEffectLowZ : kEffectZ;
    // The old effect must be fetched before the new one is added under the same tag, or the lookup
    // could return the new node and dismiss that instead.
    if (auto* current = dynamic_cast<EventEffectNode*>(getChildByTag(tag))) current->dismiss();
    auto effect = EventEffectNode::createWithEffectId(number);
    if (!effect) return false;
    addChild(effect.get(), z, tag);
    effect->show();
    return true;
}

bool EventScene::functionDispLoopEffect(const EventElement& element)
{
    auto value = getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value)) {
        engine::log("[Error] -- ループエフェクト表示 \"%s\" names no effect number, nothing shown", element.getValue().c_str());
        return false;
    }
    const int number = StringUtil::intValue(*value);
    // On failure both state entries keep their previous content, because they are written only
    // after the effect has been put on the stage.
    if (!setEventDispLoopEffect(number, element.getAttributes())) return false;
    const int entry = loopIdentifier(element.getAttributes());
    StageState::setEntry("現在ループエフェクト", entry, Value::fromInt(number));
    StageState::setEntry("現在ループエフェクト属性", entry, attributesValue(element.getAttributes()));
    return true;
}

bool EventScene::functionStopLoopEffect(const EventElement& element)
{
    // The same mapping as on display, so "識別ID" 3 clears tag 12 and entry 3. The entries are reset
    // even if the slot holds no effect, and the command still succeeds.
    const int identifier = loopIdentifier(element.getAttributes());
    if (auto* effect = dynamic_cast<EventEffectNode*>(getChildByTag(loopTag(identifier)))) effect->dismiss();
    StageState::setEntry("現在ループエフェクト", identifier, Value("なし"));
    StageState::setEntry("現在ループエフェクト属性", identifier, Value::makeDictionary());
    return true;
}

bool EventScene::functionDispSingleEffect(const EventElement& element)
{
    // Skipping passes over one-shot effects altogether.
    if (!isEventAnimation()) return false;
    auto value = getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value)) {
        engine::log("[Error] -- 単発エフェクト表示 \"%s\" names no effect number, nothing shown", element.getValue().c_str());
        return false;
    }
    auto effect = EventEffectNode::createWithEffectId(StringUtil::intValue(*value));
    if (!effect) return false;
    // Unlike loops, a one-shot leaves no trace in the stage state. Its target only decides the
    // depth: "ワールド中央" puts it at 35, anything else or no target at 55.
    auto wait = element.getAttribute("待ち");
    auto target = element.getAttribute("対象");
    addChild(effect.get(), target && *target == "ワールド中央" ? kEffectLowZ : kEffectZ, kSingleEffectTag);
    // Waiting is the default: a missing "待ち" holds the story, and only "なし" lets it run on.
    if (!wait || *wait != "なし") {
        // The lock has to be taken before show(), since the callback is what releases it. If the
        // callback came first, the lock would be left with nothing to undo it.
        lockUntilAnimationEnds();
        effect->show([this] { touchUnLockAndNextEvent(); }, true);
    } else {
        effect->show(nullptr, true);
    }
    return true;
}

bool EventScene::functionStopEnvEffect(const EventElement& element)
{
    (void)element;
    // Environment effects belong to the still node, so without a still there is nothing to remove
    // and the command reports false.
    auto* still = dynamic_cast<EventStillNode*>(getChildByTag(kStillTag));
    if (!still) return false;
    still->removeEnvironmentEffects();
    return true;
}

// ---- shake --------------------------------------------------------------------------------------

void EventScene::setEventPlayShake(float seconds)
{
    // A running shake is stopped before the next one is created, so two of them don't move the
    // same pictures at once.
    if (auto* running = dynamic_cast<VNShakeNode*>(getChildByTag(VNShakeNode::kTag))) running->stop();
    std::vector<engine::Node*> targets;
    // Only the background, the frame and the still are handed over; figures, face and effects are
    // not. Tags without a node are left out, so the list can be shorter or empty.
    for (int tag : {1, 2, kStillTag})
        if (engine::Node* node = getChildByTag(tag)) targets.push_back(node);
    auto shake = VNShakeNode::createWithDuration(seconds, targets);
    // As a child with its own tag the shake can be found again, both by functionStopShake() and by
    // the next call of this method.
    addChild(shake.get(), 0, VNShakeNode::kTag);
    shake->start();
}

bool EventScene::functionPlayShake(const EventElement& element)
{
    setEventPlayShake(tenths(*this, element));
    StageState::set("画面揺れ", Value("1"));
    return true;
}

bool EventScene::functionStopShake(const EventElement& element)
{
    // With no shake on the stage the state entry is left as it is.
    auto* shake = dynamic_cast<VNShakeNode*>(getChildByTag(VNShakeNode::kTag));
    if (!shake) return false;
    const float seconds = tenths(*this, element);
    // "20" lets the shake end over 2 seconds; a missing, unreadable or zero time stops it at once.
    // In both cases the state is set right away, without waiting for the end.
    if (seconds > 0) shake->stopWithTime(seconds);
    else shake->stop();
    StageState::set("画面揺れ", Value("なし"));
    return true;
}

// ---- sepia --------------------------------------------------------------------------------------

namespace {
// Reaches only what is on the stage at the time of the call; a node added later needs another
// pass, such as refreshStageLook(). Empty tags and children of another type are skipped by the
// casts.
void switchStageSepia(EventScene& scene, bool on)
{
    if (EventFaceNode* face = scene.getFaceNode()) face->setEnableSepia(on);
    if (EventWestUpNode* figures = scene.getWestUpNode()) figures->setEnableSepia(on);
    // Frame, background, still and the four mini-still slots.
    for (int tag : {2, 1, EventScene::kStillTag, 5, 6, 7, 8})
        if (auto* picture = dynamic_cast<AnimationSprite*>(scene.getChildByTag(tag))) picture->setEnableSepia(on);
    // The four loop slots, 9 to 12, and the one-shot tag 13.
    for (int tag = 9; tag <= 13; ++tag)
        if (auto* effect = dynamic_cast<EventEffectNode*>(scene.getChildByTag(tag))) effect->setEnableSepia(on);
}
} // namespace

bool EventScene::functionSepiaOn()
{
    StageState::set("現在フィルター", Value("1"));
    switchStageSepia(*this, true);
    return true;
}

bool EventScene::functionSepiaOff()
{
    StageState::set("現在フィルター", Value("なし"));
    switchStageSepia(*this, false);
    return true;
}

void EventScene::refreshStageLook()
{
    // This refers to the very entry that both calls below overwrite, so it must not be read after
    // them.
    const Value& filter = StageState::get("現在フィルター");
    // An entry that isn't a string counts as off, and switching off then stores "なし" in its place.
    if (filter.isString() && filter.asString() != "なし") functionSepiaOn();
    else functionSepiaOff();
}
