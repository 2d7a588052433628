/*
 * Runs the frame loop and switches scenes between frames. Calls such as pushScene() change m_stack
 * at once but leave the scene to show in m_next; mainLoop() starts by applying it, then ticks
 * actions and timers, ends a finished transition and draws. m_stack holds the real scenes, while
 * m_running and m_next may hold a transition wrapped around one, so during a transition the top of
 * the stack and the running scene differ. Local RefPtrs keep scenes alive through their exit
 * calls, after the stack has let go of them.
 */
#include "engine/scene/Director.hpp"

#include "engine/actions/ActionManager.hpp"
#include "engine/actions/Scheduler.hpp"
#include "engine/base/Clock.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/input/RightClickDispatcher.hpp"
#include "engine/input/WheelDispatcher.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/render/GLContext.hpp"
#include "engine/render/RedrawTracker.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"

#include <algorithm>

namespace engine {

Director& Director::shared()
{
    // Never destroyed: the scenes it holds unschedule themselves from other singletons.
    static Director* instance = new Director();
    return *instance;
}

// Lets the stack keep the scene that remains after a transition; the director holds the wrapper
// itself only in m_next and m_running.
Scene* Director::unwrap(Scene* scene) const
{
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) return transition->getInScene();
    return scene;
}

// There is one slot, so the last request before a frame wins: after push A and push B, B is
// entered next while A waits on the stack without having been entered.
void Director::request(Scene* scene) { m_next = scene; }

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("[Error] -- run scene: null scene, nothing run");
        return;
    }
    if (!m_stack.empty()) {
        log("[Error] -- run scene: a scene already runs, replacing it instead");
        replaceScene(scene);
        return;
    }
    m_stack.emplace_back(unwrap(scene));
    request(scene);
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("[Error] -- push scene: null scene, stack unchanged");
        return;
    }
    m_stack.emplace_back(unwrap(scene));
    request(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("[Error] -- replace scene: null scene, stack unchanged");
        return;
    }
    // runWithScene() and replaceScene() hand over to each other, but on opposite tests of m_stack,
    // so the hand-over happens once at most.
    if (m_stack.empty()) {
        runWithScene(scene);
        return;
    }
    m_stack.back() = unwrap(scene);
    request(scene);
}

void Director::popScene()
{
    if (m_stack.size() <= 1) {
        log("[Error] -- pop scene: only the root scene is left, stack unchanged");
        return;
    }
    m_stack.pop_back();
    request(m_stack.back().get());
}

void Director::popScene(const TransitionMaker& transition)
{
    if (m_stack.size() <= 1) {
        log("[Error] -- pop scene: only the root scene is left, stack unchanged");
        return;
    }
    m_stack.pop_back();
    // The stack is already popped, so the maker receives the scene being uncovered. An empty maker
    // or a null result means a plain switch.
    RefPtr<TransitionScene> wrapped = transition ? transition(m_stack.back().get()) : nullptr;
    request(wrapped ? static_cast<Scene*>(wrapped.get()) : m_stack.back().get());
}

void Director::popToRootScene() { popToRoot(nullptr); }
void Director::popToRootScene(const TransitionMaker& transition) { popToRoot(&transition); }

void Director::popToRoot(const TransitionMaker* transition)
{
    if (m_stack.empty()) return;
    // Scenes between the top and the root never run again: end their timers and actions now.
    // The top one may still be running; it is handled when the change applies.
    while (m_stack.size() > 1) {
        RefPtr<Scene> scene = m_stack.back();
        m_stack.pop_back();
        // During a transition m_running is the wrapper, so the first test alone would not spare a
        // scene shown inside it; isRunning() is there for that.
        if (scene != m_running && !scene->isRunning()) scene->cleanup();
    }
    Scene* root = m_stack.front().get();
    RefPtr<TransitionScene> wrapped = (transition && *transition) ? (*transition)(root) : nullptr;
    request(wrapped ? static_cast<Scene*>(wrapped.get()) : root);
}

Scene* Director::getTopScene() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

Scene* Director::getPreviousScene() const
{
    return m_stack.size() < 2 ? nullptr : m_stack[m_stack.size() - 2].get();
}

bool Director::isTransitionRunning() const { return dynamic_cast<TransitionScene*>(m_running.get()) != nullptr; }

void Director::applyPendingScene()
{
    // Taken out of m_next before any callback runs, so a scene change asked for in onEnter() or
    // onExit() is kept for the next frame.
    RefPtr<Scene> next = std::move(m_next);
    m_next.reset();
    if (!next || next == m_running) return;
    // A change requested while a transition runs ends that transition first.
    if (isTransitionRunning()) finishTransition();
    // Ending the transition made its incoming scene the running one; if that is the scene
    // requested, nothing is left to do.
    if (next == m_running) return;

    RefPtr<Scene> old = m_running;
    // The outgoing scene is cleaned up when it left the stack; a covered scene keeps its state.
    const bool oldLeft =
        old && std::find(m_stack.begin(), m_stack.end(), old) == m_stack.end();
    if (auto* transition = dynamic_cast<TransitionScene*>(next.get())) {
        // The old scene's exit is put off: the transition keeps the scene and the cleanup flag,
        // and finishTransition() acts on both.
        transition->setOutScene(old.get(), oldLeft);
        m_running = next;
        Node::setNeedsRedraw();
        next->onEnter();   // enters the incoming scene
        return;
    }
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        if (oldLeft) old->cleanup();
    }
    m_running = next;
    Node::setNeedsRedraw();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::finishTransition()
{
    RefPtr<TransitionScene> transition(dynamic_cast<TransitionScene*>(m_running.get()));
    if (!transition) return;
    RefPtr<Scene> incoming = transition->getInScene();
    RefPtr<Scene> outgoing = transition->getOutScene();
    const bool cleanupOut = transition->m_cleanupOutScene;
    m_running = incoming;
    Node::setNeedsRedraw();
    // The incoming scene was entered when the transition began, so only its DidFinish call is
    // left, below. The outgoing one is exited unless it is the same scene, which has to go on
    // running.
    if (outgoing && outgoing != incoming) {
        outgoing->onExit();
        if (cleanupOut) outgoing->cleanup();
    }
    transition->onExit();
    transition->cleanup();
    incoming->onEnterTransitionDidFinish();
}

