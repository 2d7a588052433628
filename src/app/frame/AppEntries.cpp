// AppEntries: the first nativeInit launches; a later one rebuilds everything that lived in the
// lost GL context (state cache, programs, primitives, textures) before any node draws again, then
// tells the engine's buffer-holding nodes through "event_come_to_foreground".
#include "app/frame/AppEntries.hpp"

#include "app/frame/AppController.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/NotificationCenter.hpp"
#include "engine/render/ContextRecovery.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "stage/CustomShaders.hpp"
#include "story/player/EventScene.hpp"

#include <memory>

namespace {
void* s_hostVirtualMachine = nullptr;
std::unique_ptr<AppController> s_controller;
} // namespace

int applicationDidLoadLibrary(void* hostVirtualMachine)
{
    s_hostVirtualMachine = hostVirtualMachine;
    return kHostInterfaceVersion;
}

void* applicationHostVirtualMachine() { return s_hostVirtualMachine; }

AppController* applicationController() { return s_controller.get(); }

void nativeInit(int width, int height)
{
    if (s_controller) {
        engine::log("nativeInit: GL context recreated (%dx%d), reloading GL resources", width, height);
        // State cache, the engine's programs, textures and GL defaults; then the game's programs,
        // made anew under their keys (the story's sepia nodes pick them up on the host's refresh).
        engine::recoverLostContext();
        reloadCustomShaders();
        engine::NotificationCenter::shared().postNotification("event_come_to_foreground");
        return;
    }
    engine::GLView::shared().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
    s_controller = std::make_unique<AppController>();
    s_controller->run();
}

void nativeRefreshEventScene()
{
    if (!GameManager::sharedGameManager().inStoryScene) return;
    // The story stage takes its sepia look again, with the programs made anew in nativeInit.
    engine::Scene* running = engine::Director::shared().getRunningScene();
    if (auto* story = running ? dynamic_cast<EventScene*>(running->getChildByTag(EventScene::kLayerTag)) : nullptr)
        story->refreshStageLook();
}
