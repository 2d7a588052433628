/*
 * Draws the two scenes side by side through shifted copies of the parent's visit state, so neither
 * node is moved. initWithEdge() fixes the travel distance once; each visit() then scales the edge
 * vector by the progress still to go, which places the incoming scene, and draws the outgoing one
 * a full edge vector behind it.
 */
#include "engine/scene/TransitionSlideIn.hpp"

#include "engine/scene/Director.hpp"

namespace engine {

namespace {
VisitState shifted(const VisitState& parent, Vec2 offset)
{
    VisitState state = parent;
    AffineTransform move;
    move.tx = offset.x;
    move.ty = offset.y;
    state.transform = parent.transform.concat(move);
    return state;
}
} // namespace

RefPtr<TransitionSlideIn> TransitionSlideIn::create(float durationSeconds, Scene* incoming, Edge from)
{
    return adoptIfInit(new TransitionSlideIn(), &TransitionSlideIn::initWithEdge, durationSeconds, incoming, from);
}

bool TransitionSlideIn::initWithEdge(float durationSeconds, Scene* incoming, Edge from)
{
    if (!initWithDuration(durationSeconds, incoming)) return false;
    m_edge = from;
    m_travel = Director::shared().getVisibleSize();
    return true;
}

Vec2 TransitionSlideIn::edgeVector() const
{
    switch (m_edge) {
    case Edge::Left: return {-m_travel.width, 0};
    case Edge::Right: return {m_travel.width, 0};
    case Edge::Top: return {0, m_travel.height};
    case Edge::Bottom: return {0, -m_travel.height};
    }
    return {};
}

Vec2 TransitionSlideIn::incomingOffset() const { return edgeVector() * (1 - progress()); }

void TransitionSlideIn::visit(Renderer& renderer, const VisitState& parent)
{
    // With Edge::Right and a width of 480, progress 0.25 puts the incoming scene at x = 360 and
    // the outgoing one at 360 - 480 = -120.
    const Vec2 in = incomingOffset();
    // The outgoing scene stays joined to the incoming one, on the far side.
    if (m_outScene && progress() < 1) m_outScene->visit(renderer, shifted(parent, in - edgeVector()));
    m_inScene->visit(renderer, shifted(parent, in));
    Scene::visit(renderer, parent);
}

} // namespace engine
