// RoraziStandInScreen: stands in for a voice clock screen that is not built yet (the alarm
// screens). It is a real voice clock screen of its kind: background, header, the kind's title,
// its back button and footer, so the frame's moves can be played and tested.
// Logs "[Placeholder] voice clock <kind> screen entered" on every entry.
#pragma once

#include "voiceclock/RoraziBaseScreen.hpp"

class RoraziStandInScreen : public RoraziBaseScreen {
public:
    static engine::RefPtr<engine::Scene> scene(int kind, int parameter);
    static engine::RefPtr<RoraziStandInScreen> create(int kind, int parameter);
    bool initWithKind(int parameter);

    void onEnter() override;

    // "talk setting list", "alarm list", ...
    static std::string kindName(int kind);

protected:
    explicit RoraziStandInScreen(int kind) : RoraziBaseScreen(kind) {}
};
