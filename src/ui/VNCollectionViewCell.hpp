// VNCollectionViewCell: one cell of a VNCollectionView grid: a centred picture, the selection
// picture centred over it and a small text in the bottom-right corner.
#pragma once

#include "engine/render/Texture2D.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNListCell.hpp"

#include <string>

class VNCollectionViewCell : public VNListCell {
public:
    static constexpr float kSubTextScale = 0.47f;
    static constexpr float kSubTextInset = 10;   // from the right edge
    static constexpr float kSubTextBottom = 5;

    static engine::RefPtr<VNCollectionViewCell> create();

    // A null texture or a path that does not load leaves the picture absent.
    void setImageWithTexture(engine::Texture2D* texture);
    void setImageWithPath(const std::string& path);
    void setSelectImageWithTexture(engine::Texture2D* texture);
    void setSelectImageWithPath(const std::string& path);
    void setSubTextLabel(const std::string& text);

    engine::Sprite* getImage() const { return m_image.get(); }
    engine::LabelBMFont* getSubTextLabel() const { return m_subTextLabel.get(); }

    int getIndex() const { return m_index; }
    void setIndex(int index) { m_index = index; }

protected:
    VNCollectionViewCell() = default;

    void placeChildren() override;

private:
    engine::Vec2 centre() const { return {getContentSize().width / 2, getContentSize().height / 2}; }

    engine::RefPtr<engine::Sprite> m_image;
    engine::RefPtr<engine::LabelBMFont> m_subTextLabel;
    int m_index = 0;
};
