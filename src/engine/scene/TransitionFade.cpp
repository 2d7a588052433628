/*
 * Lays a coloured cover over one scene at a time. progressChanged() derives the cover's opacity
 * from the progress and visit() picks the scene beneath it from the same progress; both turn at
 * 0.5, when the cover is opaque, so the swap of scenes is hidden. The cover is made in
 * initWithColor() and later used without a null check, so a failed creation fails the whole
 * transition.
 */
#include "engine/scene/TransitionFade.hpp"

#include "engine/scene/LayerColor.hpp"

#include <cmath>

namespace engine {

RefPtr<TransitionFade> TransitionFade::create(float durationSeconds, Scene* incoming, const Color3B& color)
{
    return adoptIfInit(new TransitionFade(), &TransitionFade::initWithColor, durationSeconds, incoming, color);
}

Director::TransitionMaker TransitionFade::maker(float durationSeconds, const Color3B& color)
{
    return [durationSeconds, color](Scene* incoming) -> RefPtr<TransitionScene> {
        return create(durationSeconds, incoming, color);
    };
}

bool TransitionFade::initWithColor(float durationSeconds, Scene* incoming, const Color3B& color)
{
    if (!initWithDuration(durationSeconds, incoming)) return false;
    m_fadeColor = color;
    m_cover = LayerColor::create(Color4B(color.r, color.g, color.b, 0));
    if (!m_cover) return false;
    addChild(m_cover.get(), 1);
    return true;
}

std::uint8_t TransitionFade::getCoverOpacity() const { return m_cover->getOpacity(); }

void TransitionFade::progressChanged(float t)
{
    // Up to full colour at the midpoint, then back down.
    const float cover = t < 0.5f ? t * 2 : (1 - t) * 2;
    // At t = 0.25 cover is 0.5, and 127.5 rounds to 128; at t = 0.5 it reaches 255.
    m_cover->setOpacity(static_cast<std::uint8_t>(std::lround(cover * 255)));
}

void TransitionFade::visit(Renderer& renderer, const VisitState& parent)
{
    Scene* shown = progress() < 0.5f ? m_outScene.get() : m_inScene.get();
    if (shown) shown->visit(renderer, parent);
    Scene::visit(renderer, parent);   // the colour cover
}

} // namespace engine
