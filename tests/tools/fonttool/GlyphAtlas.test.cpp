/*
 * Builds glyph atlases from a real font and checks what a label relies on: rectangles that stay on
 * their page and do not overlap, white pixels with the ink in alpha, a baseline at the asked
 * height and a description that repeats exactly. Each test opens the face at size 40, passes it
 * with a character set and options to buildAtlas, and reads back the placed glyphs, the pages or
 * the list of missing characters.
 */
#include "GlyphAtlas.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A failed open is recorded here with its reason but still returns null, so each test asserts the
// pointer before it dereferences it.
std::unique_ptr<tools::FontFace> openFont(int size)
{
    std::string error;
    auto font = tools::FontFace::open(MIRAV_FONT_FILE, size, error);
    EXPECT_TRUE(font) << error;
    return font;
}

const std::set<char32_t> kSample{U' ', U'A', U'g', U'あ', U'漢', U'字', U'？', U'▼', U'「'};

// Rectangles are half-open, so neighbours may touch: one at x 0 with width 10 and one at x 10 do
// not overlap, since 10 < 10 is false. Glyphs on different pages cannot collide.
bool overlaps(const fonttool::PlacedGlyph& a, const fonttool::PlacedGlyph& b)
{
    return a.page == b.page && a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

} // namespace

TEST(GlyphAtlas, GlyphsGetDisjointRectsAndOnlyTheirPixelsAreInked)
{
    auto font = openFont(40);
    ASSERT_TRUE(font);
    std::vector<char32_t> missing;
    fonttool::Atlas atlas = fonttool::buildAtlas(*font, kSample, {}, missing);
    EXPECT_TRUE(missing.empty());
    ASSERT_EQ(atlas.glyphs.size(), kSample.size());
    ASSERT_EQ(atlas.pages.size(), 1u);

    std::vector<bool> inside(std::size_t(atlas.pageWidth) * atlas.pageHeight, false);
    for (std::size_t i = 0; i < atlas.glyphs.size(); ++i) {
        const fonttool::PlacedGlyph& g = atlas.glyphs[i];
        EXPECT_GT(g.xadvance, 0);
        // A space has an advance but no ink, so it leaves the loop before the checks that need a
        // visible rectangle.
        if (g.id == U' ') {
            EXPECT_EQ(g.width * g.height, 0);
            continue;
        }
        EXPECT_GT(g.width, 0);
        EXPECT_LE(g.x + g.width, atlas.pageWidth);
        EXPECT_LE(g.y + g.height, atlas.pageHeight);
        for (std::size_t j = i + 1; j < atlas.glyphs.size(); ++j)
            EXPECT_FALSE(overlaps(g, atlas.glyphs[j])) << unsigned(g.id) << " and " << unsigned(atlas.glyphs[j].id);
        long ink = 0;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x) {
                inside[std::size_t(y) * atlas.pageWidth + x] = true;
                // Four bytes a pixel, the last one alpha; a sum above 0 proves that the glyph was
                // drawn into its rectangle.
                ink += atlas.pages[0][(std::size_t(y) * atlas.pageWidth + x) * 4 + 3];
            }
        EXPECT_GT(ink, 0) << "glyph " << unsigned(g.id) << " has no pixels";
    }
    for (std::size_t p = 0; p < inside.size(); ++p) {
        const std::uint8_t* px = &atlas.pages[0][p * 4];
        // The AND is 255 only when red, green and blue are all 255; transparent pixels are held to
        // this too.
        ASSERT_EQ(px[0] & px[1] & px[2], 255) << "glyphs are white so labels can tint them";
        if (!inside[p]) {
            ASSERT_EQ(px[3], 0) << "ink outside every glyph rect at pixel " << p;
        }
    }
    // With the face's own descent below the baseline, the kanji sits inside the line box.
    auto kanji = std::find_if(atlas.glyphs.begin(), atlas.glyphs.end(), [](auto& g) { return g.id == U'漢'; });
    EXPECT_GE(kanji->yoffset, 0);
    EXPECT_LE(kanji->yoffset + kanji->height, atlas.lineHeight);
}

