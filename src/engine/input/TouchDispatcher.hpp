// TouchDispatcher: hands each touch to the claiming handlers in priority order (lower number
// first; at equal priority the later registration first), then, unless a claiming handler that
// swallows took it, to the all-touches handlers in the same order. The host feeds it raw screen
// pixels through handleTouch*(); conversion to design space goes through GLView.
// A handler hears the later phases of a touch only if this registration of it heard the start:
// switching a layer's touch off and on drops its touch in progress.
// Handlers added during a dispatch join after it; removed ones are skipped at once. While the
// director runs a scene transition, new touches are ignored (their later phases too).
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class Touch;
class TouchHandler;
class TouchesHandler;

class TouchDispatcher {
public:
    static TouchDispatcher& shared();

    // Handlers are borrowed: they stay registered until removed (or destroyed).
    void addClaimingHandler(TouchHandler* handler, int priority, bool swallowsTouches);
    void addStandardHandler(TouchesHandler* handler, int priority);
    void removeClaimingHandler(TouchHandler* handler);
    void removeStandardHandler(TouchesHandler* handler);
    void setPriority(TouchHandler* handler, int priority);
    void setPriority(TouchesHandler* handler, int priority);
    bool isRegistered(const TouchHandler* handler) const;
    bool isRegistered(const TouchesHandler* handler) const;
    // Every handler of both kinds, hand-registered or a layer's.
    void removeAllHandlers();

    // Host input: `id` names the finger; points in screen pixels, origin top left.
    void handleTouchBegan(int id, const Vec2& screenPixels);
    void handleTouchMoved(int id, const Vec2& screenPixels);
    void handleTouchEnded(int id, const Vec2& screenPixels);
    void handleTouchCancelled(int id, const Vec2& screenPixels);
    // Cancels every touch in progress (the app goes to the background).
    void cancelAllTouches();

    // Off: touches are dropped (tests, a host that grabs input).
    void setDispatchEnabled(bool enabled) { m_enabled = enabled; }
    bool isDispatchEnabled() const { return m_enabled; }
    std::size_t activeTouchCount() const { return m_touches.size(); }

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct ClaimingEntry {
        TouchHandler* handler;   // borrowed
        int priority;
        bool swallows;
        std::uint64_t order;
        bool dead = false;
        std::vector<int> claimed;   // ids of the touches this registration claimed
    };
    struct StandardEntry {
        TouchesHandler* handler;   // borrowed
        int priority;
        std::uint64_t order;
        bool dead = false;
        std::vector<int> seen;   // touches whose start this registration saw
    };

    // `view`: design points from the top left (see Touch).
    void dispatch(Phase phase, int id, const Vec2& view);
    void finishDispatch();

    std::vector<std::shared_ptr<ClaimingEntry>> m_claiming;
    std::vector<std::shared_ptr<StandardEntry>> m_standard;
    std::vector<std::shared_ptr<ClaimingEntry>> m_pendingClaiming;
    std::vector<std::shared_ptr<StandardEntry>> m_pendingStandard;
    std::map<int, RefPtr<Touch>> m_touches;
    std::uint64_t m_nextOrder = 1;
    int m_dispatchDepth = 0;
    bool m_enabled = true;
};

} // namespace engine
