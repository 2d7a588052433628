// TextureCache: textures by key (the asset path, or the key a loader chose for decoded bytes).
// The cache is one owner among others: removing an entry never destroys a texture that a sprite
// or frame still holds, and the next load of that key decodes again. "Unused" means the cache
// holds the only reference.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/Texture2D.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class TextureCache {
public:
    static TextureCache& shared();

    // The cached texture, or null (quietly).
    Texture2D* textureForKey(const std::string& key) const;
    // Loads a file through the search paths under its name as key; a cached key loads nothing.
    // Null with a log line when the file is missing or not an image.
    Texture2D* addImage(const std::string& filename);
    // Decodes PNG or JPEG bytes under the key (packaged assets decrypted by the host).
    Texture2D* addImage(const std::vector<std::uint8_t>& bytes, const std::string& key);
    // Caches an image already decoded.
    Texture2D* addImage(const Image& image, const std::string& key);

    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    // Drops every texture that nothing outside the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // Uploads every cached texture again (the context was recreated).
    void reloadAllTextures();

    std::size_t count() const { return m_textures.size(); }
    // The key a texture is cached under, or empty.
    std::string keyForTexture(const Texture2D* texture) const;

private:
    std::map<std::string, RefPtr<Texture2D>> m_textures;
};

} // namespace engine
