// The slider: a value from a touch, a touch rectangle wider than the track, nothing while
// disabled, and a range of one value that no longer divides by zero.
#include "WidgetTestSupport.hpp"

#include "engine/input/Touch.hpp"
#include "ui/VNSliderView.hpp"

using namespace engine;

namespace {

class VNSliderViewTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        if (IsSkipped()) return;
        writePicture("track.pg", 400, 20, {80, 80, 80, 255});   // 150 points at 0.375
        writePicture("knob.pg", 40, 40, {255, 255, 255, 255});  // 15 points
        writePicture("fill.pg", 400, 20, {200, 60, 60, 255});
    }
    // A slider with its track's centre at (240, 135), enabled.
    VNSliderView& addSlider(float minimum, float maximum)
    {
        m_slider = VNSliderView::createWithFiles("track.pg", "knob.pg", "fill.pg", [this](VNSliderView* s) {
            record("value " + std::to_string(s->getValue()));
        });
        EXPECT_TRUE(m_slider);
        m_slider->setPosition(240, 135);
        m_slider->setMinimumValue(minimum);
        m_slider->setMaximumValue(maximum);
        m_slider->setEnabled(true);
        screen().addChild(m_slider.get());
        return *m_slider;
    }
    RefPtr<VNSliderView> m_slider;
};

} // namespace

TEST_F(VNSliderViewTest, ATapAtTheCentreJumpsToTheMiddleValueWithOneCall)
{
    VNSliderView& slider = addSlider(0, 999);
    slider.setJumpToTap(true);
    tap({240, 135});
    EXPECT_FLOAT_EQ(slider.getValue(), 499.5f);
    EXPECT_EQ(timeline, (std::vector<std::string>{"value 499.500000"}));
    EXPECT_FLOAT_EQ(slider.getKnob()->getPositionX(), 0);
    EXPECT_NEAR(slider.getFill()->getScaleX(), 0.5f * 0.375f, 1e-6);
    EXPECT_FALSE(slider.isTracking());
}

TEST_F(VNSliderViewTest, TheTouchRectangleIsWiderThanTheTrackAndFortyFivePointsEachWay)
{
    VNSliderView& slider = addSlider(0, 100);
    EXPECT_FLOAT_EQ(slider.getTrackWidth(), 150);
    struct Case {
        Vec2 at;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true},     {{89.9f, 0}, true}, {{90.1f, 0}, false}, {{-89.9f, 44.9f}, true},
                          {{0, 45.1f}, false}, {{0, -45.1f}, false}, {{-90.1f, 0}, false}};
    for (const Case& c : cases) EXPECT_EQ(slider.containsPoint(c.at), c.inside) << c.at.x << "," << c.at.y;

    // Beyond the track's ends the value stops at the range's ends.
    slider.setJumpToTap(true);
    tap({240 + 85, 135});
    EXPECT_FLOAT_EQ(slider.getValue(), 100);
    tap({240 + 95, 135});   // outside: not taken
    EXPECT_EQ(timeline.size(), 1u);
}

TEST_F(VNSliderViewTest, WithoutJumpToTapOnlyTheKnobStartsADragThatEndsOutsideTheRectangle)
{
    VNSliderView& slider = addSlider(0, 100);
    slider.setValue(50);   // knob at the centre
    timeline.clear();
    tap({240 + 30, 135});
    EXPECT_TRUE(timeline.empty());
    down({240, 135});
    move({240 + 37.5f, 140});
    EXPECT_FLOAT_EQ(slider.getValue(), 75);
    move({240 + 37.5f, 135 + 60});   // out of the rectangle: the drag ends
    move({240 - 75, 135});
    up({240 - 75, 135});
    EXPECT_FLOAT_EQ(slider.getValue(), 75);

    slider.setDragAnywhere(true);
    down({240 + 37.5f, 135});
    move({240 + 37.5f, 135 + 60});
    move({240 - 75, 135 + 60});
    up({240 - 75, 135 + 60});
    EXPECT_FLOAT_EQ(slider.getValue(), 0);
}

TEST_F(VNSliderViewTest, ADisabledOrHiddenSliderIgnoresTouchesAndValues)
{
    VNSliderView& slider = addSlider(0, 100);
    slider.setJumpToTap(true);
    slider.setEnabled(false);
    tap({240, 135});
    slider.setValue(30);
    slider.setEnabled(true);
    slider.setVisible(false);
    tap({240, 135});
    EXPECT_TRUE(timeline.empty());
    EXPECT_FLOAT_EQ(slider.getValue(), 0);
}

// Fault guarded: a range of one value divided by zero and put the knob nowhere.
TEST_F(VNSliderViewTest, ARangeOfOneValueRestsAtTheLeftWithTheMinimum)
{
    VNSliderView& slider = addSlider(7, 7);
    slider.setValue(9);
    EXPECT_FLOAT_EQ(slider.getValue(), 7);
    EXPECT_FLOAT_EQ(slider.getKnob()->getPositionX(), -75);
    slider.setValueByX(40);
    EXPECT_FLOAT_EQ(slider.getValue(), 7);
}
