// PlaceholderDestinationScreen: stands in for a screen that is not built yet: the main menu's
// destinations (name entry, scenario select, extras, help) and the character page
// a route's first part leads to. It is a real navigation screen, so
// routing, pushes, the back button and the overlays can be played and tested; RootScene and
// MainMenuScene replace one kind at a time with the real screen.
//
// Buttons (a column at x = W/2, button i centred at y = H − 65 − 30·i, 200 × 24 points):
//   0 "push a screen"   1 "title (-2)"   2 "logos (-1)"   3 "voice clock (-3)"
//   4 "new game (load -1)"   5 "cover without fade".
// The scenario select and the character page add a column at x = W − 60 (100 × 24 points, the
// same rows and two more): "load 100" … "load 106", the routes' first parts; and, at x = 60, the
// second part "load 200 + type − 1" of each route whose first part saved it (slot 200 + type − 1),
// for the character page only its own route's. In next-story mode (a story led there) back goes
// to the title.
// Each screen logs "[Placeholder] <kind> screen ..." when built, "... screen entered" on every
// entry, "[Placeholder] <button>" when a button acts, and every touch that reaches it unclaimed
// as "[Placeholder] touch ended at x y".
#pragma once

#include "shell/NavigationScene.hpp"

namespace engine {
class Menu;
}

class PlaceholderDestinationScreen : public NavigationScene {
public:
    enum class Kind {
        Pushed,
        NameEntry,
        ScenarioSelect,
        CharaInfo,
        Extras,
        Help,
    };

    static constexpr float kButtonWidth = 200;
    static constexpr float kButtonHeight = 24;
    static constexpr float kFirstButtonFromTop = 65;
    static constexpr float kButtonSpacing = 30;
    static constexpr float kLoadButtonWidth = 100;
    static constexpr float kLoadColumnFromRight = 60;
    static constexpr float kSecondPartColumnX = 60;
    static constexpr int kFirstRouteLoad = 100;
    static constexpr int kFirstSecondPartLoad = 200;
    static constexpr int kRouteCount = 7;

    // `number`: the depth (Pushed), the character type 1-7 (CharaInfo).
    static engine::RefPtr<engine::Scene> scene(Kind kind, int number);
    static engine::RefPtr<PlaceholderDestinationScreen> create(Kind kind, int number);
    bool init(Kind kind, int number);

    void setNextStoryMode(bool on) { m_nextStoryMode = on; }
    bool isNextStoryMode() const { return m_nextStoryMode; }

    void onEnter() override;
    void onBack() override;
    void xtTouchesEnded(const engine::Vec2& point) override;

    // "pushed 2", "name entry", "scenario select", "chara info 3", "extras", "help".
    std::string describe() const;
    std::string headerText() const;

protected:
    PlaceholderDestinationScreen() = default;

private:
    void addButtons();
    void addRouteLoads(engine::Menu& menu);

    Kind m_kind = Kind::Pushed;
    int m_number = 0;
    bool m_nextStoryMode = false;
};
