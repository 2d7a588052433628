// RoraziBaseScreen: the frame's pictures and buttons, the footer's looks per screen, and the moves.
#include "voiceclock/RoraziBaseScreen.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/scene/TransitionSlideIn.hpp"
#include "engine/scene/TransitionZoomFlipX.hpp"
#include "stage/OverlayNode.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "voiceclock/RoraziAlamSelectCharacter.hpp"
#include "voiceclock/RoraziAlamSettingScreen.hpp"
#include "voiceclock/RoraziAlarmDeleteScreen.hpp"
#include "voiceclock/RoraziAlarmListScreen.hpp"
#include "voiceclock/RoraziAlarmSoundSetScreen.hpp"
#include "voiceclock/RoraziCharacterListScreen.hpp"
#include "voiceclock/RoraziGalleryScreen.hpp"
#include "voiceclock/RoraziTalkMainScreen.hpp"
#include "voiceclock/RoraziTalkSettingListScreen.hpp"
#include "voiceclock/RoraziUtils.hpp"
#include "voiceclock/RoraziVoicePlayScreen.hpp"

using namespace engine;

namespace {
constexpr int kRequestLeaveVoiceClock = -4;
// A 540 × 960 picture at this scale covers the 270 × 480 point screen.
constexpr float kFramePictureScale = 0.5f;
// Negative values keep both backgrounds behind whatever a screen adds at z 0.
constexpr int kZDayBackground = -2, kZSecondBackground = -1, kZHeader = 7, kZHeaderMenu = 8, kZTitle = 8;
constexpr int kZFooterBar = 9, kZFooterMenu = 10, kZLeavingOverlay = 1000;
} // namespace

// ---- scenes and moves ---------------------------------------------------------------------------

RefPtr<Scene> RoraziBaseScreen::makeScene(int kind, int parameter)
{
    // Talk main is tried before the switch because its scene can come back empty for an index;
    // changing `kind` then lets the switch build the settings list instead.
    if (kind == kKindTalkMain) {
        if (RefPtr<Scene> talk = RoraziTalkMainScreen::scene(parameter)) return talk;
        // No talk screen for that index: the player chooses again.
        kind = kKindTalkSettingList;
    }
    // Only the alarm setting, sound, voice play and gallery screens receive `parameter` here; for
    // the other kinds it is ignored.
    switch (kind) {
    case kKindAlarmList: return RoraziAlarmListScreen::scene();
    case kKindAlarmSetting: return RoraziAlamSettingScreen::scene(parameter);
    case kKindAlarmDelete: return RoraziAlarmDeleteScreen::scene();
    case kKindSelectCharacter: return RoraziAlamSelectCharacter::scene();
    case kKindAlarmSoundSet: return RoraziAlarmSoundSetScreen::scene(parameter);
    case kKindTalkSettingList: return RoraziTalkSettingListScreen::scene();
    case kKindVoiceList: return RoraziVoicListScreen::scene();
    case kKindVoicePlay: return RoraziVoicePlayScreen::scene(parameter);
    case kKindGalleryList: return RoraziGalleryListScreen::scene();
    case kKindGallery: return RoraziGalleryScreen::scene(parameter);
    }
    log("[Error] -- voice clock screen kind %d is unknown: no screen opens", kind);
    return nullptr;
}

// The next scene is built before the director is touched, so a kind that yields no scene leaves
// the running one in place. Move::Pop ignores both `kind` and `parameter`.
void RoraziBaseScreen::moveTo(int kind, int parameter, Move move)
{
    Director& director = Director::shared();
    if (move == Move::Pop) {
        director.popScene();
        return;
    }
    RefPtr<Scene> next = makeScene(kind, parameter);
    if (!next) return;
    RefPtr<Scene> shown;
    using Edge = TransitionSlideIn::Edge;
    switch (move) {
    case Move::SlideFromLeft: shown = TransitionSlideIn::create(kSlideSeconds, next.get(), Edge::Left); break;
    case Move::SlideFromRight: shown = TransitionSlideIn::create(kSlideSeconds, next.get(), Edge::Right); break;
    case Move::SlideFromTop: shown = TransitionSlideIn::create(kSlideSeconds, next.get(), Edge::Top); break;
    case Move::SlideFromBottom: shown = TransitionSlideIn::create(kSlideSeconds, next.get(), Edge::Bottom); break;
    case Move::FadeWhite: shown = TransitionFade::create(kFadeSeconds, next.get(), Color3B::white()); break;
    case Move::ZoomFlip: shown = TransitionZoomFlipX::create(kFlipSeconds, next.get()); break;
    // Pop has already returned above; the case only completes the switch.
    case Move::Pop: break;
    }
    // If no transition could be made, the new scene is shown directly, so the move still happens
    // without its effect.
    director.replaceScene(shown ? shown.get() : next.get());
}

