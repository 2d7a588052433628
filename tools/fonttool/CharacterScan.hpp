// CharacterScan: decides which characters the bitmap font must hold: a base set every screen
// may need (ASCII, kana, full-width forms and punctuation, the marks the game draws) plus every
// drawable character of the given UTF-8 files. Control characters, line breaks, the byte-order
// mark and combining marks are never glyphs, so they are left out.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace fonttool {

std::set<char32_t> baseCharacters();

// True for a character that gets a glyph of its own.
bool isDrawable(char32_t c);

// Adds the drawable characters of `text`; false (nothing added) when it is not valid UTF-8.
bool addTextCharacters(std::string_view text, std::set<char32_t>& out);

// Adds the characters of a file, or of every regular file below a directory (in name order).
// Files holding NUL bytes count as binary and are passed over; a file that is not UTF-8 is
// skipped with a line in `problems`. Returns false when the path does not exist.
bool scanPath(const std::filesystem::path& path, std::set<char32_t>& out, std::vector<std::string>& problems);

} // namespace fonttool
