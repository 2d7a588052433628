// The voice clock's switch: its pictures and words, and SESY006 after its own handling.
#include "VoiceClockScreenTest.hpp"

#include "support/InputTestSupport.hpp"

#include "engine/input/TouchDispatcher.hpp"
#include "engine/text/LabelTTF.hpp"
#include "voiceclock/RoraziSwitch.hpp"

#include <gtest/gtest.h>

using namespace engine;
using voiceclocktest::ScreenTest;

// Runs one switch in a live scene: it reads the two labels back, then flips the switch with a tap
// and drags it without a flip. Value callbacks and sounds go into one shared timeline, so each
// timeline check also proves their order and covers all that happened since the start.
TEST_F(ScreenTest, SwitchShowsItsWordsAndPlaysItsSoundAfterItsOwnHandling)
{
    auto scene = Scene::create();
    start(scene.get());
    auto control = RoraziSwitch::create();
    ASSERT_NE(control, nullptr);
    control->setPosition(135, 240);
    control->setValueChangedCallback([this](ControlSwitch* s) { timeline.push_back(s->isOn() ? "on" : "off"); });
    scene->addChild(control.get());
    frames(1);

    std::vector<std::string> words;
    for (const auto& child : control->getChildren())
        if (auto* label = dynamic_cast<LabelTTF*>(child.get())) {
            words.push_back(label->getString());
            EXPECT_FLOAT_EQ(label->getFontSize(), 20);
            EXPECT_NE(label->getFontPath().find("roraziTtf.ttf"), std::string::npos);
        }
    EXPECT_EQ(words, (std::vector<std::string>{"入", "切"}));

    // Setting the value from code leaves no "on" in the timeline checked after the tap.
    control->setOn(true);
    EXPECT_TRUE(control->isOn());
    tap({135, 240});
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(timeline, (std::vector<std::string>{"off", "sound 6"}));
    // A drag that ends on the side it began changes nothing, and still sounds.
    down({100, 240});
    // Both ends of the drag, 100 and 125, lie left of the switch's position at 135, so only a
    // sound is added.
    TouchDispatcher::shared().handleTouchMoved(1, enginetest::screenOf({125, 240}));
    up({125, 240});
    EXPECT_FALSE(control->isOn());
    EXPECT_EQ(timeline, (std::vector<std::string>{"off", "sound 6", "sound 6"}));
}
