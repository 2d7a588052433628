// Calls as actions: CallFunc runs a function, CallFuncN runs one with the node the action runs
// on. Both fire once, on the step that reaches them; inside a sequence after a zero-length step
// they fire in the same frame as it.
#pragma once

#include "engine/actions/Action.hpp"

#include <functional>

namespace engine {

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    void update(float t) override;

protected:
    std::function<void()> m_function;
};

class CallFuncN : public ActionInstant {
public:
    static RefPtr<CallFuncN> create(std::function<void(Node*)> function);
    void update(float t) override;

protected:
    std::function<void(Node*)> m_function;
};

} // namespace engine
