// PictureSheet: several stage pictures packed at run time into one texture, so that a figure's
// body, eye frames and mouth frames draw as one batch. Each picture is trimmed to its visible
// pixels and keeps its full size as a trimmed frame, so a sprite showing it is placed exactly as
// the whole picture would be. The texture is cached under the sheet's key (the main picture's
// path): dropping that key drops the sheet from the cache like any picture.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/render/Texture2D.hpp"

#include <map>
#include <string>
#include <vector>

class PictureSheet : public engine::Ref {
public:
    // Pictures that cannot be loaded are left out; null when none of them loads.
    static engine::RefPtr<PictureSheet> create(const std::string& key, const std::vector<std::string>& paths);
    bool init(const std::string& key, const std::vector<std::string>& paths);

    // The frame of a packed picture, or null when it was left out.
    engine::SpriteFrame* frameFor(const std::string& path) const;
    bool contains(const std::string& path) const { return m_frames.count(path) != 0; }
    engine::Texture2D* getTexture() const { return m_texture.get(); }
    const std::string& getKey() const { return m_key; }

    PictureSheet() = default;

private:
    std::string m_key;
    engine::RefPtr<engine::Texture2D> m_texture;
    std::map<std::string, engine::RefPtr<engine::SpriteFrame>> m_frames;
};
