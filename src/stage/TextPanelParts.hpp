// What the text window and the panels that take its place share: their packaged pictures, the
// pulsing end markers (one picture in manual mode, another in auto mode) and a fade that reaches
// every piece of a panel.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Node.hpp"

namespace textpanel {

constexpr float kPictureScale = 0.375f;
// A stretchable picture drawn at 0.375 covers S points when its content size is S × this.
constexpr float kImageUnitsPerPoint = 2.6666667f;
constexpr float kFontScale = 0.49f;
constexpr const char* kFont = "testFont.fnt";
constexpr float kFadeSeconds = 0.2f;

// A packaged picture; a missing one leaves an empty sprite (logged) so the window still works.
engine::RefPtr<engine::Sprite> picture(const char* path);

// The two end markers: the manual one shows, the auto one waits hidden; both pulse for good.
struct EndMarkers {
    engine::RefPtr<engine::Sprite> manual;
    engine::RefPtr<engine::Sprite> automatic;
    bool isShowAuto = false;

    // Both made at 0.375 with `anchor`, pulsing; neither added anywhere yet.
    static EndMarkers create(const engine::Vec2& anchor);
    engine::Sprite* current() const { return isShowAuto ? automatic.get() : manual.get(); }
    // When the mode changes, the shown marker keeps its visibility in the other picture.
    void setShowAuto(bool on);
    void setPosition(const engine::Vec2& position);
};

// Hands `opacity` to every descendant that draws with one (a label or a stretchable picture
// passes it on to its own pieces), so a panel fades as a whole.
void setOpacityOfPieces(engine::Node& panel, std::uint8_t opacity);

} // namespace textpanel
