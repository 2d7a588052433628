// widgets: the UI toolkit's widgets on one board, each in its states: image buttons (normal,
// pressed, disabled from a missing picture), text buttons with their plate, a one-of-many menu, a
// gauge, a slider, stretch sprites at three sizes (one below its corners), a touch-blocking
// sprite, the dialog in both button layouts; then the same board under a modal alert.
//
//   widgets [--headless] [--screenshot FILE] [--frames N]
//
// Headless it draws N frames (default 120), writes the board to FILE and, after the alert has
// come up, the board under it to FILE with "-alert" before ".png"; it fails when a frame is one
// flat colour. With a display it opens a window (Esc closes it); the widgets answer the mouse.
#include "../ExampleSupport.hpp"
#include "app/bridge/HostEntryPoints.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "host/desktop/SdlWindowContext.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNDialogView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNMenuItemSelectLabel.hpp"
#include "ui/VNRadioMenu.hpp"
#include "ui/VNSlideMenu.hpp"
#include "ui/VNSliderView.hpp"
#include "ui/VNStretchSprite.hpp"
#include "ui/VNTapSprite.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace {

const char* const kFont = "testFont.fnt";

void caption(Node& board, const std::string& text, Vec2 at)
{
    if (auto label = LabelBMFont::create(text, kFont)) {
        label->setScale(0.3f);
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(at);
        board.addChild(label.get(), 5);
    }
}

void addMenu(Node& board, const RefPtr<Menu>& menu) { board.addChild(menu.get(), 2); }

RefPtr<Scene> board()
{
    auto scene = Scene::create();
    auto layer = LayerColor::create(Color4B(22, 30, 54, 255));
    scene->addChild(layer.get());
    Node& b = *layer;

    // Image buttons: normal, pressed (the picture's own pressed look), pressed without a pressed
    // picture (tinted), disabled without a disabled picture (opacity 75).
    caption(b, "VNMenuItemImage: normal, pressed, tinted, disabled", {10, 260});
    const char* normal = "in/menu/top_bt_start_on.pg";
    auto plain = VNMenuItemImage::create(normal, "in/menu/top_bt_start.pg", nullptr);
    auto pressed = VNMenuItemImage::create(normal, "in/menu/top_bt_start.pg", nullptr);
    auto tinted = VNMenuItemImage::create(normal, nullptr);
    auto disabled = VNMenuItemImage::create(normal, "", "", nullptr);
    std::vector<MenuItem*> images;
    float x = 40;
    for (auto* item : {plain.get(), pressed.get(), tinted.get(), disabled.get()}) {
        if (!item) continue;
        item->setScale(0.15f);
        item->setPosition(x, 240);
        images.push_back(item);
        x += 72;
    }
    if (pressed) pressed->selected();
    if (tinted) tinted->selected();
    if (disabled) disabled->setEnabled(false);
    addMenu(b, Menu::create(images));

    // Text buttons: only the text, then its plate while selected.
    // Their text is black, so they stand on a light strip here.
    caption(b, "VNMenuItemSelectLabel: normal, selected", {10, 219});
    auto strip = LayerColor::create(Color4B(200, 205, 220, 255), 280, 36);
    strip->setPosition(0, 174);
    b.addChild(strip.get(), 1);
    std::vector<MenuItem*> labels;
    RefPtr<VNMenuItemSelectLabel> keep[2];
    for (int i = 0; i < 2; ++i) {
        keep[i] = VNMenuItemSelectLabel::createItemWithText(i ? "選択中" : "通常", kFont, 0.4f, {120, 0},
                                                            "example/plate.pg", nullptr, Rect(35, 35, 35, 35), 220);
        if (!keep[i]) continue;
        keep[i]->setPosition(60 + 100 * i, 192);
        labels.push_back(keep[i].get());
    }
    if (keep[1]) keep[1]->selected();
    addMenu(b, Menu::create(labels));

    // One of many (the middle one lit) and a gauge of five (three lit).
    caption(b, "VNRadioMenu", {10, 165});
    std::vector<RefPtr<MenuItem>> made;   // the items until their menus hold them
    std::vector<MenuItem*> radios;
    for (int i = 0; i < 3; ++i) {
        made.push_back(VNMenuItemImage::create("example/radio_off.pg", "example/radio_on.pg", nullptr));
        made.back()->setScale(0.22f);
        made.back()->setPosition(30 + 34 * i, 145);
        radios.push_back(made.back().get());
    }
    auto radio = VNRadioMenu::createWithArray(radios);
    radios[1]->selected();
    radio->setSelectedRadioItem(radios[1]);
    addMenu(b, radio);

    caption(b, "VNSlideMenu (3 of 5)", {140, 165});
    std::vector<MenuItem*> flowers;
    for (int i = 0; i < 5; ++i) {
        made.push_back(VNMenuItemImage::create("example/flower_off.pg", "example/flower_on.pg", nullptr));
        made.back()->setScale(0.25f);
        made.back()->setPosition(155 + 28 * i, 145);
        flowers.push_back(made.back().get());
    }
    auto gauge = VNSlideMenu::createWithArray(flowers);
    gauge->setSelectedCount(3);
    addMenu(b, gauge);

    // A slider at 70 of 0 to 100.
    caption(b, "VNSliderView (70 / 100)", {10, 120});
    if (auto slider = VNSliderView::createWithFiles("example/track.pg", "example/knob.pg", "example/fill.pg", nullptr)) {
        slider->setPosition(130, 102);
        slider->setEnabled(true);
        slider->setValue(70);
        b.addChild(slider.get(), 2);
    }

    // The dialog's frame stretched wide, tall, and below its corners.
    caption(b, "VNStretchSprite: wide, tall, small", {10, 78});
    const Size sizes[] = {{300, 110}, {120, 150}, {60, 60}};
    const float xs[] = {62, 145, 190};
    for (int i = 0; i < 3; ++i) {
        auto frame = VNStretchSprite::createWithFile("in/dialog/dialog_bg_9.pg", Rect(44, 44, 44, 44));
        if (!frame) continue;
        frame->setScale(0.375f);
        frame->setContentSize(sizes[i]);
        frame->setPosition(xs[i], 40);
        b.addChild(frame.get(), 2);
    }

    caption(b, "VNTapSprite", {225, 78});
    if (auto tap = VNTapSprite::creat("example/tap.pg")) {
        tap->setScale(0.375f);
        tap->setPosition(252, 40);
        b.addChild(tap.get(), 2);
    }

    // The dialog in both layouts.
    caption(b, "VNDialogView: 2 or 1 button", {310, 246});
    auto two = VNDialogView::createWithMessage("セーブしますか？", "はい", "いいえ", nullptr, nullptr);
    auto one = VNDialogView::createWithMessage("セーブしました\n(二行目)", "OK", "", nullptr, nullptr);
    if (two) {
        two->setScale(0.6f);
        two->setPosition(385, 205);
        b.addChild(two.get(), 2);
    }
    if (one) {
        one->setScale(0.6f);
        one->setPosition(385, 100);
        b.addChild(one.get(), 2);
    }
    return scene;
}

