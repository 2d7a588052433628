/*
 * Describes a picture within a texture by its rect, rotation, trim offset and untrimmed size. The
 * short create() makes an untrimmed, unrotated frame whose original size is the rect's own.
 */
#include "engine/render/SpriteFrame.hpp"

#include "engine/base/Log.hpp"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(Texture2D* texture, const Rect& rect)
{
    return makeRef<SpriteFrame>(texture, rect, false, Vec2(), rect.size);
}

RefPtr<SpriteFrame> SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                        const Size& originalSize)
{
    return makeRef<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize)
{
    // Checked before any field is written, so a refused init() changes nothing.
    if (!texture) {
        log("[Error] -- create sprite frame failed: no texture, no frame");
        return false;
    }
    m_texture = texture;
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

} // namespace engine
