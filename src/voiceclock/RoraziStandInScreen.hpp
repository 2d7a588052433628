// RoraziStandInScreen: stands in for a voice clock screen whose own issue has not landed yet (the
// talk character choice, the alarm screens, the gallery, the voice lists). It is a real voice
// clock screen of its kind: background, header, the kind's title, its back button and footer, so
// the frame's moves can be played and tested. The talk character choice (kind 0) has one button
// per character (the story must have opened characters 5 and 6) that does what choosing does:
// store "TalkMainCharacter" and fade through white to that character's talk screen.
// Logs "[Placeholder] voice clock <kind> screen entered" on every entry.
#pragma once

#include "voiceclock/RoraziBaseScreen.hpp"

class RoraziStandInScreen : public RoraziBaseScreen {
public:
    static constexpr int kCharacterButtonTag = 200;   // + the character index
    static constexpr float kCharacterButtonScale = 0.36f;

    static engine::RefPtr<engine::Scene> scene(int kind, int parameter);
    static engine::RefPtr<RoraziStandInScreen> create(int kind, int parameter);
    bool initWithKind(int parameter);

    // The talk character choice's button: the character index is the button's tag − 200.
    void onClickSetting(engine::MenuItem* button);
    void onEnter() override;

    // "talk setting list", "alarm list", ...
    static std::string kindName(int kind);

protected:
    explicit RoraziStandInScreen(int kind) : RoraziBaseScreen(kind) {}

private:
    void addCharacterButtons();
};
