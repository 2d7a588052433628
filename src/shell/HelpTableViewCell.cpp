/*
 * Builds a list row from a name label and a plate, both found again by tag, so before setName()
 * the size and state setters do nothing beyond the base class. Placement is redone after a new
 * name and after a new size, so the two can come in either order.
 */
#include "shell/HelpTableViewCell.hpp"

#include "engine/text/LabelBMFont.hpp"
#include "ui/VNStretchSprite.hpp"

namespace {
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kPlate = "in/common/setting_active_bg.pg";
constexpr float kNameScale = 0.56f;
constexpr float kPlateScale = 0.375f;
constexpr float kNameLeft = 20;
constexpr float kPlateInset = 6;   // points the plate leaves free across the row
const engine::Rect kPlateCentre{35, 35, 35, 35};
} // namespace

engine::RefPtr<HelpTableViewCell> HelpTableViewCell::create()
{
    return engine::adoptIfInit(new HelpTableViewCell(), &HelpTableViewCell::init);
}

void HelpTableViewCell::setName(const std::string& text)
{
    removeChildByTag(kTagName);
    removeChildByTag(kTagPlate);
    if (auto label = engine::LabelBMFont::create(text, kFont)) {
        label->setScale(kNameScale);
        label->setAnchorPoint({0, 0.5f});
        label->setColor({0, 0, 0});
        // Order 11 puts the name in front of the plate, which is added at 10.
        addChild(label.get(), 11, kTagName);
    }
    if (auto plate = VNStretchSprite::createWithFile(kPlate, kPlateCentre)) {
        plate->setScale(kPlateScale);
        plate->setVisible(false);
        addChild(plate.get(), 10, kTagPlate);
    }
    placeName();
}

void HelpTableViewCell::setContentSize(const engine::Size& size)
{
    VNTableViewCell::setContentSize(size);
    placeName();
}

// For a cell 306 wide and 30 high the plate gets (306 - 6) / 0.375 = 800 by 30 / 0.375 = 80, which
// its scale brings back to 300 by 30.
void HelpTableViewCell::placeName()
{
    const engine::Size& size = getContentSize();
    if (engine::Node* label = getChildByTag(kTagName)) label->setPosition(kNameLeft, size.height / 2);
    if (engine::Node* plate = getChildByTag(kTagPlate)) {
        plate->setPosition(size.width / 2, size.height / 2);
        // The plate is drawn at 0.375, so its size is given in image units.
        plate->setContentSize({(size.width - kPlateInset) / kPlateScale, size.height / kPlateScale});
    }
}

void HelpTableViewCell::setSelected(bool selected)
{
    VNTableViewCell::setSelected(selected);
    if (engine::Node* plate = getChildByTag(kTagPlate)) plate->setVisible(selected);
}

void HelpTableViewCell::setHighlighted(bool highlighted)
{
    VNTableViewCell::setHighlighted(highlighted);
    // A selected row keeps its plate when the highlight ends; here only an unselected row's plate
    // follows the finger.
    if (engine::Node* plate = getChildByTag(kTagPlate); plate && !isSelected()) plate->setVisible(highlighted);
}
