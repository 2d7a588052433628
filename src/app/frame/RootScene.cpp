// RootScene: routing. The voice clock runs in portrait: entering it swaps the recorded pixel size
// and switches to a 270 × 480 design space before its first scene is made (scenes take the visible
// size current at their creation); leaving restores landscape first and pushes the title only
// 0.4 s after the orientation request, so the host has turned the screen by then.
#include "app/frame/RootScene.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "shell/LogoScene.hpp"
#include "shell/TitleScene.hpp"
#include "story/player/EventScene.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <optional>

namespace {
// These negative values share GameManager's nextSceneRequest with the story's load numbers. What
// tells the two apart is loadIntoStory, not the sign, so nextSene() must test that flag first.
constexpr int kRequestLogo = -1;
constexpr int kRequestTitle = -2;
constexpr int kRequestEnterVoiceClock = -3;
constexpr int kRequestLeaveVoiceClock = -4;

struct StartRequest {
    int request;
    bool load;
};
// Empty means that no start request is waiting. It has to be set before the root scene is created,
// since init() is where it is read; a second call before then replaces the first.
std::optional<StartRequest> s_startRequest;
} // namespace

void RootScene::setStartRequest(int request, bool load) { s_startRequest = StartRequest{request, load}; }

engine::RefPtr<engine::Scene> RootScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<RootScene> RootScene::create()
{
    return engine::adoptIfInit(new RootScene(), &RootScene::init);
}

// Prepares the request that the first nextSene() will read. Without a start request that is the
// logos, and loadIntoStory keeps the value it had.
bool RootScene::init()
{
    if (!NavigationScene::init()) return false;
    GameManager& manager = GameManager::sharedGameManager();
    manager.nextSceneRequest = kRequestLogo;
    if (s_startRequest) {
        manager.nextSceneRequest = s_startRequest->request;
        manager.loadIntoStory = s_startRequest->load;
        // Emptied once taken, so a root scene made later in the same run starts with the logos
        // again.
        s_startRequest.reset();
    }
    setEnableBackButton(false);
    return true;
}

// Runs on each entry, both the first and each return from a scene above. The request is read when
// the delay has passed, not at entry, so it must be in GameManager by then.
void RootScene::onEnter()
{
    NavigationScene::onEnter();
    scheduleOnce("nextSene", [this](float) { nextSene(); }, kRouteDelaySeconds);
}

// The number is used by Story and TalkMain and ignored by the others. The result may be null, and
// the callers here check for that before pushing.
engine::RefPtr<engine::Scene> RootScene::makeDestination(Destination destination, int number)
{
    switch (destination) {
    case Destination::Logo: return LogoScene::scene();
    case Destination::Title: return TitleScene::scene();
    case Destination::TalkSettingList: return RoraziBaseScreen::makeScene(RoraziBaseScreen::kKindTalkSettingList);
    case Destination::TalkMain: return RoraziBaseScreen::makeScene(RoraziBaseScreen::kKindTalkMain, number);
    case Destination::Story: return EventScene::sceneWithLoadNumber(number);
    }
    return nullptr;
}

// Works on copies of the request and the flag, then resets both after the destination has been
// opened. A value written to them while that scene is being built is therefore overwritten.
// Example: request 3 with load true opens the story with load number 3, while request -2 with load
// false opens the title.
void RootScene::nextSene()
{
    GameManager& manager = GameManager::sharedGameManager();
    const int request = manager.nextSceneRequest;
    const bool load = manager.loadIntoStory;
    engine::log("RootScene::nextSene() - request %d, load %s", request, load ? "true" : "false");

    if (load) {
        if (auto story = makeDestination(Destination::Story, request)) pushNextScene(story.get());
    } else if (request == kRequestLogo) {
        if (auto logo = makeDestination(Destination::Logo)) pushNextScene(logo.get());
    } else if (request == kRequestTitle) {
        pushTitleScene();
    } else if (request == kRequestEnterVoiceClock) {
        enterVoiceClock();
    } else if (request == kRequestLeaveVoiceClock) {
        leaveVoiceClock();
    }
    // Any other request without a load opens nothing; the root waits for the next unwind.

    manager.nextSceneRequest = kRequestLogo;
    manager.loadIntoStory = false;
}

void RootScene::pushTitleScene()
{
    if (auto title = makeDestination(Destination::Title)) pushNextScene(title.get());
}

// The view must be portrait before makeDestination() runs, because the new scene lays itself out
// from the size current at that moment.
void RootScene::enterVoiceClock()
{
    GameManager& manager = GameManager::sharedGameManager();
    manager.stopBackgroundMusic();
    NativeLauncher::orientationDevice(1);
    engine::Size pixels = manager.getPixelSize();
    auto& view = engine::GLView::shared();
    // The swap is made only in what the view receives; nothing is written back to GameManager, and
    // leaveVoiceClock() passes the recorded size on unswapped. Example: a recorded 1920 × 1080
    // gives a frame of 1080 × 1920, which fits 270 × 480 at a scale of 4 on both axes.
    view.setFrameSize({pixels.height, pixels.width});
    view.setDesignResolutionSize({270, 480}, engine::GLView::Policy::ShowAll);

    // The test is whether a character is present, not its value, so character 0 opens the talk
    // screen too. With none, the setting list comes first.
    std::optional<int> character = RoraziUtils::getTalkMainCharacter();
    auto first = character ? makeDestination(Destination::TalkMain, *character)
                           : makeDestination(Destination::TalkSettingList);
    showOverlay(false);
    if (!first) return;
    engine::Director::shared().pushScene(
        engine::TransitionFade::create(kTransitionSeconds, first.get()).get());
}

void RootScene::leaveVoiceClock()
{
    NativeLauncher::orientationDevice(0);
    engine::Size pixels = GameManager::sharedGameManager().getPixelSize();
    auto& view = engine::GLView::shared();
    view.setFrameSize(pixels);
    view.setDesignResolutionSize({480, 270}, engine::GLView::Policy::ShowAll);
    // This wait comes on top of the one in onEnter(), so the title appears about 0.8 s after the
    // root was entered. The title scene is made inside the callback, when the landscape size is
    // already set. nextSene() resets the request in the meantime, which does no harm because
    // pushTitleScene() does not read it.
    scheduleOnce("pushTitleScene", [this](float) { pushTitleScene(); }, kRouteDelaySeconds);
}
