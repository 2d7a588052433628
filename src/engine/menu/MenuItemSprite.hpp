// MenuItemSprite: an item shown by up to three image nodes: normal, selected (while pressed) and
// disabled. Exactly one of them is visible: selected when pressed and present, disabled when
// disabled and present, otherwise normal. The item takes the normal image's size (settable
// afterwards, e.g. to the size of a plate). MenuItemImage builds the three sprites from paths.
#pragma once

#include "engine/menu/MenuItem.hpp"

#include <string>

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // Images are any nodes (usually sprites); selected and disabled may be null.
    static RefPtr<MenuItemSprite> create(Node* normal, Node* selected, Node* disabled = nullptr,
                                         Callback callback = nullptr);
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return m_normal.get(); }
    Node* getSelectedImage() const { return m_selectedImage.get(); }
    Node* getDisabledImage() const { return m_disabled.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemSprite() = default;
    void updateImagesVisibility();

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);

    RefPtr<Node> m_normal, m_selectedImage, m_disabled;
};

class MenuItemImage : public MenuItemSprite {
public:
    // Sprites from files through the search paths; an empty path means no such image. A file
    // that does not load leaves an empty sprite (and the cache's log line).
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        const std::string& disabledImage = "", Callback callback = nullptr);
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage,
                                        Callback callback)
    {
        return create(normalImage, selectedImage, "", std::move(callback));
    }

protected:
    MenuItemImage() = default;
};

} // namespace engine
