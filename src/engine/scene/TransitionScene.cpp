#include "engine/scene/TransitionScene.hpp"

#include "engine/base/Log.hpp"

#include <algorithm>

namespace engine {

bool TransitionScene::initWithDuration(float durationSeconds, Scene* incoming)
{
    if (!incoming) {
        log("[Error] -- transition: no incoming scene, no transition created");
        return false;
    }
    if (!Scene::init()) return false;
    m_inScene = incoming;
    m_duration = durationSeconds > 0 ? durationSeconds : 0;
    return true;
}

void TransitionScene::setOutScene(Scene* outgoing, bool cleanupOnExit)
{
    m_outScene = outgoing;
    m_cleanupOutScene = cleanupOnExit;
}

float TransitionScene::progress() const
{
    if (m_duration <= 0) return 1;
    return std::clamp(m_elapsed / m_duration, 0.0f, 1.0f);
}

void TransitionScene::onEnter()
{
    Scene::onEnter();
    if (m_outScene) m_outScene->onExitTransitionDidStart();
    m_inScene->onEnter();
    scheduleUpdate();
    progressChanged(0);
}

void TransitionScene::update(float deltaSeconds)
{
    if (m_finished) return;
    m_elapsed += deltaSeconds;
    // Same tolerance as timed actions: frame intervals summed in float.
    if (m_elapsed + 1e-4f >= m_duration) {
        m_elapsed = m_duration;
        m_finished = true;   // the director swaps scenes after this frame's tick
    }
    // A transition draws by its progress (which scene shows, how far it has come).
    setNeedsRedraw();
    progressChanged(progress());
}

void TransitionScene::onExit()
{
    unscheduleUpdate();
    Scene::onExit();
}

void TransitionScene::cleanup()
{
    Scene::cleanup();
    // The director has exited the outgoing scene itself; let go of both scenes.
    m_outScene.reset();
}

} // namespace engine
