// Painter: draws one Picture into an RGBA canvas (rows top first, straight alpha): fill and
// gradient, the shapes in recipe order, the border, then the caption on top so the name stays
// readable. Edges are antialiased by coverage, so shapes look clean at the game's 0.375 scale.
#pragma once

#include "Recipe.hpp"

#include "../common/FontFace.hpp"

#include <cstdint>
#include <vector>

namespace picgen {

struct Canvas {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgba at(int x, int y) const;
};

// `font` may be null: captions are then left out.
Canvas paint(const Picture& picture, tools::FontFace* font);

} // namespace picgen
