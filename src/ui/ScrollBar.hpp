// ScrollBar: the position indicator of one of the engine's scroll views (the voice clock's lists):
// a nine-slice bar in the scroll view's container, so that it moves with the content, slid along
// the right edge (vertical types 1, 2) or the bottom edge (horizontal types 3, 4) of the visible
// window so that it touches the window's ends at the ends of the range. Its length is the visible
// share of the content. The owner calls Refresh() once after creation and then on every scroll.
#pragma once

#include "engine/render/NineSliceSprite.hpp"
#include "engine/scene/ScrollView.hpp"

class ScrollBar : public engine::NineSliceSprite {
public:
    static constexpr int kTag = 10;
    static constexpr int kZOrder = 5;
    static constexpr float kVerticalWidth = 5;
    static constexpr float kHorizontalHeight = 10;

    // Null with a log line when the type is not 1–4 or the bar picture does not load.
    static engine::RefPtr<ScrollBar> create(engine::ScrollView* scrollView, int type);
    bool init(engine::ScrollView* scrollView, int type);

    void Refresh();

    int getType() const { return m_type; }
    bool isVertical() const { return m_type == 1 || m_type == 2; }
    float getViewExtent() const { return m_viewExtent; }
    float getContentExtent() const { return m_contentExtent; }
    float getBarLength() const { return m_barLength; }

protected:
    ScrollBar() = default;

private:
    int m_type = 1;
    float m_viewExtent = 0;
    float m_contentExtent = 0;
    float m_barLength = 0;
    engine::ScrollView* m_scrollView = nullptr;   // borrowed: the bar lives in its container
};
