// GlyphAtlas: rasterises a set of characters into atlas pages and writes the bitmap-font
// description in the BMFont text format (info, common, page, chars, char lines). Glyphs are
// white with their coverage as alpha, so a label tints them with its colour. Output is a pure
// function of font, size and character set: the same input gives byte-identical files.
#pragma once

#include "../common/FontFace.hpp"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace fonttool {

struct PlacedGlyph {
    char32_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;   // rectangle on its page, y from the top
    int xoffset = 0, yoffset = 0;              // pen → left edge; top of the line → top edge
    int xadvance = 0;
    int page = 0;
};

struct Atlas {
    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;                 // top of the line → baseline
    int pageWidth = 0, pageHeight = 0;
    int spacing = 0;
    std::vector<PlacedGlyph> glyphs;                 // in code point order
    std::vector<std::vector<std::uint8_t>> pages;    // RGBA, pageWidth × pageHeight each
};

struct AtlasOptions {
    int spacing = 2;          // empty pixels between glyphs, so filtering at small scales never bleeds
    int minPageSize = 256;
    int maxPageSize = 4096;   // pages are square powers of two up to this; more glyphs → more pages
    // Baseline-to-baseline distance; 0 takes the face's own.
    int lineHeight = 0;
    // Bottom of the line box → baseline; negative takes the face's own descender. All other
    // spare space of the line box lies above the glyphs: a label anchored at its bottom keeps its
    // text low and leaves the room above it to what sits on the text (ruby).
    int descent = -1;
};

// Characters the face lacks are left out and listed in `missing`.
Atlas buildAtlas(const tools::FontFace& font, const std::set<char32_t>& characters, const AtlasOptions& options,
                 std::vector<char32_t>& missing);

// The .fnt text; `pageFiles[i]` is the file name written on page i's line.
std::string describeAtlas(const Atlas& atlas, const std::vector<std::string>& pageFiles);

} // namespace fonttool
