// VNTapSprite: the rectangle used to scale only its origin by defaultScales, leaving its size at
// the texture's, so it reached 1 / defaultScales (2.7 at 0.375) times the picture beyond its
// corner. Both now scale: the rectangle is what the player sees.
#include "ui/VNTapSprite.hpp"

#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "ui/VNTexture2D.hpp"

engine::RefPtr<VNTapSprite> VNTapSprite::creat(const std::string& path)
{
    engine::RefPtr<engine::Texture2D> texture = VNTexture2D::create(path);
    if (!texture) return nullptr;
    return engine::adoptIfInit(new VNTapSprite(), &VNTapSprite::initWithTexture, texture.get(),
                               engine::Rect(engine::Vec2(), texture->getContentSize()), false);
}

engine::Rect VNTapSprite::touchRect() const
{
    const engine::Size texture = getTexture() ? getTexture()->getContentSize() : engine::Size();
    const float s = m_defaultScales;
    return engine::Rect(getPositionX() * s - s * texture.width / 2, getPositionY() * s - texture.height * s / 2,
                        texture.width * s, texture.height * s);
}

void VNTapSprite::onEnter()
{
    Sprite::onEnter();
    engine::TouchDispatcher::shared().addClaimingHandler(this, m_touchPriority, true);
}

void VNTapSprite::onExit()
{
    engine::TouchDispatcher::shared().removeClaimingHandler(this);
    Sprite::onExit();
}

bool VNTapSprite::touchBegan(engine::Touch* touch) { return touchRect().containsPoint(touch->getLocation()); }
