// Input test helpers: design points to the screen pixels a host would report, and a claiming
// handler that writes what it hears into a shared log.
#pragma once

#include "engine/input/Touch.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/input/TouchHandler.hpp"
#include "engine/scene/GLView.hpp"

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

// Scales the view point and then adds the viewport's offset: view point (10, 20) at scale 2 with
// origin (0, 15) gives (20, 55).
inline engine::Vec2 screenOf(engine::Vec2 design)
{
    const engine::GLView& view = engine::GLView::shared();
    const engine::Vec2 v = view.convertDesignToView(design);
    return {v.x * view.getScale() + view.getViewportRect().origin.x,
            v.y * view.getScale() + view.getViewportRect().origin.y};
}

// Both touches go straight to the dispatcher with no frame between them, and share one id so that
// the end belongs to the same touch.
inline void tap(engine::Vec2 design, int id = 1)
{
    auto& dispatcher = engine::TouchDispatcher::shared();
    dispatcher.handleTouchBegan(id, screenOf(design));
    dispatcher.handleTouchEnded(id, screenOf(design));
}

class RecordingHandler : public engine::TouchHandler {
public:
    // The log is borrowed and must outlive the handler; several handlers can share one to show the
    // order in which they were called.
    RecordingHandler(std::string name, std::vector<std::string>* log, bool claims = true)
        : m_name(std::move(name)), m_log(log), m_claims(claims) {}
    bool touchBegan(engine::Touch*) override
    {
        m_log->push_back(m_name + " began");
        // Runs after the entry is logged, so whatever the hook itself logs follows it. The claim
        // is returned whether or not a hook is set.
        if (onBegan) onBegan();
        return m_claims;
    }
    void touchMoved(engine::Touch*) override { m_log->push_back(m_name + " moved"); }
    void touchEnded(engine::Touch*) override
    {
        m_log->push_back(m_name + " ended");
        if (onEnded) onEnded();
    }
    void touchCancelled(engine::Touch*) override { m_log->push_back(m_name + " cancelled"); }
    std::function<void()> onBegan, onEnded;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    bool m_claims;
};

} // namespace enginetest
