// NavigationScene: every move between screens trims the texture and frame caches afterwards, so
// a long session never holds the pictures of screens it left. The overlay shown for a push is
// invisible: the player sees the fade, and no tap reaches the old screen while it runs.
#include "shell/NavigationScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "stage/OverlayNode.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

#include <charconv>

namespace {

constexpr const char* kFont = "testFont.fnt";
constexpr float kPictureScale = 0.375f;
constexpr float kLabelScale = 0.56f;
constexpr int kZDecoration = 10;
constexpr int kZBackground = -1;
constexpr int kBackButtonSound = 3;
constexpr int kArrowSound = 4;

// A function-local static is built on first use, so a maker can be installed at any point of
// start-up. It begins empty, which showHelp() tests for.
NavigationScene::HelpOverlayMaker& helpOverlayMaker()
{
    static NavigationScene::HelpOverlayMaker maker;
    return maker;
}

// A packaged picture; an empty sprite stands in when it cannot be loaded (the loader logs it).
engine::RefPtr<engine::Sprite> picture(const std::string& path)
{
    engine::RefPtr<engine::Sprite> sprite = VNSprite::create(path);
    return sprite ? sprite : engine::RefPtr<engine::Sprite>(VNSprite::create());
}

} // namespace

// One matching side is enough. On 480 × 270, a 1280 × 720 picture matches neither side and is
// drawn at 0.375, giving 480 × 270, while a picture 480 wide keeps its size whatever its height.
// The comparison is exact, so one 479 wide and 269 high would be shrunk.
float backgroundScale(const engine::Size& picture, const engine::Size& visible)
{
    return picture.width == visible.width || picture.height == visible.height ? 1.0f : kPictureScale;
}

namespace {

// An image button with its interface sound; none when its pictures are missing.
engine::RefPtr<VNMenuItemImage> imageButton(const std::string& normal, const std::string& pressed, int sound,
                                            std::function<void()> action)
{
    // The action is moved into the item's callback and so lives as long as that callback. An empty
    // one is accepted: the button then only plays its sound.
    auto item = VNMenuItemImage::create(normal, pressed, [action = std::move(action)](engine::MenuItem*) {
        if (action) action();
    });
    if (item) item->setSeNo(sound);
    return item;
}

} // namespace

engine::RefPtr<NavigationScene> NavigationScene::create()
{
    return engine::adoptIfInit(new NavigationScene(), &NavigationScene::init);
}

bool NavigationScene::init()
{
    if (!GestureLayer::init()) return false;
    engine::Size visible = engine::Director::shared().getVisibleSize();

    auto menu = engine::Menu::create();
    // With the menu at the origin, its children can be placed in screen coordinates.
    menu->setPosition(0, 0);
    if (auto back = imageButton("in/menu/bt_back.pg", "in/menu/bt_back_on.pg", kBackButtonSound, [this] { onBack(); })) {
        back->setAnchorPoint({1, 1});
        back->setPosition(visible.width, visible.height);
        back->setScale(kPictureScale);
        menu->addChild(back.get(), 0, kTagBackButton);
    }
    // Added even when the back picture is missing, so the menu's tag can still be looked up; only
    // the button inside is absent.
    addChild(menu.get(), kZDecoration, kTagBackMenu);
    setKeypadEnabled(true);
    return true;
}

// The reference keeps the button alive until another is named or this scene goes. Null hands
// Escape back to the corner's button.
void NavigationScene::setEscapeButton(engine::MenuItem* button) { m_escapeButton = button; }

// The result tells whether a button was pressed.
bool NavigationScene::keyNavigationClicked(engine::Key key)
{
    if (key != engine::Key::Escape || getChildByTag(kTagOverlay)) return false;   // not while a move runs
    engine::Node* backMenu = getChildByTag(kTagBackMenu);
    // A named button wins outright: if it cannot be pressed just now, the corner's button is not
    // tried instead. Holding a reference also keeps the button alive through activate(), whose
    // action may remove it from the screen.
    engine::RefPtr<engine::MenuItem> button =
        m_escapeButton ? m_escapeButton
                       : engine::RefPtr<engine::MenuItem>(
                             backMenu ? dynamic_cast<engine::MenuItem*>(backMenu->getChildByTag(kTagBackButton)) : nullptr);
    auto* menu = button ? dynamic_cast<engine::Menu*>(button->getParent()) : nullptr;
    // Escape obeys the same limits as a tap. After setEnableBackButton(false) the back button is
    // still found by tag, but its hidden menu makes isVisibleInTree() fail and the key is refused.
    if (!button || !button->isRunning() || !button->isVisibleInTree() || !button->isEnabled() ||
        (menu && !menu->isEnabled()))
        return false;
    button->activate();   // its sound, then its action, as a tap gives them
    return true;
}

