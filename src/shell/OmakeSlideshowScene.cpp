/*
 * Offers three playing speeds and opens the picture viewer with the one chosen. Each label calls
 * its own small handler, and these meet in playStillAll, which builds the picture list at that
 * moment, so it follows the characters unlocked by then. The scene itself stores neither the list
 * nor the interval.
 */
#include "shell/OmakeSlideshowScene.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "shell/OmakeCharaNavigationScene.hpp"
#include "shell/OmakeStillPlayScene.hpp"
#include "shell/OmakeStillScene.hpp"
#include "ui/VNMenuItemSelectLabel.hpp"
#include "ui/VNStretchSprite.hpp"
#include "ui/VNSystemSound.hpp"

namespace {
constexpr float kPictureScale = 0.375f;
// The inverse of kPictureScale; the two have to change together.
constexpr float kImageUnitsPerPoint = 2.6666667f;
constexpr float kItemTextScale = 0.56f;
constexpr int kButtonSound = 0;
constexpr int kZBox = 5, kZMenu = 6;
} // namespace

engine::RefPtr<engine::Scene> OmakeSlideshowScene::scene()
{
    return engine::Scene::createWith(create().get());
}

engine::RefPtr<OmakeSlideshowScene> OmakeSlideshowScene::create()
{
    return engine::adoptIfInit(new OmakeSlideshowScene(), &OmakeSlideshowScene::init);
}

bool OmakeSlideshowScene::init()
{
    engine::log("OmakeSlideshowScene::init() - START");
    if (!NavigationScene::init()) return false;
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    setTitleImageWithPath("in/title/title_pic.pg");
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    if (auto box = VNStretchSprite::createWithFile("ui/ui_box.pg", engine::Rect(17, 17, 66, 66))) {
        // The size is given in image units and then scaled down: 150 * 2.6666667 is 400, and 400 *
        // 0.375 is 150 points again.
        box->setContentSize({kBoxSize * kImageUnitsPerPoint, kBoxSize * kImageUnitsPerPoint});
        box->setScale(kPictureScale);
        box->setPosition(visible.width / 2, visible.height / 2);
        addChild(box.get(), kZBox, kTagBox);
    }
    struct Item {
        const char* text;
        void (OmakeSlideshowScene::*action)();
    };
    const Item items[] = {
        {"2秒再生", &OmakeSlideshowScene::onTwoSec},
        {"5秒再生", &OmakeSlideshowScene::onFiveSec},
        {"10秒再生", &OmakeSlideshowScene::onTenSec},
    };
    auto menu = engine::Menu::create();
    for (const Item& item : items) {
        // Copied by value for the lambda, because the items array is gone once init returns.
        auto action = item.action;
        auto label = VNMenuItemSelectLabel::createItemWithText(
            item.text, "testFont.fnt", kItemTextScale, {10, 10}, "in/common/setting_active_bg.pg",
            [this, action](engine::MenuItem*) { (this->*action)(); }, engine::Rect(35, 35, 35, 35), 255);
        if (label) menu->addChild(label.get());
    }
    // Aligned after the loop, so a label that could not be created leaves no gap.
    menu->alignItemsVerticallyWithPadding(kItemGap);
    menu->setPosition(visible.width / 2, visible.height / 2);
    addChild(menu.get(), kZMenu, kTagMenu);
    engine::log("OmakeSlideshowScene::init() - END");
    return true;
}

engine::Value OmakeSlideshowScene::slideshowList()
{
    engine::Value list = engine::Value::makeArray();
    // Each call gets the same list, so the order of this loop decides the order of play. With no
    // character unlocked the list stays empty.
    for (int character : {0, 1, 2, 3, 4, 5, OmakeCharaNavigationScene::kHouou, OmakeCharaNavigationScene::kHakuja})
        if (OmakeCharaNavigationScene::isUnlocked(character))
            OmakeStillScene::addCharacterStillList(list, character, -1);
    return list;
}

void OmakeSlideshowScene::playStillAll(float interval)
{
    VNSystemSound::play(kButtonSound);
    const engine::Value list = slideshowList();
    engine::log("OmakeSlideshowScene - %d pictures every %.0f s", static_cast<int>(list.size()), interval);
    // An empty list opens no viewer (the viewer logs why).
    pushNextScene(OmakeStillPlayScene::sceneWithAlbumList(list, 0, interval).get());
}
