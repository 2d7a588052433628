// RoraziSwitch: the voice clock's on/off switch: the engine's switch built from
// "crono/ui/switch_bg.pg" (the track), "switch_on.pg", "switch_off.pg" and "switch_thumb.pg", with
// the labels "入" and "切" in "roraziTtf.ttf" at size 20. When a touch on it ends it plays SESY006,
// after the switch has handled the touch (so the sound follows the new state).
#pragma once

#include "engine/menu/ControlSwitch.hpp"

class RoraziSwitch : public engine::ControlSwitch {
public:
    static constexpr int kSwitchSound = 6;
    static constexpr float kLabelSize = 20;

    // None when a picture is missing (logged).
    static engine::RefPtr<RoraziSwitch> create();
    void touchEnded(engine::Touch* touch) override;

protected:
    RoraziSwitch() = default;
};
