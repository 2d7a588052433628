/*
 * Wraps a callable in an action whose update() makes the call. create() keeps the function even
 * when it is empty and only logs that; update() tests it again before calling.
 */
#include "engine/actions/InstantActions.hpp"

#include "engine/base/Log.hpp"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function)
{
    if (!function) log("[Error] -- call action: empty function, the call does nothing");
    auto action = RefPtr<CallFunc>::adopt(new CallFunc());
    action->m_function = std::move(function);
    return action;
}

void CallFunc::update(float t)
{
    (void)t;
    // Hold a copy: the function may stop this action, whose owner may then let it go.
    RefPtr<CallFunc> keep(this);
    if (m_function) m_function();
}

RefPtr<CallFuncN> CallFuncN::create(std::function<void(Node*)> function)
{
    if (!function) log("[Error] -- call action: empty function, the call does nothing");
    auto action = RefPtr<CallFuncN>::adopt(new CallFuncN());
    action->m_function = std::move(function);
    return action;
}

void CallFuncN::update(float t)
{
    (void)t;
    RefPtr<CallFuncN> keep(this);
    // With no target set the call is skipped, so the function can count on a node that is not
    // null.
    if (m_function && m_target) m_function(m_target);
}

} // namespace engine
