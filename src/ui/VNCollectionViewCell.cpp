/*
 * Builds and lays out one grid cell: a picture in the middle, the selection picture above it and a
 * small text near the lower right corner. The setters place a child for the cell's current size,
 * and placeChildren applies the same positions again when setContentSize runs, so content may be
 * set before or after the list sizes the cell.
 */
#include "ui/VNCollectionViewCell.hpp"

#include "ui/VNSprite.hpp"

engine::RefPtr<VNCollectionViewCell> VNCollectionViewCell::create()
{
    return engine::adoptIfInit(new VNCollectionViewCell(), &VNCollectionViewCell::init);
}

void VNCollectionViewCell::placeChildren()
{
    if (m_image) m_image->setPosition(centre());
    if (engine::Sprite* selectImage = getSelectImage()) selectImage->setPosition(centre());
    if (m_subTextLabel) m_subTextLabel->setPosition(getContentSize().width - kSubTextInset, kSubTextBottom);
}

void VNCollectionViewCell::setImageWithTexture(engine::Texture2D* texture)
{
    replaceImage(m_image, texture ? VNSprite::createWithTexture(texture) : nullptr, {0.5f, 0.5f}, centre(), 0);
}

void VNCollectionViewCell::setImageWithPath(const std::string& path)
{
    replaceImage(m_image, VNSprite::create(path), {0.5f, 0.5f}, centre(), 0);
}

void VNCollectionViewCell::setSelectImageWithTexture(engine::Texture2D* texture)
{
    replaceSelectImage(texture ? VNSprite::createWithTexture(texture) : nullptr, {0.5f, 0.5f}, centre(), 1);
}

void VNCollectionViewCell::setSelectImageWithPath(const std::string& path)
{
    replaceSelectImage(VNSprite::create(path), {0.5f, 0.5f}, centre(), 1);
}

void VNCollectionViewCell::setSubTextLabel(const std::string& text)
{
    if (m_subTextLabel) m_subTextLabel->removeFromParent();
    m_subTextLabel = engine::LabelBMFont::create(text, kFontFile);
    if (!m_subTextLabel) return;
    m_subTextLabel->setScale(kSubTextScale);
    // The anchor is the label's bottom-right corner, so longer text grows to the left: in a cell
    // 100 wide it ends at x = 90 whatever its length.
    m_subTextLabel->setAnchorPoint({1, 0});
    m_subTextLabel->setPosition(getContentSize().width - kSubTextInset, kSubTextBottom);
    addChild(m_subTextLabel.get(), 1);
}
