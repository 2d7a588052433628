// What the text window and the panels that take its place share: their packaged pictures, the
// pulsing end markers (one picture in manual mode, another in auto mode), a fade that reaches
// every piece of a panel, and the body of the box and the narration band.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/LayerRGBA.hpp"
#include "engine/scene/Node.hpp"
#include "ui/VNStretchSprite.hpp"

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

// The box and the narration band alike: a stretched base under their text, the end markers, a
// fade over every piece and a dismissal that lets their pictures go. Each makes its own label.
class Panel : public engine::LayerRGBA {
public:
    void setShowAuto(bool on) { m_markers.setShowAuto(on); }
    // Drops the textures of its pictures from the cache and leaves its parent.
    void dismiss();

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }

    VNStretchSprite* getBaseSprite() const { return m_baseSprite.get(); }
    engine::Sprite* getEndMarker() const { return m_markers.manual.get(); }
    engine::Sprite* getAutoEndMarker() const { return m_markers.automatic.get(); }
    bool isShowAuto() const { return m_markers.isShowAuto; }

protected:
    Panel() = default;

    engine::RefPtr<VNStretchSprite> m_baseSprite;
    EndMarkers m_markers;

private:
    std::uint8_t m_opacity = 255;
};

} // namespace textpanel
