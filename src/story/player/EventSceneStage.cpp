// EventScene, the stage: the figure and face layers and the hooks the loop calls around a run of
// commands and a line; the picture, figure and effect commands are in EventScenePictures.cpp,
// EventSceneFigures.cpp and EventSceneEffects.cpp, the panels that take the text window's place in
// EventSceneTextPanels.cpp.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/StringUtil.hpp"

void EventScene::createStagePieces()
{
    const engine::Size size = engine::Director::shared().getVisibleSize();
    m_faceNode = EventFaceNode::createWithSize(size);
    addChild(m_faceNode.get(), kFaceZ, kFaceTag);
    m_westUpNode = EventWestUpNode::createWithSize(size);
    m_westUpNode->setPosition(size.width / 2, size.height / 2);
    addChild(m_westUpNode.get(), kFigureZ, kFigureTag);
}

void EventScene::lockUntilAnimationEnds()
{
    touchLock();
    m_run.wait();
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
