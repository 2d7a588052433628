/*
 * Checks that a hovering pointer is offered to the most recently added handler first and passed on
 * until one takes it. The handlers log what they hear and give a fixed answer, and the
 * dispatcher's result tells whether anyone took the pointer.
 */
#include "engine/input/HoverDispatcher.hpp"

#include "support/EngineTestSupport.hpp"
#include "support/InputTestSupport.hpp"

using namespace engine;
using HoverDispatcherTest = enginetest::EngineTest;

namespace {
class Hovering : public HoverHandler {
public:
    Hovering(std::vector<std::string>* log, std::string name, bool takes)
        : m_log(log), m_name(std::move(name)), m_takes(takes) {}
    bool pointerHovered(const Vec2& p) override
    {
        m_log->push_back(m_name + " " + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
        return m_takes;
    }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
    bool m_takes;
};
} // namespace

TEST_F(HoverDispatcherTest, ThePointerIsOfferedNewestFirstInDesignPoints)
{
    start(Scene::create());
    std::vector<std::string> log;
    HoverDispatcher& hover = HoverDispatcher::shared();
    {
        // Both handlers live in this inner scope while the log lives outside it. `passing` is
        // still registered when the scope ends, so the last check covers removal by destruction.
        Hovering screen(&log, "screen", true);
        Hovering passing(&log, "passing", false);
        hover.addHandler(&screen);
        hover.addHandler(&passing);
        // The host reports screen pixels (1280 × 720 here); handlers hear design points.
        EXPECT_TRUE(hover.handleHover(enginetest::screenOf({240, 202})));
        EXPECT_EQ(log, (std::vector<std::string>{"passing 240,202", "screen 240,202"}));
        hover.removeHandler(&screen);
        // This entry point takes design points directly, with no conversion from pixels. Only
        // `passing` is left, and it declines, so the result is false.
        EXPECT_FALSE(hover.handleHoverAtDesign({10, 20}));
    }
    // Destroyed handlers left by themselves.
    log.clear();
    EXPECT_FALSE(hover.handleHoverAtDesign({10, 20}));
    EXPECT_TRUE(log.empty());
}
