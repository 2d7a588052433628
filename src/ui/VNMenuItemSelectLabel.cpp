/*
 * Builds a menu item from two stretched copies of one plate picture and a text label. The label is
 * measured first because its size helps decide the plate's, and it joins the item as a child at
 * the end. The item is shrunk by kPictureScale, so plate and label are enlarged beforehand to
 * cancel that.
 */
#include "ui/VNMenuItemSelectLabel.hpp"

#include "ui/VNStretchSprite.hpp"

#include <algorithm>

engine::RefPtr<VNMenuItemSelectLabel> VNMenuItemSelectLabel::createItemWithText(
    const std::string& text, const std::string& font, float scale, const engine::Size& minimumSize,
    const std::string& plateImage, Callback callback, const engine::Rect& plateCentreRect, std::uint8_t selectedOpacity)
{
    auto label = engine::LabelBMFont::create(text, font, engine::LabelBMFont::Alignment::Center);
    if (!label) return nullptr;
    label->setScale(scale * kImageUnitsPerPoint);
    label->setColor(engine::Color3B::black());
    const engine::Size textSize = label->getContentSize();
    // With scale 0.5, a minimum width of 200 and a label 120 wide, the plate is (200 + 40) × 0.5 =
    // 120 points, held as 320 image units, which the item's 0.375 shows as 120 again.
    const engine::Size plate((std::max(minimumSize.width, textSize.width) + kPaddingWidth) * scale,
                             (std::max(minimumSize.height, textSize.height) + kPaddingHeight) * scale);
    const engine::Size plateInImageUnits(plate.width * kImageUnitsPerPoint, plate.height * kImageUnitsPerPoint);

    auto normal = VNStretchSprite::createWithFile(plateImage, plateCentreRect);
    auto selected = VNStretchSprite::createWithFile(plateImage, plateCentreRect);
    if (!normal || !selected) return nullptr;
    normal->setContentSize(plateInImageUnits);
    normal->setOpacity(0);
    selected->setContentSize(plateInImageUnits);
    selected->setOpacity(selectedOpacity);

    auto item = engine::adoptIfInit(new VNMenuItemSelectLabel(), &VNMenuItemSelectLabel::initWithImages, normal.get(),
                                    selected.get(), nullptr, std::move(callback));
    if (!item) return nullptr;
    item->setScale(kPictureScale);
    item->setContentSize(plateInImageUnits);
    label->setPosition(plateInImageUnits.width / 2, plateInImageUnits.height / 2);
    item->addChild(label.get(), 1);
    item->m_label = label.get();
    return item;
}

engine::Size VNMenuItemSelectLabel::getPlateSize() const
{
    // The content size is in image units; the item's own scale turns it back into points.
    return {getContentSize().width * getScaleX(), getContentSize().height * getScaleY()};
}
