/*
 * Steps the shared scheduler by hand and records on which update each callback fires. A timer is
 * found by its target's address together with its key, so the tests use static variables purely as
 * identities. Callbacks capture locals by reference, so timers that would go on firing are
 * unscheduled before those locals go out of scope. The cases cover interval, repeat and delay
 * arithmetic, changes made from inside a callback, and pausing.
 */
#include "engine/actions/Scheduler.hpp"

#include "support/EngineTestSupport.hpp"

#include <string>
#include <vector>

using namespace engine;
using SchedulerTest = enginetest::EngineTest;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Calls the scheduler directly, so nothing but timers and update callbacks is driven.
void tick(int frames)
{
    for (int i = 0; i < frames; ++i) Scheduler::shared().update(kFrame);
}

// Firing frames (1-based) of one timer over `frames` frames.
std::vector<int> firingFrames(float interval, unsigned repeat, float delay, int frames)
{
    // Only the address is used; the value is never read.
    static int target;
    std::vector<int> fired;
    int frame = 0;
    // The callback sees the loop's own counter through its reference and so records the number of
    // the update that is running.
    Scheduler::shared().schedule(&target, "t", [&](float) { fired.push_back(frame); }, interval, repeat, delay, false);
    for (frame = 1; frame <= frames; ++frame) Scheduler::shared().update(kFrame);
    // Must come before the return: an endless timer would otherwise keep references to the two
    // locals.
    Scheduler::shared().unscheduleAllForTarget(&target);
    return fired;
}
} // namespace

TEST_F(SchedulerTest, TimersFireOnTheFramesTheirIntervalsReach)
{
    constexpr unsigned forever = Scheduler::kRepeatForever;
    struct Case {
        const char* what;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> expected;
    };
    // The repeat count comes on top of the first firing, so two repeats at 0.1 s fire on frames 6,
    // 12 and 18. A delay replaces the first interval instead of adding to it: 0.5 s and then 0.25
    // s gives 30, 45 and 60, not 45 first.
    const Case cases[] = {
        {"once after 0.4 s", 0, 0, 0.4f, 60, {24}},
        {"once with no delay: the next frame", 0, 0, 0, 5, {1}},
        {"every second, forever", 1.0f, forever, 0, 180, {60, 120, 180}},
        {"every 0.1 s, two repeats", 0.1f, 2, 0, 60, {6, 12, 18}},
        {"hold to repeat: 0.1 s after a 0.1 s delay", 0.1f, forever, 0.1f, 24, {6, 12, 18, 24}},
        {"a 0.5 s delay, then every 0.25 s", 0.25f, forever, 0.5f, 60, {30, 45, 60}},
        {"shorter than a frame: once per frame, no catching up", 0.01f, forever, 0, 4, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(firingFrames(c.interval, c.repeat, c.delay, c.frames), c.expected);
    }
}

TEST_F(SchedulerTest, SubFrameIntervalWithARepeatCountSpreadsOverAsManyFrames)
{
    // A gauge stepping once per hundredth of a difference of 100: a catch-up loop would finish
    // in 60 frames; one firing per frame takes 100.
    static int gauge;
    int steps = 0;
    // A repeat count of 99 means 100 firings.
    Scheduler::shared().schedule(&gauge, "updatePoint", [&](float) { ++steps; }, 0.01f, 99, 0, false);
    tick(60);
    EXPECT_EQ(steps, 60);
    tick(60);
    EXPECT_EQ(steps, 100);
    // A timer that has used up its repeats removes itself; nobody unscheduled it here.
    EXPECT_FALSE(Scheduler::shared().isScheduled(&gauge, "updatePoint"));
}

TEST_F(SchedulerTest, CallbackScheduledDuringTickRunsNextFrame)
{
    static int target;
    Scheduler& scheduler = Scheduler::shared();
    std::vector<std::string> calls;
    scheduler.schedule(&target, "outer", [&](float) {
        calls.push_back("outer");
        // Both callbacks are added while the scheduler is going through its timers. They must wait
        // for the next update, or a callback that schedules another could keep one update going
        // without end.
        scheduler.schedule(&target, "inner", [&](float) { calls.push_back("inner"); }, 0, 0, 0, false);
        scheduler.scheduleUpdate(&target, [&](float) { calls.push_back("update"); }, false);
    }, 0, 0, 0, false);
    tick(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    tick(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "update", "inner"})) << "updates run before timers";
    tick(1);
    // The inner timer was a single shot, while the update callback returns on each frame until it
    // is unscheduled.
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "update", "inner", "update"}));
    // The update callback would otherwise outlive the vector it writes to.
    scheduler.unscheduleAllForTarget(&target);
}

TEST_F(SchedulerTest, TimersMayUnscheduleThemselvesAndOthersWhileTheyRun)
{
    static int a, b;
    Scheduler& scheduler = Scheduler::shared();
    std::vector<std::string> calls;
    scheduler.schedule(&a, "first", [&](float) {
        calls.push_back("first");
        // Removes the timer whose callback is running at this moment, so the scheduler must not
        // destroy it or lose its place in the list.
        scheduler.unschedule(&a, "first");
        // Takes away the next timer before its turn in the same update, which is why "second"
        // never appears in the log.
        scheduler.unscheduleAllForTarget(&b);
    }, 0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&b, "second", [&](float) { calls.push_back("second"); }, 0, Scheduler::kRepeatForever, 0, false);
    scheduler.schedule(&a, "third", [&](float) {
        calls.push_back("third");
        // Re-arming its own key replaces it: the new one counts from now.
        scheduler.schedule(&a, "third", [&](float) { calls.push_back("rearmed"); }, 0.05f, 0, 0, false);
    }, 0, 0, 0, false);
    tick(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    // The new timer was armed during update 1 and needs 0.05 s, or 3 frames, so it fires on update
    // 4. The end of the old single shot must not take its replacement along.
    tick(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "rearmed"}));
    EXPECT_FALSE(scheduler.isScheduled(&a, "third"));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimersUntilResumed)
{
    static int target;
    Scheduler& scheduler = Scheduler::shared();
    int fires = 0;
    scheduler.schedule(&target, "t", [&](float) { ++fires; }, 0.1f, Scheduler::kRepeatForever, 0, false);
    // Half of the 6 frames the interval needs; the other half follows after the resume.
    tick(3);
    scheduler.pauseTarget(&target);
    // Scheduled while paused: starts paused.
    scheduler.schedule(&target, "late", [&](float) { fires += 100; }, 0, 0, 0, false);
    tick(60);
    EXPECT_EQ(fires, 0);
    scheduler.resumeTarget(&target);
    tick(3);
    // One firing of the interval timer plus 100 from the late one. Had the 60 paused frames
    // counted, the interval timer would have fired more than once.
    EXPECT_EQ(fires, 101) << "the paused time does not count";
    scheduler.unscheduleAllForTarget(&target);
}
