// SpriteFrameCache: sprite frames by name, mostly filled from sheet ".plist" files. A frame holds
// its texture, so frames in this cache keep their textures "used" for the texture cache: drop
// frames first (removeUnusedSpriteFrames) when memory is to be given back.
//
// Sheet format (texture-packer property list):
//   frames    dict  frame name -> dict:
//     frame       "{{x,y},{w,h}}"  pixels of the sheet, y from the top; w, h unrotated
//     offset      "{x,y}"          trimmed centre minus untrimmed centre, y up
//     rotated     true / false     stored a quarter turn clockwise
//     sourceSize  "{w,h}"          untrimmed size
//   metadata  dict  textureFileName: the sheet's picture, beside the .plist
// A frame whose strings do not parse is skipped with a log line; the others still load.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/base/Value.hpp"
#include "engine/render/SpriteFrame.hpp"

#include <map>
#include <string>

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // Loads a sheet through the search paths; its picture comes from the texture cache.
    // False with a log line when the sheet or its picture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plistFile);
    // A sheet whose picture the caller already has (decoded from packaged bytes, say).
    bool addSpriteFramesWithFile(const std::string& plistFile, Texture2D* texture);
    // The frames of an already parsed sheet; `what` names it in log lines.
    int addSpriteFramesWithDictionary(const Value& sheet, Texture2D* texture, const std::string& what);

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
