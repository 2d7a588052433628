// LogoScene: the makers' four logos, then the opening movie, then the title. A black curtain
// (tag 10) uncovers each logo: the first 1.0 s after entry, then one every 4.0 s (fade out 1.0,
// hold 2.0, fade in 1.0, sequence tag 15). From the second logo on, a tap skips to the next; the
// first cannot be skipped. After the fourth comes movie 1 (tag 11); when it ends, the title
// replaces this scene through a 1.0 s fade. A picture or the movie that is missing is left out.
#pragma once

#include "engine/input/GestureLayer.hpp"
#include "stage/EventMovieNode.hpp"

namespace engine {
class Scene;
}

class LogoScene : public engine::GestureLayer, public EventMovieNodeDelegate {
public:
    enum Tag { kTagLogo = 1, kTagCurtain = 10, kTagMovie = 11, kTagCurtainSequence = 15 };
    static constexpr int kLogoCount = 4;
    static constexpr int kOpeningMovie = 1;
    static constexpr float kFirstLogoSeconds = 1.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr float kToTitleSeconds = 1.0f;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<LogoScene> create();
    bool init();

    void onEnter() override;
    void logoStart();
    void movieStart();
    void eventMovieNodeDidFinished(EventMovieNode* node) override;
    void xtTouchesEnded(const engine::Vec2& point) override;

    int getLogoIndex() const { return m_logoIndex; }

protected:
    LogoScene() = default;

private:
    void goToTitle();

    int m_logoIndex = 0;   // how many logos have been shown
    bool m_movieStarted = false;
};
