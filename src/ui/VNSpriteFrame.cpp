/*
 * Loads a packaged picture and wraps its full area in a sprite frame, returning null on failure.
 */
#include "ui/VNSpriteFrame.hpp"

#include "ui/VNTexture2D.hpp"

engine::RefPtr<engine::SpriteFrame> VNSpriteFrame::create(const std::string& path)
{
    auto texture = VNTexture2D::create(path);
    if (!texture) return nullptr;
    return engine::SpriteFrame::create(texture.get(), engine::Rect(engine::Vec2(), texture->getContentSize()));
}
