/*
 * Fills a layer's content rectangle with one colour. The colour given at creation is split into
 * the node's own colour and opacity, so the usual setters and fades act on it, and draw joins the
 * two again after multiplying in what the parent hands down.
 */
#include "engine/scene/LayerColor.hpp"

#include "engine/render/Renderer.hpp"

namespace engine {

RefPtr<LayerColor> LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

RefPtr<LayerColor> LayerColor::create(const Color4B& color)
{
    return adoptIfInit(new LayerColor(), [&](LayerColor& layer) { return layer.initWithColor(color); });
}

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height)
{
    return adoptIfInit(new LayerColor(), [&](LayerColor& layer) { return layer.initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color)
{
    if (!Layer::init()) return false;
    m_color = Color3B(color.r, color.g, color.b);
    m_opacity = color.a;
    return true;
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!initWithColor(color)) return false;
    // Has to follow Layer::init, which sets the content size to the whole visible size.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const VisitState& state)
{
    const std::uint8_t opacity = displayedOpacity(state);
    if (opacity == 0) return;
    const Color3B rgb = displayedColor(state);
    const Color4B color(rgb.r, rgb.g, rgb.b, opacity);
    const float w = m_contentSize.width, h = m_contentSize.height;
    auto corner = [&](float x, float y) {
        Vertex v;
        const Vec2 p = state.transform.apply({x, y});
        v.x = p.x;
        v.y = p.y;
        v.color = color;
        return v;
    };
    // Corner order is bottom left, bottom right, top left, top right in node space. Each is
    // transformed by itself, so the quad follows rotation and scale.
    Quad quad{corner(0, 0), corner(w, 0), corner(0, h), corner(w, h)};
    renderer.addQuad(nullptr, nullptr, BlendFunc::kAlphaNonPremultiplied, quad);
}

} // namespace engine
