// Sprite: a node that shows one rectangle of a texture. Content size is the rectangle's size (a
// trimmed sheet frame keeps its untrimmed size and draws its pixels at the frame's offset).
// Sprites draw their own colour and opacity (nothing cascades into them unless a parent hands it
// down); a premultiplied texture makes opacity scale the colour and blends with ONE.
// A file that cannot be loaded leaves an empty sprite (draws nothing) and one log line.
#pragma once

#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Node.hpp"

#include <string>

namespace engine {

class Sprite : public Node {
public:
    static RefPtr<Sprite> create();
    // A file through the search paths and the texture cache.
    static RefPtr<Sprite> create(const std::string& filename);
    static RefPtr<Sprite> create(const std::string& filename, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static RefPtr<Sprite> createWithSpriteFrame(SpriteFrame* frame);
    // A frame by name from the sprite-frame cache; an unknown name logs and gives an empty sprite.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& frameName);

    bool init();
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    bool initWithFile(const std::string& filename);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Keeps the current rect; an empty sprite takes the whole texture.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    // Rect in texture pixels, y from the top of the image; sets the content size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }

    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // A new frame describing what is shown now (Animate keeps it to restore the original).
    RefPtr<SpriteFrame> getDisplayFrame() const;

    void setFlipX(bool flip);
    void setFlipY(bool flip);
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }

    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_blend; }

    bool supportsColorOpacity() const override { return true; }

    void draw(Renderer& renderer, const VisitState& state) override;
    // The quad draw() would queue (design space), for tests and batch nodes.
    Quad makeQuad(const VisitState& state) const;

protected:
    Sprite() = default;

private:
    void updateBlendForTexture();

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_frameOffset;   // trimmed frames: centre offset in points, y up
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
};

} // namespace engine
