// TrueTypeText: UTF-8 text rendered with a TrueType font file through FreeType into one RGBA
// image, for labels and for a host's own text. The glyphs are white; alpha is their coverage
// (straight, as a texture made from the image premultiplies it). Faces are opened once per font
// file and kept for the run: a face costs a file mapping, and only a handful of fonts exist.
#pragma once

#include "engine/render/Image.hpp"

#include <optional>
#include <string>

namespace engine::truetype {

enum class Alignment { Left, Center, Right };

// Whether the font file (an absolute path) opens as a face; a log line the first time it does not.
bool canOpen(const std::string& fontPath);

// Lines break at "\n"; each line is aligned inside the widest, and every line is one line height
// of the font at `pixelSize`. A character the font lacks draws as its missing-glyph box. The image
// is at least one pixel wide (empty text gives a blank line). None when the font does not open.
std::optional<Image> render(const std::string& fontPath, const std::string& utf8, int pixelSize,
                            Alignment alignment = Alignment::Left);

} // namespace engine::truetype
