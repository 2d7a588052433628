/*
 * Holds what list cells share: selected and highlighted states and the picture that shows them.
 * Subclasses fill their picture slots through replaceImage and supply placeChildren, which runs
 * after each setContentSize has stored the new size.
 */
#include "ui/VNListCell.hpp"

bool VNListCell::init()
{
    if (!engine::Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    return true;
}

void VNListCell::setContentSize(const engine::Size& size)
{
    engine::Layer::setContentSize(size);
    placeChildren();
}

void VNListCell::setSelected(bool selected)
{
    m_selected = selected;
    if (m_selectImage) m_selectImage->setVisible(selected);
}

void VNListCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    // A selected cell skips this, so the end of a highlight does not hide its picture.
    if (m_selectImage && !m_selected) m_selectImage->setVisible(highlighted);
}

void VNListCell::replaceImage(engine::RefPtr<engine::Sprite>& slot, engine::RefPtr<engine::Sprite> image,
                              const engine::Vec2& anchor, const engine::Vec2& position, int zOrder)
{
    // The old sprite is detached before slot is overwritten; otherwise it would stay a child of
    // the cell and be drawn along with the new one.
    if (slot) slot->removeFromParent();
    slot = std::move(image);
    if (!slot) return;
    slot->setScale(kImageScale);
    slot->setAnchorPoint(anchor);
    slot->setPosition(position);
    addChild(slot.get(), zOrder);
}

void VNListCell::replaceSelectImage(engine::RefPtr<engine::Sprite> image, const engine::Vec2& anchor,
                                    const engine::Vec2& position, int zOrder)
{
    replaceImage(m_selectImage, std::move(image), anchor, position, zOrder);
    if (m_selectImage) m_selectImage->setVisible(false);
}
