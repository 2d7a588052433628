// SpriteFrame: a rectangle of a texture that a sprite shows. The rect is in texture pixels with y
// measured from the top of the image. Sheet frames may be trimmed (offset of the trimmed centre
// from the untrimmed centre, y up, and the untrimmed original size) and stored rotated a quarter
// turn clockwise, in which case the rect keeps the unrotated width and height.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Texture2D.hpp"

namespace engine {

class SpriteFrame : public Ref {
public:
    // The rect alone: not rotated, no offset, original size = rect size.
    static RefPtr<SpriteFrame> create(Texture2D* texture, const Rect& rect);
    static RefPtr<SpriteFrame> create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                      const Size& originalSize);
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Vec2& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

    SpriteFrame() = default;

private:
    RefPtr<Texture2D> m_texture;  // a frame is a user of its texture
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace engine
