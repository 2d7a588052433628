// NineSliceSprite: one picture cut into a 3 × 3 grid and stretched to any size. The corners keep
// their pixels, the edges stretch along one axis and the centre along both. The grid is given by
// the cap rectangle: the centre piece, inside the picture's rectangle. A size smaller than the
// two corners together shrinks the corners (in proportion) and gives the centre nothing.
// The pieces are sprites of one texture, so the whole sprite batches into one draw call; colour
// and opacity reach them.
#pragma once

#include "engine/render/Sprite.hpp"
#include "engine/scene/Node.hpp"

#include <array>
#include <string>

namespace engine {

class NineSliceSprite : public Node {
public:
    // `rect`: the picture's part of the texture (pixels, y from the top); `capRect`: the centre
    // piece, relative to `rect`. Null when the file does not load (the cache logs it).
    static RefPtr<NineSliceSprite> create(const std::string& filename, const Rect& rect, const Rect& capRect);
    static RefPtr<NineSliceSprite> createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capRect);
    bool initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capRect);

    // The size the pieces cover (the content size); the picture's own size until set.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setContentSize(const Size& size) override;

    const Rect& getCapRect() const { return m_capRect; }
    Texture2D* getTexture() const { return m_texture.get(); }
    // Row-major from the top-left; null where the grid gives a piece no pixels.
    Sprite* getPiece(int index) const { return m_pieces[static_cast<std::size_t>(index)].get(); }

    bool supportsColorOpacity() const override { return true; }

protected:
    NineSliceSprite() = default;

private:
    void layoutPieces();

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    Rect m_capRect;
    std::array<RefPtr<Sprite>, 9> m_pieces;
};

} // namespace engine
