/*
 * Turns a texture rectangle, trim offset, flips, colour and opacity into one quad and queues it on
 * the renderer. The factories run an initializer, and each initializer goes through init(), which
 * empties the sprite before a texture, rect or frame is applied. Failed loads and missing frames
 * still report success, so callers get an empty sprite rather than null. Texture changes lead to
 * updateBlendForTexture(), which keeps blending and colour scaling in step with the texture's
 * alpha format. makeQuad() computes everything afresh from the current fields, so setters only
 * store values and mark the change.
 */
#include "engine/render/Sprite.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"

#include <utility>

namespace engine {
RefPtr<Sprite> Sprite::create()
{
    return adoptIfInit(new Sprite(), [](Sprite& s) { return s.init(); });
}

RefPtr<Sprite> Sprite::create(const std::string& filename)
{
    return adoptIfInit(new Sprite(), [&](Sprite& s) { return s.initWithFile(filename); });
}

RefPtr<Sprite> Sprite::create(const std::string& filename, const Rect& rect)
{
    return adoptIfInit(new Sprite(), [&](Sprite& s) {
        if (!s.initWithFile(filename)) return false;
        // initWithFile() returns true even when the file failed to load. Giving that empty sprite
        // a rect would make draw() queue an untextured, solid-colour quad.
        if (s.getTexture()) s.setTextureRect(rect);
        return true;
    });
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture)
{
    return adoptIfInit(new Sprite(), [&](Sprite& s) {
        if (!texture) return s.init();
        return s.initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
    });
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return adoptIfInit(new Sprite(), [&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

RefPtr<Sprite> Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return adoptIfInit(new Sprite(), [&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

RefPtr<Sprite> Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return adoptIfInit(new Sprite(), [&](Sprite& s) {
        SpriteFrame* frame = SpriteFrameCache::shared().spriteFrameByName(frameName);
        if (!frame) {
            log("[Error] -- sprite frame not found: \"%s\", empty sprite", frameName.c_str());
            return s.init();
        }
        return s.initWithSpriteFrame(frame);
    });
}

// Resets texture, rect, rotation, offset and content size, but leaves the flips as they were.
bool Sprite::init()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_texture.reset();
    m_rect = Rect();
    m_rectRotated = false;
    m_frameOffset = Vec2();
    setContentSize(Size());
    updateBlendForTexture();
    return true;
}

// A null texture is accepted here: with a non-empty rect the sprite then draws as a plain
// rectangle in its own colour.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    init();
    m_texture = texture;
    updateBlendForTexture();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::shared().addImage(filename);
    // The cache logged why; the sprite stays, empty, so the screen around it still works.
    if (!texture) return init();
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("[Error] -- create sprite failed: no sprite frame, empty sprite");
        return init();
    }
    init();
    setDisplayFrame(frame);
    return true;
}

// Choosing the blend again replaces one set through setBlendFunc(), so a custom blend has to be
// set after the texture.
void Sprite::setTexture(Texture2D* texture)
{
    if (m_texture.get() != texture) markChanged();
    m_texture = texture;
    updateBlendForTexture();
    if (texture && (m_rect.size.width <= 0 || m_rect.size.height <= 0))
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Clears the frame offset, so a caller with a trimmed frame must set its offset after this call.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    if (!(m_rect == rect) || m_rectRotated != rotated || !(m_frameOffset == Vec2())) markChanged();
    m_rect = rect;
    m_rectRotated = rotated;
    m_frameOffset = Vec2();
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("[Error] -- set display frame failed: no frame, sprite unchanged");
        return;
    }
    // Content size is compared separately because isFrameDisplayed() ignores it, and two frames
    // can differ only in their untrimmed size.
    if (isFrameDisplayed(frame) && getContentSize() == frame->getOriginalSize()) return;
    // A frame from the same texture skips this, so a custom blend survives an animation within one
    // sheet.
    if (frame->getTexture() != m_texture.get()) {
        m_texture = frame->getTexture();
        updateBlendForTexture();
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    m_frameOffset = frame->getOffset();
    // Needed when only the offset differs: setTextureRect() ran before the new offset was stored
    // and may have seen nothing to mark.
    markChanged();
}

void Sprite::setFlipX(bool flip)
{
    if (m_flipX == flip) return;
    m_flipX = flip;
    markChanged();
}

void Sprite::setFlipY(bool flip)
{
    if (m_flipY == flip) return;
    m_flipY = flip;
    markChanged();
}

void Sprite::setBlendFunc(const BlendFunc& blend)
{
    if (m_blend == blend) return;
    m_blend = blend;
    markChanged();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated && frame->getOffset() == m_frameOffset;
}

// Null without a texture, since a frame needs one. Flips, blend and colour are not part of the
// frame.
RefPtr<SpriteFrame> Sprite::getDisplayFrame() const
{
    if (!m_texture) return nullptr;
    return SpriteFrame::create(m_texture.get(), m_rect, m_rectRotated, m_frameOffset, getContentSize());
}

// Having no texture counts as premultiplied. Blend and colour scaling must change together, or
// translucent pixels come out too bright or too dark.
void Sprite::updateBlendForTexture()
{
    const bool premultiplied = !m_texture || m_texture->hasPremultipliedAlpha();
    setBlendFunc(premultiplied ? BlendFunc::kAlphaPremultiplied : BlendFunc::kAlphaNonPremultiplied);
    setOpacityModifyRGB(premultiplied);
}

Quad Sprite::makeQuad(const VisitState& state) const
{
    const Size& content = getContentSize();
    const float w = m_rect.size.width, h = m_rect.size.height;
    // Centres the trimmed picture in the content box, then shifts it. With content 100 wide, a
    // rect 60 wide and offset 5, x0 is 20 + 5 = 25; flipped it is 20 - 5 = 15, so the trimmed
    // margins mirror too.
    const float x0 = (content.width - w) * 0.5f + (m_flipX ? -m_frameOffset.x : m_frameOffset.x);
    const float y0 = (content.height - h) * 0.5f + (m_flipY ? -m_frameOffset.y : m_frameOffset.y);
    const float x1 = x0 + w, y1 = y0 + h;

    Quad q;
    const AffineTransform& t = state.transform;
    const Vec2 bl = t.apply({x0, y0}), br = t.apply({x1, y0}), tl = t.apply({x0, y1}), tr = t.apply({x1, y1});
    q.bl.x = bl.x; q.bl.y = bl.y;
    q.br.x = br.x; q.br.y = br.y;
    q.tl.x = tl.x; q.tl.y = tl.y;
    q.tr.x = tr.x; q.tr.y = tr.y;

    // Texture coordinates of each corner of the picture, v = 0 at the top of the image.
    struct UV { float u, v; } cbl{0, 0}, cbr{0, 0}, ctl{0, 0}, ctr{0, 0};
    // A texture without pixels would divide by zero; the coordinates then stay 0.
    if (m_texture && m_texture->pixelsWide() > 0 && m_texture->pixelsHigh() > 0) {
        const float tw = static_cast<float>(m_texture->pixelsWide()), th = static_cast<float>(m_texture->pixelsHigh());
        const float left = m_rect.origin.x / tw, top = m_rect.origin.y / th;
        // The rect keeps the upright picture's size, so on the sheet the region is h wide and w
        // high. Origin (10, 20) and size 30 x 50 cover x 10 to 60 and y 20 to 50.
        if (m_rectRotated) {
            // Stored a quarter turn clockwise: the picture's top edge is the sheet region's right edge.
            const float right = (m_rect.origin.x + h) / tw, bottom = (m_rect.origin.y + w) / th;
            ctl = {right, top};
            ctr = {right, bottom};
            cbl = {left, top};
            cbr = {left, bottom};
        } else {
            const float right = (m_rect.origin.x + w) / tw, bottom = (m_rect.origin.y + h) / th;
            ctl = {left, top};
            ctr = {right, top};
            cbl = {left, bottom};
            cbr = {right, bottom};
        }
    }
    // Flipping swaps texture coordinates, not positions, and comes after the rotation so it acts
    // on the picture as seen.
    if (m_flipX) { std::swap(ctl, ctr); std::swap(cbl, cbr); }
    if (m_flipY) { std::swap(ctl, cbl); std::swap(ctr, cbr); }
    q.bl.u = cbl.u; q.bl.v = cbl.v;
    q.br.u = cbr.u; q.br.v = cbr.v;
    q.tl.u = ctl.u; q.tl.v = ctl.v;
    q.tr.u = ctr.u; q.tr.v = ctr.v;

    const Color3B shown = displayedColor(state);
    const unsigned opacity = displayedOpacity(state);
    unsigned r = shown.r, g = shown.g, b = shown.b;
    // Integer scaling rounds down: red 200 at opacity 128 gives 25600 / 255 = 100. The unsigned
    // type holds the product, which a byte could not.
    if (isOpacityModifyRGB()) {
        r = r * opacity / 255;
        g = g * opacity / 255;
        b = b * opacity / 255;
    }
    const Color4B color(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
                        static_cast<std::uint8_t>(opacity));
    q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
    return q;
}

void Sprite::draw(Renderer& renderer, const VisitState& state)
{
    // The test is on the rect, not the texture, so an empty sprite queues nothing.
    if (m_rect.size.width <= 0 || m_rect.size.height <= 0) return;
    renderer.addQuad(m_texture.get(), getShaderProgram(), m_blend, makeQuad(state));
}

} // namespace engine
