// TransitionFade: the outgoing scene fades into a colour (black by default, or white) during
// the first half, and the incoming scene fades out of it during the second.
#pragma once

#include "engine/scene/Director.hpp"
#include "engine/scene/TransitionScene.hpp"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    static RefPtr<TransitionFade> create(float durationSeconds, Scene* incoming,
                                         const Color3B& color = Color3B::black());
    // For Director::popScene / popToRootScene.
    static Director::TransitionMaker maker(float durationSeconds, const Color3B& color = Color3B::black());

    const Color3B& getFadeColor() const { return m_fadeColor; }
    // Opacity of the colour cover now (0 clear, 255 full).
    std::uint8_t getCoverOpacity() const;
    void visit(Renderer& renderer, const VisitState& parent) override;

protected:
    TransitionFade() = default;
    bool initWithColor(float durationSeconds, Scene* incoming, const Color3B& color);
    void progressChanged(float t) override;

    Color3B m_fadeColor;
    RefPtr<LayerColor> m_cover;
};

} // namespace engine
