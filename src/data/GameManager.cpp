#include "data/GameManager.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNSystemSound.hpp"

#include <vector>

namespace {
void collectSpriteTextures(engine::Node* node, std::vector<engine::RefPtr<engine::Texture2D>>& textures)
{
    // A label's glyphs show the font's atlas, which every text of the game shares: dropped from
    // the cache, the next label would load a second copy of it.
    if (dynamic_cast<engine::LabelBMFont*>(node)) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node); sprite && sprite->getTexture())
        textures.emplace_back(sprite->getTexture());
    for (const auto& child : node->getChildren()) collectSpriteTextures(child.get(), textures);
}
} // namespace

GameManager& GameManager::sharedGameManager()
{
    static GameManager* instance = new GameManager();  // never destroyed: lives as long as the process
    return *instance;
}

GameManager::GameManager() : m_gameData(GameData::create())
{
    // The widgets' sounds at the effect volume of the settings.
    VNSystemSound::setPlayer([](int number) { sharedGameManager().playSystemMusic(number); });
}

bool GameManager::isFileExist(const std::string& path) const { return engine::FileUtils::shared().isFileExist(path); }

void GameManager::removeTextureCache(engine::Texture2D* texture)
{
    if (!texture) return;
    engine::RefPtr<engine::Texture2D> keep(texture);  // the cache may hold the last reference
    engine::SpriteFrameCache::shared().removeSpriteFramesFromTexture(texture);
    engine::TextureCache::shared().removeTexture(texture);
}

void GameManager::removeTextureCacheByPath(const std::string& path)
{
    engine::SpriteFrameCache::shared().removeSpriteFrameByName(path);
    engine::TextureCache::shared().removeTextureForKey(path);
}

void GameManager::removeNodeTextureCache(engine::Node* node)
{
    if (!node) return;
    std::vector<engine::RefPtr<engine::Texture2D>> textures;
    collectSpriteTextures(node, textures);
    for (const auto& texture : textures) removeTextureCache(texture.get());
}