// ---- building -----------------------------------------------------------------------------------

bool RoraziBaseScreen::init()
{
    log("RoraziBaseScreen::init() - START");
    GameDataUtil::removeUnusedCacheData();
    if (!Layer::init()) return false;
    m_menuOpen = false;
    // The five listed kinds get no header menu from here. The others reach creatHeaderMenu() as a
    // virtual call, which is a reason to build it in init(): during the base constructor a
    // subclass's override would not run.
    switch (m_screenKind) {
    case kKindTalkSettingList:
    case kKindAlarmList:
    case kKindAlarmSetting:
    case kKindGalleryList:
    case kKindVoiceList: break;
    default: creatHeaderMenu(); break;
    }
    log("RoraziBaseScreen::init() - END");
    return true;
}

void RoraziBaseScreen::onEnter()
{
    Layer::onEnter();
    // m_keysOnAtEntry has to be set before the screen enters, since it is read only here.
    if (m_keysOnAtEntry) setKeypadEnabled(true);
    // The dispatcher is given the address of a member of this screen, so each registration needs
    // the matching removal in onExit() before the screen is destroyed.
    KeyDispatcher::shared().addHandler(&m_escapeKey);
}

void RoraziBaseScreen::onExit()
{
    KeyDispatcher::shared().removeHandler(&m_escapeKey);
    Layer::onExit();
}

bool RoraziBaseScreen::EscapeKey::keyNavigationClicked(Key key)
{
    // For a key other than Escape `header` is null, and the null passes through both casts to the
    // single return below.
    Node* header = key == Key::Escape ? m_screen.getChildByTag(kTagHeaderMenu) : nullptr;
    auto* menu = dynamic_cast<Menu*>(header);
    auto* back = menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(kTagBackButton)) : nullptr;
    // onClickBack() disables the button first, so a second Escape during the transition stops at
    // this test. A menu that is switched off, or a hidden button, also leaves the key unused.
    if (!back || !menu->isEnabled() || !back->isEnabled() || !back->isVisibleInTree()) return false;
    RefPtr<MenuItem> keep(back);   // its action replaces the screen
    back->activate();
    return true;
}

namespace {
// A picture of the frame, or none (logged by the loader's caller here).
RefPtr<VNSprite> framePicture(const std::string& path)
{
    RefPtr<VNSprite> sprite = VNSprite::create(path);
    if (!sprite) log("[Error] -- voice clock picture missing: %s, left out", path.c_str());
    return sprite;
}
} // namespace

void RoraziBaseScreen::setBackgroundImageWithPath(const std::string& path)
{
    // The old picture goes first, so a path that fails to load leaves the background empty rather
    // than showing the previous one.
    removeChildByTag(kTagDayBackground);
    RefPtr<VNSprite> picture = framePicture(path);
    if (!picture) return;
    const Size visible = Director::shared().getVisibleSize();
    picture->setScale(kFramePictureScale);
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture.get(), kZDayBackground, kTagDayBackground);
}

// Works like setBackgroundImageWithPath() under its own tag, so either picture can be changed
// without the other. At z −1 this one is drawn over the day background.
void RoraziBaseScreen::setBackgroundImageWithPath2(const std::string& path)
{
    removeChildByTag(kTagSecondBackground);
    RefPtr<VNSprite> picture = framePicture(path);
    if (!picture) return;
    const Size visible = Director::shared().getVisibleSize();
    picture->setScale(kFramePictureScale);
    picture->setPosition(visible.width / 2, visible.height / 2);
    addChild(picture.get(), kZSecondBackground, kTagSecondBackground);
}

void RoraziBaseScreen::setHeaderImageWithPath(const std::string& path)
{
    removeChildByTag(kTagHeader);
    RefPtr<VNSprite> picture = framePicture(path);
    if (!picture) return;
    picture->setScale(kFramePictureScale);
    // Anchoring at the top left corner lets the bar hang from the screen's top edge whatever the
    // picture's height.
    picture->setAnchorPoint({0, 1});
    picture->setPosition(0, Director::shared().getVisibleSize().height);
    addChild(picture.get(), kZHeader, kTagHeader);
}

