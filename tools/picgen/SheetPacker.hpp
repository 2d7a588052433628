// SheetPacker: packs painted frames into one sheet picture and describes them in the engine's
// sprite-sheet property list (engine/resources/SpriteFrameCache.hpp has the format), so a sheet
// the game loads by frame name is made from recipes, never typed.
// Frames go onto shelves, tallest first, with a gap of transparent pixels around each so that
// linear filtering never pulls a neighbour's edge in. Frames are neither rotated nor trimmed.
#pragma once

#include "Painter.hpp"

#include "engine/base/Value.hpp"

#include <string>
#include <vector>

namespace picgen {

struct SheetFrame {
    std::string name;   // the frame's name in the sheet ("clock_0.png")
    Canvas canvas;
};

struct PlacedFrame {
    std::string name;
    int x = 0, y = 0;   // pixels of the sheet, from its top-left corner
    int width = 0, height = 0;
};

struct PackedSheet {
    Canvas picture;
    std::vector<PlacedFrame> frames;   // in the order they were given
};

// Two frames with one name: the later one is dropped and named in `problems`.
PackedSheet packSheet(const std::vector<SheetFrame>& frames, std::vector<std::string>& problems, int gap = 2);

// The property list of a packed sheet whose picture is `textureFileName` beside it.
engine::Value sheetDescription(const PackedSheet& sheet, const std::string& textureFileName);

} // namespace picgen
