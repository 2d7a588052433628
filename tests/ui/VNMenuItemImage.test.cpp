// The image button: its sound comes before its action, a touch that leaves it fires nothing, and
// looks it was not given are made from the normal picture.
#include "WidgetTestSupport.hpp"

#include "engine/menu/Menu.hpp"
#include "ui/VNMenuItemImage.hpp"

using namespace engine;

namespace {

class VNMenuItemImageTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A skip raised in the base SetUp() only leaves that function, so each override must ask
        // again before it goes on to write pictures.
        if (IsSkipped()) return;
        writePicture("btn/normal.pg", 80, 40, {255, 255, 255, 255});
        writePicture("btn/pressed.pg", 80, 40, {200, 40, 40, 255});
        writePicture("btn/disabled.pg", 80, 40, {40, 40, 200, 255});
    }
    // A button at (100, 100) in a menu of the screen.
    VNMenuItemImage* addButton(const RefPtr<VNMenuItemImage>& button)
    {
        // A failed create passes through as null, so the caller's ASSERT_TRUE reports it.
        if (!button) return nullptr;
        button->setPosition(100, 100);
        // The references held here end with the call. The returned pointer relies on the screen
        // keeping the menu and the menu keeping the button, so it must not be used after
        // removeAllChildren().
        auto menu = Menu::create({button.get()});
        screen().addChild(menu.get());
        return button.get();
    }
};

} // namespace

