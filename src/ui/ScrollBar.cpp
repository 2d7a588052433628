/*
 * Places a nine-slice bar in a scroll view's container and works out its length and position from
 * the view's size, the content's size and the scroll offset. init() takes the view's extent once,
 * calls Refresh() and then adds the bar to the container. Each Refresh() reads the content size
 * and offset anew.
 */
#include "ui/ScrollBar.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/TextureCache.hpp"

engine::RefPtr<ScrollBar> ScrollBar::create(engine::ScrollView* scrollView, int type)
{
    return engine::adoptIfInit(new ScrollBar(), &ScrollBar::init, scrollView, type);
}

bool ScrollBar::init(engine::ScrollView* scrollView, int type)
{
    if (!scrollView || type < 1 || type > 4) {
        engine::log("[Error] -- ScrollBar: no scroll view or an unknown type %d, no bar", type);
        return false;
    }
    m_type = type;
    m_scrollView = scrollView;
    const bool vertical = isVertical();
    // An engine picture (plain PNG through the search paths), not a packaged one.
    const char* file = vertical ? "scrollbar/barV.png" : "scrollbar/barH.png";
    engine::Texture2D* texture = engine::TextureCache::shared().addImage(file);
    const engine::Rect rect = vertical ? engine::Rect(0, 0, 10, 20) : engine::Rect(0, 0, 20, 10);
    // The middle rectangle leaves a margin of 2 across the bar and 5 along it at each side, in
    // either direction.
    const engine::Rect cap = vertical ? engine::Rect(2, 5, 6, 10) : engine::Rect(5, 2, 10, 6);
    if (!initWithTexture(texture, rect, cap)) return false;

    const engine::Size& view = scrollView->getViewSize();
    m_viewExtent = vertical ? view.height : view.width;
    // Refresh() computes the position of the bar's centre, so the anchor has to be the middle.
    setAnchorPoint({0.5f, 0.5f});
    Refresh();
    scrollView->getContainer()->addChild(this, kZOrder, kTag);
    return true;
}

void ScrollBar::Refresh()
{
    engine::Node* container = m_scrollView->getContainer();
    const bool vertical = isVertical();
    m_contentExtent = vertical ? container->getContentSize().height : container->getContentSize().width;
    // Mended: shown only when the content is longer than the view. Content exactly as long as
    // the view would divide by zero below.
    const bool longer = m_contentExtent > m_viewExtent;
    setVisible(longer);
    // The view's share of the content, applied to the view's extent: a view of 100 over content of
    // 400 gives a bar of 25.
    m_barLength = m_contentExtent > 0 ? m_viewExtent * m_viewExtent / m_contentExtent : m_viewExtent;
    setPreferredSize(vertical ? engine::Size(kVerticalWidth, m_barLength) : engine::Size(m_barLength, kHorizontalHeight));

    const engine::Vec2 offset = m_scrollView->getContentOffset();
    const float o = vertical ? offset.y : offset.x;
    // The offset runs from 0 down to view minus content, so r runs from 0 to 1.
    const float r = longer ? -o / (m_contentExtent - m_viewExtent) : 1;
    // In the container, the visible window starts at -o. With view 100, content 400 and bar 25,
    // offset 0 puts the centre at 12.5, and offset -300 puts it at 387.5, so the bar ends at 400.
    const float along = -o + m_viewExtent * r + (0.5f - r) * m_barLength;
    if (vertical) setPosition(m_scrollView->getViewSize().width - kVerticalWidth / 2, along);
    else setPosition(along, kHorizontalHeight / 2);
}
