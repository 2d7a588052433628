// LoadingScene: the first screen. It prepares everything the game needs in a few short steps, one
// per call of loadingStart(), each in its own frame with a 0.1 s pause between them so the
// spinner keeps turning; then it replaces itself with the root scene.
// Steps: 0 game data, 1 the voice clock's tables and play history, 2 the custom shaders,
// 3 the text font's atlas; any later call ends the loading.
#pragma once

#include "engine/scene/Layer.hpp"

namespace engine {
class Scene;
}

class LoadingScene : public engine::Layer {
public:
    static constexpr float kFirstStepDelaySeconds = 0.2f;
    static constexpr float kStepPauseSeconds = 0.1f;
    static constexpr float kSpinnerFrameSeconds = 1.0f;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<LoadingScene> create();
    bool init();

    void onEnter() override;
    void loadingStart();
    void loadingEnd();

protected:
    LoadingScene() = default;

private:
    int m_step = 0;
};
