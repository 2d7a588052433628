#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemLabel.hpp"
#include "engine/menu/MenuItemSprite.hpp"
#include "engine/render/Sprite.hpp"

#include "../text/TextTestSupport.hpp"
#include "support/GLTestSupport.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::colorNear;

namespace {
RefPtr<Sprite> box(float w, float h)
{
    auto s = Sprite::create();
    s->setContentSize(Size(w, h));
    return s;
}
} // namespace

TEST(MenuItemSprite, ShowsExactlyOneImageForItsState)
{
    auto normal = box(30, 20), pressed = box(30, 20), disabled = box(30, 20);
    auto item = MenuItemSprite::create(normal.get(), pressed.get(), disabled.get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(30, 20));
    auto shown = [&]() {
        std::string s;
        if (normal->isVisible()) s += "normal";
        if (pressed->isVisible()) s += "pressed";
        if (disabled->isVisible()) s += "disabled";
        return s;
    };
    EXPECT_EQ(shown(), "normal");
    item->selected();
    EXPECT_EQ(shown(), "pressed");
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), "disabled");

    // Without a disabled image the normal one stands in; the game dims it itself.
    auto bare = MenuItemSprite::create(box(10, 10).get(), nullptr);
    bare->setEnabled(false);
    EXPECT_TRUE(bare->getNormalImage()->isVisible());
    int calls = 0;
    bare->setCallback([&](MenuItem*) { ++calls; });
    bare->activate();
    EXPECT_EQ(calls, 0) << "a disabled item does not fire";
    bare->setEnabled(true);
    bare->activate();
    EXPECT_EQ(calls, 1);
}

TEST(MenuItemImage, AMissingPictureLeavesAnEmptyItemNotNone)
{
    logging::setQuiet(true);
    auto item = MenuItemImage::create("no/such_picture.pg", "no/such_picture_on.pg");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
    item->setContentSize(Size(144, 31));   // the plate size a screen gives it
    EXPECT_EQ(item->getContentSize(), Size(144, 31));
}

TEST(MenuItemLabel, DisabledGreysTheLabelAndEnablingRestoresItsColour)
{
    enginetest::resetFontCaches();
    auto label = LabelBMFont::create("AB", enginetest::fixtureFontPath());
    ASSERT_TRUE(label);
    label->setColor(Color3B(10, 20, 30));
    auto item = MenuItemLabel::create(label.get());
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    item->setEnabled(false);
    EXPECT_EQ(label->getGlyphAt(0)->getColor(), MenuItemLabel::kDisabledColor);
    item->setEnabled(true);
    EXPECT_EQ(label->getGlyphAt(1)->getColor(), Color3B(10, 20, 30));
    enginetest::resetFontCaches();
}

using MenuDrawTest = enginetest::FontDrawTest;

TEST_F(MenuDrawTest, MenuOpacityAndColourReachItemImagesAndTheirCaptionGlyphs)
{
    // A white 40×40 button at (60, 50) with a white "■" caption child at (140, 50).
    auto white = enginetest::solidTexture(40, 40, {255, 255, 255, 255});
    auto image = Sprite::createWithTexture(white.get());
    auto item = MenuItemSprite::create(image.get(), nullptr);
    item->setPosition(60, 50);
    auto caption = LabelBMFont::create("■", enginetest::fixtureFontPath());
    ASSERT_TRUE(caption);
    caption->setScale(0.6f);
    caption->setPosition(140 - 40, 50 - 30);   // item space: the item's corner is at (40, 30)
    item->addChild(caption.get());
    auto menu = Menu::create({item.get()});

    auto draw = [&]() {
        drawFrame([&](Renderer& r) { menu->visit(r, VisitState{}); });
        enginetest::Grab g = grab();
        return std::pair{pixelAtDesign(g, {60, 50}), pixelAtDesign(g, {140, 50})};
    };
    auto [button, glyph] = draw();
    EXPECT_TRUE(colorNear(button, {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(glyph, {255, 255, 255, 255}));

    menu->setOpacity(128);   // a fade of the whole menu
    std::tie(button, glyph) = draw();
    EXPECT_TRUE(colorNear(button, {128, 128, 128, 255})) << int(button.r);
    EXPECT_TRUE(colorNear(glyph, {128, 128, 128, 255})) << int(glyph.r);

    item->setOpacity(128);   // a dimmed button inside the faded menu: both apply
    std::tie(button, glyph) = draw();
    EXPECT_TRUE(colorNear(button, {64, 64, 64, 255}, 4)) << int(button.r);
    EXPECT_TRUE(colorNear(glyph, {64, 64, 64, 255}, 4)) << int(glyph.r);

    menu->setOpacity(255);
    item->setOpacity(255);
    menu->setColor(Color3B(255, 255, 0));
    std::tie(button, glyph) = draw();
    EXPECT_TRUE(colorNear(button, {255, 255, 0, 255}));
    EXPECT_TRUE(colorNear(glyph, {255, 255, 0, 255}));
}