TEST_F(VNMenuItemImageTest, TouchSequencesPlayTheSoundThenFire)
{
    struct Case {
        const char* name;
        int seNo;
        std::vector<std::pair<char, Vec2>> touches;   // d(own) m(ove) u(p) c(ancel)
        std::vector<std::string> expected;
    };
    const Vec2 on(100, 100), off(300, 200);
    // Sound 0 is a real sound, which is why silence has its own value, kSilent. The sliding rows
    // show that the place of the lift decides: back on the button it fires, off it nothing
    // happens. The last row shows that the touch must also have begun on the button.
    const Case cases[] = {
        {"tap with sound 4", 4, {{'d', on}, {'u', on}}, {"sound 4", "fire"}},
        {"tap with sound 0", 0, {{'d', on}, {'u', on}}, {"sound 0", "fire"}},
        {"silent tap", VNMenuItemImage::kSilent, {{'d', on}, {'u', on}}, {"fire"}},
        {"slide off and lift", 4, {{'d', on}, {'m', off}, {'u', off}}, {}},
        {"slide off and back", 4, {{'d', on}, {'m', off}, {'m', on}, {'u', on}}, {"sound 4", "fire"}},
        {"cancelled", 4, {{'d', on}, {'c', on}}, {}},
        {"begins beside it", 4, {{'d', off}, {'m', on}, {'u', on}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's menu has to go first, or two buttons would lie at the same point and
        // compete for the touch.
        screen().removeAllChildren();
        timeline.clear();
        // The callback writes to the same timeline as the host's sounds, so a single comparison
        // checks both what happened and that the sound came first.
        VNMenuItemImage* button =
            addButton(VNMenuItemImage::create("btn/normal.pg", "btn/pressed.pg", [this](MenuItem*) { record("fire"); }));
        ASSERT_TRUE(button);
        button->setSeNo(c.seNo);
        EXPECT_EQ(button->getSeNo(), c.seNo);
        for (auto [phase, point] : c.touches) {
            if (phase == 'd') down(point);
            else if (phase == 'm') move(point);
            else if (phase == 'u') up(point);
            else cancel(point);
        }
        EXPECT_EQ(timeline, c.expected);
        // However the touch ended, the button must not stay in its pressed look.
        EXPECT_FALSE(button->isSelected());
    }
}

TEST_F(VNMenuItemImageTest, ADisabledButtonNeitherSoundsNorFires)
{
    VNMenuItemImage* button = addButton(VNMenuItemImage::create("btn/normal.pg", [this](MenuItem*) { record("fire"); }));
    ASSERT_TRUE(button);
    // With a sound set, an empty timeline shows that the sound is withheld along with the
    // callback.
    button->setSeNo(0);
    button->setEnabled(false);
    tap({100, 100});
    // A direct call goes round the menu's touch handling, so the button itself has to respect
    // being disabled.
    button->activate();
    EXPECT_TRUE(timeline.empty());
}

TEST_F(VNMenuItemImageTest, LooksNotGivenAreMadeFromTheNormalPicture)
{
    auto pressedOnly = VNMenuItemImage::create("btn/normal.pg", nullptr);
    ASSERT_TRUE(pressedOnly);
    auto* tinted = static_cast<Sprite*>(pressedOnly->getSelectedImage());
    auto* normal = static_cast<Sprite*>(pressedOnly->getNormalImage());
    // Sharing one texture shows that the pressed look is the normal picture under a tint, not a
    // second picture.
    EXPECT_EQ(tinted->getTexture(), normal->getTexture());
    EXPECT_EQ(tinted->getColor(), VNMenuItemImage::kPressedTint);
    EXPECT_EQ(pressedOnly->getDisabledImage(), nullptr);

    auto threeForm = VNMenuItemImage::create("btn/normal.pg", "btn/pressed.pg", "", nullptr);
    ASSERT_TRUE(threeForm);
    auto* faded = static_cast<Sprite*>(threeForm->getDisabledImage());
    ASSERT_TRUE(faded);
    EXPECT_EQ(faded->getTexture(), static_cast<Sprite*>(threeForm->getNormalImage())->getTexture());
    EXPECT_EQ(faded->getOpacity(), VNMenuItemImage::kDisabledOpacity);

    auto given = VNMenuItemImage::create("btn/normal.pg", "btn/pressed.pg", "btn/disabled.pg", nullptr);
    ASSERT_TRUE(given);
    // The fade belongs to the made look; a disabled picture that was supplied keeps full opacity.
    EXPECT_EQ(given->getDisabledImage()->getOpacity(), 255);
    EXPECT_EQ(given->getContentSize(), Size(80, 40));
}

TEST_F(VNMenuItemImageTest, PressedAndDisabledLooksOnScreen)
{
    // White pictures: the tint shows as grey 105, the disabled look as white at 75 over black.
    VNMenuItemImage* pressed = addButton(VNMenuItemImage::create("btn/normal.pg", nullptr));
    ASSERT_TRUE(pressed);
    auto disabledItem = VNMenuItemImage::create("btn/normal.pg", "", "", nullptr);
    ASSERT_TRUE(disabledItem);
    disabledItem->setPosition(300, 100);
    disabledItem->setEnabled(false);
    screen().addChild(Menu::create({disabledItem.get()}).get());

    frames(1);
    enginetest::Grab before = grab();
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(before, {100, 100}), {255, 255, 255, 255}));
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(before, {300, 100}), {75, 75, 75, 255}));

    // The second grab has to fall between down and up, because the pressed look ends with the
    // touch.
    down({100, 100});
    frames(1);
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(grab(), {100, 100}), {105, 105, 105, 255}));
    up({100, 100});
}

// The missing file stands in turn for the normal, pressed and disabled picture. A look is made up
// only when none was named; a name that fails to load is an error for the whole button.
TEST_F(VNMenuItemImageTest, ANamedPictureThatCannotBeLoadedGivesNoButton)
{
    EXPECT_FALSE(VNMenuItemImage::create("btn/missing.pg", nullptr));
    EXPECT_FALSE(VNMenuItemImage::create("btn/normal.pg", "btn/missing.pg", nullptr));
    EXPECT_FALSE(VNMenuItemImage::create("btn/normal.pg", "btn/pressed.pg", "btn/missing.pg", nullptr));
    EXPECT_FALSE(VNMenuItemImage::create(nullptr, nullptr, nullptr));
}
