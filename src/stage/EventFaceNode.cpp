// EventFaceNode: the face picture and the records of it.
#include "stage/EventFaceNode.hpp"

#include "data/GameDataUtil.hpp"
#include "stage/StagePicture.hpp"
#include "stage/StageState.hpp"

using namespace engine;

RefPtr<EventFaceNode> EventFaceNode::createWithSize(const Size& size)
{
    return adoptIfInit(new EventFaceNode(), &EventFaceNode::initWithSize, size);
}

bool EventFaceNode::initWithSize(const Size& size)
{
    if (!Layer::init()) return false;
    setContentSize(size);
    return true;
}

EventFaceNode::~EventFaceNode() { StagePicture::dropTexture(m_facePath); }

bool EventFaceNode::isHeroineFaceEnabled()
{
    // Without a settings object the answer is false and the heroine's face stays hidden.
    const Value* settings = GameDataUtil::getCoreDataObject("環境設定");
    return settings && settings->get("主人公ミニ顔表示フラグ").asBool();
}

// Call this before m_facePath changes: the texture is dropped by that path, and a new path would
// leave the old picture in the cache.
void EventFaceNode::dropPicture()
{
    if (m_faceSprite) removeChild(m_faceSprite.get(), true);
    m_faceSprite = nullptr;
    StagePicture::dropTexture(m_facePath);
}

bool EventFaceNode::setFaceWithContentFile(const std::string& path, int person, const Color3B& tint)
{
    dropPicture();
    m_facePath = path;
    m_personId = person;
    m_faceSprite = StagePicture::sprite(path);
    if (!m_faceSprite) {
        // After a failed load m_facePath still holds the requested path, so getEnableFace(), not
        // the path, tells whether a face is up.
        m_personId = -1;
        return false;
    }
    m_faceSprite->setAnchorPoint({0, 0});
    m_faceSprite->setPosition(0, 0);
    m_faceSprite->setScale(kFaceScale);
    m_faceSprite->setColor(tint);
    StagePicture::setSepiaProgram(m_faceSprite.get(), GameDataUtil::getEnableSepia());
    // Person 0 is the heroine. With the setting off her sprite is still attached, only invisible,
    // and getEnableFace() answers true.
    if (person == 0) m_faceSprite->setVisible(isHeroineFaceEnabled());
    addChild(m_faceSprite.get(), kFaceZ, kFaceTag);
    return true;
}

void EventFaceNode::removeFace()
{
    dropPicture();
    m_facePath.clear();
    m_personId = -1;
    StageState::set("現在顔", Value("なし"));
    StageState::set("現在顔属性", Value::makeDictionary());
}

void EventFaceNode::setVisibleFace(bool visible)
{
    if (m_faceSprite) m_faceSprite->setVisible(visible);
}

// Hiding works through opacity, so the visibility set by setVisibleFace() or by the heroine
// setting survives a hide and a return.
void EventFaceNode::setHiddenFace(bool hidden)
{
    if (m_faceSprite) m_faceSprite->setOpacity(hidden ? 0 : 255);
}

void EventFaceNode::setEnableSepia(bool enabled)
{
    if (m_faceSprite) StagePicture::setSepiaProgram(m_faceSprite.get(), enabled);
}
