// NavigationScene: the frame every shell screen stands on, and the moves between screens. Screens
// are pushed with a 0.3 s fade through black behind an invisible overlay that blocks touches
// while the scene changes; replaceNextScene() stores a request for the root scene, covers the
// screen with a fading overlay and unwinds the whole stack to the root, which then opens it.
// Decorations are found by tag (900-906), never kept as members, so a subclass may replace any.
#pragma once

#include "engine/input/GestureLayer.hpp"
#include "engine/menu/MenuItem.hpp"

#include <functional>
#include <string>

namespace engine {
class Scene;
class Node;
}

// Full-screen pictures are authored at 1280 × 720 and shown at 0.375; one made at the screen's own
// size (480 wide or 270 high) is shown as it is.
float backgroundScale(const engine::Size& picture, const engine::Size& visible);

class NavigationScene : public engine::GestureLayer {
public:
    enum Tag {
        kTagBackground = 900,
        kTagBackMenu = 901,
        kTagTitleImage = 902,
        kTagHeaderLabel = 903,
        kTagArrowMenu = 904,
        kTagPageLabel = 905,
        kTagOverlay = 906,
        kTagBackButton = 1000,   // inside the back menu
    };
    static constexpr int kZOverlay = 12345;
    static constexpr int kZHelp = 1000;
    static constexpr float kTransitionSeconds = 0.3f;

    static engine::RefPtr<NavigationScene> create();
    bool init();

    // The back button's action: pop this screen with a fade, then trim the caches.
    virtual void onBack();

    void pushNextScene(engine::Scene* scene);
    // `transition` is a transition scene (or any scene) pushed as it is.
    void pushNextTransitionScene(engine::Scene* transition);
    // Ask the root scene for a destination: −1 logo, −2 title, −3 voice clock; with `load`
    // set, `request` is a load number for the story player.
    void replaceNextScene(int request, bool load = false);
    void popToRootScene();

    void showOverlay(bool withFade);
    void dismissOverlay();

    // Shows help page `helpNumber` over the screen and marks it seen in the memory data.
    void showHelp(int helpNumber);
    // The state (0 not due, 1 due, 2 seen) of the help page a definition names, whose number goes
    // to `helpNumber`; -1 when the definition or the state is missing.
    static int helpStateOf(const char* definition, int* helpNumber);
    // The help page view (a later screen) installs its maker here; null when it cannot build one.
    using HelpOverlayMaker = std::function<engine::RefPtr<engine::Node>(int helpNumber)>;
    static void setHelpOverlayMaker(HelpOverlayMaker maker);

    void setBackgroundImageWithPath(const std::string& path);
    void setTitleImageWithPath(const std::string& path);
    void setHeaderLabelWithText(const std::string& text);
    void setPageLabelWithText(const std::string& text);
    void setEnableBackButton(bool enabled);
    // Left and right page arrows at the middle of the screen's edges.
    void setArrow(std::function<void()> leftAction, std::function<void()> rightAction);
    // A desk's Escape presses the screen's way back while it shows one: the back button in the
    // corner, or the button a screen names here instead (one of its own). The phone's back key
    // stays the screen's own (nothing, unless a screen says otherwise).
    void setEscapeButton(engine::MenuItem* button);
    bool keyNavigationClicked(engine::Key key) override;

    void onExit() override;

protected:
    NavigationScene() = default;
    // Drops unused sprite frames and textures after a screen change.
    static void trimCaches();

private:
    engine::RefPtr<engine::MenuItem> m_escapeButton;   // null: the corner's back button
};
