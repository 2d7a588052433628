/*
 * Returns the cached texture for a path, or decrypts the packaged bytes and lets the cache decode
 * them.
 */
#include "ui/VNTexture2D.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "engine/resources/TextureCache.hpp"

engine::RefPtr<engine::Texture2D> VNTexture2D::create(const std::string& path)
{
    engine::TextureCache& cache = engine::TextureCache::shared();
    if (engine::Texture2D* cached = cache.textureForKey(path)) return cached;
    unsigned length = 0;
    auto bytes = NativeLauncher::decrypt(path, &length);
    // Zero bytes count as a missing picture and are not passed to the decoder.
    if (!bytes || length == 0) return nullptr;
    // The bytes are needed only while the cache decodes them.
    return cache.addImage(*bytes, path);
}
