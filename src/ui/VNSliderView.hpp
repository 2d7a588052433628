// VNSliderView: a horizontal slider of a track, a fill growing from its left end and a knob. The
// node's origin is the track's centre; values run from minimumValue (knob at the left end) to
// maximumValue (right end). Touches are taken within 1.2 × the track's width and ±touchHalfHeight
// points of its line, only while the slider is enabled and shown: on the knob, or anywhere there
// with jumpToTap (the value jumps to the touch). Dragging follows the finger; without
// dragAnywhere, leaving the touch rectangle ends the drag. Every change calls the callback.
// A slider starts disabled: its owner enables it once the value is set up.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"

#include <functional>
#include <string>

class VNSliderView : public engine::Layer {
public:
    static constexpr float kPictureScale = 0.375f;
    static constexpr float kDefaultTouchHalfHeight = 45;
    static constexpr float kTouchWidthShare = 1.2f;

    using Callback = std::function<void(VNSliderView* slider)>;

    // None when a picture cannot be loaded.
    static engine::RefPtr<VNSliderView> createWithFiles(const std::string& trackPath, const std::string& knobPath,
                                                        const std::string& fillPath, Callback callback);
    bool initWithFiles(const std::string& trackPath, const std::string& knobPath, const std::string& fillPath,
                       Callback callback);

    // Clamped to the range; ignored while disabled.
    void setValue(float value);
    // Puts the knob at `x` (node space, clamped to the track) and takes the value from there.
    void setValueByX(float x);
    float getValue() const { return m_value; }
    void setMinimumValue(float value) { m_minimumValue = value; }
    void setMaximumValue(float value) { m_maximumValue = value; }
    float getMinimumValue() const { return m_minimumValue; }
    float getMaximumValue() const { return m_maximumValue; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    void setDragAnywhere(bool on) { m_dragAnywhere = on; }
    void setJumpToTap(bool on) { m_jumpToTap = on; }
    void setTouchHalfHeight(float points) { m_touchHalfHeight = points; }
    bool isTracking() const { return m_tracking; }
    float getTrackWidth() const { return m_trackWidth; }
    engine::Sprite* getKnob() const { return m_knobSprite.get(); }
    engine::Sprite* getFill() const { return m_fillSprite.get(); }

    // `point` in node space.
    bool containsPoint(const engine::Vec2& point) const;
    bool knobTouched(const engine::Vec2& point) const;
    engine::Vec2 getTouchPoint(engine::Touch* touch) const;

    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

protected:
    VNSliderView() = default;

private:
    // Knob and fill for a fraction 0..1 of the track, then the callback.
    void show(float fraction);

    float m_minimumValue = 0;
    float m_maximumValue = 100;
    float m_value = 0;
    Callback m_callback;
    bool m_enabled = false;
    bool m_tracking = false;
    bool m_dragAnywhere = false;
    bool m_jumpToTap = false;
    float m_trackWidth = 0;
    float m_touchHalfHeight = kDefaultTouchHalfHeight;
    engine::RefPtr<engine::Sprite> m_trackSprite, m_knobSprite, m_fillSprite;
};
