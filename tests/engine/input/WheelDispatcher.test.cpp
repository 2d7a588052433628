// The wheel goes to handlers in priority order until one takes it.
#include "engine/input/WheelDispatcher.hpp"

#include "support/InputTestSupport.hpp"
#include "support/EngineTestSupport.hpp"

using namespace engine;

namespace {

class Recorder : public WheelHandler {
public:
    Recorder(std::string name, std::vector<std::string>* log, bool takes) : m_name(std::move(name)), m_log(log), m_takes(takes) {}
    // The casts cut towards zero, so 119.9 would be logged as 119. Test points therefore have to
    // survive the conversion to screen pixels and back.
    bool wheelScrolled(const Vec2& point, float notches) override
    {
        m_log->push_back(m_name + " " + std::to_string(static_cast<int>(point.x)) + " " +
                         std::to_string(static_cast<int>(notches)));
        // Runs after the entry is logged and before the answer is given, so a test can change the
        // registrations in the middle of a turn. Calling an empty std::function would throw, hence
        // the check.
        if (onWheel) onWheel();
        return m_takes;
    }
    std::function<void()> onWheel;

private:
    std::string m_name;
    std::vector<std::string>* m_log;
    bool m_takes;
};

class WheelDispatcherTest : public enginetest::EngineTest {};

} // namespace

TEST_F(WheelDispatcherTest, LowerPrioritiesAndLaterRegistrationsHearItFirstUntilOneTakesIt)
{
    std::vector<std::string> log;
    Recorder late("late", &log, false), early("early", &log, false), first("first", &log, false),
        taker("taker", &log, true), never("never", &log, true);
    auto& wheel = WheelDispatcher::shared();
    // Registered out of order on purpose: by priority the turn goes to -129, 0, 0, 1 and 5. `late`
    // precedes `early` because it was added later at the same priority. `taker` accepts, so
    // `never` is not asked.
    wheel.addHandler(&never, 5);
    wheel.addHandler(&early, 0);
    wheel.addHandler(&taker, 1);
    wheel.addHandler(&late, 0);
    wheel.addHandler(&first, -129);
    EXPECT_TRUE(wheel.handleWheel(enginetest::screenOf({120, 50}), 2));
    EXPECT_EQ(log, (std::vector<std::string>{"first 120 2", "late 120 2", "early 120 2", "taker 120 2"}));
    // The handlers are locals of this test and are taken out before they go.
    wheel.removeAllHandlers();
}

TEST_F(WheelDispatcherTest, AHandlerRemovedDuringATurnHearsNothingMore)
{
    std::vector<std::string> log;
    Recorder a("a", &log, false), b("b", &log, true);
    auto& wheel = WheelDispatcher::shared();
    wheel.addHandler(&b, 1);
    wheel.addHandler(&a, 0);
    // `b` would take the wheel at its turn, but `a` comes first and removes it. Nobody is left to
    // accept, so the result is false.
    a.onWheel = [&] { wheel.removeHandler(&b); };
    EXPECT_FALSE(wheel.handleWheel(enginetest::screenOf({10, 10}), 1));
    EXPECT_EQ(log, (std::vector<std::string>{"a 10 1"}));
    EXPECT_FALSE(wheel.isRegistered(&b));
    EXPECT_FALSE(wheel.handleWheel(enginetest::screenOf({10, 10}), 0));   // no turn at all
    wheel.removeAllHandlers();
}
