// TitleScene: the title over smoke, petals and sparks and the title music. A tap anywhere opens
// the main menu and greets the player with one of the seven title calls, drawn at random (so
// --seed fixes it). Untouched for 80 s, it goes back to the logos and the opening movie; every
// entry (also coming back from the main menu) restarts that count and the music, unless the
// title music is still the one playing. The hardware back key quits the game.
#pragma once

#include "shell/NavigationScene.hpp"

#include <string>

class TitleScene : public NavigationScene {
public:
    enum Tag { kTagIdleTimer = 10 };
    static constexpr int kTitleMusic = 0;
    static constexpr float kMusicDelaySeconds = 0.5f;
    static constexpr float kIdleSeconds = 80;
    static constexpr int kTitleCallCount = 7;
    // The voice numbers of the calls; the first digit is the route character.
    static constexpr int kTitleCalls[kTitleCallCount] = {11364, 21691, 31247, 41177, 51185, 60509, 70872};

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<TitleScene> create();
    bool init();

    // A particle system from its description, kept running; none when the file is missing.
    void addParticle(const std::string& path, const engine::Vec2& position, float scale);
    void playBgm();
    void turnLogo();

    void onEnter() override;
    void xtTouchesEnded(const engine::Vec2& point) override;
    void keyBackClicked() override;

    // "voice/%07d.sg" of a title call.
    static std::string titleCallPath(int voiceNumber);

protected:
    TitleScene() = default;

private:
    void playTitleCall();

    bool m_leaving = false;   // the tap that opens the main menu was taken
};
