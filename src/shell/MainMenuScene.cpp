/*
 * Builds the main menu as one tagged engine menu filled from a constant table, and puts a rotating
 * banner into that same menu. init() lays out the fixed entries once; onEnter() then advances the
 * rotation, swaps the banner item and hands the buttons that exist to the keyboard focus. The
 * rotation counters sit in GameManager and so outlive the scene, while m_shownBanner remembers
 * what this screen shows for the tap handlers. The entries push a new screen, except the voice
 * clock, which leaves a request and unwinds to the root.
 */
#include "shell/MainMenuScene.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/HelpScene.hpp"
#include "shell/NameEditScene.hpp"
#include "shell/OmakeMenuScene.hpp"
#include "shell/SaveScene.hpp"
#include "shell/ScenarioSelectScene.hpp"
#include "shell/SettingScene.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNKeyboardFocus.hpp"
#include "ui/VNMenuItemImage.hpp"

#include <cstdio>

namespace {
constexpr int kRequestEnterVoiceClock = -3;
constexpr float kPictureScale = 0.375f;
constexpr int kButtonSound = 0;
constexpr int kZButtons = 10;
// The numbers 1 to this one take turns; nextBanner() wraps to 1 after it.
constexpr int kLastFeatureBanner = 4;

// One row of the table init() walks. The action is a member pointer, so the table stays constant
// and is bound to a particular scene only when its button is made.
struct Button {
    MainMenuScene::ButtonTag tag;
    const char* normal;
    const char* pressed;
    float fromLeft, fromTop;   // x from the left (negative: from the right), y down from the top
    void (MainMenuScene::*action)();
};
// The arrow keys do not follow this table: updateFocus() has its own list of tags, so a new row
// must be added there too before the focus can reach it.
const Button kButtons[] = {
    {MainMenuScene::kLoad, "in/menu/top_bt_restart_on.pg", "in/menu/top_bt_restart.pg", 150, 50, &MainMenuScene::onRestart},
    {MainMenuScene::kStart, "in/menu/top_bt_start_on.pg", "in/menu/top_bt_start.pg", -150, 50, &MainMenuScene::onStart},
    {MainMenuScene::kExtras, "in/menu/top_bt_omake_on.pg", "in/menu/top_bt_omake.pg", 150, 105, &MainMenuScene::onOmake},
    {MainMenuScene::kSettings, "in/menu/top_bt_setting_on.pg", "in/menu/top_bt_setting.pg", -150, 105,
     &MainMenuScene::onSetting},
    {MainMenuScene::kHelp, "in/menu/top_bt_help_off.pg", "in/menu/top_bt_help_on.pg", 150, 160, &MainMenuScene::onManual},
    {MainMenuScene::kVoiceClock, "in/menu/top_bt_redererave_on.pg", "in/menu/top_bt_redererave.pg", -150, 160,
     &MainMenuScene::onRederErave},
};
} // namespace

engine::RefPtr<engine::Scene> MainMenuScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<MainMenuScene> MainMenuScene::create()
{
    return engine::adoptIfInit(new MainMenuScene(), &MainMenuScene::init);
}

bool MainMenuScene::init()
{
    engine::log("MainMenuScene::init() - START");
    if (!NavigationScene::init()) return false;
    setBackgroundImageWithPath("bg/bg_pt01.pg");
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    auto menu = engine::Menu::create();
    for (const Button& b : kButtons) {
        // Copied out so that the lambda holds the member pointer itself instead of a reference to
        // the table row.
        auto action = b.action;
        auto button = VNMenuItemImage::create(b.normal, b.pressed, [this, action](engine::MenuItem*) { (this->*action)(); });
        if (!button) continue;   // its picture is missing: the entry is left out
        button->setScale(kPictureScale);
        button->setSeNo(kButtonSound);
        // On a 480 × 270 screen, start (-150, 50) lands at x = 480 - 150 = 330 and y = 270 - 50 =
        // 220.
        button->setPosition(b.fromLeft >= 0 ? b.fromLeft : visible.width + b.fromLeft, visible.height - b.fromTop);
        menu->addChild(button.get(), 0, b.tag);
    }
    addChild(menu.get(), kZButtons, kTagButtons);
    engine::log("MainMenuScene::init() - END");
    return true;
}

// The banner is changed here and not in init(), so a menu that stayed on the stack under another
// screen also shows a new one when it is entered again.
void MainMenuScene::onEnter()
{
    NavigationScene::onEnter();
    refreshBanner();
}

// From 3 the answer is 11 whatever was shown last. From 11 with 3 shown last it is 4; from 11 with
// 4, or with a value outside 1 to 4 such as 0, it is 1.
int MainMenuScene::nextBanner(int current, int lastShown)
{
    if (current != kBannerBetween) return kBannerBetween;
    return lastShown >= 1 && lastShown < kLastFeatureBanner ? lastShown + 1 : 1;
}

