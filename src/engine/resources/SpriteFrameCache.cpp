#include "engine/resources/SpriteFrameCache.hpp"

#include "engine/base/Log.hpp"

namespace engine {

SpriteFrameCache& SpriteFrameCache::shared()
{
    // Never destroyed: textures and programs released during exit still reach it.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return *instance;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame) {
        log("[Error] -- add sprite frame failed: null frame for \"%s\", cache unchanged", name.c_str());
        return;
    }
    m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const
{
    auto it = m_frames.find(name);
    return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeSpriteFramesFromTexture(Texture2D* texture)
{
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second->getTexture() == texture) it = m_frames.erase(it);
        else ++it;
    }
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second->referenceCount() == 1) it = m_frames.erase(it);
        else ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() { m_frames.clear(); }

} // namespace engine
