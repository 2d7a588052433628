// Recipe: the picture recipe format of mirav-picgen (documented at the top of main.cpp) read
// into one Picture per output file. Per-frame values (A..B, A|B|C) are resolved here, so a
// picture is a plain list of things to draw. A bad line is reported with its line number and
// skipped; the other lines still give their pictures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace picgen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

enum class ShapeKind { Circle, Ring, Ellipse, Rect, Spinner };

struct Shape {
    ShapeKind kind = ShapeKind::Circle;
    std::vector<float> numbers;   // the shape's numeric fields in the order the format gives them
    Rgba color;
};

struct Picture {
    std::string path;             // relative to the output directory; a frame name in a sheet
    std::string sheet;            // the sheet ".plist" this picture is packed into; empty: a file
    int width = 0, height = 0;
    int frame = 0, frameCount = 1;
    Rgba fill;                    // transparent unless given
    std::optional<Rgba> gradient;
    bool horizontalGradient = false;
    std::vector<Shape> shapes;    // drawn in recipe order
    int borderWidth = 0;
    Rgba borderColor;
    std::string caption;          // empty: no caption
    Rgba captionColor{255, 255, 255, 255};
    int captionSize = 0;          // 0: chosen from the height
    std::optional<std::array<float, 2>> captionAt;
    int sourceLine = 0;
};

struct RecipeResult {
    std::vector<Picture> pictures;
    std::vector<std::string> problems;   // "FILE:LINE: what, line skipped"
};

RecipeResult parseRecipe(std::string_view text, const std::string& fileName);

std::optional<Rgba> parseColor(std::string_view text);

} // namespace picgen
