// TrueType labels: sizes in points whatever the screen's density, lines stacked, the label's
// colour on the drawn glyphs, and no label for a font that is not there.
#include "TextTestSupport.hpp"

#include "engine/scene/GLView.hpp"
#include "engine/text/LabelTTF.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
class LabelTTFTest : public enginetest::FontDrawTest {};
} // namespace

TEST_F(LabelTTFTest, SizeIsInPointsAndTheTextureFollowsTheDensity)
{
    useScreen(1280, 720, Size(480, 270));   // 2.67 pixels per point
    auto label = LabelTTF::create("入", MIRAV_TTF_FIXTURE, 20);
    ASSERT_TRUE(label);
    const Size size = label->getContentSize();
    EXPECT_GT(size.height, 20);
    EXPECT_LT(size.height, 32);
    Sprite* text = label->getTextSprite();
    EXPECT_NEAR(text->getTexture()->pixelsHigh(), size.height * GLView::shared().getScale(), 1);
    EXPECT_NEAR(text->getScale(), 1 / GLView::shared().getScale(), 1e-5);

    label->setString("入\n切\n入");
    EXPECT_NEAR(label->getContentSize().height, 3 * size.height, 1);
    EXPECT_EQ(label->getString(), "入\n切\n入");
}

TEST_F(LabelTTFTest, TheLabelsColourAndOpacityReachTheGlyphs)
{
    useScreen(480, 270, Size(480, 270));
    auto label = LabelTTF::create("■", MIRAV_TTF_FIXTURE, 60);
    ASSERT_TRUE(label);
    label->setPosition(240, 135);
    label->setColor({255, 0, 0});
    drawFrame([&](Renderer& r) { label->visit(r, VisitState()); });
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(grab(), {240, 135}), {255, 0, 0, 255}));
    label->setOpacity(128);
    drawFrame([&](Renderer& r) { label->visit(r, VisitState()); });
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(grab(), {240, 135}), {128, 0, 0, 255}, 4));
}

TEST_F(LabelTTFTest, AMissingFontOrANonsenseSizeGivesNoLabel)
{
    enginetest::LogCapture log;
    EXPECT_FALSE(LabelTTF::create("入", "noSuchFont.ttf", 20));
    EXPECT_TRUE(log.contains("TrueType font noSuchFont.ttf not found"));
    EXPECT_FALSE(LabelTTF::create("入", MIRAV_TTF_FIXTURE, 0));
    EXPECT_FALSE(LabelTTF::create("入", enginetest::fixtureFontPath(), 20));   // a bitmap font is no TrueType font
}
