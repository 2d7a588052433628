// PlaceholderDestinationScreen: leaving the voice clock does what the voice clock's own frame
// does: cover the screen, ask the root for −4 and unwind 0.5 s later.
#include "shell/PlaceholderDestinationScreen.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "stage/OverlayNode.hpp"

namespace {
constexpr int kRequestTitle = -2;
constexpr int kRequestLogo = -1;
constexpr int kRequestEnterVoiceClock = -3;
constexpr int kRequestLeaveVoiceClock = -4;
constexpr int kNewGame = -1;
constexpr int kTagLeaveOverlay = 9999;
constexpr int kZLeaveOverlay = 1000;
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

std::string PlaceholderDestinationScreen::describe() const
{
    switch (m_kind) {
    case Kind::Logo: return "logo";
    case Kind::Title: return "title";
    case Kind::TalkSettingList: return "talk setting list";
    case Kind::TalkMain: return "talk main " + std::to_string(m_number);
    case Kind::Pushed: return "pushed " + std::to_string(m_number);
    }
    return "?";
}

std::string PlaceholderDestinationScreen::headerText() const
{
    // Short enough for the portrait screen's 270 points beside the back button.
    switch (m_kind) {
    case Kind::Logo: return "LOGO (stand-in)";
    case Kind::Title: return "TITLE (stand-in)";
    case Kind::TalkSettingList: return "TALK LIST (stand-in)";
    case Kind::TalkMain: return "TALK " + std::to_string(m_number) + " (stand-in)";
    case Kind::Pushed: return "SCREEN " + std::to_string(m_number) + " (stand-in)";
    }
    return "?";
}

bool PlaceholderDestinationScreen::init(Kind kind, int number)
{
    engine::log("PlaceholderDestinationScreen::init() - START");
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
    const int depth = m_kind == Kind::Pushed ? m_number : 1;
    std::vector<Button> buttons = {
        {"push a screen", [this, depth] { pushNextScene(scene(Kind::Pushed, depth + 1).get()); }},
        {"title (-2)", [this] { replaceNextScene(kRequestTitle); }},
        {"logos (-1)", [this] { replaceNextScene(kRequestLogo); }},
        isVoiceClock() ? Button{"leave the voice clock (-4)", [this] { leaveVoiceClock(); }}
                       : Button{"voice clock (-3)", [this] { replaceNextScene(kRequestEnterVoiceClock); }},
        {"new game (load -1)", [this] { replaceNextScene(kNewGame, true); }},
        {"cover without fade", [this] { showOverlay(false); }},
    };

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::string caption = buttons[i].caption;
        auto item = engine::MenuItem::create([caption, action = buttons[i].action](engine::MenuItem*) {
            engine::log("[Placeholder] %s", caption.c_str());
            action();
        });
        item->setContentSize({kButtonWidth, kButtonHeight});
        item->setPosition(visible.width / 2, visible.height - kFirstButtonFromTop - kButtonSpacing * i);
        auto plate = engine::LayerColor::create(engine::Color4B(20, 30, 60, 235), kButtonWidth, kButtonHeight);
        item->addChild(plate.get(), 0);
        if (auto label = engine::LabelBMFont::create(caption, "testFont.fnt")) {
            label->setScale(0.45f);
            label->setPosition(kButtonWidth / 2, kButtonHeight / 2);
            item->addChild(label.get(), 1);
        }
        menu->addChild(item.get(), 0, static_cast<int>(i));
    }
    addChild(menu.get(), 10);
}

void PlaceholderDestinationScreen::onEnter()
{
    NavigationScene::onEnter();
    engine::log("[Placeholder] %s screen entered", describe().c_str());
}

void PlaceholderDestinationScreen::onBack()
{
    // A voice clock screen's back leaves the voice clock (it runs in portrait and must turn back).
    if (isVoiceClock()) leaveVoiceClock();
    else NavigationScene::onBack();
}

void PlaceholderDestinationScreen::leaveVoiceClock()
{
    if (getChildByTag(kTagLeaveOverlay)) return;
    auto overlay = OverlayNode::create();
    if (!overlay) return;
    engine::Size visible = engine::Director::shared().getVisibleSize();
    overlay->setContentSize(visible);
    overlay->setPosition(visible.width / 2, visible.height / 2);
    addChild(overlay.get(), kZLeaveOverlay, kTagLeaveOverlay);
    overlay->show(true);
    GameManager::sharedGameManager().nextSceneRequest = kRequestLeaveVoiceClock;
    runAction(engine::Sequence::create(engine::DelayTime::create(kLeaveVoiceClockSeconds),
                                       engine::CallFunc::create([this] {
                                           engine::Director::shared().popToRootScene();
                                           if (auto* cover = dynamic_cast<OverlayNode*>(getChildByTag(kTagLeaveOverlay)))
                                               cover->dismiss();
                                       }))
                  .get());
}

void PlaceholderDestinationScreen::xtTouchesEnded(const engine::Vec2& point)
{
    engine::log("[Placeholder] touch ended at %.0f %.0f", point.x, point.y);
}
