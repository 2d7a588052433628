// Shared by the engine's scene, action and input tests: a clean director, a 480×270 design
// space on a 1280×720 frame, no GL context, and a helper to run frames.
#pragma once

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace enginetest {

inline void runFrames(int frames)
{
    for (int i = 0; i < frames; ++i) engine::Director::shared().mainLoop();
}

// A scene that writes its entries, exits and per-frame updates into a shared log.
class RecordingScene : public engine::Scene {
public:
    static engine::RefPtr<RecordingScene> create(const std::string& name, std::vector<std::string>* events)
    {
        auto scene = engine::RefPtr<RecordingScene>::adopt(new RecordingScene());
        scene->init();
        scene->m_name = name;
        scene->m_events = events;
        return scene;
    }
    void onEnter() override
    {
        engine::Scene::onEnter();
        m_events->push_back("enter " + m_name);
    }
    void onExit() override
    {
        engine::Scene::onExit();
        m_events->push_back("exit " + m_name);
    }
    void update(float) override { ++updates; }
    int updates = 0;

private:
    std::string m_name;
    std::vector<std::string>* m_events = nullptr;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::logging::setQuiet(true);
        resetEngine();
    }
    void TearDown() override { resetEngine(); }

    static void resetEngine()
    {
        engine::Director::shared().reset();
        engine::GLView& view = engine::GLView::shared();
        view.setContext(nullptr);
        view.setFrameSize({1280, 720});
        view.setDesignResolutionSize({480, 270});
    }

    // Entry and exit records of RecordingScenes; outlives the scenes the director still holds.
    std::vector<std::string> events;

    // Runs `scene` as the first scene and applies it.
    static engine::Scene* start(const engine::RefPtr<engine::Scene>& scene)
    {
        engine::Director::shared().runWithScene(scene.get());
        runFrames(1);
        return scene.get();
    }
};

} // namespace enginetest
