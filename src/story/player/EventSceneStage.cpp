// EventScene, the stage: the figure and face layers, the dispatch of every picture, figure and
// effect command to its handler (EventScenePictures.cpp, EventSceneFigures.cpp,
// EventSceneEffects.cpp), and the hooks the loop calls around a run of commands and a line.
// Commands of panels built elsewhere (choices, transformations, endings...) are still logged as
// not yet built and never wait, so every script runs to its end.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/StringUtil.hpp"

void EventScene::functionNotYetBuilt(const EventElement& element)
{
    engine::log("[Function] -- %s : not yet built, skipped", element.getName().c_str());
    // Without the choices panel every branch of a choice would run one after another; the
    // block is passed over whole instead.
    if (element.getFunctionID() == kFunctionSelectionExe) {
        if (Event* event = getNowEvent()) event->skipEvent();
    }
}

void EventScene::createStagePieces()
{
    const engine::Size size = engine::Director::shared().getVisibleSize();
    m_faceNode = EventFaceNode::createWithSize(size);
    addChild(m_faceNode.get(), kFaceZ, kFaceTag);
    m_westUpNode = EventWestUpNode::createWithSize(size);
    m_westUpNode->setPosition(size.width / 2, size.height / 2);
    addChild(m_westUpNode.get(), kFigureZ, kFigureTag);
}

bool EventScene::runStageFunction(EventElement& element)
{
    switch (element.getFunctionID()) {
    case kFunctionBackground: functionBackground(element); return true;
    case kFunctionDispFrame: functionDispFrame(element); return true;
    case kFunctionEraseFrame: functionEraseFrame(element); return true;
    case kFunctionDispStill: functionDispStill(element); return true;
    case kFunctionEraseStill: functionEraseStill(element); return true;
    case kFunctionMoveStill: functionMoveStill(element); return true;
    case kFunctionDispMiniStill: functionDispMiniStill(element); return true;
    case kFunctionMoveMiniStill: functionMoveMiniStill(element); return true;
    case kFunctionSyncMiniStill: functionSyncMiniStill(element); return true;
    case kFunctionEraseMiniStill: functionEraseMiniStill(element); return true;
    case kFunctionEraseAllMiniStill: functionEraseAllMiniStill(element); return true;
    case kFunctionTransition: functionTransition(element); return true;
    case kFunctionDispFace: functionDispFace(element); return true;
    case kFunctionErasePerson: functionErasePerson(element); return true;
    case kFunctionEraseAllPerson: functionEraseAllPerson(element); return true;
    case kFunctionPersonCenter: functionPersonCenter(element); return true;
    case kFunctionEyeBlink:
    case kFunctionEyeClose:
    case kFunctionEyeHalfOpen:
    case kFunctionEyeOpen: functionFaceEye(element); return true;
    case kFunctionMouthMove:
    case kFunctionMouthClose:
    case kFunctionMouthDefault:
    case kFunctionMouthA:
    case kFunctionMouthI:
    case kFunctionMouthU: functionFaceMouth(element); return true;
    case kFunctionDispLoopEffect: functionDispLoopEffect(element); return true;
    case kFunctionStopLoopEffect: functionStopLoopEffect(element); return true;
    case kFunctionDispSingleEffect: functionDispSingleEffect(element); return true;
    case kFunctionStopEnvEffect: functionStopEnvEffect(element); return true;
    case kFunctionPlayShake: functionPlayShake(element); return true;
    case kFunctionStopShake: functionStopShake(element); return true;
    case kFunctionSepiaOn: functionSepiaOn(); return true;
    case kFunctionSepiaOff: functionSepiaOff(); return true;
    default: return false;
    }
}

void EventScene::lockUntilAnimationEnds()
{
    touchLock();
    m_continueDispatch = false;
}

// ---- hooks of the loop ----------------------------------------------------------------------------

void EventScene::refreshWestUp(bool animated)
{
    if (m_westUpNode) m_westUpNode->refreshWestUp(animated);
}

void EventScene::refreshWestUpPosition()
{
    if (m_westUpNode) m_westUpNode->refreshWestUpPosition();
}

void EventScene::removeFace()
{
    if (m_faceNode) m_faceNode->removeFace();
}

void EventScene::speakerChangedFace(int person)
{
    if (!m_faceNode || !m_faceNode->getEnableFace()) return;
    if (person != m_faceNode->getPersonId() || m_lastPageEnd) removeFace();
}

void EventScene::showSpeakerFace(int person)
{
    if (person != 0 || !m_faceNode || !m_faceNode->getEnableFace() || !m_novelNode) return;
    // The heroine shows either her face or her name plate, as the player chose.
    const bool faceShown = EventFaceNode::isHeroineFaceEnabled();
    m_faceNode->setVisibleFace(faceShown);
    m_novelNode->setVisibleNameText(!faceShown);
}

void EventScene::startSpeakerFigure(int person)
{
    if (person < 1 || person > 7 || !m_westUpNode) return;
    if (!m_eyeCommand) m_westUpNode->playEye(person);
    if (!m_mouthCommand) m_westUpNode->playMouth(person);
}

namespace {
int speakingPerson()
{
    const std::string speaker = GameDataUtil::getNowWashaId();
    if (speaker == "なし" || !StringUtil::isIntegerString(speaker)) return -1;
    return StringUtil::intValue(speaker);
}
} // namespace

void EventScene::soundStartFigure(bool started)
{
    const int person = speakingPerson();
    if (person < 0 || !m_westUpNode) return;
    if (started) m_westUpNode->soundStart(person);
    else m_westUpNode->soundEnd(person);
}

void EventScene::voiceLevelFigure(bool rising)
{
    const int person = speakingPerson();
    if (person < 0 || !m_westUpNode) return;
    if (rising) m_westUpNode->voiceStart(person);
    else m_westUpNode->voiceEnd(person);
}

void EventScene::soundAllEnd()
{
    if (m_westUpNode) m_westUpNode->soundAllEnd();
}
