// RootScene: the navigation screen at the bottom of the scene stack for the whole run. Every time
// the stack unwinds to it, it opens what GameManager's nextSceneRequest (and loadIntoStory) ask
// for, 0.4 s after its entry, then resets the request to −1 (the logos) and loadIntoStory to false.
// The destinations are made in one place (makeDestination), so each later screen replaces one line.
#pragma once

#include "shell/NavigationScene.hpp"

class RootScene : public NavigationScene {
public:
    static constexpr float kRouteDelaySeconds = 0.4f;

    enum class Destination { Logo, Title, TalkSettingList, TalkMain, Story };

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RootScene> create();
    // The first request, taken once by the next root scene made instead of −1 (the logos): the
    // program's --load and --voice-clock.
    static void setStartRequest(int request, bool load);
    bool init();

    void onEnter() override;
    void nextSene();
    void pushTitleScene();

    // The scene that shows a destination; `number` is the load number (story) or the character
    // (talk screen).
    static engine::RefPtr<engine::Scene> makeDestination(Destination destination, int number = 0);

protected:
    RootScene() = default;

private:
    void enterVoiceClock();
    void leaveVoiceClock();
};