void NavigationScene::onBack()
{
    engine::Director::shared().popScene(engine::TransitionFade::maker(kTransitionSeconds));
    trimCaches();
}

void NavigationScene::pushNextScene(engine::Scene* scene)
{
    // A screen whose scene() returned null is not pushed, so the player stays on the current one.
    if (!scene) return;
    pushNextTransitionScene(engine::TransitionFade::create(kTransitionSeconds, scene).get());
}

void NavigationScene::pushNextTransitionScene(engine::Scene* transition)
{
    if (!transition) return;
    // The overlay goes on the screen being left, before the push; onExit() takes it away again.
    showOverlay(false);
    engine::Director::shared().pushScene(transition);
    trimCaches();
}

void NavigationScene::replaceNextScene(int request, bool load)
{
    showOverlay(true);
    GameManager& manager = GameManager::sharedGameManager();
    // The request is written before the unwinding starts, since the root scene reads it once it is
    // back on top.
    manager.nextSceneRequest = request;
    manager.loadIntoStory = load;
    manager.stopBackgroundMusic();
    // The pop waits 0.3 s so that the overlay has time to fade in over the screen first.
    runAction(engine::Sequence::create(engine::DelayTime::create(kTransitionSeconds),
                                       engine::CallFunc::create([this] { popToRootScene(); }))
                  .get());
}

void NavigationScene::popToRootScene()
{
    engine::Director::shared().popToRootScene();
    trimCaches();
}

// The overlay kept is also kept as it was: asking for a fade while an unfaded one is up changes
// nothing.
void NavigationScene::showOverlay(bool withFade)
{
    // One overlay at a time: a second request (a push right after a replace) keeps the first.
    if (getChildByTag(kTagOverlay)) return;
    auto overlay = OverlayNode::create();
    if (!overlay) return;
    engine::Size visible = engine::Director::shared().getVisibleSize();
    overlay->setContentSize(visible);
    overlay->setPosition(visible.width / 2, visible.height / 2);
    addChild(overlay.get(), kZOverlay, kTagOverlay);
    overlay->show(withFade);
}

// Does nothing when no overlay is up, so callers need not check first.
void NavigationScene::dismissOverlay()
{
    if (auto* overlay = dynamic_cast<OverlayNode*>(getChildByTag(kTagOverlay))) overlay->dismiss();
}

void NavigationScene::setHelpOverlayMaker(HelpOverlayMaker maker) { helpOverlayMaker() = std::move(maker); }

// Works in two steps: put the page up, then record it as seen. A failure in the second step leaves
// the page on screen but the state unchanged, so the page can come up again later.
void NavigationScene::showHelp(int helpNumber)
{
    engine::RefPtr<engine::Node> page;
    // The page is null both when no maker is installed and when the maker could not build one; the
    // two cases are handled alike.
    if (helpOverlayMaker()) page = helpOverlayMaker()(helpNumber);
    if (!page) {
        // Not marked seen: the player has not seen it, so it stays due for the next entry.
        engine::log("[Error] -- help page %d could not be shown: no help page view, help state left as it was",
                    helpNumber);
        return;
    }
    addChild(page.get(), kZHelp);
    // The help states are one digit per help page: 0 not due, 1 due, 2 seen.
    engine::Value* memory = GameManager::sharedGameManager().getGameData("想い出");
    // Points into the live memory data, so the assignment further down changes the stored states
    // in place.
    engine::Value* states = memory ? memory->find("ヘルプ状態") : nullptr;
    // Missing states become an empty text, which the range test below then rejects for every
    // number. With "0110" and help number 1, the text written back is "0210".
    const std::string flags = states ? states->asString() : std::string();
    if (helpNumber < 0 || static_cast<std::size_t>(helpNumber) >= flags.size()) {
        engine::log("[Error] -- help state %d not found in 想い出.ヘルプ状態: shown, not recorded", helpNumber);
        return;
    }
    *states = engine::Value(GameDataUtil::changeFlgString(flags, helpNumber, 2));
    // Saved at once, so the page does not count as due again after a restart.
    GameDataUtil::saveSystemMemoryData();
}

// Goes from the definition's text to a page number, and from there to that page's digit in the
// states. With the definition "2" and the states "0120", the number is 2 and the result is 2.
int NavigationScene::helpStateOf(const char* definition, int* helpNumber)
{
    *helpNumber = -1;
    const std::string* text = GameDataUtil::findDefinitionToValue(definition);
    // from_chars takes the leading digits and ignores what follows, so "12a" reads as 12. Leading
    // spaces make it fail, and the number then stays -1.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), *helpNumber).ec != std::errc()) return -1;
    engine::Value states = GameDataUtil::getGameDataObject("想い出.ヘルプ状態");
    // Here the number has already been written, so a caller can get -1 back together with a
    // valid-looking number, as with page 5 and the states "012". The return value is what must be
    // tested.
    if (!states.isString() || *helpNumber < 0 || static_cast<std::size_t>(*helpNumber) >= states.asString().size())
        return -1;
    return GameDataUtil::getStringToFlg(states.asString(), *helpNumber);
}

