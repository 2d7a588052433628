// Action: something that changes a node over time, run by the ActionManager once per frame.
// Life of an action: startWithTarget(node) when it is run, step(dt) every frame, which calls
// update(t) with t in 0..1, until isDone(); then stop(). An action runs on one target at a time.
// ActionInterval is the base for timed actions (Animate derives from it): override
// startWithTarget (call the base first), update(t) and, if needed, stop() (call the base last).
#pragma once

#include "engine/base/Ref.hpp"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    // Durations are summed from frame intervals in float; this much short of the end counts as done.
    static constexpr float kTimeEpsilon = 1e-4f;

    virtual void startWithTarget(Node* target) { m_target = target; }
    virtual void stop() { m_target = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by one frame's time.
    virtual void step(float deltaSeconds) = 0;
    // t: progress from 0 (start) to 1 (end); easing may overshoot a little on the way.
    virtual void update(float t) { (void)t; }

    // The node being changed, or null when not running. Borrowed: the action manager keeps the
    // target alive while the action steps.
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    Node* m_target = nullptr;
    int m_tag = kInvalidTag;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

protected:
    float m_duration = 0;
};

// Timed: progress is elapsed / duration. A zero duration completes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float durationSeconds);
    void startWithTarget(Node* target) override;
    void step(float deltaSeconds) override;
    bool isDone() const override;
    float getElapsed() const { return m_elapsed; }

protected:
    float m_elapsed = 0;
};

// Happens at once, on the first step after it starts.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float deltaSeconds) override;
    bool isDone() const override { return m_done; }

protected:
    bool m_done = false;
};

} // namespace engine
