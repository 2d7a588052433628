/*
 * Keeps a table cell's parts replaceable: the cell owns a reference to each part, and these
 * helpers keep that reference and the cell's child list in step. Positions are left to the caller,
 * apart from the button menu's origin.
 */
#include "voiceclock/RoraziCellParts.hpp"

#include "engine/base/Log.hpp"
#include "ui/VNMenuItemImage.hpp"

using namespace engine;

namespace rorazicell {

namespace {
constexpr std::uint8_t kHighlightOpacity = 76;
constexpr float kButtonScale = 0.5f;
constexpr int kZButtons = 5;
} // namespace

RefPtr<VNSprite> replacePicture(Node& cell, RefPtr<VNSprite>& part, const std::string& path, float scale, int z)
{
    if (part) cell.removeChild(part.get(), true);
    // An empty path means no picture and is not logged; either way `part` ends null, not pointing
    // at the removed child.
    part = path.empty() ? nullptr : VNSprite::create(path);
    if (!part) {
        if (!path.empty()) log("[Error] -- File Not Found Exception %s", path.c_str());
        return nullptr;
    }
    part->setScale(scale);
    cell.addChild(part.get(), z);
    return part;
}

void setText(Node& cell, RefPtr<LabelBMFont>& part, const std::string& text, float scale, Vec2 anchor, int z)
{
    if (part) {
        // Only the text changes on later calls; scale, anchor and z are those of the first.
        part->setString(text);
        return;
    }
    part = LabelBMFont::create(text, "testFont.fnt");
    if (!part) return;   // the font's own log line says why
    part->setScale(scale);
    part->setAnchorPoint(anchor);
    cell.addChild(part.get(), z);
}

void replaceButton(Node& cell, RefPtr<Menu>& menu, MenuItem* button, int tag)
{
    if (menu) cell.removeChild(menu.get(), true);
    menu = nullptr;
    // A null button therefore just clears the old menu, which suits a failed imageButton().
    if (!button) return;
    menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(button, 0, tag);
    cell.addChild(menu.get(), kZButtons);
}

RefPtr<MenuItem> imageButton(const std::string& image, const std::string& pressed, Callback callback)
{
    RefPtr<VNMenuItemImage> button = VNMenuItemImage::create(image, pressed, std::move(callback));
    if (!button) {
        log("[Error] -- File Not Found Exception %s", image.c_str());
        return nullptr;
    }
    button->setScale(kButtonScale);
    return button;
}

void setHighlighted(Node* part, bool highlighted)
{
    // Accepts a null part, so cells need not check for pictures that failed to load. 76 of 255 is
    // about 30 % opacity.
    if (part) part->setOpacity(highlighted ? kHighlightOpacity : 255);
}

} // namespace rorazicell
