#include "engine/render/NineSliceSprite.hpp"

#include "engine/resources/TextureCache.hpp"

#include <algorithm>

namespace engine {
namespace {

// The three spans of one axis: the first cap, the middle, the last cap.
struct Spans {
    float first, middle, last;
};

// Source spans of the picture, the cap rectangle clamped into it.
Spans sourceSpans(float extent, float capStart, float capLength)
{
    const float first = std::clamp(capStart, 0.0f, extent);
    const float middle = std::clamp(capLength, 0.0f, extent - first);
    return {first, middle, extent - first - middle};
}

// Shown spans for a size: the caps keep their length while they fit, else shrink together.
Spans shownSpans(const Spans& source, float size)
{
    const float caps = source.first + source.last;
    if (size >= caps) return {source.first, size - caps, source.last};
    const float share = caps > 0 ? size / caps : 0;
    return {source.first * share, 0, source.last * share};
}

} // namespace

RefPtr<NineSliceSprite> NineSliceSprite::create(const std::string& filename, const Rect& rect, const Rect& capRect)
{
    // The cache logs a file that does not load.
    Texture2D* texture = TextureCache::shared().addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect, capRect);
}

RefPtr<NineSliceSprite> NineSliceSprite::createWithTexture(Texture2D* texture, const Rect& rect, const Rect& capRect)
{
    return adoptIfInit(new NineSliceSprite(), &NineSliceSprite::initWithTexture, texture, rect, capRect);
}

bool NineSliceSprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capRect)
{
    if (!texture) return false;
    m_texture = texture;
    m_rect = rect;
    m_capRect = capRect;
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    const Spans columns = sourceSpans(rect.size.width, capRect.origin.x, capRect.size.width);
    const Spans rows = sourceSpans(rect.size.height, capRect.origin.y, capRect.size.height);
    const float xs[3] = {0, columns.first, columns.first + columns.middle};
    const float ws[3] = {columns.first, columns.middle, columns.last};
    const float ys[3] = {0, rows.first, rows.first + rows.middle};
    const float hs[3] = {rows.first, rows.middle, rows.last};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (ws[column] <= 0 || hs[row] <= 0) continue;
            Rect piece(rect.origin.x + xs[column], rect.origin.y + ys[row], ws[column], hs[row]);
            // Stretched spans start and end on texel centres: filtering then never blends in the
            // neighbouring piece's pixels at a seam.
            if (column == 1 && piece.size.width > 1) piece = {piece.origin.x + 0.5f, piece.origin.y, piece.size.width - 1, piece.size.height};
            if (row == 1 && piece.size.height > 1) piece = {piece.origin.x, piece.origin.y + 0.5f, piece.size.width, piece.size.height - 1};
            RefPtr<Sprite> sprite = Sprite::createWithTexture(texture, piece);
            if (!sprite) continue;
            sprite->setAnchorPoint({0, 0});
            addChild(sprite.get());
            m_pieces[static_cast<std::size_t>(row * 3 + column)] = sprite;
        }
    }
    setContentSize(rect.size);
    return true;
}

void NineSliceSprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    layoutPieces();
}

void NineSliceSprite::layoutPieces()
{
    if (!m_texture) return;
    const Spans columns = sourceSpans(m_rect.size.width, m_capRect.origin.x, m_capRect.size.width);
    const Spans rows = sourceSpans(m_rect.size.height, m_capRect.origin.y, m_capRect.size.height);
    const Spans shownColumns = shownSpans(columns, std::max(0.0f, getContentSize().width));
    const Spans shownRows = shownSpans(rows, std::max(0.0f, getContentSize().height));
    const float w[3] = {shownColumns.first, shownColumns.middle, shownColumns.last};
    const float h[3] = {shownRows.first, shownRows.middle, shownRows.last};
    const float x[3] = {0, w[0], w[0] + w[1]};
    // Row 0 is the picture's top, which is the highest in node space (y up).
    const float y[3] = {h[2] + h[1], h[2], 0};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Sprite* piece = m_pieces[static_cast<std::size_t>(row * 3 + column)].get();
            if (!piece) continue;
            piece->setPosition(x[column], y[row]);
            piece->setScaleX(w[column] / piece->getContentSize().width);
            piece->setScaleY(h[row] / piece->getContentSize().height);
            piece->setVisible(w[column] > 0 && h[row] > 0);
        }
    }
}

} // namespace engine
