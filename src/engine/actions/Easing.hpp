// Easing: wraps a timed action and reshapes its progress curve. Back, elastic and bounce
// overshoot or bounce, so the inner action may see t outside 0..1 on the way; every curve
// ends exactly at 1. EaseInOut with rate 1 is the constant speed.
#pragma once

#include "engine/actions/Action.hpp"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }
    // The curve: progress in, eased progress out.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    template <typename T>
    static RefPtr<T> make(ActionInterval* action);
    RefPtr<ActionInterval> m_inner;
};

class EaseExponentialOut : public ActionEase {
public:
    static RefPtr<EaseExponentialOut> create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static RefPtr<EaseBackOut> create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static RefPtr<EaseBounceOut> create(ActionInterval* action);
    float ease(float t) const override;
};

class EaseElasticOut : public ActionEase {
public:
    // period: length of one swing as a fraction of the duration.
    static RefPtr<EaseElasticOut> create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;

protected:
    float m_period = 0.3f;
};

// Accelerates as t^rate for the first half and mirrors it for the second.
class EaseInOut : public ActionEase {
public:
    static RefPtr<EaseInOut> create(ActionInterval* action, float rate);
    float ease(float t) const override;

protected:
    float m_rate = 2;
};

class EaseSineOut : public ActionEase {
public:
    static RefPtr<EaseSineOut> create(ActionInterval* action);
    float ease(float t) const override;
};

} // namespace engine
