// The sheet packer: frames land apart with their own pixels, and the description says where, in
// the format the engine's sprite-frame cache reads.
#include "SheetPacker.hpp"

#include "engine/base/PropertyList.hpp"

#include <gtest/gtest.h>

#include <cstdio>

using namespace picgen;

namespace {
// A frame of one colour whose top-left pixel is marked, so a copy shifted by one shows.
SheetFrame solidFrame(const std::string& name, int width, int height, Rgba colour)
{
    // The canvas starts with no pixel data; the loop appends four bytes per pixel until it matches
    // the given size.
    SheetFrame frame{name, Canvas{width, height, {}}};
    for (int i = 0; i < width * height; ++i) frame.canvas.rgba.insert(frame.canvas.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    // This changes only the red byte of the first pixel, so the frame needs at least one pixel and
    // a colour whose red is not 1.
    frame.canvas.rgba[0] = 1;
    return frame;
}

// Widens both rectangles by the gap before comparing. The comparisons are strict, so frames
// exactly the gap apart pass: with x 2, width 64 and gap 2, a neighbour at x 68 is clear because
// 68 < 68 is false.
bool overlap(const PlacedFrame& a, const PlacedFrame& b, int gap)
{
    return a.x < b.x + b.width + gap && b.x < a.x + a.width + gap && a.y < b.y + b.height + gap &&
           b.y < a.y + a.height + gap;
}
} // namespace

TEST(SheetPacker, FramesKeepTheirPixelsAndAGapBetweenThem)
{
    std::vector<SheetFrame> frames;
    frames.reserve(11);
    // The blue value differs per frame (0, 20, up to 180, which fits a byte), so two swapped
    // frames of the same size would show at the far corner.
    for (int i = 0; i < 10; ++i) frames.push_back(solidFrame("clock_" + std::to_string(i) + ".png", 64, 96, {200, 40, std::uint8_t(i * 20), 255}));
    frames.push_back(solidFrame("clock_col.png", 24, 96, {10, 10, 10, 255}));
    frames.push_back(solidFrame("koku_0000.png", 160, 60, {0, 90, 200, 128}));
    std::vector<std::string> problems;
    PackedSheet sheet = packSheet(frames, problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(sheet.frames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Placed frames must come back in the order they were given, since both lists are read
        // with the same index.
        const PlacedFrame& at = sheet.frames[i];
        EXPECT_EQ(at.name, frames[i].name);
        EXPECT_EQ(at.width, frames[i].canvas.width);
        EXPECT_EQ(at.height, frames[i].canvas.height);
        // The 2 pixel gap also applies along the four edges of the sheet, not just between frames.
        EXPECT_GE(at.x, 2);
        EXPECT_GE(at.y, 2);
        EXPECT_LE(at.x + at.width + 2, sheet.picture.width);
        EXPECT_LE(at.y + at.height + 2, sheet.picture.height);
        // Comparing with earlier frames only is enough to cover each pair once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(at, sheet.frames[j], 2)) << at.name << " " << sheet.frames[j].name;
        // The marked corner and the far corner are where the description says.
        EXPECT_EQ(sheet.picture.at(at.x, at.y), frames[i].canvas.at(0, 0)) << at.name;
        EXPECT_EQ(sheet.picture.at(at.x + at.width - 1, at.y + at.height - 1),
                  frames[i].canvas.at(at.width - 1, at.height - 1)) << at.name;
    }
    // The gap is transparent.
    EXPECT_EQ(sheet.picture.at(0, 0), (Rgba{0, 0, 0, 0}));
}

TEST(SheetPacker, DescriptionReadsBackAsTheEnginesSheetFormat)
{
    std::vector<SheetFrame> frames = {solidFrame("a.png", 30, 20, {255, 0, 0, 255}), solidFrame("b.png", 10, 40, {0, 255, 0, 255})};
    std::vector<std::string> problems;
    PackedSheet sheet = packSheet(frames, problems);
    // The description is written to text and parsed again, so the checks see what a reader of the
    // file gets.
    auto parsed = engine::parsePlist(engine::writePlist(sheetDescription(sheet, "sorane.png")));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->get("metadata").get("textureFileName").asString(), "sorane.png");
    for (const PlacedFrame& at : sheet.frames) {
        const engine::Value& entry = parsed->get("frames").get(at.name);
        char rect[64], size[32];
        // Rectangles and sizes are stored as strings and compared whole, so the braces and the
        // lack of spaces are part of the format.
        std::snprintf(rect, sizeof rect, "{{%d,%d},{%d,%d}}", at.x, at.y, at.width, at.height);
        std::snprintf(size, sizeof size, "{%d,%d}", at.width, at.height);
        EXPECT_EQ(entry.get("frame").asString(), rect);
        EXPECT_EQ(entry.get("sourceSize").asString(), size);
        // A zero offset, with the source size equal to the placed size, means the frame was
        // neither trimmed nor shifted.
        EXPECT_EQ(entry.get("offset").asString(), "{0,0}");
        EXPECT_FALSE(entry.get("rotated").asBool());
    }
}

TEST(SheetPacker, ASecondFrameWithTheSameNameIsDroppedAndNamed)
{
    std::vector<SheetFrame> frames = {solidFrame("a.png", 8, 8, {255, 0, 0, 255}), solidFrame("a.png", 9, 9, {0, 0, 255, 255})};
    std::vector<std::string> problems;
    PackedSheet sheet = packSheet(frames, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("'a.png'"), std::string::npos);
    ASSERT_EQ(sheet.frames.size(), 1u);
    // The two frames differ in size so that the width tells which survived: 8 is the first one
    // given.
    EXPECT_EQ(sheet.frames[0].width, 8);
}
