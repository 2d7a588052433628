#include "engine/render/Texture2D.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Renderer.hpp"

#include <GLES2/gl2.h>

#include <unordered_set>

namespace engine {
namespace {
std::unordered_set<Texture2D*>& liveTextures()
{
    static auto* textures = new std::unordered_set<Texture2D*>();
    return *textures;
}

Image prepared(const Image& image)
{
    Image copy = image;
    if (copy.hasAlpha()) copy.premultiplyAlpha();
    return copy;
}
} // namespace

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

Texture2D::Texture2D() { liveTextures().insert(this); }

Texture2D::~Texture2D()
{
    liveTextures().erase(this);
    if (m_name != 0) {
        Renderer::shared().forgetTexture(m_name);
        GLuint name = m_name;
        glDeleteTextures(1, &name);
    }
}

bool Texture2D::initWithImage(const Image& image)
{
    if (image.width() <= 0 || image.height() <= 0) {
        log("[Error] -- create texture failed: empty image, no texture");
        return false;
    }
    Image ready = prepared(image);
    m_width = ready.width();
    m_height = ready.height();
    // Opaque images count as premultiplied: multiplying by an alpha of 255 changes nothing.
    m_premultiplied = true;
    m_kept = std::move(ready.pixels());
    return upload(m_kept.data());
}

bool Texture2D::initWithFile(const std::string& filename)
{
    auto image = Image::fromFile(filename);
    if (!image) return false;
    Image ready = prepared(*image);
    m_width = ready.width();
    m_height = ready.height();
    m_premultiplied = true;
    m_sourcePath = filename;
    return upload(ready.pixels().data());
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
    glGenTextures(1, &name);
    m_name = name;
    Renderer::shared().bindTexture(m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping is also what GLES 2 requires of textures whose sides are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_width, m_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return true;
}

bool Texture2D::reload()
{
    if (m_name != 0) {
        Renderer::shared().forgetTexture(m_name);
        GLuint name = m_name;
        glDeleteTextures(1, &name);
        m_name = 0;
    }
    if (!m_sourcePath.empty()) {
        auto image = Image::fromFile(m_sourcePath);
        if (!image) {
            log("[Error] -- reload texture failed: %s, texture left blank", m_sourcePath.c_str());
            return upload(nullptr);
        }
        m_width = image->width();
        m_height = image->height();
        return upload(prepared(*image).pixels().data());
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
