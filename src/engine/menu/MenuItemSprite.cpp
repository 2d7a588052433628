/*
 * Keeps up to three image nodes as children of one item and shows the one that fits its state.
 * Every change of image, press or enabled state ends in updateImagesVisibility(), which works the
 * choice out afresh from the base class flags, so those flags must be set before it runs.
 */
#include "engine/menu/MenuItemSprite.hpp"

#include "engine/render/Sprite.hpp"

namespace engine {

RefPtr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    return adoptIfInit(new MenuItemSprite(), &MenuItemSprite::initWithImages,
                       normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback)
{
    if (!init(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image)
{
    // Setting the same node again must not remove it with cleanup and add it back.
    if (slot.get() == image) return;
    if (slot) removeChild(slot.get(), true);
    slot = image;
    if (!image) return;
    // Anchor and position at the corner lay the image over the item's content rectangle, which
    // starts at (0, 0).
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    addChild(image);
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replaceImage(m_normal, image);
    // A new normal image overwrites a content size set earlier by hand; null leaves the size as it
    // was.
    if (image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replaceImage(m_disabled, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    // Normal is the fallback. A disabled item without a disabled picture shows it even while
    // selected, since the pressed look needs the item enabled.
    Node* shown = m_normal.get();
    if (!isEnabled() && m_disabled) shown = m_disabled.get();
    else if (isEnabled() && isSelected() && m_selectedImage) shown = m_selectedImage.get();
    for (Node* image : {m_normal.get(), m_selectedImage.get(), m_disabled.get()})
        if (image) image->setVisible(image == shown);
}

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            const std::string& disabledImage, Callback callback)
{
    auto load = [](const std::string& path) { return path.empty() ? nullptr : Sprite::create(path); };
    // These references hold the sprites through creation, because initWithImages takes plain
    // pointers. They are released on return, when the item has its own.
    RefPtr<Sprite> normal = load(normalImage), selected = load(selectedImage), disabled = load(disabledImage);
    return adoptIfInit(new MenuItemImage(), &MenuItemImage::initWithImages,
                       normal.get(), selected.get(), disabled.get(), std::move(callback));
}

} // namespace engine
