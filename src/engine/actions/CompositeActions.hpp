// Actions made of actions: Sequence (one after another), Spawn (side by side) and RepeatForever.
// A sequence that reaches a step finishes every earlier step first, so zero-length steps and
// calls all happen, in order, even when they share one frame. A call that stops the sequence
// (or removes its node) ends it there: later steps do not run.
#pragma once

#include "engine/actions/Action.hpp"

#include <vector>

namespace engine {

namespace detail {
inline FiniteTimeAction* finiteAction(FiniteTimeAction* a) { return a; }
template <typename T>
FiniteTimeAction* finiteAction(const RefPtr<T>& a) { return a.get(); }
} // namespace detail

class Sequence : public ActionInterval {
public:
    // Null steps (a failed create) are logged and left out.
    static RefPtr<Sequence> createWithArray(const std::vector<FiniteTimeAction*>& actions);
    static RefPtr<Sequence> createWithArray(const std::vector<RefPtr<FiniteTimeAction>>& actions);
    template <typename... A>
    static RefPtr<Sequence> create(const A&... actions)
    {
        return createWithArray(std::vector<FiniteTimeAction*>{detail::finiteAction(actions)...});
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<float> m_starts;   // start time of each step, seconds
    std::size_t m_current = 0;     // the step now running (or next to start)
    bool m_currentStarted = false;
};

// All steps start together; the spawn lasts as long as its longest step.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> createWithArray(const std::vector<FiniteTimeAction*>& actions);
    template <typename... A>
    static RefPtr<Spawn> create(const A&... actions)
    {
        return createWithArray(std::vector<FiniteTimeAction*>{detail::finiteAction(actions)...});
    }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<bool> m_finished;
};

// Restarts its inner action each time it ends; never done. The time left over when one round
// ends is carried into the next.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(ActionInterval* action);
    template <typename T>
    static RefPtr<RepeatForever> create(const RefPtr<T>& action) { return create(static_cast<ActionInterval*>(action.get())); }

    void startWithTarget(Node* target) override;
    void step(float deltaSeconds) override;
    void stop() override;
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    RefPtr<ActionInterval> m_inner;
};

} // namespace engine
