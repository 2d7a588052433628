// OmakeMenuScene: the extras menu: the picture album, the story replay and the music room. On
// entry it first announces each bonus still newly earned from the memory events, one box at a
// time in rule order; the buttons and the back button appear once no bonus is left to announce.
// A rule whose still definition does not resolve is skipped with a log line, and each rule is
// granted at most once per menu, so a flag that cannot be stored is not announced again.
#pragma once

#include "shell/NavigationScene.hpp"

#include <array>

class OmakeMenuScene : public NavigationScene {
public:
    enum Tag { kTagMenu = 1, kTagBox = 10, kTagLeavingBox = 999 };
    enum ButtonTag { kStills = 101, kStories, kSounds };
    static constexpr float kBoxFadeSeconds = 0.2f;
    static constexpr int kBoxZ = 20;

    struct BonusRule {
        const char* still;                     // definition of the bonus still's album row
        std::array<const char*, 4> events;     // memory-event flags that must all be set (null: unused)
        const char* message;
    };
    static constexpr int kBonusRuleCount = 8;
    static const std::array<BonusRule, kBonusRuleCount>& bonusRules();

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<OmakeMenuScene> create();
    bool init();

    void onStills();
    void onStories();
    void onSounds();

    // Grants the first due bonus: sets its album flag, saves the memory data and shows its box.
    // With none due the menu is shown. True when a box was shown.
    bool checkStillOpen();

    void xtTouchesEnded(const engine::Vec2& point) override;
    void onEnter() override;

protected:
    OmakeMenuScene() = default;

private:
    void showBox(const char* message);
    void showMenu();

    std::array<bool, kBonusRuleCount> m_ruleDone{};   // granted or skipped in this menu
};