void RoraziBaseScreen::setTitleImageWithPath(const std::string& path)
{
    removeChildByTag(kTagTitle);
    RefPtr<VNSprite> picture = framePicture(path);
    if (!picture) return;
    const Size visible = Director::shared().getVisibleSize();
    picture->setScale(kFramePictureScale);
    picture->setAnchorPoint({0.5f, 1});
    // The anchor is the top centre, so on a 480 point high screen the title's upper edge lies at
    // 472.
    picture->setPosition(visible.width / 2, visible.height - 8);
    addChild(picture.get(), kZTitle, kTagTitle);
}

// Can be called again: the old menu is removed by tag before a new one is built. Kinds outside the
// list get an empty menu, which is still added.
void RoraziBaseScreen::creatHeaderMenu()
{
    removeChildByTag(kTagHeaderMenu);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    switch (m_screenKind) {
    case kKindGallery:
    case kKindVoicePlay:
    case kKindSelectCharacter:
    case kKindAlarmSoundSet:
    case kKindAlarmDelete:
        if (auto back = VNMenuItemImage::create("crono/ui/btn_rorazi_back_bl.pg", "crono/ui/btn_rorazi_back_pressed.pg",
                                                [this](MenuItem* button) { onClickBack(button); })) {
            back->setScale(kFramePictureScale);
            back->setAnchorPoint({0, 1});
            back->setPosition(5, Director::shared().getVisibleSize().height - 6);
            // The Escape handler finds the button by this tag inside the menu tagged
            // kTagHeaderMenu, so both tags must stay as they are for the key to work.
            menu->addChild(back.get(), 0, kTagBackButton);
        }
        break;
    default: break;
    }
    addChild(menu.get(), kZHeaderMenu, kTagHeaderMenu);
}

RoraziBaseScreen::FooterLook RoraziBaseScreen::footerLook(FooterButton button) const
{
    auto look = [](const std::string& name) {
        return FooterLook{"crono/ui/btn_foot_" + name + ".pg", "crono/ui/btn_foot_" + name + "_pressed.pg", true};
    };
    // An inactive tab uses one picture for both states and is disabled by creatBottomMenu(), which
    // marks the list the player is already on.
    auto inactive = [](const std::string& name) {
        const std::string path = "crono/ui/btn_foot_" + name + "_inactive.pg";
        return FooterLook{path, path, false};
    };
    switch (button) {
    case kFooterHome: return look("home");
    case kFooterTalk:
        // The test is whether a character is stored, not its value, so index 0 counts as chosen.
        // With one chosen, the tab reads "talk" everywhere except on the talk screen, where it
        // offers "setting"; bottomMenuButton2() must follow the same choice.
        if (RoraziUtils::getTalkMainCharacter()) return look(m_screenKind == kKindTalkMain ? "setting" : "talk");
        return m_screenKind == kKindTalkSettingList ? inactive("setting") : look("setting");
    case kFooterAlarm: return m_screenKind == kKindAlarmList ? inactive("alarm") : look("alarm");
    case kFooterGallery: return m_screenKind == kKindGalleryList ? inactive("gallary") : look("gallary");
    case kFooterVoice: return m_screenKind == kKindVoiceList ? inactive("voice") : look("voice");
    }
    // Reached only by a value outside the five enumerators.
    return look("home");
}

