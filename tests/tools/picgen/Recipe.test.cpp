/*
 * Checks how recipe text becomes pictures: colours, per-frame values, paths, captions, sheets and
 * error messages. Each test passes a whole recipe as a string to parseRecipe, or a single colour
 * to parseColor, and inspects the result, which carries pictures and problems side by side. One
 * line may yield several pictures, and a faulty line adds a problem without stopping the lines
 * after it.
 */
#include "Recipe.hpp"

#include <gtest/gtest.h>

using picgen::parseColor;
using picgen::parseRecipe;
using picgen::Rgba;

TEST(Recipe, ColoursInEveryWrittenForm)
{
    // In the short forms each digit is doubled, so "#1234" gives 0x11, 0x22, 0x33 and alpha 0x44;
    // in the long form 80 is alpha 128. "none" is a valid clear colour, which differs from
    // nullopt, the answer for text that is no colour.
    struct Case {
        const char* text;
        std::optional<Rgba> expected;
    } cases[] = {
        {"#fff", Rgba{255, 255, 255, 255}}, {"#1234", Rgba{0x11, 0x22, 0x33, 0x44}},
        {"#0a0B0c", Rgba{10, 11, 12, 255}}, {"#ff000080", Rgba{255, 0, 0, 128}},
        {"none", Rgba{0, 0, 0, 0}},         {"black", Rgba{0, 0, 0, 255}},
        {"#ggg", std::nullopt},             {"#12345", std::nullopt},
        {"red", std::nullopt},              {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseColor(c.text), c.expected) << c.text;
}

TEST(Recipe, OneLineWithFramesGivesNumberedPicturesWithPerFrameValues)
{
    auto result = parseRecipe("# eyes\n"
                              "wu_e/wu_10000000_%04d.pg 200x100 frames=3 fill=#000|#fff ellipse=50,50,20,1..5,#123 "
                              "caption=\"eye {frame}\"\n",
                              "eyes.txt");
    // The message is evaluated only when the assertion fails, and then problems[0] exists.
    ASSERT_TRUE(result.problems.empty()) << result.problems[0];
    ASSERT_EQ(result.pictures.size(), 3u);
    // A range is spread evenly from the first frame to the last: 1..5 over three frames steps by
    // (5-1)/(3-1)=2.
    const float heights[] = {1, 3, 5};
    // A list with fewer items than frames starts over, so frame 2 takes the first fill again.
    const Rgba fills[] = {{0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}};
    for (int i = 0; i < 3; ++i) {
        const auto& p = result.pictures[std::size_t(i)];
        EXPECT_EQ(p.path, "wu_e/wu_10000000_000" + std::to_string(i) + ".pg");
        EXPECT_EQ(p.width, 200);
        EXPECT_EQ(p.height, 100);
        EXPECT_EQ(p.frame, i);
        EXPECT_EQ(p.fill, fills[i]);
        ASSERT_EQ(p.shapes.size(), 1u);
        EXPECT_EQ(p.shapes[0].numbers, (std::vector<float>{50, 50, 20, heights[i]}));
        EXPECT_EQ(p.caption, "eye " + std::to_string(i));
        EXPECT_EQ(p.sourceLine, 2);
    }
}

TEST(Recipe, CaptionDefaultsToTheFileNameAndNoneRemovesIt)
{
    auto result = parseRecipe("bg/bg_talk_003.pg 480x270\n"
                              "ui/plate.pg 10x10 caption=none\n"
                              "ui/two.pg 10x10 caption=\"上\\n下\"\n",
                              "r.txt");
    ASSERT_EQ(result.pictures.size(), 3u);
    // The default caption is the file name without its directory and extension.
    EXPECT_EQ(result.pictures[0].caption, "bg_talk_003");
    EXPECT_EQ(result.pictures[0].fill.a, 0) << "transparent unless a fill is given";
    EXPECT_EQ(result.pictures[1].caption, "");
    // The recipe holds a backslash and an n, which the parser turns into a real line break.
    EXPECT_EQ(result.pictures[2].caption, "上\n下");
}

TEST(Recipe, BadLinesAreReportedWithTheirNumberAndTheRestStillCounts)
{
    // Each entry must break exactly one rule, because the loop below expects a single problem for
    // it.
    const char* badLines[] = {
        "a.pg",                               // no size
        "a.pg 0x10",                          // empty size
        "a.pg 10x10.5",                       // fractional size
        "a.pg 10by10",                        // not WxH
        "a.pg 10x10 fill=#zzz",               // bad colour
        "a.pg 10x10 circle=1,2,#fff",         // too few fields
        "a.pg 10x10 rect=1,2,x,4,#fff",       // not a number
        "a.pg 10x10 sparkle=1",               // unknown option
        "a.pg 10x10 fill",                    // not key=value
        "a.pg 10x10 caption=\"open",          // unclosed quote
        "a%d.pg 10x10 frames=0",              // no frames
        "a%d.pg 10x10 frames=5..2",           // backwards
        "a.pg 10x10 frames=2",                // frames without %d
        "../escape.pg 10x10",                 // leaves the output directory
        "/abs.pg 10x10",
        "a.pg 10x10 ellipse=1,1,1,2..x,#fff",  // bad range
        "a.png 10x10 sheet=s.png",            // a sheet is a .plist
        "a.png 10x10 sheet=../s.plist",       // sheets stay inside too
    };
    for (const char* bad : badLines) {
        // The bad line sits third, after a good line and an empty one, so the expected number also
        // proves that empty lines are counted.
        std::string text = std::string("ok/first.pg 4x4\n\n") + bad + "\nok/last.pg 4x4\n";
        auto result = parseRecipe(text, "r.txt");
        ASSERT_EQ(result.problems.size(), 1u) << bad;
        // rfind with position 0 can only match at the start, which makes this a prefix test.
        EXPECT_EQ(result.problems[0].rfind("r.txt:3: ", 0), 0u) << result.problems[0];
        // The bad line must leave no picture behind, while the good lines on both sides of it keep
        // theirs.
        ASSERT_EQ(result.pictures.size(), 2u) << bad;
        EXPECT_EQ(result.pictures[1].path, "ok/last.pg");
    }
}

TEST(Recipe, FramesFromAToBNumberThePathAndCaptionWhileValuesStepPerPicture)
{
    auto result = parseRecipe("fx/eni_up_%02d.pg 8x8 frames=1..15 caption={frame} rect=0,0,1..15,1,#fff\n"
                              "sheet/clock_%d.png 8x8 frames=10 sheet=crono/clock/sorane.plist\n",
                              "fx.txt");
    ASSERT_TRUE(result.problems.empty()) << result.problems[0];
    // frames=1..15 gives 15 pictures numbered from 1, and frames=10 gives 10 numbered from 0.
    // Index 14 is therefore the last of the first line and index 15 the first of the second.
    ASSERT_EQ(result.pictures.size(), 25u);
    EXPECT_EQ(result.pictures[0].path, "fx/eni_up_01.pg");
    EXPECT_EQ(result.pictures[0].caption, "1");
    EXPECT_EQ(result.pictures[14].path, "fx/eni_up_15.pg");
    // The rectangle's width runs 1..15 over 15 frames, a step of 1, so the last frame ends on 15.
    EXPECT_EQ(result.pictures[14].shapes[0].numbers[2], 15.0f);
    EXPECT_EQ(result.pictures[15].path, "sheet/clock_0.png");
    EXPECT_EQ(result.pictures[15].sheet, "crono/clock/sorane.plist");
    EXPECT_TRUE(result.pictures[0].sheet.empty());
}