void Director::mainLoop()
{
    // A stopped loop counts no frame, and a pending scene change waits until it starts again.
    if (!m_animating) {
        drainAutoreleasePool();
        return;
    }
    // Counted first, so that work done during a frame sees that frame's number.
    ++m_totalFrames;
    m_totalSeconds += m_animationInterval;
    applyPendingScene();

    // The step is the set interval, not measured time: at 1/60 s, 60 calls make one second of game
    // time however long they take.
    const float dt = static_cast<float>(m_animationInterval);
    ActionManager::shared().update(dt);
    Scheduler::shared().update(dt);
    // Checked after the updates, so a transition that finishes in this tick is replaced before the
    // frame is drawn.
    if (auto* transition = dynamic_cast<TransitionScene*>(m_running.get()); transition && transition->isFinished())
        finishTransition();

    if (!m_drawOnDemand) drawFrame();
    drainAutoreleasePool();
    Clock::shared().advance(m_animationInterval);
}

bool Director::drawFrame()
{
    GLContext* context = GLView::shared().getContext();
    // Returning here leaves the recorded changes set, so they are still drawn once a context can
    // be used.
    if (!context || !context->makeCurrent()) return false;
    const bool ownChanges = context->hasOwnChanges();
    if (context->hidesFrame() && !m_redrawEveryFrame) {
        // Nothing of the scene shows: the context draws its own over the whole frame. The scene's
        // changes wait for the frame that shows it again.
        if (!ownChanges) return false;
        context->present();
        ++m_presentedFrames;
        return true;
    }
    if (!RedrawTracker::hasChanges() && !ownChanges && !m_redrawEveryFrame) return false;
    Renderer& renderer = Renderer::shared();
    renderer.beginFrame(m_redrawEveryFrame ? Renderer::FrameMode::Full : Renderer::FrameMode::ChangesOnly);
    if (m_running) m_running->visit(renderer, VisitState{});
    const bool changed = renderer.endFrame();
    // Whatever the visit itself set is in the frame just drawn.
    RedrawTracker::clearChanges();
    // A recorded change need not alter the picture; when endFrame() reports no difference,
    // presenting is skipped.
    if (!changed && !ownChanges && !m_redrawEveryFrame) return false;
    renderer.resolveScreen();
    context->present();
    ++m_presentedFrames;
    return true;
}

void Director::setAnimationInterval(double seconds)
{
    // Accepts 0 < seconds <= 1. The negated form also turns away NaN, for which seconds > 0 is
    // false.
    if (!(seconds > 0) || seconds > 1) {
        log("[Error] -- animation interval: %g s, 1/60 s kept", seconds);
        return;
    }
    m_animationInterval = seconds;
}

Size Director::getVisibleSize() const { return GLView::shared().getVisibleSize(); }
Vec2 Director::getVisibleOrigin() const { return GLView::shared().getVisibleOrigin(); }
Vec2 Director::convertToGL(const Vec2& viewPoint) const { return GLView::shared().convertViewToDesign(viewPoint); }
Vec2 Director::convertToUI(const Vec2& designPoint) const { return GLView::shared().convertDesignToView(designPoint); }

void Director::reset()
{
    m_next.reset();
    // Ended first, so that m_running is an ordinary scene for the exit calls below.
    if (isTransitionRunning()) finishTransition();
    if (m_running) {
        RefPtr<Scene> running = std::move(m_running);
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    // Reaches the covered scenes, which exited without cleanup because they were still on the
    // stack.
    for (auto& scene : m_stack) scene->cleanup();
    m_stack.clear();
    TouchDispatcher::shared().cancelAllTouches();
    TouchDispatcher::shared().removeAllHandlers();
    KeyDispatcher::shared().removeAllHandlers();
    WheelDispatcher::shared().removeAllHandlers();
    RightClickDispatcher::shared().removeAllHandlers();
    Scheduler::shared().unscheduleAll();
    ActionManager::shared().removeAllActions();
    drainAutoreleasePool();
    m_totalFrames = 0;
    m_totalSeconds = 0;
    m_animationInterval = 1.0 / 60.0;
    m_animating = true;
    m_quitRequested = false;
    m_drawOnDemand = false;
    m_redrawEveryFrame = false;
    RedrawTracker::noteScreenLost();
}

} // namespace engine
