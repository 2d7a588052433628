// The timed actions on a node's properties: move, scale, fade, and the empty delay.
// Start values are read when the action starts (runAction), through the node's virtual getters;
// fades always go through the virtual opacity setter, so subclasses that pass opacity on see it.
// FadeIn runs 0 → 255 and FadeOut 255 → 0 whatever the node shows when they start.
#pragma once

#include "engine/actions/Action.hpp"
#include "engine/base/Geometry.hpp"

#include <cstdint>

namespace engine {

class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float durationSeconds, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_start, m_end;
};

class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float durationSeconds, const Vec2& offset);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_start, m_offset;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float durationSeconds, float scale);
    static RefPtr<ScaleTo> create(float durationSeconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_startX = 1, m_startY = 1, m_endX = 1, m_endY = 1;
};

// From the opacity the node reports when the action starts to `opacity`.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float durationSeconds, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    std::uint8_t m_from = 255, m_to = 255;
};

class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float durationSeconds);
    void startWithTarget(Node* target) override;
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float durationSeconds);
    void startWithTarget(Node* target) override;
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float durationSeconds);
};

} // namespace engine
