// PngWriter: writes an RGBA image (8 bits per channel, rows top first) as a PNG file for the
// content tools. The file is written beside its final name and renamed into place, so an
// interrupted build never leaves a truncated picture that a later build would take as fresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// Creates missing parent directories; leaves an existing file with the same pixels untouched
// (same bytes), so unchanged pictures do not make later build steps run again. On failure
// returns false and says why in `error`.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

} // namespace tools
