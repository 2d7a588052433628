// TransitionScene: a scene that shows the change from the outgoing to the incoming scene over a
// duration. The director runs it in place of the incoming scene: at its start the incoming
// scene enters and the outgoing one is told its exit began; at its end the director exits the
// outgoing scene and makes the incoming one the running scene. Subclasses draw the two scenes
// their own way in visit(), from progress() in 0..1 (fade now; slides and flips can follow).
#pragma once

#include "engine/scene/Scene.hpp"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }
    float progress() const;
    bool isFinished() const { return m_finished; }

    void onEnter() override;
    void onExit() override;
    void update(float deltaSeconds) override;
    void cleanup() override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float durationSeconds, Scene* incoming);
    // Called every frame with the new progress, after it advanced.
    virtual void progressChanged(float t) { (void)t; }

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0;
    float m_elapsed = 0;
    bool m_finished = false;

private:
    friend class Director;
    // Set by the director when the transition starts; null when nothing was running.
    void setOutScene(Scene* outgoing, bool cleanupOnExit);
    bool m_cleanupOutScene = false;
};

} // namespace engine
