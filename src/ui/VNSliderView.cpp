/*
 * Draws a slider from three pictures and converts between a value, a fraction of the track and an
 * x position. setValue goes from value to fraction, setValueByX from x to fraction and value, and
 * both finish in show(), which moves the knob, stretches the fill and calls the callback. Touches
 * go through setValueByX once touchBegan has accepted them; m_tracking then stays set until the
 * touch ends, is cancelled or leaves the allowed area. x = 0 is the middle of the track.
 */
#include "ui/VNSliderView.hpp"

#include "engine/input/Touch.hpp"
#include "ui/VNSprite.hpp"

#include <algorithm>
#include <cmath>

engine::RefPtr<VNSliderView> VNSliderView::createWithFiles(const std::string& trackPath, const std::string& knobPath,
                                                           const std::string& fillPath, Callback callback)
{
    return engine::adoptIfInit(new VNSliderView(), &VNSliderView::initWithFiles, trackPath, knobPath, fillPath,
                               std::move(callback));
}

bool VNSliderView::initWithFiles(const std::string& trackPath, const std::string& knobPath,
                                 const std::string& fillPath, Callback callback)
{
    if (!Layer::init()) return false;
    m_trackSprite = VNSprite::create(trackPath);
    m_knobSprite = VNSprite::create(knobPath);
    m_fillSprite = VNSprite::create(fillPath);
    if (!m_trackSprite || !m_knobSprite || !m_fillSprite) return false;
    m_callback = std::move(callback);
    m_trackWidth = m_trackSprite->getContentSize().width * kPictureScale;
    for (engine::Sprite* sprite : {m_trackSprite.get(), m_fillSprite.get(), m_knobSprite.get()}) {
        sprite->setScale(kPictureScale);
        addChild(sprite);
    }
    // Anchored at its left edge, the fill grows to the right when only its x scale changes.
    m_fillSprite->setAnchorPoint({0, 0.5f});
    m_fillSprite->setPosition(-m_trackWidth / 2, 0);
    m_fillSprite->setScaleX(0);
    m_knobSprite->setPosition(-m_trackWidth / 2, 0);
    setContentSize({0, 0});
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
}

void VNSliderView::show(float fraction)
{
    // On a track 300 points wide, fraction 0.25 puts the knob at 75 − 150 = −75.
    m_knobSprite->setPositionX(fraction * m_trackWidth - m_trackWidth / 2);
    m_fillSprite->setScaleX(fraction * kPictureScale);
    // The callback may release the slider, so a reference is held until it returns.
    engine::RefPtr<VNSliderView> keepAlive(this);
    if (m_callback) m_callback(this);
}

void VNSliderView::setValue(float value)
{
    if (!m_enabled) return;
    // Taking the smaller and larger limit lets the range run backwards: from 100 down to 0, the
    // value 30 gives (30 − 100) / −100 = 0.7 of the track.
    m_value = std::clamp(value, std::min(m_minimumValue, m_maximumValue), std::max(m_minimumValue, m_maximumValue));
    // An empty range (minimum = maximum) has one value; its knob rests at the left end.
    const float range = m_maximumValue - m_minimumValue;
    show(range != 0 ? (m_value - m_minimumValue) / range : 0.0f);
}

void VNSliderView::setValueByX(float x)
{
    const float half = m_trackWidth / 2;
    // On a 300-point track x = 75 gives (75 + 150) / 300 = 0.75, which is 75 in the range 0 to
    // 100; a track without width counts as its left end.
    const float fraction = m_trackWidth > 0 ? (std::clamp(x, -half, half) + half) / m_trackWidth : 0.0f;
    m_value = m_minimumValue + fraction * (m_maximumValue - m_minimumValue);
    show(fraction);
}

bool VNSliderView::containsPoint(const engine::Vec2& point) const
{
    // A 300-point track accepts touches up to 180 points from its centre, 30 beyond each end, so a
    // knob resting at an end can still be caught.
    const float halfWidth = m_trackWidth * kTouchWidthShare / 2;
    return std::fabs(point.x) <= halfWidth && std::fabs(point.y) <= m_touchHalfHeight;
}

bool VNSliderView::knobTouched(const engine::Vec2& point) const
{
    // Tests only the horizontal distance; touchBegan has already checked the height with
    // containsPoint.
    const float halfShownWidth = m_knobSprite->getContentSize().width * m_knobSprite->getScaleX() / 2;
    return std::fabs(point.x - m_knobSprite->getPositionX()) <= halfShownWidth;
}

engine::Vec2 VNSliderView::getTouchPoint(engine::Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

bool VNSliderView::touchBegan(engine::Touch* touch)
{
    if (m_tracking || !m_enabled || !isVisibleInTree()) return false;
    const engine::Vec2 point = getTouchPoint(touch);
    if (!containsPoint(point)) return false;
    if (m_jumpToTap) {
        // The callback for this first value runs before m_tracking is set, so isTracking() is
        // still false inside it.
        setValueByX(point.x);
        m_tracking = true;
        return true;
    }
    m_tracking = knobTouched(point);
    return m_tracking;
}

void VNSliderView::touchMoved(engine::Touch* touch)
{
    if (!m_tracking) return;
    const engine::Vec2 point = getTouchPoint(touch);
    // Once dropped here, the drag does not resume if the finger comes back; it takes a new press.
    if (!m_dragAnywhere && !containsPoint(point)) {
        m_tracking = false;
        return;
    }
    setValueByX(point.x);
}

void VNSliderView::touchEnded(engine::Touch* touch)
{
    (void)touch;
    m_tracking = false;
}

void VNSliderView::touchCancelled(engine::Touch* touch)
{
    (void)touch;
    m_tracking = false;
}
