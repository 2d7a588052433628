#include "ui/VNCollectionViewCell.hpp"

#include "ui/VNSprite.hpp"

engine::RefPtr<VNCollectionViewCell> VNCollectionViewCell::create()
{
    return engine::adoptIfInit(new VNCollectionViewCell(), &VNCollectionViewCell::init);
}

bool VNCollectionViewCell::init()
{
    if (!engine::Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    return true;
}

void VNCollectionViewCell::setContentSize(const engine::Size& size)
{
    engine::Layer::setContentSize(size);
    placeChildren();
}

void VNCollectionViewCell::placeChildren()
{
    const engine::Size& size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (m_image) m_image->setPosition(centre);
    if (m_selectImage) m_selectImage->setPosition(centre);
    if (m_subTextLabel) m_subTextLabel->setPosition(size.width - kSubTextInset, kSubTextBottom);
}

void VNCollectionViewCell::setSelected(bool selected)
{
    m_selected = selected;
    if (m_selectImage) m_selectImage->setVisible(selected);
}

void VNCollectionViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    if (m_selectImage && !m_selected) m_selectImage->setVisible(highlighted);
}

void VNCollectionViewCell::replaceImage(engine::RefPtr<engine::Sprite>& slot, engine::RefPtr<engine::Sprite> image,
                                        int zOrder)
{
    if (slot) slot->removeFromParent();
    slot = std::move(image);
    if (!slot) return;
    slot->setScale(kImageScale);
    slot->setAnchorPoint({0.5f, 0.5f});
    slot->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(slot.get(), zOrder);
}

void VNCollectionViewCell::setImageWithTexture(engine::Texture2D* texture)
{
    replaceImage(m_image, texture ? VNSprite::createWithTexture(texture) : nullptr, 0);
}

void VNCollectionViewCell::setImageWithPath(const std::string& path)
{
    replaceImage(m_image, VNSprite::create(path), 0);
}

void VNCollectionViewCell::setSelectImageWithTexture(engine::Texture2D* texture)
{
    replaceImage(m_selectImage, texture ? VNSprite::createWithTexture(texture) : nullptr, 1);
    if (m_selectImage) m_selectImage->setVisible(false);
}

void VNCollectionViewCell::setSelectImageWithPath(const std::string& path)
{
    replaceImage(m_selectImage, VNSprite::create(path), 1);
    if (m_selectImage) m_selectImage->setVisible(false);
}

void VNCollectionViewCell::setSubTextLabel(const std::string& text)
{
    if (m_subTextLabel) m_subTextLabel->removeFromParent();
    m_subTextLabel = engine::LabelBMFont::create(text, kFontFile);
    if (!m_subTextLabel) return;
    m_subTextLabel->setScale(kSubTextScale);
    m_subTextLabel->setAnchorPoint({1, 0});
    m_subTextLabel->setPosition(getContentSize().width - kSubTextInset, kSubTextBottom);
    addChild(m_subTextLabel.get(), 1);
}
