// A sheet's picture draws as the picture alone would: a full, opaque picture magnified to the
// screen hides what is below it (so that is not drawn at all) and its edges stay its own colour
// where filtering reaches past them into the sheet's gap.
#include "StagePictureTestSupport.hpp"

#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/LayerColor.hpp"
#include "stage/PictureSheet.hpp"

using namespace engine;

namespace {
class PictureSheetTest : public stagetest::PictureTest {};
} // namespace

TEST_F(PictureSheetTest, AFullOpaquePictureHidesWhatIsBelowAndKeepsItsEdges)
{
    const Color4B green{40, 200, 60, 255};
    writePicture("bg/sheet_full.pg", 240, 135, green);
    writePicture("bg/sheet_part.pg", 40, 40, {250, 250, 250, 128});
    auto sheet = PictureSheet::create("bg/sheet_full.pg", {"bg/sheet_full.pg", "bg/sheet_part.pg"});
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(sheet->contains("bg/sheet_part.pg"));

    scene().addChild(LayerColor::create({255, 0, 0, 255}).get());
    auto picture = Sprite::createWithSpriteFrame(sheet->frameFor("bg/sheet_full.pg"));
    picture->setScale(2);   // magnified: the edge texels are sampled half a texel past
    picture->setPosition(240, 135);
    scene().addChild(picture.get());
    frames(1);

    EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 1) << "the red layer below is covered and left out";
    const enginetest::Grab shown = grab();
    for (const auto& [x, y] : {std::pair{0, 0}, {shown.width - 1, 0}, {0, shown.height - 1},
                               {shown.width - 1, shown.height - 1}, {shown.width / 2, shown.height - 1}}) {
        const Color4B got = shown.at(x, y);
        EXPECT_EQ(got.r, green.r) << x << "," << y;
        EXPECT_EQ(got.g, green.g) << x << "," << y;
        EXPECT_EQ(got.b, green.b) << x << "," << y;
    }
}
