/*
 * Builds image buttons from paths or ready sprites and plays a sound when one is activated. The
 * path forms of create load their pictures first, give up if a named one cannot load, and then go
 * through make, which supplies a tinted pressed look when there is none. Looks derived here reuse
 * the normal picture's texture, so no further file is loaded for them.
 */
#include "ui/VNMenuItemImage.hpp"

#include "ui/VNSprite.hpp"
#include "ui/VNSystemSound.hpp"

namespace {

// A second sprite on the normal picture's texture, for a look the button was not given.
engine::RefPtr<engine::Sprite> derivedLook(engine::Sprite* normal)
{
    return VNSprite::createWithTexture(normal->getTexture(), normal->getTextureRect());
}

// Loads `path`; sets `failed` when a path was given and its picture cannot be loaded.
engine::RefPtr<engine::Sprite> load(const std::string& path, bool& failed)
{
    // An empty path means no picture was asked for, so failed stays as it was; callers can then
    // tell an omitted look from one that did not load.
    if (path.empty()) return nullptr;
    engine::RefPtr<engine::Sprite> sprite = VNSprite::create(path);
    if (!sprite) failed = true;
    return sprite;
}

} // namespace

engine::RefPtr<VNMenuItemImage> VNMenuItemImage::make(engine::Sprite* normal, engine::Sprite* pressed,
                                                      engine::Sprite* disabled, Callback callback)
{
    if (!normal || !normal->getTexture()) return nullptr;
    // Declared outside the if so that the derived sprite lives until initWithImages has received
    // it; pressed is only a raw pointer.
    engine::RefPtr<engine::Sprite> tinted;
    if (!pressed) {
        tinted = derivedLook(normal);
        if (!tinted) return nullptr;
        tinted->setColor(kPressedTint);
        pressed = tinted.get();
    }
    return engine::adoptIfInit(new VNMenuItemImage(), &VNMenuItemImage::initWithImages, normal, pressed, disabled,
                               std::move(callback));
}

engine::RefPtr<VNMenuItemImage> VNMenuItemImage::create(const std::string& normalPath, const std::string& pressedPath,
                                                        Callback callback)
{
    bool failed = false;
    auto normal = load(normalPath, failed);
    auto pressed = load(pressedPath, failed);
    if (failed || !normal) return nullptr;
    return make(normal.get(), pressed.get(), nullptr, std::move(callback));
}

engine::RefPtr<VNMenuItemImage> VNMenuItemImage::create(const std::string& path, Callback callback)
{
    return create(path, std::string(), std::move(callback));
}

engine::RefPtr<VNMenuItemImage> VNMenuItemImage::create(const std::string& normalPath, const std::string& pressedPath,
                                                        const std::string& disabledPath, Callback callback)
{
    bool failed = false;
    auto normal = load(normalPath, failed);
    auto pressed = load(pressedPath, failed);
    auto disabled = load(disabledPath, failed);
    if (failed || !normal) return nullptr;
    // Only this form derives a disabled look, by fading the normal picture; the other forms pass
    // null for it.
    if (!disabled) {
        disabled = derivedLook(normal.get());
        if (!disabled) return nullptr;
        disabled->setOpacity(kDisabledOpacity);
    }
    return make(normal.get(), pressed.get(), disabled.get(), std::move(callback));
}

engine::RefPtr<VNMenuItemImage> VNMenuItemImage::create(engine::Sprite* normal, engine::Sprite* pressed,
                                                        Callback callback)
{
    return make(normal, pressed, nullptr, std::move(callback));
}

void VNMenuItemImage::activate()
{
    if (!isEnabled()) return;
    // The sound starts before the action, which may take the button's screen away. The isEnabled
    // check comes before both, so a disabled button gives neither.
    if (m_seNo != kSilent) VNSystemSound::play(m_seNo);
    MenuItemSprite::activate();
}
