/*
 * Turns recipe lines into pixels and samples single points to check where fills, gradients,
 * shapes, borders, spinner dots and captions land. Recipe text goes through pictureFrom to become
 * a Picture, which paint draws onto a Canvas with an optional font. Exact colours are compared
 * inside solid areas, while blended edges and dimmed dots are only held to ranges.
 */
#include "Painter.hpp"

#include <gtest/gtest.h>

using picgen::Rgba;

namespace {
// A parse problem only marks the test as failed and the code goes on, so at() is what stops an
// index with no picture, by throwing. The index picks the frame when the recipe has several.
picgen::Picture pictureFrom(const std::string& line, std::size_t index = 0)
{
    auto result = picgen::parseRecipe(line, "t.txt");
    EXPECT_TRUE(result.problems.empty()) << (result.problems.empty() ? "" : result.problems[0]);
    return result.pictures.at(index);
}
} // namespace

TEST(Painter, FillGradientShapesAndBorderLandWhereTheRecipeSays)
{
    picgen::Canvas c = picgen::paint(
        pictureFrom("p.pg 100x60 fill=#000 gradient=#fff border=4,#f00 circle=30,30,10,#00f rect=60,20,20,10,#0f0 "
                 "caption=none"),
        nullptr);
    ASSERT_EQ(c.width, 100);
    ASSERT_EQ(c.height, 60);
    EXPECT_EQ(c.at(1, 1), (Rgba{255, 0, 0, 255}));       // border
    EXPECT_EQ(c.at(98, 58), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(c.at(30, 30), (Rgba{0, 0, 255, 255}));     // circle centre
    EXPECT_EQ(c.at(70, 25), (Rgba{0, 255, 0, 255}));     // rectangle
    // Column 50 misses the circle (x 20 to 40), the rectangle (from x 60) and the border, so only
    // the background shows at both heights.
    Rgba upper = c.at(50, 8), lower = c.at(50, 50);
    EXPECT_LT(upper.r, lower.r) << "the gradient runs from the fill at the top to white at the bottom";
    EXPECT_EQ(upper.a, 255);
    // Antialiased edge: a pixel straddling the circle's edge is a blend, not either colour.
    Rgba edge = c.at(40, 30);
    EXPECT_GT(edge.b, upper.b);
    EXPECT_LT(edge.b, 255);
}

TEST(Painter, TransparentPictureStaysClearOutsideItsShapes)
{
    picgen::Canvas c = picgen::paint(pictureFrom("p.pg 40x40 ellipse=20,20,10,4,#fff caption=none"), nullptr);
    EXPECT_EQ(c.at(2, 2).a, 0);
    // The radii are 10 across and 4 down, so the ellipse covers y 16 to 24. Using 10 for both
    // would ink this point.
    EXPECT_EQ(c.at(20, 10).a, 0) << "outside the flat ellipse";
    EXPECT_EQ(c.at(20, 20), (Rgba{255, 255, 255, 255}));
}

TEST(Painter, SpinnerFramesLightADifferentDotEach)
{
    std::string line = "s%d.pg 64x64 frames=4 spinner=32,32,20,4,6,#fff caption=none";
    // Centre 32 and radius 20 give 32-20=12 and 32+20=52, so the frame number is also the index of
    // the lit dot.
    const int dotX[] = {32, 52, 32, 12}, dotY[] = {12, 32, 52, 32};   // top, right, bottom, left
    for (std::size_t frame = 0; frame < 4; ++frame) {
        picgen::Canvas c = picgen::paint(pictureFrom(line, frame), nullptr);
        for (std::size_t dot = 0; dot < 4; ++dot) {
            std::uint8_t alpha = c.at(dotX[dot], dotY[dot]).a;
            if (dot == frame) {
                EXPECT_EQ(alpha, 255) << "frame " << frame;
            } else {
                EXPECT_LT(alpha, 160) << "frame " << frame << " dot " << dot;
            }
        }
    }
}

TEST(Painter, CaptionInksThePictureCentreInItsColour)
{
    std::string error;
    auto font = tools::FontFace::open(MIRAV_FONT_FILE, 32, error);
    ASSERT_TRUE(font) << error;
    picgen::Picture picture = pictureFrom("p.pg 200x80 fill=#000 caption=\"■\" caption-color=#ff0 caption-size=40");
    picgen::Canvas withCaption = picgen::paint(picture, font.get());
    EXPECT_EQ(withCaption.at(100, 40), (Rgba{255, 255, 0, 255}));   // inside the filled square glyph
    EXPECT_EQ(withCaption.at(5, 5), (Rgba{0, 0, 0, 255}));
    // A null font paints the same picture without its caption, so the centre shows the fill.
    picgen::Canvas without = picgen::paint(picture, nullptr);
    EXPECT_EQ(without.at(100, 40), (Rgba{0, 0, 0, 255}));
}
