// RoraziBaseScreen: the frame of every voice clock screen (portrait, 270 × 480 points): the
// backgrounds, the header with its title and back button, the footer of five tabs (home, talk,
// alarm, gallery, voice), and the moves between the screens. Every button of the frame disables
// itself and calls userActionControl() before it acts, so a second touch during a transition
// does nothing; every move replaces the running scene. Home (and back where there is nowhere to
// go back to) covers the screen, asks the root scene for −4 and unwinds to it 0.5 s later.
//
// Children (tag, z): 2 day background (−2), 3 second background (−1), 5 header bar (7),
// 17 header menu (8) holding the back button 7 or the talk screen's menu button 13, 19 title (8),
// 31 footer bar (9), 61 footer menu (10), 9999 the leaving overlay (1000).
// The hardware back key does nothing; the menu key reaches onClickMenu() on the talk screen only.
// A desk's Escape presses the header's back button where the screen shows one.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/scene/Layer.hpp"

#include <string>

namespace engine {
class MenuItem;
class Scene;
}

class RoraziBaseScreen : public engine::Layer {
public:
    // Screen kinds.
    enum Kind {
        kKindTalkSettingList = 0,
        kKindAlarmList = 1,
        kKindAlarmSetting = 2,
        kKindGallery = 3,
        kKindGalleryList = 4,
        kKindVoiceList = 5,
        kKindVoicePlay = 6,
        kKindTalkMain = 9,
        kKindSelectCharacter = 10,
        kKindAlarmSoundSet = 11,
        kKindAlarmDelete = 12,
    };
    enum Tag {
        kTagDayBackground = 2,
        kTagSecondBackground = 3,
        kTagHeader = 5,
        kTagBackButton = 7,
        kTagMenuButton = 13,
        kTagHeaderMenu = 17,
        kTagTitle = 19,
        kTagFooterBar = 31,
        kTagFooterMenu = 61,
        kTagLeavingOverlay = 9999,
    };
    enum FooterButton { kFooterHome = 1, kFooterTalk, kFooterAlarm, kFooterGallery, kFooterVoice };

    static constexpr float kSlideSeconds = 0.1f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kFlipSeconds = 0.3f;
    static constexpr float kLeaveSeconds = 0.5f;
    static constexpr float kFooterScale = 0.375f;
    static constexpr float kFooterButtonY = 32.4375f;

    // How a move to another screen looks.
    enum class Move { SlideFromLeft, SlideFromRight, SlideFromTop, SlideFromBottom, FadeWhite, ZoomFlip, Pop };

    virtual bool init();

    virtual void setBackgroundImageWithPath(const std::string& path);
    virtual void setBackgroundImageWithPath2(const std::string& path);
    void setHeaderImageWithPath(const std::string& path);
    void setTitleImageWithPath(const std::string& path);
    virtual void creatHeaderMenu();
    void creatBottomMenu();

    void onClickBack(engine::MenuItem* button);
    void bottomMenuButton1(engine::MenuItem* button);
    void bottomMenuButton2(engine::MenuItem* button);
    void bottomMenuButton3(engine::MenuItem* button);
    void bottomMenuButton4(engine::MenuItem* button);
    void bottomMenuButton5(engine::MenuItem* button);

    void replaceTitleScene();
    void popToRootScene();
    // Cancels every timer of the screen and switches its hardware keys and touch off.
    void userActionControl();

    void playSesy000();
    void playSesy001();
    void playSesy003();
    void playSesy004();
    void playSesy005();

    // The talk screen's menu; nothing here.
    virtual void openMenu() {}
    virtual void closeMenu() {}
    virtual void onClickMenu() {}

    void keyBackClicked() override {}
    void keyMenuClicked() override;
    void onEnter() override;
    void onExit() override;

    int getScreenKind() const { return m_screenKind; }
    int getParameter() const { return m_parameter; }
    bool isMenuOpen() const { return m_menuOpen; }

    // The scene of a screen kind; `parameter` is the character index or alarm id it is given.
    // None for an unknown kind (logged): the screen that asked stays.
    static engine::RefPtr<engine::Scene> makeScene(int kind, int parameter = 0);
    // Replaces the running scene with the screen of `kind` (or pops, for Move::Pop).
    static void moveTo(int kind, int parameter, Move move);

protected:
    explicit RoraziBaseScreen(int kind) : m_screenKind(kind) {}
    // The footer's vertical place: on the bottom edge, or parked below it (the talk screen).
    virtual bool isFooterParked() const { return false; }
    // Only the character picker switches its hardware keys on at entry; the others leave them
    // off until something switches them on.
    bool m_keysOnAtEntry = false;

    int m_screenKind;
    int m_parameter = 0;
    bool m_menuOpen = false;

private:
    // Escape apart from the hardware keys, which the screens switch on and off themselves.
    class EscapeKey : public engine::KeyHandler {
    public:
        explicit EscapeKey(RoraziBaseScreen& screen) : m_screen(screen) {}
        bool keyNavigationClicked(engine::Key key) override;

    private:
        RoraziBaseScreen& m_screen;   // the owner
    };
    EscapeKey m_escapeKey{*this};

    // The footer button's images and state for this screen.
    struct FooterLook {
        std::string normal, pressed;
        bool enabled = true;
    };
    FooterLook footerLook(FooterButton button) const;
    void footerPressed(engine::MenuItem* button);
};
