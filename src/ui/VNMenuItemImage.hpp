// VNMenuItemImage: the shell's image button. It plays its own interface sound (seNo, −1 for none)
// before its action runs. Missing looks are made from the normal picture: pressed = the normal
// picture tinted (105, 105, 105), disabled = the normal picture at opacity 75. Pictures come
// through the packaged asset loaders; a named picture that cannot be loaded gives no button.
#pragma once

#include "engine/menu/MenuItemSprite.hpp"
#include "engine/render/Sprite.hpp"

#include <cstdint>

#include <string>

class VNMenuItemImage : public engine::MenuItemSprite {
public:
    static constexpr engine::Color3B kPressedTint{105, 105, 105};
    static constexpr std::uint8_t kDisabledOpacity = 75;
    static constexpr int kSilent = -1;

    // An empty pressed or disabled path means "none given": the look is made from the normal one.
    static engine::RefPtr<VNMenuItemImage> create(const std::string& normalPath, const std::string& pressedPath,
                                                  Callback callback);
    static engine::RefPtr<VNMenuItemImage> create(const std::string& path, Callback callback);
    static engine::RefPtr<VNMenuItemImage> create(const std::string& normalPath, const std::string& pressedPath,
                                                  const std::string& disabledPath, Callback callback);
    // Sprites already made (the caller may have decorated them); a null pressed sprite gets the tint.
    static engine::RefPtr<VNMenuItemImage> create(engine::Sprite* normal, engine::Sprite* pressed, Callback callback);

    void setSeNo(int number) { m_seNo = number; }
    int getSeNo() const { return m_seNo; }

    // The sound, then the action (nothing while disabled).
    void activate() override;

protected:
    VNMenuItemImage() = default;

private:
    static engine::RefPtr<VNMenuItemImage> make(engine::Sprite* normal, engine::Sprite* pressed,
                                                engine::Sprite* disabled, Callback callback);

    int m_seNo = kSilent;
};
