// TransitionZoomFlipX: a horizontal flip with a zoom. In the first half the outgoing scene turns
// edge-on about the screen's vertical centre line while it shrinks to half its size; in the
// second half the incoming scene turns back from edge-on and grows to full size. The turn is
// drawn flat (no perspective): the width follows the cosine of the angle.
#pragma once

#include "engine/scene/TransitionScene.hpp"

namespace engine {

class TransitionZoomFlipX : public TransitionScene {
public:
    static RefPtr<TransitionZoomFlipX> create(float durationSeconds, Scene* incoming);

    // The scale the shown scene is drawn with now, horizontally and vertically.
    Vec2 shownScale() const;
    // The scene drawn now: the outgoing one in the first half, the incoming one after.
    Scene* shownScene() const;
    void visit(Renderer& renderer, const VisitState& parent) override;

protected:
    TransitionZoomFlipX() = default;
    bool init(float durationSeconds, Scene* incoming);

private:
    Vec2 m_centre;   // of the visible area when the flip began
};

} // namespace engine
