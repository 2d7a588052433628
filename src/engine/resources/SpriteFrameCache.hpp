// SpriteFrameCache: sprite frames by name, mostly filled from sheet ".plist" files. A frame holds
// its texture, so frames in this cache keep their textures "used" for the texture cache: drop
// frames first (removeUnusedSpriteFrames) when memory is to be given back.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/SpriteFrame.hpp"

#include <map>
#include <string>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null (quietly) when no frame has the name.
    SpriteFrame* spriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Drops frames that nothing outside the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    std::size_t count() const { return m_frames.size(); }

private:
    std::map<std::string, RefPtr<SpriteFrame>> m_frames;
};

} // namespace engine
