/*
 * Draws the bar as one child colour layer that follows every size given to the bar.
 */
#include "ui/SelectiveScrollBar.hpp"

engine::RefPtr<SelectiveScrollBar> SelectiveScrollBar::create()
{
    return engine::adoptIfInit(new SelectiveScrollBar(), &SelectiveScrollBar::init);
}

bool SelectiveScrollBar::init()
{
    if (!engine::Layer::init()) return false;
    m_barLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128));
    if (!m_barLayer) return false;
    addChild(m_barLayer.get());
    // Sends the current size through the override again, now that the colour layer exists to
    // receive it.
    setContentSize(getContentSize());
    return true;
}

void SelectiveScrollBar::setBarColor(const engine::Color3B& color)
{
    m_barLayer->setColor(color);
}

void SelectiveScrollBar::setBarColor(const engine::Color4B& color)
{
    m_barLayer->setColor(engine::Color3B(color.r, color.g, color.b));
    m_barLayer->setOpacity(color.a);
}

void SelectiveScrollBar::setContentSize(const engine::Size& size)
{
    engine::Layer::setContentSize(size);
    // The layer is null until init creates it, so an earlier call sizes only the bar.
    if (m_barLayer) m_barLayer->setContentSize(size);
}