void RoraziBaseScreen::creatBottomMenu()
{
    // Bar and buttons are separate children, so both must go before a rebuild or the new footer
    // would lie over the old one.
    removeChildByTag(kTagFooterBar);
    removeChildByTag(kTagFooterMenu);
    const Size visible = Director::shared().getVisibleSize();
    if (RefPtr<VNSprite> bar = framePicture("crono/ui/foot_bar_black.pg")) {
        const float height = bar->getContentSize().height;
        bar->setScale(kFooterScale);
        // For a picture 100 high, drawn 37.5 high, the resting centre is 18.75 and the bar spans 0
        // to 37.5. Parked, the centre is −25 and the top edge is −6.25, fully below the screen.
        bar->setPosition(visible.width / 2, isFooterParked() ? -(height * 0.25f) : height * kFooterScale / 2);
        addChild(bar.get(), kZFooterBar, kTagFooterBar);
    }

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (int k = -2; k <= 2; ++k) {
        // Maps −2 to 2 onto the FooterButton values 1 to 5, so the alarm tab, 3, sits in the
        // middle.
        const auto which = static_cast<FooterButton>(k + 3);
        const FooterLook look = footerLook(which);
        auto button = VNMenuItemImage::create(look.normal, look.pressed, look.enabled ? "" : look.normal,
                                              [this](MenuItem* pressed) { footerPressed(pressed); });
        if (!button) {
            log("[Error] -- footer button %d: %s missing, left out", static_cast<int>(which), look.normal.c_str());
            // Each place is worked out from `k`, so a left-out button leaves a gap and the others
            // do not shift.
            continue;
        }
        const Size size = button->getContentSize();
        button->setScale(kFooterScale);
        button->setEnabled(look.enabled);
        // Parked buttons are centred half their drawn height below zero, so their top edge just
        // meets the bottom of the screen.
        const float y = isFooterParked() ? -(kFooterScale * size.height * 0.5f) : kFooterButtonY;
        // Buttons stand side by side at their drawn width: 144 wide gives steps of 54, so on a 270
        // point screen the centres are 27, 81, 135, 189 and 243.
        button->setPosition(visible.width / 2 + static_cast<float>(k) * size.width * kFooterScale, y);
        // The tag carries the FooterButton value that footerPressed() reads back.
        menu->addChild(button.get(), 0, static_cast<int>(which));
    }
    addChild(menu.get(), kZFooterMenu, kTagFooterMenu);
}

// ---- navigation ---------------------------------------------------------------------------------

void RoraziBaseScreen::userActionControl()
{
    // This cancels every timer, including the one replaceTitleScene() starts, so it must be called
    // before that method and not after it.
    unscheduleAllCallbacks();
    setKeypadEnabled(false);
    setTouchEnabled(false);
}

void RoraziBaseScreen::footerPressed(MenuItem* button)
{
    switch (button->getTag()) {
    case kFooterHome: bottomMenuButton1(button); break;
    case kFooterTalk: bottomMenuButton2(button); break;
    case kFooterAlarm: bottomMenuButton3(button); break;
    case kFooterGallery: bottomMenuButton4(button); break;
    case kFooterVoice: bottomMenuButton5(button); break;
    default: break;
    }
}

namespace {
// What every footer button does first.
void leaveBy(RoraziBaseScreen& screen, MenuItem* button)
{
    // Disabling the pressed button and then the screen's touch comes before any move, so one press
    // leads to one move.
    button->setEnabled(false);
    screen.userActionControl();
    screen.playSesy000();
}
} // namespace

void RoraziBaseScreen::bottomMenuButton1(MenuItem* button)
{
    leaveBy(*this, button);
    // Must follow leaveBy(), whose userActionControl() would otherwise cancel the delayed return
    // to the root scene.
    replaceTitleScene();
}

void RoraziBaseScreen::bottomMenuButton2(MenuItem* button)
{
    leaveBy(*this, button);
    std::optional<int> chosen = RoraziUtils::getTalkMainCharacter();
    // On the talk screen the tab leads to the settings list even though a character is chosen,
    // matching the "setting" picture from footerLook(). Elsewhere a stored index, such as 0, opens
    // that character's talk screen.
    if (!chosen || m_screenKind == kKindTalkMain) moveTo(kKindTalkSettingList, 0, Move::FadeWhite);
    else moveTo(kKindTalkMain, *chosen, Move::FadeWhite);
}

void RoraziBaseScreen::bottomMenuButton3(MenuItem* button)
{
    leaveBy(*this, button);
    switch (m_screenKind) {
    // footerLook() makes this tab inactive on the alarm list, so there is nowhere to move.
    case kKindAlarmList: return;
    case kKindTalkSettingList: moveTo(kKindAlarmList, 0, Move::SlideFromBottom); return;
    case kKindTalkMain: moveTo(kKindAlarmList, 0, Move::FadeWhite); return;
    // Slides in from the left like the same step in onClickBack(), so both ways back to the list
    // look alike.
    case kKindAlarmSetting: moveTo(kKindAlarmList, 0, Move::SlideFromLeft); return;
    default: moveTo(kKindAlarmList, 0, Move::SlideFromTop); return;
    }
}

void RoraziBaseScreen::bottomMenuButton4(MenuItem* button)
{
    leaveBy(*this, button);
    // The slide depends on where the player comes from: from the voice list the gallery enters
    // from the top, from its own picture screen from the left, and from screens without a case
    // from the bottom.
    switch (m_screenKind) {
    case kKindGalleryList: return;
    case kKindVoiceList: moveTo(kKindGalleryList, 0, Move::SlideFromTop); return;
    case kKindTalkMain: moveTo(kKindGalleryList, 0, Move::FadeWhite); return;
    case kKindGallery: moveTo(kKindGalleryList, 0, Move::SlideFromLeft); return;
    default: moveTo(kKindGalleryList, 0, Move::SlideFromBottom); return;
    }
}

