#include "engine/render/Texture2D.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/GLCheck.hpp"
#include "engine/render/RedrawTracker.hpp"
#include "engine/render/Renderer.hpp"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
namespace {
std::unordered_set<Texture2D*>& liveTextures()
{
    static auto* textures = new std::unordered_set<Texture2D*>();
    return *textures;
}

// The picture as luminance and alpha when it has no colour at all (r = g = b everywhere, as the
// font's atlas of white glyphs has once premultiplied); empty otherwise. Sampled, such a texture
// gives the very same four values at half the memory.
std::vector<std::uint8_t> luminanceAlphaOf(const std::uint8_t* pixels, int width, int height)
{
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = pixels + i * 4;
        if (p[0] != p[1] || p[1] != p[2]) return {};
    }
    std::vector<std::uint8_t> greys(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        greys[i * 2] = pixels[i * 4];
        greys[i * 2 + 1] = pixels[i * 4 + 3];
    }
    return greys;
}

bool needsPremultiplying(const Image& image) { return image.hasAlpha() && !image.isPremultiplied(); }

// While a DecodeBufferHold lives: the pixel buffer of the last picture decoded for a texture,
// which the next one decodes into.
constexpr std::size_t kMaxSpareBytes = 2048u * 2048u * 4;
int g_decodeBufferHolds = 0;

std::vector<std::uint8_t>& spareBuffer()
{
    static auto* buffer = new std::vector<std::uint8_t>();
    return *buffer;
}

std::vector<std::uint8_t> takeSpareBuffer() { return std::exchange(spareBuffer(), {}); }

void keepSpareBuffer(std::vector<std::uint8_t> pixels)
{
    if (g_decodeBufferHolds > 0 && pixels.capacity() <= kMaxSpareBytes) spareBuffer() = std::move(pixels);
}
} // namespace

Texture2D::DecodeBufferHold::DecodeBufferHold() { ++g_decodeBufferHolds; }

Texture2D::DecodeBufferHold::~DecodeBufferHold()
{
    if (--g_decodeBufferHolds == 0) spareBuffer() = {};
}

RefPtr<Texture2D> Texture2D::createWithImage(const Image& image)
{
    return adoptIfInit(new Texture2D(), &Texture2D::initWithImage, image);
}

RefPtr<Texture2D> Texture2D::createWithFile(const std::string& filename)
{
    return adoptIfInit(new Texture2D(), &Texture2D::initWithFile, filename);
}

RefPtr<Texture2D> Texture2D::createEmpty(int pixelsWide, int pixelsHigh)
{
    return adoptIfInit(new Texture2D(), &Texture2D::initEmpty, pixelsWide, pixelsHigh);
}

Texture2D::Texture2D()
{
    static std::uint64_t nextSerial = 1;
    m_serial = nextSerial++;
    liveTextures().insert(this);
}

void Texture2D::noteContentsChanged()
{
    ++m_version;
    RedrawTracker::noteChange();
}

Texture2D::~Texture2D()
{
    liveTextures().erase(this);
    if (m_name != 0) {
        Renderer::shared().forgetTexture(m_name);
        GLuint name = m_name;
        glCheck(glDeleteTextures(1, &name));
    }
}

bool Texture2D::initWithImage(const Image& image)
{
    if (image.width() <= 0 || image.height() <= 0) {
        log("[Error] -- create texture failed: empty image, no texture");
        return false;
    }
    m_width = image.width();
    m_height = image.height();
    // Opaque images count as premultiplied: multiplying by an alpha of 255 changes nothing.
    m_premultiplied = true;
    m_kept = image.pixels();
    prepare(m_kept.data(), needsPremultiplying(image));
    return upload(m_kept.data());
}

RefPtr<Texture2D> Texture2D::createWithEncodedBytes(const std::vector<std::uint8_t>& bytes, const std::string& what)
{
    return adoptIfInit(new Texture2D(), &Texture2D::initWithEncodedBytes, bytes, what);
}

bool Texture2D::initWithEncodedBytes(const std::vector<std::uint8_t>& bytes, const std::string& what)
{
    auto image = Image::decode(bytes, what, takeSpareBuffer());
    if (!image) return false;
    m_premultiplied = true;
    m_kept = bytes;
    m_keptIsEncoded = true;
    return uploadDecoded(std::move(*image));
}

bool Texture2D::initWithFile(const std::string& filename)
{
    auto image = Image::fromFile(filename, takeSpareBuffer());
    if (!image) return false;
    m_premultiplied = true;
    m_sourcePath = filename;
    return uploadDecoded(std::move(*image));
}

bool Texture2D::initEmpty(int pixelsWide, int pixelsHigh)
{
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log("[Error] -- create texture failed: size %dx%d, no texture", pixelsWide, pixelsHigh);
        return false;
    }
    m_width = pixelsWide;
    m_height = pixelsHigh;
    m_premultiplied = true;
    return upload(nullptr);
}

bool Texture2D::upload(const std::uint8_t* pixels)
{
    GLuint name = 0;
    glCheck(glGenTextures(1, &name));
    m_name = name;
    Renderer::shared().bindTexture(m_name);
    glCheck(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
    // Clamping is also what GLES 2 requires of textures whose sides are not powers of two.
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
    glCheck(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
    const std::vector<std::uint8_t> greys = pixels ? luminanceAlphaOf(pixels, m_width, m_height) : std::vector<std::uint8_t>();
    if (!greys.empty())
        glCheck(glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, m_width, m_height, 0, GL_LUMINANCE_ALPHA,
                             GL_UNSIGNED_BYTE, greys.data()));
    else
        glCheck(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels));
    if (!pixels) m_opaqueBlocks.clear();
    noteContentsChanged();
    return true;
}