TEST(GlyphAtlas, TheBaselineSitsTheGivenDescentAboveTheBottomAndTheSpareSpaceGoesOnTop)
{
    auto font = openFont(40);
    ASSERT_TRUE(font);
    std::vector<char32_t> missing;
    fonttool::AtlasOptions options;
    options.lineHeight = 50;
    fonttool::Atlas faceDescent = fonttool::buildAtlas(*font, kSample, options, missing);
    // With no descent given the face's own is used: descender() is negative below the baseline, so
    // adding it lifts the base off the bottom of the 50-pixel line.
    EXPECT_EQ(faceDescent.base, 50 + font->descender());
    options.descent = 2;
    fonttool::Atlas low = fonttool::buildAtlas(*font, kSample, options, missing);
    EXPECT_EQ(low.lineHeight, 50);
    EXPECT_EQ(low.base, 48);
    ASSERT_EQ(low.glyphs.size(), faceDescent.glyphs.size());
    for (std::size_t i = 0; i < low.glyphs.size(); ++i) {
        const fonttool::PlacedGlyph& g = low.glyphs[i];
        if (g.height == 0) continue;
        // Every glyph moves down with the baseline; the ink above it is the face's own.
        EXPECT_EQ(g.yoffset, faceDescent.glyphs[i].yoffset + (low.base - faceDescent.base)) << unsigned(g.id);
        // 50 - 2 is the base, so the ink must start below the ascender line: with an ascender of
        // 35, say, yoffset has to exceed 13.
        EXPECT_GT(g.yoffset, 50 - 2 - font->ascender()) << unsigned(g.id);
    }
}

TEST(GlyphAtlas, MissingCharactersAreListedAndLeftOut)
{
    auto font = openFont(40);
    ASSERT_TRUE(font);
    std::set<char32_t> wanted = kSample;
    wanted.insert(0x1F600);   // an emoji no Japanese text font carries
    std::vector<char32_t> missing;
    fonttool::Atlas atlas = fonttool::buildAtlas(*font, wanted, {}, missing);
    EXPECT_EQ(missing, std::vector<char32_t>{0x1F600});
    EXPECT_EQ(atlas.glyphs.size(), kSample.size());
}

TEST(GlyphAtlas, DescriptionListsEveryGlyphAndIsTheSameOnEveryRun)
{
    auto font = openFont(40);
    ASSERT_TRUE(font);
    std::vector<char32_t> missing;
    fonttool::AtlasOptions options;
    options.lineHeight = 50;
    fonttool::Atlas first = fonttool::buildAtlas(*font, kSample, options, missing);
    fonttool::Atlas second = fonttool::buildAtlas(*font, kSample, options, missing);
    std::string text = fonttool::describeAtlas(first, {"testFont.png"});
    EXPECT_EQ(text, fonttool::describeAtlas(second, {"testFont.png"}));
    EXPECT_EQ(first.pages, second.pages);

    EXPECT_EQ(first.lineHeight, 50);
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> kinds;
    while (std::getline(lines, line)) kinds.push_back(line.substr(0, line.find(' ')));
    ASSERT_GE(kinds.size(), 4u);
    EXPECT_EQ(kinds[0], "info");
    EXPECT_EQ(kinds[1], "common");
    EXPECT_EQ(kinds[2], "page");
    EXPECT_EQ(kinds[3], "chars");
    // Whole words are counted, so the "chars" line is not among them.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "char"), long(kSample.size()));
    EXPECT_NE(text.find("common lineHeight=50 base="), std::string::npos);
    EXPECT_NE(text.find("page id=0 file=\"testFont.png\""), std::string::npos);
    // The space after the number keeps a longer id that starts with 12354 from matching.
    EXPECT_NE(text.find("char id=12354 "), std::string::npos);   // あ
}

TEST(GlyphAtlas, GlyphsSpillOntoMorePagesWhenOnePageIsTooSmall)
{
    auto font = openFont(40);
    ASSERT_TRUE(font);
    std::set<char32_t> many;
    // ぁ to ゖ is U+3041 to U+3096, 86 characters; even at 30 by 30 pixels each, a 256-pixel page
    // would hold just 8 by 8, or 64.
    for (char32_t c = U'ぁ'; c <= U'ゖ'; ++c) many.insert(c);
    fonttool::AtlasOptions options;
    options.minPageSize = 128;
    options.maxPageSize = 256;
    std::vector<char32_t> missing;
    fonttool::Atlas atlas = fonttool::buildAtlas(*font, many, options, missing);
    EXPECT_GT(atlas.pages.size(), 1u);
    for (const auto& g : atlas.glyphs) {
        EXPECT_LT(std::size_t(g.page), atlas.pages.size());
        EXPECT_LE(g.x + g.width, 256);
        EXPECT_LE(g.y + g.height, 256);
    }
}
