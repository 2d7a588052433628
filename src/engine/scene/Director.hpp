// Director: the scene stack and the frame loop. Stack changes take effect at the start of the
// next frame (mainLoop), never in the middle of one. A scene covered by a push exits (frozen:
// no updates, timers or actions, still drawable); it enters again, at the start of the
// transition that uncovers it, on every pop and on popToRootScene. The root scene stays at the
// bottom: popping it is refused.
// One mainLoop() call is one frame of the animation interval (1/60 s): actions, then per-frame
// updates, then timers; then the frame is drawn when GLView has a context and the picture can
// have changed (RedrawTracker); then the autorelease pool drains and the clock advances. A frame
// that changed nothing draws and presents nothing. Drawn on demand (headless runs), frames are
// drawn only when drawFrame() is called: by whoever looks at the screen.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Scene;
class TransitionScene;

class Director {
public:
    static Director& shared();

    // Makes a transition into `incoming` (e.g. a fade of 0.3 s through black).
    using TransitionMaker = std::function<RefPtr<TransitionScene>(Scene* incoming)>;

    // `scene` may be a transition wrapping the real scene; the stack keeps the wrapped scene.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    void popScene();
    void popScene(const TransitionMaker& transition);
    void popToRootScene();
    void popToRootScene(const TransitionMaker& transition);

    // What is drawn and ticked now (a transition while one runs); null before the first frame.
    Scene* getRunningScene() const { return m_running.get(); }
    // The top of the stack, which is the running scene once pending changes have applied.
    Scene* getTopScene() const;
    // The scene just below the top of the stack, or null.
    Scene* getPreviousScene() const;
    std::size_t getSceneCount() const { return m_stack.size(); }
    bool isTransitionRunning() const;

    void mainLoop();
    // Draws the running scene when the picture can have changed since it was last drawn, or the
    // context has drawing of its own to show, and presents it. True when a frame was presented.
    bool drawFrame();
    // On demand: mainLoop() leaves drawing to drawFrame() calls.
    void setDrawOnDemand(bool onDemand) { m_drawOnDemand = onDemand; }
    bool isDrawOnDemand() const { return m_drawOnDemand; }
    // Every frame drawn whole and presented, changed or not: how frames were drawn before the
    // engine tracked changes (the reference a test compares with, a benchmark's baseline).
    void setRedrawEveryFrame(bool everyFrame) { m_redrawEveryFrame = everyFrame; }
    bool isRedrawEveryFrame() const { return m_redrawEveryFrame; }
    // Frames presented so far.
    std::uint64_t getPresentedFrames() const { return m_presentedFrames; }
    // Frames run so far, the current one included, and their time in seconds (frames × interval).
    std::uint64_t getTotalFrames() const { return m_totalFrames; }
    double getTotalSeconds() const { return m_totalSeconds; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }
    // Stopped: mainLoop does nothing but drain the autorelease pool (the app is in the background).
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    void setDisplayStats(bool shown) { m_displayStats = shown; }
    bool isDisplayStats() const { return m_displayStats; }

    // Quitting is the host's business: the director records the request.
    void end() { m_quitRequested = true; }
    bool isQuitRequested() const { return m_quitRequested; }

    // Design space of the current design resolution.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const { return getVisibleSize(); }
    // View space (design points from the top left, y down) ↔ design space (y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

    // Drops every scene, timer, action and touch/key handler and zeroes the counters: a clean
    // start (tests; a restart of the program's frame).
    void reset();

private:
    Director() = default;
    void request(Scene* scene);
    void applyPendingScene();
    void finishTransition();
    void popToRoot(const TransitionMaker* transition);
    Scene* unwrap(Scene* scene) const;

    std::vector<RefPtr<Scene>> m_stack;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    std::uint64_t m_totalFrames = 0;
    double m_totalSeconds = 0;
    double m_animationInterval = 1.0 / 60.0;
    bool m_animating = true;
    bool m_displayStats = false;
    bool m_quitRequested = false;
    bool m_drawOnDemand = false;
    bool m_redrawEveryFrame = false;
    std::uint64_t m_presentedFrames = 0;
};

} // namespace engine
