// VNSprite: a sprite showing a packaged picture, whole or one rectangle of it (pixels, y from
// the top). create(path) gives none when the picture cannot be loaded; the caller checks.
#pragma once

#include "engine/render/Sprite.hpp"

#include <string>

class VNSprite : public engine::Sprite {
public:
    static engine::RefPtr<VNSprite> create();
    static engine::RefPtr<VNSprite> create(const std::string& path);
    static engine::RefPtr<VNSprite> create(const std::string& path, const engine::Rect& rect);
    static engine::RefPtr<VNSprite> createWithTexture(engine::Texture2D* texture);
    static engine::RefPtr<VNSprite> createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);

protected:
    VNSprite() = default;
};