void MainMenuScene::refreshBanner()
{
    GameManager& manager = GameManager::sharedGameManager();
    const int next = nextBanner(manager.bannerNumber, manager.lastBannerNumber);
    // Only a numbered banner is remembered, as 11 would lose the place in the sequence: with 2 on
    // show this stores 2 and moves to 11, and the next call reads 2 and moves to 3. It has to run
    // before bannerNumber is overwritten.
    if (manager.bannerNumber != kBannerBetween) manager.lastBannerNumber = manager.bannerNumber;
    manager.bannerNumber = next;
    m_shownBanner = next;

    engine::Node* menu = getChildByTag(kTagButtons);
    // The old item goes first, so the tag names one banner at most. If the new picture cannot be
    // made, the menu has no banner until the next entry.
    menu->removeChildByTag(kTagBanner);
    char path[32];
    std::snprintf(path, sizeof path, "banner/banner_%03d.pg", next);
    if (auto banner = VNMenuItemImage::create(path, [this](engine::MenuItem*) { onBanner(); })) {
        const engine::Size visible = engine::Director::shared().getVisibleSize();
        banner->setScale(kPictureScale);
        banner->setSeNo(kButtonSound);
        banner->setPosition(visible.width / 2, 50);
        menu->addChild(banner.get(), 0, kTagBanner);
    }
    engine::log("MainMenuScene - banner %d shown", next);
    // Has to follow the swap, because the focus's earlier list names the banner item just removed.
    updateFocus();
}

void MainMenuScene::updateFocus()
{
    // Reading order, the banner last; the first arrow lands on start.
    engine::Node* menu = getChildByTag(kTagButtons);
    std::vector<engine::MenuItem*> buttons;
    std::size_t startAt = 0;
    // Buttons left out by init() are skipped, so the index of start is counted as the list grows:
    // 1 normally, 0 when load is missing.
    for (int tag : std::initializer_list<int>{kLoad, kStart, kExtras, kSettings, kHelp, kVoiceClock, kTagBanner}) {
        auto* button = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag));
        if (!button) continue;
        if (tag == kStart) startAt = buttons.size();
        buttons.push_back(button);
    }
    // An existing focus node is given the new list, so repeated entries do not stack up several of
    // them.
    auto* focus = dynamic_cast<VNKeyboardFocus*>(getChildByTag(kTagFocus));
    if (focus) {
        focus->setButtons(buttons, startAt);
    } else if (auto made = VNKeyboardFocus::create(buttons, startAt)) {
        addChild(made.get(), 0, kTagFocus);
    }
}

void MainMenuScene::onStart()
{
    if (!engine::UserDefaults::shared().getBool("ClearPrologue", false)) {
        pushNextScene(NameEditScene::scene().get());
        return;
    }
    // The prologue was finished once: the remembered heroine name goes into the next story.
    engine::Value name = GameDataUtil::getGameDataObject("想い出.想い出用名");
    // A missing or non-text value leaves the temporary name as it was.
    if (name.isString()) GameManager::sharedGameManager().setTmpHeroineName(name.asString());
    pushNextScene(ScenarioSelectScene::scene().get());
}

void MainMenuScene::onRestart() { pushNextScene(SaveScene::sceneWithBackup(nullptr).get()); }
void MainMenuScene::onOmake() { pushNextScene(OmakeMenuScene::scene().get()); }
void MainMenuScene::onSetting() { pushNextScene(SettingScene::scene().get()); }
void MainMenuScene::onManual() { pushNextScene(HelpScene::scene().get()); }
void MainMenuScene::onRederErave() { replaceNextScene(kRequestEnterVoiceClock); }

void MainMenuScene::onBanner()
{
    // Only はい has a callback; the other answer passes null, so nothing in this scene runs for it.
    auto alert = VNAlertView::createWithMessage("公式サイトへ移動します", "はい", "いいえ",
                                                [this](VNAlertView* a) { onBannerYes(a); }, nullptr);
    if (!alert) return;
    addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
}

// Every number other than 11 gets the feature page, including the 0 that m_shownBanner holds
// before the first entry.
std::string MainMenuScene::bannerPage(int banner)
{
    return banner == kBannerBetween ? MIRAV_OFFICIAL_SITE_PAGE : MIRAV_FEATURE_PAGE;
}

void MainMenuScene::onBannerYes(VNAlertView* alert)
{
    (void)alert;
    const std::string page = bannerPage(m_shownBanner);
    engine::log("MainMenuScene - banner %d opens %s", m_shownBanner, page.c_str());
    NativeLauncher::showWebView(page);
}
