/*
 * Makes sprites from a packaged picture or from a texture already loaded. The path versions load
 * through VNTexture2D and hand over to the texture versions, and the whole-picture one passes a
 * rectangle covering the full texture, so pictures of either kind end in the same initWithTexture
 * call.
 */
#include "ui/VNSprite.hpp"

#include "ui/VNTexture2D.hpp"

engine::RefPtr<VNSprite> VNSprite::create()
{
    return engine::adoptIfInit(new VNSprite(), &VNSprite::init);
}

engine::RefPtr<VNSprite> VNSprite::create(const std::string& path)
{
    auto texture = VNTexture2D::create(path);
    return texture ? createWithTexture(texture.get()) : nullptr;
}

engine::RefPtr<VNSprite> VNSprite::create(const std::string& path, const engine::Rect& rect)
{
    auto texture = VNTexture2D::create(path);
    return texture ? createWithTexture(texture.get(), rect) : nullptr;
}

engine::RefPtr<VNSprite> VNSprite::createWithTexture(engine::Texture2D* texture)
{
    // Checked here as well because the texture's size is read before the other overload can test
    // it.
    if (!texture) return nullptr;
    return createWithTexture(texture, engine::Rect(engine::Vec2(), texture->getContentSize()));
}

engine::RefPtr<VNSprite> VNSprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect)
{
    if (!texture) return nullptr;
    return engine::adoptIfInit(new VNSprite(), [&](VNSprite& sprite) { return sprite.initWithTexture(texture, rect); });
}
