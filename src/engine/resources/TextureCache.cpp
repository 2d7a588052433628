/*
 * Keeps one texture per key and creates it on the first request. The three addImage overloads
 * follow one path: return the cached entry if the key is known, otherwise create the texture,
 * store it and return a borrowed pointer that the map's reference keeps alive. A failed creation
 * stores nothing, so the next request tries again and no entry is null.
 */
#include "engine/resources/TextureCache.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

namespace engine {

TextureCache& TextureCache::shared()
{
    // Never destroyed: textures and programs released during exit still reach it.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const
{
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

Texture2D* TextureCache::addImage(const std::string& filename)
{
    // Looked up before the file is checked, so a key filled from decoded bytes works even where no
    // such file exists.
    if (Texture2D* cached = textureForKey(filename)) return cached;
    if (filename.empty()) {
        log("[Error] -- load texture failed: empty file name, no texture");
        return nullptr;
    }
    if (!FileUtils::shared().isFileExist(filename)) {
        log("[Error] -- load texture failed: %s (no such file), no texture", filename.c_str());
        return nullptr;
    }
    auto texture = Texture2D::createWithFile(filename);
    if (!texture) return nullptr;
    m_textures[filename] = texture;
    return texture.get();
}

Texture2D* TextureCache::addImage(const std::vector<std::uint8_t>& bytes, const std::string& key)
{
    // The key alone decides: different bytes under a key in use are ignored and the old texture is
    // returned. Remove the key first to replace it.
    if (Texture2D* cached = textureForKey(key)) return cached;
    auto texture = Texture2D::createWithEncodedBytes(bytes, key);
    if (!texture) return nullptr;   // the decoder logged why
    m_textures[key] = texture;
    return texture.get();
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key)
{
    if (Texture2D* cached = textureForKey(key)) return cached;
    auto texture = Texture2D::createWithImage(image);
    if (!texture) {
        log("[Error] -- cache texture failed: %s, no texture", key.c_str());
        return nullptr;
    }
    m_textures[key] = texture;
    return texture.get();
}

void TextureCache::removeTextureForKey(const std::string& key) { m_textures.erase(key); }

void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) return;
    std::erase_if(m_textures, [&](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures()
{
    // A count of 1 is the map's own RefPtr.
    std::erase_if(m_textures, [](const auto& entry) { return entry.second->referenceCount() == 1; });
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::reloadAllTextures()
{
    for (auto& [key, texture] : m_textures) texture->reload();
}

std::string TextureCache::keyForTexture(const Texture2D* texture) const
{
    // Walks the map, since only the pointer is known; a null texture matches nothing and gives the
    // empty string.
    for (const auto& [key, cached] : m_textures)
        if (cached.get() == texture) return key;
    return {};
}

} // namespace engine
