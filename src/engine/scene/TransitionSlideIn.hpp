// TransitionSlideIn: the incoming scene slides in from one edge of the screen while the outgoing
// scene slides out at the opposite edge, both at the same constant speed, so the two stay joined.
// Only the drawing moves: the scenes' own positions are left alone.
#pragma once

#include "engine/scene/TransitionScene.hpp"

namespace engine {

class TransitionSlideIn : public TransitionScene {
public:
    // The edge the incoming scene comes in from.
    enum class Edge { Left, Right, Top, Bottom };

    static RefPtr<TransitionSlideIn> create(float durationSeconds, Scene* incoming, Edge from);

    Edge getEdge() const { return m_edge; }
    // Where the incoming scene's origin is drawn now, in design points.
    Vec2 incomingOffset() const;
    void visit(Renderer& renderer, const VisitState& parent) override;

protected:
    TransitionSlideIn() = default;
    bool initWithEdge(float durationSeconds, Scene* incoming, Edge from);

private:
    // From the incoming scene's place to where it starts: one screen towards its edge.
    Vec2 edgeVector() const;

    Edge m_edge = Edge::Left;
    Size m_travel;   // the visible size when the slide began
};

} // namespace engine
