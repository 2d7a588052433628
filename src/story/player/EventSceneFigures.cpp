// EventScene, people: waist-up figures ("顔表示" with a code whose first digit is not 5) wait in
// the figure layer's queue until the run of commands ends; a face code (first digit 5) puts the
// small face up at once. Eye and mouth commands without a value apply to the current speaker and
// keep the next line from restarting that animation.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "stage/BrightColor.hpp"
#include "stage/StagePicture.hpp"
#include "stage/StageState.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/StoryAssets.hpp"
#include "story/script/StringUtil.hpp"


using engine::Value;

namespace {

using Attributes = EventElement::Attributes;

// Without a brightness attribute the tint is white. The alpha of the parsed colour is dropped.
engine::Color3B tintOf(const Attributes& attributes)
{
    auto it = attributes.find("輝度");
    if (it == attributes.end()) return engine::Color3B::white();
    const engine::Color4B c = brightStringToColor3B(it->second);
    return {c.r, c.g, c.b};
}

Value attributesValue(const Attributes& attributes)
{
    Value dictionary = Value::makeDictionary();
    for (const auto& [name, value] : attributes) dictionary.set(name, Value(value));
    return dictionary;
}

// Integer division keeps the leading digit of an eight-digit code: 51234567 gives 5 and is a face,
// 41234567 gives 4 and is a figure. A shorter code such as 5123456 gives 0, so it is no face
// either.
bool isFaceCode(int code) { return code / 10000000 == 5; }

} // namespace

bool EventScene::setEventDispFace(int code, const Attributes& attributes)
{
    // Shows the face without recording it; functionDispFace() writes the stage state after this
    // has succeeded.
    if (!m_faceNode) return false;
    return m_faceNode->setFaceWithContentFile(StoryAssets::kFigure.path(code), EventWestUpNode::personOfCode(code),
                                              tintOf(attributes));
}

bool EventScene::functionDispFace(const EventElement& element)
{
    auto value = getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value)) {
        engine::log("[Error] -- 顔表示 \"%s\" names no figure code, nothing shown", element.getValue().c_str());
        return false;
    }
    const int code = StringUtil::intValue(*value);
    // Negative codes are turned away before a path is built from them; 0 still goes on to the file
    // check.
    if (code < 0) return false;
    const std::string path = StoryAssets::kFigure.path(code);
    // Checked before faces and figures part ways, so a figure whose picture is missing never
    // enters the queue.
    if (!StagePicture::exists(path)) {
        engine::log("[Error] -- Face Get From File Failed %s", path.c_str());
        return false;
    }
    const Attributes& attributes = element.getAttributes();
    if (isFaceCode(code)) {
        // The two face entries are written only once the face is up, so a failed attempt leaves
        // the previous face on record.
        if (!setEventDispFace(code, attributes)) return false;
        StageState::set("現在顔", Value::fromInt(code));
        StageState::set("現在顔属性", attributesValue(attributes));
    } else if (m_westUpNode) {
        auto effect = element.getAttribute("効果");
        // The last argument selects the way the figure appears: 2 for "遅オーバーラップ", 1 for any other
        // effect or none. Figures get no entry in the stage state here.
        m_westUpNode->addWestUp(code, tintOf(attributes), effect && *effect == "遅オーバーラップ" ? 2 : 1);
    }
    engine::log("[Function] -- Set Disp Face : %d", code);
    return true;
}

bool EventScene::functionErasePerson(const EventElement& element)
{
    auto value = getEventValue(element.getValue());
    if (!value || !StringUtil::isIntegerString(*value) || !m_westUpNode) return false;
    // The figure fades only while event animation is on, outside an overlay scene and with no
    // still up; otherwise it goes with type 0.
    const bool fade = isEventAnimation() && !isOverlayScene() && !getChildByTag(kStillTag);
    m_westUpNode->removeWestUp(StringUtil::intValue(*value), fade ? 1 : 0);
    return true;
}

