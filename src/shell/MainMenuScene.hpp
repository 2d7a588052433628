// MainMenuScene: the six main entries and the banner, over the title (its back button returns
// there; the hardware back key does nothing). Buttons (VNMenuItemImage, 0.375, sound 0), in
// reading order: load (150, H − 50), start (W − 150, H − 50), extras (150, H − 105), settings
// (W − 150, H − 105), help (150, H − 160), voice clock (W − 150, H − 160); their normal pictures
// are the "_on" files (help: "_off"). The banner (tag 10, at (W/2, 50)) changes on every entry:
// 1, 11, 2, 11, 3, 11, 4, 11, 1 ... for the run; a tap on it asks before the web page opens.
// At a desk the arrows move a focus through the buttons (the first lands on start, the banner
// is last).
#pragma once

#include "shell/NavigationScene.hpp"

#include <string>

class VNAlertView;
class VNKeyboardFocus;

class MainMenuScene : public NavigationScene {
public:
    enum Tag { kTagButtons = 1, kTagBanner = 10, kTagFocus = 2 };
    // Button tags inside the menu (kTagButtons), in reading order.
    enum ButtonTag { kLoad = 101, kStart, kExtras, kSettings, kHelp, kVoiceClock };
    static constexpr int kBannerBetween = 11;   // the banner shown between the others

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<MainMenuScene> create();
    bool init();

    // Moves the banner counters on and shows the next banner.
    void refreshBanner();
    int getShownBanner() const { return m_shownBanner; }

    void onStart();
    void onRestart();
    void onOmake();
    void onSetting();
    void onManual();
    void onRederErave();
    void onBanner();
    void onBannerYes(VNAlertView* alert);

    // The page a banner opens: banner 11 the official site, banners 1 to 4 the feature page
    // (build settings MIRAV_OFFICIAL_SITE_PAGE and MIRAV_FEATURE_PAGE).
    static std::string bannerPage(int banner);
    // The number after `current`, given the last of 1 to 4 shown (banner rotation).
    static int nextBanner(int current, int lastShown);

    void onEnter() override;

protected:
    MainMenuScene() = default;

private:
    void updateFocus();

    int m_shownBanner = 0;
};