void RoraziBaseScreen::bottomMenuButton5(MenuItem* button)
{
    leaveBy(*this, button);
    // The voice list has no slide from the top: apart from the voice play and talk screens, it
    // enters from the bottom.
    switch (m_screenKind) {
    case kKindVoiceList: return;
    case kKindVoicePlay: moveTo(kKindVoiceList, 0, Move::SlideFromLeft); return;
    case kKindTalkMain: moveTo(kKindVoiceList, 0, Move::FadeWhite); return;
    default: moveTo(kKindVoiceList, 0, Move::SlideFromBottom); return;
    }
}

void RoraziBaseScreen::onClickBack(MenuItem* button)
{
    button->setEnabled(false);
    // Comes before the switch because its default branch starts the leaving timer, which this call
    // would cancel.
    userActionControl();
    switch (m_screenKind) {
    case kKindAlarmSetting: moveTo(kKindAlarmList, 0, Move::SlideFromLeft); break;
    case kKindGallery: moveTo(kKindGalleryList, 0, Move::SlideFromLeft); break;
    case kKindVoicePlay: moveTo(kKindVoiceList, 0, Move::SlideFromLeft); break;
    // The picker returns to the scene beneath it on the director's stack, so the two zeros are
    // unused.
    case kKindSelectCharacter: moveTo(0, 0, Move::Pop); break;
    // Replacing the sound screen with a new picker keeps the stack's depth, so the scene beneath
    // is still there for the picker's own pop.
    case kKindAlarmSoundSet: moveTo(kKindSelectCharacter, 0, Move::SlideFromLeft); break;
    case kKindAlarmDelete: moveTo(kKindAlarmList, 0, Move::ZoomFlip); break;
    default: replaceTitleScene(); break;
    }
    playSesy003();
}

void RoraziBaseScreen::replaceTitleScene()
{
    // The overlay doubles as the mark that leaving has begun: while it is present, another call
    // neither sets the request nor starts a timer again.
    if (getChildByTag(kTagLeavingOverlay)) return;
    log("RoraziBaseScreen::replaceTitleScene() - leaving the voice clock");
    if (RefPtr<OverlayNode> overlay = OverlayNode::create()) {
        const Size visible = Director::shared().getVisibleSize();
        overlay->setContentSize(visible);
        overlay->setPosition(visible.width / 2, visible.height / 2);
        addChild(overlay.get(), kZLeavingOverlay, kTagLeavingOverlay);
        overlay->show(true);
    }
    // Set before the unwinding starts, so the value is already in place when the root scene runs
    // again.
    GameManager::sharedGameManager().nextSceneRequest = kRequestLeaveVoiceClock;
    // The wait keeps the overlay on show for half a second before the scenes go. The timer belongs
    // to this screen, so cancelling its callbacks also cancels the return.
    scheduleOnce("popToRootScene", [this](float) { popToRootScene(); }, kLeaveSeconds);
}

void RoraziBaseScreen::popToRootScene()
{
    Director::shared().popToRootScene();
    // The cast gives null when no overlay could be created, and the dismissal is then skipped.
    if (auto* overlay = dynamic_cast<OverlayNode*>(getChildByTag(kTagLeavingOverlay))) overlay->dismiss();
}

void RoraziBaseScreen::keyMenuClicked()
{
    // onClickMenu() is virtual and empty here, so the key has an effect only through an override.
    if (m_screenKind == kKindTalkMain) onClickMenu();
}

// The digits in these names are the index passed on: footer buttons play 0 through leaveBy(), and
// the back button plays 3.
void RoraziBaseScreen::playSesy000() { GameManager::sharedGameManager().playSystemMusic(0); }
void RoraziBaseScreen::playSesy001() { GameManager::sharedGameManager().playSystemMusic(1); }
void RoraziBaseScreen::playSesy003() { GameManager::sharedGameManager().playSystemMusic(3); }
void RoraziBaseScreen::playSesy004() { GameManager::sharedGameManager().playSystemMusic(4); }
void RoraziBaseScreen::playSesy005() { GameManager::sharedGameManager().playSystemMusic(5); }
