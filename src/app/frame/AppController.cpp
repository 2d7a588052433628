// AppController: the search paths come from the host (internal resources first, then external
// storage when the host reports it mounted) and replace whatever was set before; so does the
// writable directory, which a phone host knows and the game does not.
#include "app/frame/AppController.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "app/frame/LoadingScene.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/CharaInfoScene.hpp"
#include "shell/HelpDetailScene.hpp"
#include "shell/HelpScene.hpp"
#include "shell/ManualScene.hpp"
#include "shell/SaveScene.hpp"
#include "shell/ScenarioSelectScene.hpp"
#include "shell/SettingScene.hpp"
#include "shell/YougoScene.hpp"
#include "story/player/EventScene.hpp"

#include <string>
#include <vector>

bool AppController::run() { return applicationDidFinishLaunching(); }

bool AppController::applicationDidFinishLaunching()
{
    auto& director = engine::Director::shared();
    auto& view = engine::GLView::shared();
    view.setDesignResolutionSize({kDesignWidth, kDesignHeight}, engine::GLView::Policy::ShowAll);
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameSeconds);

    std::vector<std::string> searchPaths;
    std::string internal = NativeLauncher::getResourceDirectory().value_or("");
    engine::log("NativeLauncher::getResourceDirectory() = %s", internal.c_str());
    if (!internal.empty()) searchPaths.push_back(internal);
    if (NativeLauncher::isMountSdcard()) {
        std::string external = NativeLauncher::getResourceDirectoryForSD().value_or("");
        engine::log("NativeLauncher::getResourceDirectoryForSD() = %s", external.c_str());
        if (!external.empty()) searchPaths.push_back(external);
    }
    engine::FileUtils::shared().setSearchPaths(searchPaths);

    // Before the loading scene: it reads the settings and opens the database there.
    auto& files = engine::FileUtils::shared();
    std::string writable = NativeLauncher::getWritableDirectory().value_or("");
    engine::log("NativeLauncher::getWritableDirectory() = %s", writable.c_str());
    if (!writable.empty()) files.setWritablePath(writable);
    else if (files.writablePath().empty())
        engine::log("[Error] -- the host gave no writable directory: saves, settings and the voice clock "
                    "database are not kept");

    EventScene::setScreenMaker("settings", [] { return SettingScene::scene(); });
    EventScene::setScreenMaker("glossary", [] { return YougoScene::scene(); });
    EventScene::setScreenMaker("manual", [] { return ManualScene::scene(); });
    // Saving keeps the snapshot of the story the screen opens over; without one nothing opens.
    EventScene::setScreenMaker("save", []() -> engine::RefPtr<engine::Scene> {
        EventScene* story = SaveScene::storyIn(engine::Director::shared().getTopScene());
        auto snapshot = story ? story->getBackupData() : std::nullopt;
        return snapshot ? SaveScene::sceneWithBackup(&*snapshot) : nullptr;
    });
    EventScene::setScreenMaker("load", [] { return SaveScene::sceneWithBackup(nullptr); });
    EventScene::setScreenMaker("help", [] { return HelpScene::scene(); });
    NavigationScene::setHelpOverlayMaker([](int helpNumber) -> engine::RefPtr<engine::Node> {
        return HelpDetailScene::createWithOverlayHelpNumber(helpNumber);
    });
    // Where a story's end leads: the scenario select after the prologue, and the character page
    // of the route being played after its first part.
    EventScene::setScreenMaker("scenario select", [] { return ScenarioSelectScene::sceneWithNextStory(); });
    EventScene::setScreenMaker("character page",
                               [] { return CharaInfoScene::sceneWithNextStory(GameDataUtil::getNowCharacterType()); });

    if (auto loading = LoadingScene::scene()) director.runWithScene(loading.get());
    else engine::log("[Error] -- the loading scene could not be built: nothing to run");

    GameManager::sharedGameManager().setPixelSize(view.getFrameSize());
    return true;
}

void AppController::applicationDidEnterBackground()
{
    // A skip running when the player leaves is cancelled, so the story is not far ahead on return.
    if (engine::Scene* running = engine::Director::shared().getRunningScene())
        if (auto* story = dynamic_cast<EventScene*>(running->getChildByTag(EventScene::kLayerTag))) story->stopSkip();
    engine::Director::shared().stopAnimation();
    engine::log("enter background");
}

void AppController::applicationWillEnterForeground()
{
    engine::Director::shared().startAnimation();
    engine::log("enter foreground");
}
