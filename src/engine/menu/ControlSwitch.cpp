/*
 * Builds an on/off switch from pictures and lets a tap or a drag of the thumb change it. The
 * switch claims touches only between onEnter and onExit. During a drag only the pictures and the
 * thumb follow the finger; m_on keeps the settled state until touchEnded commits a new one through
 * setOn, which lets a cancelled touch go back.
 */
#include "engine/menu/ControlSwitch.hpp"

#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/render/Sprite.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<ControlSwitch> ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel,
                                            Node* offLabel)
{
    return adoptIfInit(new ControlSwitch(), &ControlSwitch::init, mask, on, off, thumb, onLabel, offLabel);
}

ControlSwitch::~ControlSwitch()
{
    if (m_registered) TouchDispatcher::shared().removeClaimingHandler(this);
}

bool ControlSwitch::init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Node* onLabel, Node* offLabel)
{
    if (!mask || !on || !off || !thumb) {
        log("[Error] -- switch: a picture is missing (mask, on, off and thumb are needed), no switch made");
        return false;
    }
    m_mask = mask;
    m_onPicture = on;
    m_offPicture = off;
    m_thumb = thumb;
    m_onLabel = onLabel;
    m_offLabel = offLabel;
    const Size size = mask->getContentSize();
    // Set before showThumbAt below, which works out the thumb's place from this size.
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    const Vec2 centre(size.width / 2, size.height / 2);
    for (Sprite* picture : {mask, on, off}) picture->setPosition(centre);
    addChild(mask, 0);
    addChild(on, 1);
    addChild(off, 1);
    if (onLabel) addChild(onLabel, 2);
    if (offLabel) addChild(offLabel, 2);
    addChild(thumb, 3);
    // The width the thumb leaves uncovered. With a mask 100 wide and a thumb 30 wide it is 70: the
    // on label is centred at 35, left of a thumb at the right end, and the off label at 65.
    const float free = size.width - thumb->getContentSize().width;
    if (onLabel) onLabel->setPosition(free / 2, centre.y);
    if (offLabel) offLabel->setPosition(size.width - free / 2, centre.y);
    showThumbAt(thumbX(false));
    return true;
}

float ControlSwitch::thumbX(bool on) const
{
    // The thumb stays inside the mask: with widths of 100 and 30 its centre runs from 15 (off) to
    // 85 (on).
    const float half = m_thumb->getContentSize().width / 2;
    return on ? getContentSize().width - half : half;
}

void ControlSwitch::showState(bool on)
{
    m_onPicture->setVisible(on);
    m_offPicture->setVisible(!on);
    if (m_onLabel) m_onLabel->setVisible(on);
    if (m_offLabel) m_offLabel->setVisible(!on);
}

void ControlSwitch::showThumbAt(float x)
{
    m_thumb->setPosition(x, getContentSize().height / 2);
    // The exact middle counts as on, the same test touchEnded uses, so a release keeps the side
    // being shown.
    showState(x >= getContentSize().width / 2);
}

void ControlSwitch::setOn(bool on, bool animated)
{
    m_on = on;
    m_thumb->stopAllActions();
    if (!animated) {
        showThumbAt(thumbX(on));
        return;
    }
    // The pictures change at once while the thumb is still sliding.
    showState(on);
    m_thumb->runAction(MoveTo::create(kThumbSeconds, {thumbX(on), getContentSize().height / 2}));
}

void ControlSwitch::setEnabled(bool enabled)
{
    m_enabled = enabled;
    setOpacity(enabled ? 255 : 128);
}

void ControlSwitch::setTouchPriority(int priority)
{
    m_touchPriority = priority;
    if (m_registered) TouchDispatcher::shared().setPriority(static_cast<TouchHandler*>(this), priority);
}

void ControlSwitch::onEnter()
{
    Node::onEnter();
    if (!m_registered) {
        TouchDispatcher::shared().addClaimingHandler(this, m_touchPriority, true);
        m_registered = true;
    }
}

void ControlSwitch::onExit()
{
    if (m_registered) {
        TouchDispatcher::shared().removeClaimingHandler(this);
        m_registered = false;
    }
    Node::onExit();
}

bool ControlSwitch::touchBegan(Touch* touch)
{
    if (!m_enabled || !isVisibleInTree()) return false;
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    const Size size = getContentSize();
    // A point on the edge counts as inside; false leaves the touch to other handlers.
    if (at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height) return false;
    m_dragged = false;
    m_touchStartX = at.x;
    // Stops a slide still running, which would otherwise move the thumb against the finger.
    m_thumb->stopAllActions();
    return true;
}

void ControlSwitch::touchMoved(Touch* touch)
{
    const float x = convertToNodeSpace(touch->getLocation()).x;
    // The slop holds only until the drag starts; after that even the smallest move counts, also
    // back near the start.
    if (!m_dragged && std::fabs(x - m_touchStartX) < kTapSlop) return;
    m_dragged = true;
    showThumbAt(std::clamp(x, thumbX(false), thumbX(true)));
}

void ControlSwitch::touchEnded(Touch* touch)
{
    (void)touch;
    // A drag settles on the half where the thumb was left, a tap flips the state.
    const bool next = m_dragged ? m_thumb->getPositionX() >= getContentSize().width / 2 : !m_on;
    const bool changed = next != m_on;
    setOn(next, true);
    // Called last, when m_on already holds the new state, and not for a drag that ends on its old
    // side. setOn itself never calls it.
    if (changed && m_callback) m_callback(this);
}

void ControlSwitch::touchCancelled(Touch* touch)
{
    (void)touch;
    setOn(m_on, true);
}

} // namespace engine
