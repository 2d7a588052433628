// VNTexture2D: packaged pictures (".pg") as textures. The texture cache is asked first, under the
// asset path as key, so a picture is fetched from the host and decoded once; a path the host
// cannot supply, or bytes that do not decode, give no texture (callers then show nothing).
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/Texture2D.hpp"

#include <string>

class VNTexture2D {
public:
    static engine::RefPtr<engine::Texture2D> create(const std::string& path);
};
