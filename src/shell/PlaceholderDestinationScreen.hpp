// PlaceholderDestinationScreen: stands in for a screen that is not built yet:
// the extras' music room and story replay. It is a real navigation screen, so routing, pushes,
// the back button and the overlays can be played and tested.
//
// Buttons (a column at x = W/2, button i centred at y = H − 65 − 30·i, 200 × 24 points):
//   0 "push a screen"   1 "title (-2)"   2 "logos (-1)"   3 "voice clock (-3)"
//   4 "new game (load -1)"   5 "cover without fade".
// Each screen logs "[Placeholder] <kind> screen ..." when built, "... screen entered" on every
// entry, "[Placeholder] <button>" when a button acts, and every touch that reaches it unclaimed
// as "[Placeholder] touch ended at x y".
#pragma once

#include "shell/NavigationScene.hpp"

class PlaceholderDestinationScreen : public NavigationScene {
public:
    enum class Kind {
        Pushed,
    };

    static constexpr float kButtonWidth = 200;
    static constexpr float kButtonHeight = 24;
    static constexpr float kFirstButtonFromTop = 65;
    static constexpr float kButtonSpacing = 30;

    // `number`: the depth (Pushed).
    static engine::RefPtr<engine::Scene> scene(Kind kind, int number);
    static engine::RefPtr<PlaceholderDestinationScreen> create(Kind kind, int number);
    bool init(Kind kind, int number);

    void onEnter() override;
    void xtTouchesEnded(const engine::Vec2& point) override;

    // "pushed 2".
    std::string describe() const;
    std::string headerText() const;

protected:
    PlaceholderDestinationScreen() = default;

private:
    void addButtons();

    Kind m_kind = Kind::Pushed;
    int m_number = 0;
};
