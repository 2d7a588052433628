// ScenarioSelectScene: where a started game chooses its route. Seven route buttons lead to the
// characters' pages (houou's and hakuja's are locked until their endings were seen), the prologue
// button starts a new game, and the heroine's name can be changed at the bottom left. Opened by a
// story that ended (next-story mode), its back goes to the title.
#pragma once

#include "shell/NavigationScene.hpp"

#include <string>

namespace engine {
class LabelBMFont;
}

class ScenarioSelectScene : public NavigationScene {
public:
    enum Tag { kTagMenu = 2 };
    // Inside the menu: the route buttons 1-7 by position, then these.
    enum ItemTag { kTagPrologue = 8, kTagNameChange = 9 };
    static constexpr int kRouteButtonCount = 7;
    static constexpr float kRouteButtonSpacing = 67;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<engine::Scene> sceneWithNextStory();
    static engine::RefPtr<ScenarioSelectScene> create(bool nextStory);
    bool init(bool nextStory);

    void onEnter() override;
    void onBack() override;

    // The route buttons by position; 6 opens houou's page (character 7), 7 hakuja's (6).
    void onChara1() { openCharacter(1); }
    void onChara2() { openCharacter(2); }
    void onChara3() { openCharacter(3); }
    void onChara4() { openCharacter(4); }
    void onChara5() { openCharacter(5); }
    void onChara6() { openCharacter(7); }
    void onChara7() { openCharacter(6); }
    void onPrologue();
    void onNameChange();

    bool isNextStoryMode() const { return m_nextStoryMode; }
    std::string shownName() const;

protected:
    ScenarioSelectScene() = default;

private:
    // A route button, top-left at `position`; none when its pictures are missing.
    engine::RefPtr<engine::MenuItem> getCharaItem(const std::string& normal, const std::string& pressed,
                                                  std::function<void()> action, const engine::Vec2& position);
    void openCharacter(int characterType);

    engine::RefPtr<engine::LabelBMFont> m_nameLabel;
    bool m_nextStoryMode = false;
};
