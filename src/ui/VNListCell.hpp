// VNListCell: what a VNTableView row and a VNCollectionView cell share: positioned by its anchor,
// selected and highlighted states, and a selection picture shown while selected, or while
// highlighted and not selected. The list sizes the cell after the data source made it, and
// setContentSize puts every child in its final place.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Layer.hpp"

class VNListCell : public engine::Layer {
public:
    static constexpr float kImageScale = 0.375f;
    static constexpr const char* kFontFile = "testFont.fnt";

    bool init();

    void setContentSize(const engine::Size& size) override;
    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }

    engine::Sprite* getSelectImage() const { return m_selectImage.get(); }

protected:
    VNListCell() = default;

    virtual void placeChildren() = 0;
    // Puts image (at kImageScale, may be null) in slot's place, removing what the slot held.
    void replaceImage(engine::RefPtr<engine::Sprite>& slot, engine::RefPtr<engine::Sprite> image,
                      const engine::Vec2& anchor, const engine::Vec2& position, int zOrder);
    // The selection picture starts hidden, whatever the cell's state.
    void replaceSelectImage(engine::RefPtr<engine::Sprite> image, const engine::Vec2& anchor,
                            const engine::Vec2& position, int zOrder);

private:
    bool m_selected = false;
    bool m_highlighted = false;
    engine::RefPtr<engine::Sprite> m_selectImage;
};
