// StoryStandInScreen: what the story's menu opens in place of a screen that is not built yet
// (save, load, settings, glossary, help, manual). It names the screen, logs
// "[Placeholder] <name> screen entered" when it appears, and its back button (top right) pops it
// with the story's 0.3 s fade, so the story's re-entry runs as it will for the real screen.
#pragma once

#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"

#include <string>

class StoryStandInScreen : public engine::LayerColor {
public:
    static constexpr float kFadeSeconds = 0.3f;

    static engine::RefPtr<engine::Scene> scene(const std::string& name);
    static engine::RefPtr<StoryStandInScreen> create(const std::string& name);
    bool init(const std::string& name);

    void onEnter() override;
    void onBack();

    const std::string& getName() const { return m_name; }

protected:
    StoryStandInScreen() = default;

private:
    std::string m_name;
    bool m_leaving = false;
};
