/*
 * Shows a plain screen whose buttons each try one way of leaving or covering it: a push, a
 * replacement by request number, a new game or an overlay. init stores the kind and number first,
 * and the header, the log texts and the push button are all derived from them. Each press is
 * logged before its action runs, as are entering the screen and the end of a touch, so a run can
 * be followed in the log.
 */
#include "shell/PlaceholderDestinationScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"

namespace {
constexpr int kRequestTitle = -2;
constexpr int kRequestLogo = -1;
constexpr int kRequestEnterVoiceClock = -3;
// Has the same value as kRequestLogo; the second argument of replaceNextScene, true for the new
// game, is what tells the two apart.
constexpr int kNewGame = -1;
// A plain plate with its caption; acting logs "[Placeholder] <caption>" first.
engine::RefPtr<engine::MenuItem> captionButton(const std::string& caption, float width, std::function<void()> action)
{
    // Caption and action are held by value because the item outlives this call and the caller's
    // button list.
    auto item = engine::MenuItem::create([caption, action = std::move(action)](engine::MenuItem*) {
        engine::log("[Placeholder] %s", caption.c_str());
        action();
    });
    const float height = PlaceholderDestinationScreen::kButtonHeight;
    item->setContentSize({width, height});
    auto plate = engine::LayerColor::create(engine::Color4B(20, 30, 60, 235), width, height);
    item->addChild(plate.get(), 0);
    if (auto label = engine::LabelBMFont::create(caption, "testFont.fnt")) {
        label->setScale(0.45f);
        label->setPosition(width / 2, height / 2);
        item->addChild(label.get(), 1);
    }
    return item;
}

} // namespace

engine::RefPtr<engine::Scene> PlaceholderDestinationScreen::scene(Kind kind, int number)
{
    auto scene = engine::Scene::create();
    auto layer = create(kind, number);
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<PlaceholderDestinationScreen> PlaceholderDestinationScreen::create(Kind kind, int number)
{
    return engine::adoptIfInit(new PlaceholderDestinationScreen(), &PlaceholderDestinationScreen::init, kind, number);
}

// The "?" after the switch covers a kind that has no case, so a text comes back for it too.
std::string PlaceholderDestinationScreen::describe() const
{
    switch (m_kind) {
    case Kind::Pushed: return "pushed " + std::to_string(m_number);
    }
    return "?";
}

std::string PlaceholderDestinationScreen::headerText() const
{
    switch (m_kind) {
    case Kind::Pushed: return "SCREEN " + std::to_string(m_number) + " (stand-in)";
    }
    return "?";
}

bool PlaceholderDestinationScreen::init(Kind kind, int number)
{
    engine::log("PlaceholderDestinationScreen::init() - START");
    // Must precede headerText and addButtons, which read both fields.
    m_kind = kind;
    m_number = number;
    if (!NavigationScene::init()) return false;

    setBackgroundImageWithPath("bg/bg_pt00.pg");
    setHeaderLabelWithText(headerText());
    addButtons();

    const auto& view = engine::GLView::shared();
    engine::Size design = view.getDesignResolutionSize();
    engine::Size frame = view.getFrameSize();
    engine::log("[Placeholder] %s screen, design %.0fx%.0f, frame %.0fx%.0f", describe().c_str(), design.width,
                design.height, frame.width, frame.height);
    engine::log("PlaceholderDestinationScreen::init() - END");
    return true;
}

void PlaceholderDestinationScreen::addButtons()
{
    engine::Size visible = engine::Director::shared().getVisibleSize();
    struct Button {
        const char* caption;
        std::function<void()> action;
    };
    // Captured by value for the push button: the screen numbered 2 opens number 3, so the header
    // shows how deep the stack of pushed screens has grown.
    const int depth = m_kind == Kind::Pushed ? m_number : 1;
    std::vector<Button> buttons = {
        {"push a screen", [this, depth] { pushNextScene(scene(Kind::Pushed, depth + 1).get()); }},
        {"title (-2)", [this] { replaceNextScene(kRequestTitle); }},
        {"logos (-1)", [this] { replaceNextScene(kRequestLogo); }},
        {"voice clock (-3)", [this] { replaceNextScene(kRequestEnterVoiceClock); }},
        {"new game (load -1)", [this] { replaceNextScene(kNewGame, true); }},
        {"cover without fade", [this] { showOverlay(false); }},
    };

    auto menu = engine::Menu::create();
    // With the menu at the origin, the item positions below can be given in the screen's own
    // coordinates.
    menu->setPosition(0, 0);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto item = captionButton(buttons[i].caption, kButtonWidth, buttons[i].action);
        // Counts down from the top edge: button 0 sits kFirstButtonFromTop below it and each later
        // one kButtonSpacing lower.
        item->setPosition(visible.width / 2, visible.height - kFirstButtonFromTop - kButtonSpacing * i);
        menu->addChild(item.get(), 0, static_cast<int>(i));
    }
    addChild(menu.get(), 10);
}

// Logs on each entry, so coming back from a pushed screen shows up as well as the first display.
void PlaceholderDestinationScreen::onEnter()
{
    NavigationScene::onEnter();
    engine::log("[Placeholder] %s screen entered", describe().c_str());
}

void PlaceholderDestinationScreen::xtTouchesEnded(const engine::Vec2& point)
{
    engine::log("[Placeholder] touch ended at %.0f %.0f", point.x, point.y);
}
