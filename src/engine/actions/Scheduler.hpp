// Scheduler: runs per-frame updates and timed callbacks once per frame, in the order they were
// scheduled (updates first, then timers). A callback scheduled during a tick first runs on the
// next frame, and a timer fires at most once per frame: an interval shorter than a frame does not
// catch up. Targets are borrowed pointers; a target must unschedule itself before it dies (Node does).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    static Scheduler& shared();

    using Callback = std::function<void(float deltaSeconds)>;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    // First firing after `delaySeconds` when positive, else after `intervalSeconds`; then every
    // `intervalSeconds`, `repeat` more times. Scheduling an existing key of the target replaces it.
    void schedule(const void* target, const std::string& key, Callback callback, float intervalSeconds,
                  unsigned repeat, float delaySeconds, bool paused);
    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;

    // One call per frame with the frame interval.
    void scheduleUpdate(const void* target, Callback callback, bool paused);
    void unscheduleUpdate(const void* target);
    bool isUpdateScheduled(const void* target) const;

    void unscheduleAllForTarget(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Drops everything (tests, shutdown).
    void unscheduleAll();

    void update(float deltaSeconds);

private:
    struct Timer {
        const void* target = nullptr;
        std::string key;          // empty for per-frame updates
        bool isUpdate = false;
        Callback callback;
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;      // firings left after the first (kRepeatForever: no end)
        double elapsed = 0;
        bool firstFired = false;
        bool paused = false;
        bool dead = false;
    };
    Timer* find(const void* target, const std::string& key, bool isUpdate) const;
    void add(std::unique_ptr<Timer> timer);
    void sweep();
    void setTargetPaused(const void* target, bool paused);

    std::vector<std::unique_ptr<Timer>> m_timers;
    // Added while a tick runs; joins m_timers when it ends, so it first fires next frame.
    std::vector<std::unique_ptr<Timer>> m_pending;
    std::unordered_set<const void*> m_pausedTargets;
    bool m_ticking = false;
};

} // namespace engine
