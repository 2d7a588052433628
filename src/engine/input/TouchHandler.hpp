// The two kinds of touch receivers. A TouchHandler claims single touches: touchBegan returns
// true to claim, and only claimed touches bring moved, ended and cancelled. A TouchesHandler
// sees every touch that no claiming handler swallowed (the gesture layer is one). Both leave
// the dispatcher by themselves when destroyed.
#pragma once

#include <vector>

namespace engine {

class Touch;

class TouchHandler {
public:
    virtual ~TouchHandler();
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { (void)touch; }
};

class TouchesHandler {
public:
    virtual ~TouchesHandler();
    virtual void touchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }
};

} // namespace engine