bool EventScene::functionEraseAllPerson(const EventElement& element)
{
    if (!m_westUpNode) return false;
    const bool animate = isEventAnimation() && !isOverlayScene();
    // Starts from the same rule as functionErasePerson(): 1 to fade, 0 when animation is off, the
    // scene is an overlay or a still is up.
    int type = animate && !getChildByTag(kStillTag) ? 1 : 0;
    // A black or white transition replaces that choice with type 7, even when a still is up.
    // Without animation the attribute is ignored and type 0 stands.
    if (auto effect = element.getAttribute("効果"); animate && effect && (*effect == "ブラック" || *effect == "ホワイト")) {
        // The wait is 0.2 seconds unless "時間待ち" holds an integer in tenths: "5" gives 0.5.
        float wait = 0.2f;
        if (auto given = element.getAttribute("時間待ち"); given && StringUtil::isIntegerString(*given))
            wait = static_cast<float>(StringUtil::intValue(*given)) / 10.0f;
        setEventTransition(*effect, wait);
        type = 7;
    }
    m_westUpNode->removeAllWestUp(type);
    // The face goes with the figures whatever the effect, though it lives in a node of its own.
    removeFace();
    return true;
}

bool EventScene::functionPersonCenter(const EventElement& element)
{
    (void)element;
    // Moves nothing itself; it only leaves a request for the figure positions to be refreshed.
    m_refreshFigurePosition = true;
    return true;
}

// ---- eyes and mouths --------------------------------------------------------------------------------

namespace {
// The person a command names, or the current speaker when it names none.
std::optional<int> commandPerson(const EventScene& scene, const EventElement& element, bool& toSpeaker)
{
    // Tells the caller which case applied, because only a command for the speaker may set the eye
    // or mouth flag.
    toSpeaker = element.getValue().empty();
    const std::string text = toSpeaker ? GameDataUtil::getNowWashaId() : element.getValue();
    // The speaker's ID is used as it stands, while a written value goes through getEventValue()
    // and may therefore be a variable. If either is no integer, such as an empty speaker ID, no
    // person is returned and the command fails.
    auto value = toSpeaker ? std::optional<std::string>(text) : scene.getEventValue(text);
    if (!value || !StringUtil::isIntegerString(*value)) return std::nullopt;
    return StringUtil::intValue(*value);
}
} // namespace

void EventScene::setEventFaceEye(int person, kEventFunctionID command)
{
    if (!m_westUpNode) return;
    // Blinking runs the animation; the other commands stop it on a fixed picture: 1 half open, 2
    // closed, 5 open. Other function IDs change nothing.
    switch (command) {
    case kEventFunctionID::EyeBlink: m_westUpNode->playEye(person); break;
    case kEventFunctionID::EyeClose: m_westUpNode->setStopEye(person, 2); break;
    case kEventFunctionID::EyeHalfOpen: m_westUpNode->setStopEye(person, 1); break;
    case kEventFunctionID::EyeOpen: m_westUpNode->setStopEye(person, 5); break;
    default: break;
    }
}

void EventScene::setEventFaceMouth(int person, kEventFunctionID command)
{
    if (!m_westUpNode) return;
    switch (command) {
    case kEventFunctionID::MouthMove: m_westUpNode->playMouth(person); break;
    case kEventFunctionID::MouthClose: m_westUpNode->setStopMouth(person, 4); break;
    case kEventFunctionID::MouthDefault: m_westUpNode->setStopMouth(person, 5); break;
    case kEventFunctionID::MouthA: m_westUpNode->setStopMouth(person, 1); break;
    case kEventFunctionID::MouthI: m_westUpNode->setStopMouth(person, 2); break;
    case kEventFunctionID::MouthU: m_westUpNode->setStopMouth(person, 3); break;
    default: break;
    }
}

bool EventScene::functionFaceEye(const EventElement& element)
{
    bool toSpeaker = false;
    auto person = commandPerson(*this, element, toSpeaker);
    if (!person) return false;
    // Set only when the command named nobody. Naming a person leaves the flag alone, even if that
    // person happens to be the speaker.
    if (toSpeaker) m_eyeCommand = 1;
    setEventFaceEye(*person, element.getFunctionID());
    return true;
}

bool EventScene::functionFaceMouth(const EventElement& element)
{
    bool toSpeaker = false;
    auto person = commandPerson(*this, element, toSpeaker);
    if (!person) return false;
    // The mouth has a flag separate from the eyes, so a command for one doesn't hold back the
    // other.
    if (toSpeaker) m_mouthCommand = 1;
    setEventFaceMouth(*person, element.getFunctionID());
    return true;
}
