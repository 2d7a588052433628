// GlyphAtlas: shelf packing (tallest glyphs first) into the smallest square page that holds them.
#include "GlyphAtlas.hpp"

#include <algorithm>
#include <cstdio>
#include <map>

namespace fonttool {

namespace {
// A rendered character waiting for its place; the id is also the key under which shelfPack files
// its slot.
struct Rendered {
    char32_t id;
    tools::GlyphBitmap bitmap;
};

struct Slot {
    int x = 0, y = 0, page = 0;
};

// Places the glyphs in rows on pages of `pageSize`; returns the used height of the last page.
// A glyph larger than a page gets no slot (it is drawn blank).
int shelfPack(const std::vector<const Rendered*>& order, int pageSize, int spacing, std::map<char32_t, Slot>& slots,
              int& pageCount)
{
    // buildAtlas calls this again for each page size it tries, so slots from the previous attempt
    // must go.
    slots.clear();
    pageCount = 1;
    int x = spacing, y = spacing, rowHeight = 0;
    for (const Rendered* glyph : order) {
        int w = glyph->bitmap.width, h = glyph->bitmap.height;
        // Blank glyphs take no room, not even spacing; buildAtlas still lists them with their
        // advance.
        if (w == 0 || h == 0) continue;
        // Spacing is needed on both sides: with a 256 page and spacing 2, the largest glyph side
        // is 252.
        if (w + 2 * spacing > pageSize || h + 2 * spacing > pageSize) continue;
        // Start a new row when the glyph and its right margin do not fit. On a 256 page with
        // spacing 2, x = 240 and w = 20 need 262, so x returns to 2 and y moves below the tallest
        // glyph of the row.
        if (x + w + spacing > pageSize) {
            x = spacing;
            y += rowHeight + spacing;
            rowHeight = 0;
        }
        // Tested after the row wrap, because only then is y final for this glyph. Earlier pages
        // are not revisited.
        if (y + h + spacing > pageSize) {
            ++pageCount;
            x = spacing;
            y = spacing;
            rowHeight = 0;
        }
        slots[glyph->id] = {x, y, pageCount - 1};
        x += w + spacing;
        rowHeight = std::max(rowHeight, h);
    }
    // Includes the bottom margin, so the caller can crop the page to this height.
    return y + rowHeight + spacing;
}
} // namespace

Atlas buildAtlas(const tools::FontFace& font, const std::set<char32_t>& characters, const AtlasOptions& options,
                 std::vector<char32_t>& missing)
{
    Atlas atlas;
    atlas.face = font.familyName();
    atlas.size = font.pixelSize();
    atlas.lineHeight = options.lineHeight > 0 ? options.lineHeight : font.lineHeight();
    // The face's descender is negative below the baseline, hence the sign change. A line height of
    // 50 with a descent of 10 puts the baseline 40 below the top.
    const int descent = options.descent >= 0 ? options.descent : -font.descender();
    atlas.base = std::max(0, atlas.lineHeight - descent);
    atlas.spacing = options.spacing;

    std::vector<Rendered> rendered;
    for (char32_t c : characters) {
        std::optional<tools::GlyphBitmap> bitmap = font.hasGlyph(c) ? font.render(c) : std::nullopt;
        // Covers both a character the face lacks and one that fails to render.
        if (!bitmap) {
            missing.push_back(c);
            continue;
        }
        rendered.push_back({c, std::move(*bitmap)});
    }

    std::vector<const Rendered*> order;
    order.reserve(rendered.size());
    // These pointers are taken only once `rendered` is complete, since growing the vector would
    // move its elements.
    for (const Rendered& glyph : rendered) order.push_back(&glyph);
    // Tall glyphs first keeps rows evenly filled. Stability leaves equal heights in code point
    // order, which keeps the packing repeatable.
    std::stable_sort(order.begin(), order.end(), [](const Rendered* a, const Rendered* b) {
        return a->bitmap.height > b->bitmap.height;
    });

    std::map<char32_t, Slot> slots;
    int pageCount = 1;
    int pageSize = options.minPageSize;
    int usedHeight = 0;
    for (;; pageSize *= 2) {
        usedHeight = shelfPack(order, pageSize, options.spacing, slots, pageCount);
        // Doubling stops at the first size that needs one page. At the maximum size several pages
        // are accepted instead.
        if (pageCount == 1 || pageSize >= options.maxPageSize) break;
    }
    atlas.pageWidth = pageSize;
    // A single page only needs the rows it uses (rounded to a power of two for older GPUs).
    int height = pageSize;
    // Halve while the used rows still fit, down to half the minimum page size. With a 256 page, a
    // minimum of 256 and 100 used rows, the height becomes 128; 64 would be too small.
    if (pageCount == 1)
        while (height / 2 >= usedHeight && height / 2 >= options.minPageSize / 2) height /= 2;
    atlas.pageHeight = height;

    // Transparent white, so filtering at glyph edges blends towards white rather than black.
    std::vector<std::uint8_t> blank(std::size_t(atlas.pageWidth) * atlas.pageHeight * 4, 255);
    for (std::size_t i = 3; i < blank.size(); i += 4) blank[i] = 0;
    atlas.pages.assign(std::size_t(pageCount), blank);

    // Walks `rendered` rather than `order`, so the output follows code points and not glyph
    // height.
    for (const Rendered& glyph : rendered) {
        const tools::GlyphBitmap& b = glyph.bitmap;
        PlacedGlyph placed;
        placed.id = glyph.id;
        placed.xadvance = b.advance;
        placed.xoffset = b.left;
        // Converts a distance above the baseline into one below the line top: base 40 and top 30
        // give 10.
        placed.yoffset = atlas.base - b.top;
        auto slot = slots.find(glyph.id);
        if (slot != slots.end()) {
            placed.x = slot->second.x;
            placed.y = slot->second.y;
            placed.page = slot->second.page;
            placed.width = b.width;
            placed.height = b.height;
            std::vector<std::uint8_t>& page = atlas.pages[std::size_t(placed.page)];
            // Only the alpha byte is written; the colour stays white from the blank page.
            for (int row = 0; row < b.height; ++row)
                for (int col = 0; col < b.width; ++col)
                    page[(std::size_t(placed.y + row) * atlas.pageWidth + std::size_t(placed.x + col)) * 4 + 3] =
                        b.coverage[std::size_t(row) * b.width + col];
        } else {
            // Blank and oversized glyphs keep a zero rectangle and their advance, so text still
            // moves on past them.
            placed.xoffset = 0;
            placed.yoffset = 0;
        }
        atlas.glyphs.push_back(placed);
    }
    return atlas;
}

std::string describeAtlas(const Atlas& atlas, const std::vector<std::string>& pageFiles)
{
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line,
                  "info face=\"%s\" size=%d bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=%d,%d\n",
                  atlas.face.c_str(), atlas.size, atlas.spacing, atlas.spacing);
    out += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%zu packed=0\n",
                  atlas.lineHeight, atlas.base, atlas.pageWidth, atlas.pageHeight, atlas.pages.size());
    out += line;
    for (std::size_t i = 0; i < atlas.pages.size(); ++i) {
        // A page without a supplied name gets an empty one instead of reading past the list.
        std::snprintf(line, sizeof line, "page id=%zu file=\"%s\"\n", i, i < pageFiles.size() ? pageFiles[i].c_str() : "");
        out += line;
    }
    std::snprintf(line, sizeof line, "chars count=%zu\n", atlas.glyphs.size());
    out += line;
    for (const PlacedGlyph& g : atlas.glyphs) {
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d chnl=15\n",
                      unsigned(g.id), g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance, g.page);
        out += line;
    }
    return out;
}

} // namespace fonttool