void showAlert()
{
    Scene* scene = Director::shared().getRunningScene();
    auto alert = VNAlertView::createWithMessage("公式サイトへ移動します", "はい", "いいえ", nullptr, nullptr);
    if (!scene || !alert) return;
    scene->getChildren().front()->addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
}

std::string alertShotPath(const std::string& shot)
{
    const std::string stem = shot.size() > 4 && shot.substr(shot.size() - 4) == ".png" ? shot.substr(0, shot.size() - 4) : shot;
    return stem + "-alert.png";
}

} // namespace

int main(int argc, char** argv)
{
    bool headless = false;
    std::string screenshot;
    int frames = 120;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--headless") headless = true;
        else if (arg == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
        else if (arg == "--frames" && i + 1 < argc) frames = std::max(2, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: widgets [--headless] [--screenshot FILE] [--frames N]\n");
            return 2;
        }
    }
    // The console shows errors only.
    logging::setConsoleFilter([](const std::string& line) { return line.rfind("[Error]", 0) == 0; });
    if (!screenshot.empty() && screenshot.front() != '/')
        screenshot = (std::filesystem::current_path() / screenshot).string();

    // --- set-up: a window or an offscreen frame, the desktop host serving the example's pack ---
    std::unique_ptr<GLContext> context = example::openContext("widgets", headless);
    if (!context) return 1;
    auto* window = dynamic_cast<host::SdlWindowContext*>(context.get());

    const std::string pack = std::string(MIRAV_WIDGETS_PACK) + "/", content = std::string(MIRAV_CONTENT_DIR) + "/";
    host::DesktopHostConfig config;
    config.resourceDirectory = pack;
    config.sdResourceDirectory = content;
    config.writableDirectory = std::filesystem::temp_directory_path().string() + "/";
    config.headless = true;
    host::DesktopHost desktop(config);
    if (window) desktop.setWindow(window->window());
    desktop.start();
    HostEntryPoints::attach(&desktop);
    FileUtils::shared().setSearchPaths({pack, content});

    Director& director = Director::shared();
    director.runWithScene(board().get());

    // --- frames: the board, then the alert over it ---
    bool ok = true;
    const bool untilClosed = window && screenshot.empty();
    const int alertAt = frames / 2;
    for (int frame = 1; untilClosed || frame <= frames; ++frame) {
        if (!desktop.pumpEvents()) break;
        desktop.beginFrame();
        if (frame == alertAt + 1) showAlert();
        director.mainLoop();
        if (window || screenshot.empty()) continue;
        if (frame == alertAt) ok = example::saveScreenshot(*context, screenshot) && ok;
        if (frame == frames) ok = example::saveScreenshot(*context, alertShotPath(screenshot)) && ok;
    }

    // --- tear-down ---
    director.reset();
    HostEntryPoints::attach(nullptr);
    GLView::shared().setContext(nullptr);
    return ok ? 0 : 1;
}
