// StagePicture: how the story stage gets at its packaged pictures and drops them again, and the
// sepia switch every stage picture shares. Pictures are cached under their asset path, so a
// picture's texture leaves the cache exactly when its path is dropped; nodes that still show
// it keep their own reference until they go.
// Pictures come through the toolkit's packaged-asset loader (the host's bytes, decoded once).
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Ref.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/render/Texture2D.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Node;
} // namespace engine

class StagePicture {
public:
    // The asset is in the package (resource search paths).
    static bool exists(const std::string& path);
    // The picture's texture from the cache, loading it on first use; null when it cannot be had.
    static engine::Texture2D* texture(const std::string& path);
    // The decoded pixels without touching the cache (sheets pack several pictures into one).
    static std::optional<engine::Image> image(const std::string& path);
    // A sprite showing the whole picture, or null.
    static engine::RefPtr<engine::Sprite> sprite(const std::string& path);
    static engine::RefPtr<engine::SpriteFrame> frame(const std::string& path);

    // Forgets the cached texture of `path` (no-op for an empty path or an uncached one).
    static void dropTexture(const std::string& path);
    // Forgets the cached textures of every sprite and particle system in the subtree of `node`
    // (the node itself included).
    static void dropTexturesBelow(engine::Node* node);

    // The stage's look for a node that draws a picture: "ShaderSepia" or "ShaderNormal".
    static void setSepiaProgram(engine::Node* node, bool sepia);
    // True when the node draws with the sepia program.
    static bool isSepiaProgram(const engine::Node* node);

    // Renders `source`'s texture with the sepia program into a new texture of its content size
    // and returns a sprite of it with the source's anchor, position and scale. The render is
    // made upside down, so the result shows upright (render targets fill bottom-up). `extra`
    // sprites are drawn into it too, at their positions relative to the source's picture.
    static engine::RefPtr<engine::Sprite> createSepiaCopy(engine::Sprite* source,
                                                          const std::vector<engine::Sprite*>& extra = {});

    // Positions given by the scripts and tables: "x y" (blank separated).
    static std::optional<engine::Vec2> parsePoint(const std::string& text);
};
