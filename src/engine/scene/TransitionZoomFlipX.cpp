/*
 * Draws one scene at a time, scaled about the centre of the visible area that init() stored. The
 * choice of scene and the scale both follow progress() and turn at 0.5, where the width is close
 * to zero, so the swap happens while the picture is edge-on.
 */
#include "engine/scene/TransitionZoomFlipX.hpp"

#include "engine/scene/Director.hpp"

#include <cmath>
#include <numbers>

namespace engine {

RefPtr<TransitionZoomFlipX> TransitionZoomFlipX::create(float durationSeconds, Scene* incoming)
{
    return adoptIfInit(new TransitionZoomFlipX(), &TransitionZoomFlipX::init, durationSeconds, incoming);
}

bool TransitionZoomFlipX::init(float durationSeconds, Scene* incoming)
{
    if (!initWithDuration(durationSeconds, incoming)) return false;
    const Director& director = Director::shared();
    const Size visible = director.getVisibleSize();
    m_centre = director.getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
    return true;
}

Scene* TransitionZoomFlipX::shownScene() const { return progress() < 0.5f ? m_outScene.get() : m_inScene.get(); }

Vec2 TransitionZoomFlipX::shownScale() const
{
    // The angle runs 0 → 90° over the first half and 90° → 0 over the second.
    const float t = progress();
    const float half = t < 0.5f ? t * 2 : (1 - t) * 2;
    const float angle = half * std::numbers::pi_v<float> / 2;
    // At progress 0.25 the angle is 45°, so zoom is about 0.65 and the horizontal scale about
    // 0.46.
    const float zoom = 1 - 0.5f * std::sin(angle);
    return {zoom * std::cos(angle), zoom};
}

void TransitionZoomFlipX::visit(Renderer& renderer, const VisitState& parent)
{
    if (Scene* shown = shownScene()) {
        const Vec2 scale = shownScale();
        AffineTransform flip;
        flip.a = scale.x;
        flip.d = scale.y;
        // The translation holds the centre still: x becomes x * scale.x + m_centre.x * (1 -
        // scale.x), which is m_centre.x again when x is m_centre.x.
        flip.tx = m_centre.x * (1 - scale.x);
        flip.ty = m_centre.y * (1 - scale.y);
        VisitState state = parent;
        state.transform = parent.transform.concat(flip);
        shown->visit(renderer, state);
    }
    Scene::visit(renderer, parent);
}

} // namespace engine
