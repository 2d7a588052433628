#include "stage/TextPanelParts.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "ui/VNSprite.hpp"

#include <cmath>

namespace textpanel {

namespace {
constexpr float kMarkerPulseSeconds = 0.5f;
constexpr int kMarkerStepsPerFade = 3;

// A fade in a few even steps rather than one every frame. A marker waiting on a still line is
// what keeps that screen drawing; each step is a whole frame presented, and at six steps a
// second the pulse still reads as one while a window idles at a tenth of the cost.
class SteppedFadeTo : public engine::FadeTo {
public:
    static engine::RefPtr<SteppedFadeTo> create(float durationSeconds, std::uint8_t opacity)
    {
        auto action = engine::RefPtr<SteppedFadeTo>::adopt(new SteppedFadeTo());
        action->initWithDuration(durationSeconds);
        action->m_to = opacity;
        return action;
    }
    void update(float t) override { FadeTo::update(std::floor(t * kMarkerStepsPerFade) / kMarkerStepsPerFade); }
};

void startPulse(engine::Sprite& marker)
{
    auto pulse = engine::Sequence::create(SteppedFadeTo::create(kMarkerPulseSeconds, 128),
                                          SteppedFadeTo::create(kMarkerPulseSeconds, 255));
    marker.runAction(engine::RepeatForever::create(pulse));
}
} // namespace

engine::RefPtr<engine::Sprite> picture(const char* path)
{
    if (auto sprite = VNSprite::create(path)) return sprite;
    engine::log("[Error] -- text window picture missing: %s, drawn empty", path);
    return VNSprite::create();
}

EndMarkers EndMarkers::create(const engine::Vec2& anchor)
{
    EndMarkers markers{picture("in/common/text_end2.pg"), picture("in/common/text_end.pg")};
    for (engine::Sprite* marker : {markers.manual.get(), markers.automatic.get()}) {
        marker->setScale(kPictureScale);
        marker->setAnchorPoint(anchor);
        startPulse(*marker);
    }
    markers.automatic->setVisible(false);
    return markers;
}

void EndMarkers::setShowAuto(bool on)
{
    if (on == isShowAuto) return;
    const bool wasShown = current()->isVisible();
    current()->setVisible(false);
    isShowAuto = on;
    current()->setVisible(wasShown);
}

void EndMarkers::setPosition(const engine::Vec2& position)
{
    manual->setPosition(position);
    automatic->setPosition(position);
}

void setOpacityOfPieces(engine::Node& panel, std::uint8_t opacity)
{
    for (const auto& child : panel.getChildren()) {
        if (child->supportsColorOpacity()) child->setOpacity(opacity);
        else setOpacityOfPieces(*child, opacity);
    }
}

void Panel::setOpacity(std::uint8_t opacity)
{
    m_opacity = opacity;
    LayerRGBA::setOpacity(opacity);
    setOpacityOfPieces(*this, opacity);
}

void Panel::dismiss()
{
    GameManager::sharedGameManager().removeNodeTextureCache(this);
    removeFromParent();
}

} // namespace textpanel
