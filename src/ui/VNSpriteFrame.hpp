// VNSpriteFrame: a sprite frame covering the whole of a packaged picture, for animations built
// from ".pg" frames. None when the picture cannot be loaded.
#pragma once

#include "engine/render/SpriteFrame.hpp"

#include <string>

class VNSpriteFrame {
public:
    static engine::RefPtr<engine::SpriteFrame> create(const std::string& path);
};