bool Texture2D::uploadDecoded(Image image)
{
    m_width = image.width();
    m_height = image.height();
    prepare(image.pixels().data(), needsPremultiplying(image));
    const bool uploaded = upload(image.pixels().data());
    keepSpareBuffer(std::move(image.pixels()));   // GL has copied the pixels
    return uploaded;
}

void Texture2D::prepare(std::uint8_t* pixels, bool premultiply)
{
    const int blocksWide = (m_width + kOpacityBlock - 1) / kOpacityBlock;
    const int blocksHigh = (m_height + kOpacityBlock - 1) / kOpacityBlock;
    m_opaqueBlocks.assign(static_cast<std::size_t>(blocksWide) * blocksHigh, true);
    // The alpha byte of a pixel read as one word, whatever the byte order.
    const std::uint8_t alphaBytes[4] = {0, 0, 0, 255};
    std::uint32_t alphaMask = 0;
    std::memcpy(&alphaMask, alphaBytes, 4);
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* row = pixels + static_cast<std::size_t>(y) * m_width * 4;
        const std::size_t blockRow = static_cast<std::size_t>(y / kOpacityBlock) * blocksWide;
        for (int x0 = 0; x0 < m_width; x0 += kOpacityBlock) {
            const int x1 = std::min(x0 + kOpacityBlock, m_width);
            // Most spans are wholly opaque: one test of their alpha together passes them.
            std::uint32_t all = alphaMask;
            for (int x = x0; x < x1; ++x) {
                std::uint32_t pixel;
                std::memcpy(&pixel, row + x * 4, 4);
                all &= pixel;
            }
            if ((all & alphaMask) == alphaMask) continue;
            m_opaqueBlocks[blockRow + static_cast<std::size_t>(x0 / kOpacityBlock)] = false;
            if (!premultiply) continue;
            for (int x = x0; x < x1; ++x) {
                std::uint8_t* p = row + x * 4;
                for (int c = 0; c < 3; ++c) p[c] = Image::premultiplied(p[c], p[3]);
            }
        }
    }
}

bool Texture2D::isOpaqueIn(float u0, float v0, float u1, float v1) const
{
    if (m_width <= 0 || m_height <= 0) return false;
    // The texels a draw can sample: those the rectangle covers and one more past each edge,
    // clamped to the texture's own edges as sampling is. Coordinates on a texel edge carry float
    // error, a small fraction of a texel either way.
    constexpr float kSlack = 1.0f / 64;
    auto first = [](float t, int size) {
        return std::clamp(static_cast<int>(std::floor(t * size + kSlack)) - 1, 0, size - 1);
    };
    auto last = [](float t, int size) { return std::clamp(static_cast<int>(std::ceil(t * size - kSlack)), 0, size - 1); };
    const int x0 = first(std::min(u0, u1), m_width), x1 = last(std::max(u0, u1), m_width);
    const int y0 = first(std::min(v0, v1), m_height), y1 = last(std::max(v0, v1), m_height);
    for (const TexelRect& r : m_opaqueRects)
        if (x0 >= r.x0 && x1 < r.x1 && y0 >= r.y0 && y1 < r.y1) return true;
    if (m_opaqueBlocks.empty()) return false;
    const int blocksWide = (m_width + kOpacityBlock - 1) / kOpacityBlock;
    for (int by = y0 / kOpacityBlock; by <= y1 / kOpacityBlock; ++by)
        for (int bx = x0 / kOpacityBlock; bx <= x1 / kOpacityBlock; ++bx)
            if (!m_opaqueBlocks[static_cast<std::size_t>(by) * blocksWide + bx]) return false;
    return true;
}

void Texture2D::addOpaqueRect(int x0, int y0, int x1, int y1)
{
    if (x1 > x0 && y1 > y0) m_opaqueRects.push_back({x0, y0, x1, y1});
}

bool Texture2D::reload()
{
    if (m_name != 0) {
        Renderer::shared().forgetTexture(m_name);
        GLuint name = m_name;
        glCheck(glDeleteTextures(1, &name));
        m_name = 0;
    }
    if (!m_sourcePath.empty()) {
        auto image = Image::fromFile(m_sourcePath, takeSpareBuffer());
        if (!image) {
            log("[Error] -- reload texture failed: %s, texture left blank", m_sourcePath.c_str());
            return upload(nullptr);
        }
        return uploadDecoded(std::move(*image));
    }
    if (m_keptIsEncoded) {
        auto image = Image::decode(m_kept, "a texture after a lost context", takeSpareBuffer());
        if (!image) return upload(nullptr);   // logged by the decoder; bytes that decoded once
        return uploadDecoded(std::move(*image));
    }
    return upload(m_kept.empty() ? nullptr : m_kept.data());
}

void Texture2D::invalidateAll()
{
    for (Texture2D* texture : liveTextures()) texture->invalidate();
}

void Texture2D::reloadAll()
{
    // Copy: reloading logs, and a log listener may drop the last reference to a texture.
    std::vector<RefPtr<Texture2D>> textures(liveTextures().begin(), liveTextures().end());
    for (const auto& texture : textures) texture->reload();
}

} // namespace engine
