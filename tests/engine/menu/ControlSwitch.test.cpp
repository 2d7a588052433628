// The on/off switch through the real touch dispatcher: taps toggle, drags decide where they are
// let go, cancels and disabled switches change nothing, and the callback hears changes only.
#include "support/InputTestSupport.hpp"
#include "support/EngineTestSupport.hpp"

#include "engine/menu/ControlSwitch.hpp"
#include "engine/render/Sprite.hpp"

using namespace engine;
using enginetest::screenOf;

namespace {
// A sprite with a size but no texture; size is what these tests need from the parts of the switch.
RefPtr<Sprite> box(float w, float h)
{
    auto sprite = Sprite::create();
    sprite->setTextureRect(Rect(0, 0, w, h));
    return sprite;
}

class ControlSwitchTest : public enginetest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_scene = Scene::create();
        start(m_scene);
        // A 100 × 40 track at (240, 135) with a 40-point thumb: off 200..240, on 240..280 on screen.
        m_switch = ControlSwitch::create(box(100, 40).get(), box(100, 40).get(), box(100, 40).get(),
                                         box(40, 40).get(), Node::create().get(), Node::create().get());
        m_switch->setPosition(240, 135);
        // Records the state at each call, so the tests see how often the callback ran as well as
        // what it was told.
        m_switch->setValueChangedCallback([this](ControlSwitch* s) { changes.push_back(s->isOn()); });
        m_scene->addChild(m_switch.get());
        enginetest::runFrames(1);
    }
    static void press(Vec2 p) { TouchDispatcher::shared().handleTouchBegan(1, screenOf(p)); }
    static void drag(Vec2 p) { TouchDispatcher::shared().handleTouchMoved(1, screenOf(p)); }
    static void lift(Vec2 p) { TouchDispatcher::shared().handleTouchEnded(1, screenOf(p)); }

    RefPtr<Scene> m_scene;
    RefPtr<ControlSwitch> m_switch;
    std::vector<bool> changes;
};
} // namespace

TEST_F(ControlSwitchTest, ATapTogglesAndTheThumbMovesToItsEnd)
{
    EXPECT_FALSE(m_switch->isOn());
    // The thumb's centre rests half its width from the track's end: 40 / 2 = 20 when off, 100 - 20
    // = 80 when on.
    EXPECT_FLOAT_EQ(m_switch->getThumb()->getPositionX(), 20);
    // The point lies on the off half, left of 240, and still turns the switch on: a tap flips the
    // state wherever it lands on the track.
    enginetest::tap({230, 135});
    EXPECT_TRUE(m_switch->isOn());
    // isOn changes at once, while the thumb takes some frames to slide. Seven are enough for it to
    // arrive.
    enginetest::runFrames(7);
    EXPECT_FLOAT_EQ(m_switch->getThumb()->getPositionX(), 80);
    enginetest::tap({270, 135});
    EXPECT_FALSE(m_switch->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // 65 points above the centre, where the track reaches only 20.
    enginetest::tap({240, 200});   // off the switch
    EXPECT_FALSE(m_switch->isOn());
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(ControlSwitchTest, ADragDecidesByWhereTheThumbIsLetGo)
{
    const struct {
        float to;
        // The track's middle at x 240 decides: 245 is on, 230 is off. The last drag goes past the
        // track's right end at 290 and still counts as on. The state carries over from one drag to
        // the next, starting from off.
        bool on;
    } drags[] = {{275, true}, {245, true}, {230, false}, {300, true}};
    for (const auto& d : drags) {
        press({220, 135});
        drag({d.to, 135});
        lift({d.to, 135});
        EXPECT_EQ(m_switch->isOn(), d.on) << d.to;
    }
    // The second drag ended on the side it started: no change to report.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
}

TEST_F(ControlSwitchTest, SetOnCancelAndDisabledChangeNothingTheCallbackHears)
{
    m_switch->setOn(true);
    EXPECT_TRUE(m_switch->isOn());
    // No frame has run since setOn, so the thumb must jump to its end here instead of sliding as
    // it does after a tap.
    EXPECT_FLOAT_EQ(m_switch->getThumb()->getPositionX(), 80);
    press({270, 135});
    // Lifting at 205 would turn the switch off. The cancel has to drop the drag and keep the state
    // from before the press.
    drag({205, 135});
    TouchDispatcher::shared().handleTouchCancelled(1, screenOf({205, 135}));
    EXPECT_TRUE(m_switch->isOn());
    m_switch->setEnabled(false);
    enginetest::tap({240, 135});
    EXPECT_TRUE(m_switch->isOn());
    EXPECT_TRUE(changes.empty());
}
