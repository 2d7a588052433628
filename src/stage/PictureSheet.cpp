// PictureSheet: trimming and shelf packing. Pictures are laid out tallest first in rows of a
// sheet at least as wide as the widest picture, with two pixels between them so that filtering
// at one picture's edge never reaches into its neighbour.
#include "stage/PictureSheet.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/TextureCache.hpp"
#include "stage/StagePicture.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace engine;

namespace {

constexpr int kGap = 2;
constexpr int kPreferredWidth = 1024;

struct Piece {
    std::string path;
    Image image;
    int left = 0, top = 0, width = 0, height = 0;   // visible pixels inside the picture
    int x = 0, y = 0;                               // place in the sheet
};

// The smallest rectangle holding every pixel that is not fully transparent (1 × 1 when none is).
void trim(Piece& piece)
{
    const Image& im = piece.image;
    int minX = im.width(), minY = im.height(), maxX = -1, maxY = -1;
    const auto& px = im.pixels();
    for (int y = 0; y < im.height(); ++y)
        for (int x = 0; x < im.width(); ++x)
            if (px[(static_cast<std::size_t>(y) * im.width() + x) * 4 + 3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0) {
        piece.left = piece.top = 0;
        piece.width = piece.height = 1;
        return;
    }
    piece.left = minX;
    piece.top = minY;
    piece.width = maxX - minX + 1;
    piece.height = maxY - minY + 1;
}

bool isOpaque(const Piece& piece)
{
    const auto& px = piece.image.pixels();
    for (int y = piece.top; y < piece.top + piece.height; ++y)
        for (int x = piece.left; x < piece.left + piece.width; ++x)
            if (px[(static_cast<std::size_t>(y) * piece.image.width() + x) * 4 + 3] != 255) return false;
    return true;
}

// A piece's texels with the one-texel ring copied around them, in sheet texels [x0, x1) × [y0, y1).
struct Ring {
    int x0, y0, x1, y1;
};

// Where a piece reaches its picture's own edge, that edge is copied one texel out into the gap:
// filtering there then reads what a lone texture clamped to its edge would, not the gap's
// transparency (a background's last column and row would otherwise come out see-through).
Ring copyEdgesOut(std::vector<std::uint8_t>& pixels, int sheetWidth, int sheetHeight, const Piece& p)
{
    const bool left = p.left == 0 && p.x > 0;
    const bool right = p.left + p.width == p.image.width() && p.x + p.width < sheetWidth;
    const bool top = p.top == 0 && p.y > 0;
    const bool bottom = p.top + p.height == p.image.height() && p.y + p.height < sheetHeight;
    auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * sheetWidth + x) * 4]; };
    for (int y = p.y; y < p.y + p.height; ++y) {
        if (left) std::memcpy(at(p.x - 1, y), at(p.x, y), 4);
        if (right) std::memcpy(at(p.x + p.width, y), at(p.x + p.width - 1, y), 4);
    }
    const Ring ring{p.x - (left ? 1 : 0), p.y - (top ? 1 : 0), p.x + p.width + (right ? 1 : 0),
                    p.y + p.height + (bottom ? 1 : 0)};
    const std::size_t rowBytes = static_cast<std::size_t>(ring.x1 - ring.x0) * 4;
    if (top) std::memcpy(at(ring.x0, p.y - 1), at(ring.x0, p.y), rowBytes);
    if (bottom) std::memcpy(at(ring.x0, p.y + p.height), at(ring.x0, p.y + p.height - 1), rowBytes);
    return ring;
}

} // namespace

RefPtr<PictureSheet> PictureSheet::create(const std::string& key, const std::vector<std::string>& paths)
{
    return adoptIfInit(new PictureSheet(), &PictureSheet::init, key, paths);
}

bool PictureSheet::init(const std::string& key, const std::vector<std::string>& paths)
{
    m_key = key;
    std::vector<Piece> pieces;
    for (const std::string& path : paths) {
        if (!StagePicture::exists(path)) continue;
        auto image = StagePicture::image(path);
        if (!image || image->width() <= 0 || image->height() <= 0) continue;
        if (image->isPremultiplied()) image->unpremultiplyAlpha();
        Piece piece{path, std::move(*image)};
        trim(piece);
        pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) return false;

    // Shelves, tallest pictures first.
    std::vector<Piece*> order;
    int sheetWidth = kPreferredWidth;
    for (Piece& p : pieces) {
        order.push_back(&p);
        sheetWidth = std::max(sheetWidth, p.width);
    }
    std::stable_sort(order.begin(), order.end(), [](const Piece* a, const Piece* b) { return a->height > b->height; });
    int x = 0, y = 0, shelf = 0;
    for (Piece* p : order) {
        if (x > 0 && x + p->width > sheetWidth) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        p->x = x;
        p->y = y;
        x += p->width + kGap;
        shelf = std::max(shelf, p->height);
    }
    const int sheetHeight = y + shelf;

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(sheetWidth) * sheetHeight * 4, 0);
    std::vector<Ring> rings;
    for (const Piece& p : pieces) {
        const auto& src = p.image.pixels();
        for (int row = 0; row < p.height; ++row) {
            const std::uint8_t* from = &src[(static_cast<std::size_t>(p.top + row) * p.image.width() + p.left) * 4];
            std::uint8_t* to = &pixels[(static_cast<std::size_t>(p.y + row) * sheetWidth + p.x) * 4];
            std::memcpy(to, from, static_cast<std::size_t>(p.width) * 4);
        }
        rings.push_back(copyEdgesOut(pixels, sheetWidth, sheetHeight, p));
    }
    // An earlier sheet of the same pictures may still be cached (its figure is leaving): the
    // layout is the same, so its texture serves.
    Texture2D* texture = TextureCache::shared().textureForKey(key);
    if (texture && (texture->pixelsWide() != sheetWidth || texture->pixelsHigh() != sheetHeight)) {
        TextureCache::shared().removeTextureForKey(key);
        texture = nullptr;
    }
    if (!texture) {
        texture = TextureCache::shared().addImage(Image(sheetWidth, sheetHeight, std::move(pixels)), key);
        if (!texture) return false;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            if (isOpaque(pieces[i])) texture->addOpaqueRect(rings[i].x0, rings[i].y0, rings[i].x1, rings[i].y1);
    }
    m_texture = texture;

    for (const Piece& p : pieces) {
        const float w = static_cast<float>(p.image.width()), h = static_cast<float>(p.image.height());
        // Offset of the trimmed centre from the picture's centre, y up.
        const Vec2 offset(p.left + p.width / 2.0f - w / 2.0f, h / 2.0f - (p.top + p.height / 2.0f));
        m_frames[p.path] = SpriteFrame::create(texture, Rect(static_cast<float>(p.x), static_cast<float>(p.y),
                                                             static_cast<float>(p.width), static_cast<float>(p.height)),
                                               false, offset, Size(w, h));
    }
    return true;
}

SpriteFrame* PictureSheet::frameFor(const std::string& path) const
{
    auto it = m_frames.find(path);
    return it == m_frames.end() ? nullptr : it->second.get();
}
