// VNCollectionViewCell: one cell of a VNCollectionView grid: a centred picture, a selection
// picture over it (shown while selected, or while highlighted and not selected) and a small text
// in the bottom-right corner. The grid sizes the cell after the data source made it, and
// setContentSize puts every child in its final place. Positioned by its anchor.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/text/LabelBMFont.hpp"

#include <string>

class VNCollectionViewCell : public engine::Layer {
public:
    static constexpr float kImageScale = 0.375f;
    static constexpr float kSubTextScale = 0.47f;
    static constexpr float kSubTextInset = 10;   // from the right edge
    static constexpr float kSubTextBottom = 5;
    static constexpr const char* kFontFile = "testFont.fnt";

    static engine::RefPtr<VNCollectionViewCell> create();
    bool init();

    void setContentSize(const engine::Size& size) override;
    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);
    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }

    // A null texture or a path that does not load leaves the picture absent.
    void setImageWithTexture(engine::Texture2D* texture);
    void setImageWithPath(const std::string& path);
    void setSelectImageWithTexture(engine::Texture2D* texture);
    void setSelectImageWithPath(const std::string& path);
    void setSubTextLabel(const std::string& text);

    engine::Sprite* getImage() const { return m_image.get(); }
    engine::Sprite* getSelectImage() const { return m_selectImage.get(); }
    engine::LabelBMFont* getSubTextLabel() const { return m_subTextLabel.get(); }

    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }

protected:
    VNCollectionViewCell() = default;

private:
    void replaceImage(engine::RefPtr<engine::Sprite>& slot, engine::RefPtr<engine::Sprite> image, int zOrder);
    void placeChildren();

    bool m_selected = false;
    bool m_highlighted = false;
    engine::RefPtr<engine::Sprite> m_image;
    engine::RefPtr<engine::Sprite> m_selectImage;
    engine::RefPtr<engine::LabelBMFont> m_subTextLabel;
    int m_index = 0;
};
