// VNTapSprite: a picture that takes the touches beginning on it, so nothing under it reacts (the
// voice clock's tap arrows derive from it). It registers at its touch priority while on screen.
// Its position is given in a parent scaled by defaultScales (at the origin), so the hit rectangle
// is the picture's shown rectangle: centred on position × defaultScales, texture size × defaultScales.
#pragma once

#include "engine/input/TouchHandler.hpp"
#include "engine/render/Sprite.hpp"

#include <string>

class VNTapSprite : public engine::Sprite, public engine::TouchHandler {
public:
    // (The spelling the voice clock's screens call.) None when the picture cannot be loaded.
    static engine::RefPtr<VNTapSprite> creat(const std::string& path);

    void setTouchPriority(int priority) { m_touchPriority = priority; }
    int getTouchPriority() const { return m_touchPriority; }
    void setDefaultScales(float scale) { m_defaultScales = scale; }
    float getDefaultScales() const { return m_defaultScales; }
    // The rectangle a touch must begin in, in design points.
    engine::Rect touchRect() const;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;

protected:
    VNTapSprite() = default;

private:
    int m_touchPriority = 0;
    float m_defaultScales = 1;
};