void NavigationScene::setBackgroundImageWithPath(const std::string& path)
{
    // Removing by tag first makes a second call replace the picture. The old one goes even if the
    // new file cannot be loaded, in which case the empty sprite takes its place.
    removeChildByTag(kTagBackground);
    engine::Size visible = engine::Director::shared().getVisibleSize();
    auto background = picture(path);
    background->setScale(backgroundScale(background->getContentSize(), visible));
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background.get(), kZBackground, kTagBackground);
}

void NavigationScene::setTitleImageWithPath(const std::string& path)
{
    removeChildByTag(kTagTitleImage);
    engine::Size visible = engine::Director::shared().getVisibleSize();
    auto title = picture(path);
    // Anchored at its own top left corner, so the title sits flush in the screen's corner whatever
    // its size.
    title->setAnchorPoint({0, 1});
    title->setPosition(0, visible.height);
    title->setScale(kPictureScale);
    addChild(title.get(), kZDecoration, kTagTitleImage);
}

void NavigationScene::setHeaderLabelWithText(const std::string& text)
{
    // Removed before the new label is made, so a failed creation leaves no header instead of a
    // stale one.
    removeChildByTag(kTagHeaderLabel);
    engine::Size visible = engine::Director::shared().getVisibleSize();
    auto label = engine::LabelBMFont::create(text, kFont);
    if (!label) return;
    label->setScale(kLabelScale);
    label->setPosition(visible.width / 2, visible.height - 15);
    addChild(label.get(), kZDecoration, kTagHeaderLabel);
}

void NavigationScene::setPageLabelWithText(const std::string& text)
{
    removeChildByTag(kTagPageLabel);
    engine::Size visible = engine::Director::shared().getVisibleSize();
    auto label = engine::LabelBMFont::create(text, kFont);
    if (!label) return;
    label->setScale(kLabelScale);
    // Anchored at the bottom right, so a longer text grows to the left and keeps its margin of 10
    // from the edge.
    label->setAnchorPoint({1, 0});
    label->setPosition(visible.width - 10, 10);
    addChild(label.get(), kZDecoration, kTagPageLabel);
}

void NavigationScene::setEnableBackButton(bool enabled)
{
    // The menu is hidden, not removed, so it can be shown again, and Escape stops working along
    // with it.
    if (engine::Node* menu = getChildByTag(kTagBackMenu)) menu->setVisible(enabled);
}

void NavigationScene::setArrow(std::function<void()> leftAction, std::function<void()> rightAction)
{
    // Both arrows are rebuilt together, so calling this again replaces the two actions as a pair.
    removeChildByTag(kTagArrowMenu);
    engine::Size visible = engine::Director::shared().getVisibleSize();

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    if (auto left = imageButton("in/common/arrow_bg_l.pg", "in/common/arrow_bg_l_on.pg", kArrowSound,
                                std::move(leftAction))) {
        left->setScale(kPictureScale);
        left->setAnchorPoint({0, 0.5f});
        left->setPosition(0, visible.height / 2);
        // This is the size before scaling. The glyph is a child of the button, so it is placed in
        // the button's own units and shrinks with it: the shift of 10 is 3.75 on screen.
        engine::Size size = left->getContentSize();
        auto glyph = picture("in/common/arrow_l.pg");
        glyph->setPosition(size.width / 2 - 10, size.height / 2);
        left->addChild(glyph.get());
        menu->addChild(left.get());
    }
    if (auto right = imageButton("in/common/arrow_bg_r.pg", "in/common/arrow_bg_r_on.pg", kArrowSound,
                                 std::move(rightAction))) {
        right->setScale(kPictureScale);
        right->setAnchorPoint({1, 0.5f});
        right->setPosition(visible.width, visible.height / 2);
        engine::Size size = right->getContentSize();
        auto glyph = picture("in/common/arrow_r.pg");
        // Mirrors the left arrow: each glyph is shifted from the middle towards its own edge of
        // the screen.
        glyph->setPosition(size.width / 2 + 10, size.height / 2);
        right->addChild(glyph.get());
        menu->addChild(right.get());
    }
    addChild(menu.get(), kZDecoration, kTagArrowMenu);
}

void NavigationScene::onExit()
{
    // A screen covered for a push stays on the stack; without this it would come back with the
    // overlay still blocking touches and Escape.
    dismissOverlay();
    GestureLayer::onExit();
}

void NavigationScene::trimCaches() { GameDataUtil::removeUnusedCacheData(); }
