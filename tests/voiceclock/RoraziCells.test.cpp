// The voice clock's table cells: their sizes, where each part sits and at what scale, the
// highlight, and buttons that replace the one before. Pictures are the scratch pack's, of known
// sizes, so every position can be worked out by hand.
#include "VoiceClockScreenTest.hpp"

#include "engine/menu/MenuItemToggle.hpp"
#include "voiceclock/RoraziAlarmSoundTableViewCell.hpp"
#include "voiceclock/RoraziAlarmTableViewCell2.hpp"
#include "voiceclock/RoraziGalleryTableViewCell.hpp"
#include "voiceclock/RoraziTableViewCell.hpp"
#include "voiceclock/RoraziTableViewCell2.hpp"
#include "voiceclock/RoraziTalkSettingListTableViewCell.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Cells are tested without a table. The pictures are written with known pixel sizes, mostly shown
// at scale 0.5, so a picture 540 wide fills the 270 points of a row.
class CellTest : public voiceclocktest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // A skip in the base SetUp leaves only that function, so this one has to stop by itself
        // before it writes pictures or starts a scene.
        if (IsSkipped()) return;
        writePicture("cell/row.pg", 540, 127, {90, 60, 40, 255});
        writePicture("cell/bar.pg", 540, 85, {90, 60, 40, 255});
        writePicture("cell/icon.pg", 40, 40, {255, 255, 255, 255});
        // The two buttons differ in size on purpose: a position worked out from the width then
        // tells which of them a cell really holds.
        writePicture("cell/button.pg", 120, 60, {0, 160, 0, 255});
        writePicture("cell/button2.pg", 80, 50, {160, 0, 0, 255});
        writePicture("cell/thumb.pg", 320, 480, {0, 0, 160, 255});
        auto scene = Scene::create();
        start(scene.get());
    }
    // The fatal assertion needs a void function and leaves only this helper, so the calling test
    // goes on with its next part. Positions get a small tolerance, because products such as 53.5 ×
    // 0.65 are not exact in float.
    static void expectAt(Node* part, Vec2 position, float scale, const char* what)
    {
        ASSERT_NE(part, nullptr) << what;
        EXPECT_NEAR(part->getPositionX(), position.x, 1e-3f) << what;
        EXPECT_NEAR(part->getPositionY(), position.y, 1e-3f) << what;
        EXPECT_FLOAT_EQ(part->getScale(), scale) << what;
    }
};
} // namespace

TEST_F(CellTest, CharacterRowLaysOutItsPictureTextAndIconAndHighlightsAllThree)
{
    auto cell = RoraziTableViewCell::create();
    cell->setPicture("cell/row.pg");
    cell->setText("(3/106)");
    cell->setIcon("cell/icon.pg");
    // The setters come first and the layout afterwards, so positions are read only once this has
    // run.
    cell->needsLayout();
    EXPECT_EQ(cell->getContentSize(), Size(270, 63.5f));
    expectAt(cell->getPicture(), {0, 0}, 0.5f, "picture");
    EXPECT_EQ(cell->getPicture()->getAnchorPoint(), Vec2(0, 0));
    // 127 × 0.125 = 15.875, a quarter of the row's 63.5 points, which is also the height of the
    // icon.
    expectAt(cell->getLabel(), {90, 127 * 0.125f}, 0.4f, "text");
    EXPECT_EQ(cell->getLabel()->getAnchorPoint(), Vec2(0, 0));
    // The 40 pixel icon takes 20 points at scale 0.5, and 7 more are left to the right edge: x =
    // 243.
    expectAt(cell->getIcon(), {270 - 20 - 7, 15.875f}, 0.5f, "icon");
    cell->highlight();
    // The casts bring the three parts to one type, without which the braced list of the loop does
    // not compile.
    for (Node* part : {static_cast<Node*>(cell->getPicture()), static_cast<Node*>(cell->getLabel()),
                       static_cast<Node*>(cell->getIcon())})
        EXPECT_EQ(part->getOpacity(), 76);
    cell->unhighlight();
    for (Node* part : {static_cast<Node*>(cell->getPicture()), static_cast<Node*>(cell->getLabel()),
                       static_cast<Node*>(cell->getIcon())})
        EXPECT_EQ(part->getOpacity(), 255);
}

TEST_F(CellTest, TextRowsButtonReplacesTheOneBefore)
{
    auto cell = RoraziTableViewCell2::create();
    cell->setBackground("cell/bar.pg");
    cell->setText("ツイッター解放ボイス");
    std::vector<std::string> pressed;
    cell->setOnClickBtn("cell/button.pg", "", 4, [&](MenuItem*) { pressed.push_back("first"); });
    // Set twice with another picture, tag and callback each time, so that every trace of the first
    // button would show below.
    cell->setOnClickBtn("cell/button2.pg", "", 5, [&](MenuItem*) { pressed.push_back("second"); });
    cell->needsLayout();
    EXPECT_EQ(cell->getContentSize(), Size(270, 42.5f));
    expectAt(cell->getBackground(), {0, 0}, 0.5f, "background");
    expectAt(cell->getLabel(), {5, 12.75f}, 0.4f, "text");
    MenuItem* button = cell->getButton();
    // A quarter of the pixel width is half the button at scale 0.5: 270 - 20 - 7 = 243 for the
    // second picture. The first, 120 wide, would sit at 270 - 30 - 7 = 233.
    expectAt(button, {270 - 80.0f / 4 - 7, 21.25f}, 0.5f, "button");
    EXPECT_EQ(button->getTag(), 5);
    int buttons = 0;
    // Adds up the items of every menu in the cell, so a first button left behind is found whether
    // it stayed in the same menu or in one of its own.
    for (const auto& child : cell->getChildren())
        if (dynamic_cast<Menu*>(child.get())) buttons += static_cast<int>(child->getChildrenCount());
    EXPECT_EQ(buttons, 1);
    button->activate();
    EXPECT_EQ(pressed, (std::vector<std::string>{"second"}));
}

TEST_F(CellTest, AlarmRowsPlaceTimeDaysIconAndArrowAndTheDeleteRowShowsItsMark)
{
    auto cell = RoraziAlarmTableViewCell::create();
    cell->setBackground("cell/row.pg");
    cell->setTime("07:30");
    cell->setDays("月 水 金");
    cell->setOnOffIcon("cell/icon.pg");
    cell->setArrow("cell/icon.pg");
    cell->needsLayout();
    // The row is 53.5 high although its background at scale 0.5 measures 63.5, so the height is
    // the cell's own and not taken from the picture.
    EXPECT_EQ(cell->getContentSize(), Size(270, 53.5f));
    expectAt(cell->getBackground(), {0, 0}, 0.5f, "background");
    expectAt(cell->getTimeLabel(), {135, 53.5f * 0.65f}, 0.7f, "time");
    EXPECT_EQ(cell->getTimeLabel()->getAnchorPoint(), Vec2(0.5f, 0.5f));
    expectAt(cell->getDaysLabel(), {135, 53.5f * 0.25f}, 0.4f, "days");
    expectAt(cell->getOnOffIcon(), {270 * 0.3f, 53.5f * 0.65f}, 0.375f, "on/off");
    expectAt(cell->getArrow(), {270 - 20 - 7, 53.5f * 0.25f}, 0.5f, "arrow");
    cell->highlight();
    EXPECT_EQ(cell->getBackground()->getOpacity(), 76);
    // This row dims its background only; the character row dims its text and icon as well.
    EXPECT_EQ(cell->getTimeLabel()->getOpacity(), 255);
    cell->unhighlight();
    EXPECT_EQ(cell->getBackground()->getOpacity(), 255);

    auto deleting = RoraziAlarmTableViewCell2::create();
    deleting->setBackground("cell/row.pg");
    deleting->setBtnDeleteImagePath("cell/button.pg", "cell/button2.pg");
    // Both marks exist from the start and selecting only swaps which one is visible. A new row
    // counts as not selected.
    EXPECT_FALSE(deleting->getDeleteOn()->isVisible());
    EXPECT_TRUE(deleting->getDeleteOff()->isVisible());
    deleting->setSelected(true);
    EXPECT_TRUE(deleting->getDeleteOn()->isVisible());
    EXPECT_FALSE(deleting->getDeleteOff()->isVisible());
    EXPECT_FLOAT_EQ(deleting->getDeleteOn()->getScale(), 0.5f);
}

TEST_F(CellTest, VoicePickerRowHasItsBackgroundTitlePlayToggleAndSetButton)
{
    auto cell = RoraziAlarmSoundTableViewCell::create();
    cell->setTitle("朝の声");
    int played = 0, set = 0;
    cell->setPlayBtn("cell/button.pg", "cell/button2.pg", 7, [&](MenuItem*) { ++played; });
    cell->setSetBtn("cell/button2.pg", "", [&](MenuItem*) { ++set; });
    cell->setIndex(12);
    cell->needsLayout();
    EXPECT_EQ(cell->getContentSize(), Size(270, 42.5f));
    // The test sets no background: the cell brings its own.
    ASSERT_NE(cell->getBackground(), nullptr) << "crono/ui/bt_bg.pg from the built content";
    expectAt(cell->getBackground(), {0, 0}, 0.5f, "background");
    expectAt(cell->getTitleLabel(), {40.5f, 13}, 0.5f, "title");
    // A quarter of 120 is half the button's shown width, so x = 35 leaves its left edge at 5
    // points.
    expectAt(cell->getPlayButton(), {5 + 120.0f / 4, 21}, 0.5f, "play");
    // 270 - 20 - 10 = 240, so the right edge of the button ends 10 points before that of the row.
    expectAt(cell->getSetButton(), {270 - 80.0f / 4 - 10, 21}, 0.5f, "set");
    EXPECT_EQ(cell->getIndex(), 12);
    cell->getPlayButton()->activate();
    EXPECT_EQ(cell->getPlayButton()->getSelectedIndex(), 1) << "the toggle switched to its other picture";
    EXPECT_EQ(played, 1);
    cell->getSetButton()->activate();
    EXPECT_EQ(set, 1);
}

TEST_F(CellTest, TalkSettingRowPlacesItsPartsAndItsSetButtonCanBeReplacedAndCleared)
{
    auto cell = RoraziTalkSettingListTableViewCell::create();
    cell->setPicture("cell/row.pg");
    cell->setText("");
    cell->setIcon("cell/icon.pg");
    cell->setSetBtn("cell/button.pg", "", nullptr);
    // The second call has to replace the first. The x below proves it: 240 for the picture 80
    // wide, where the one 120 wide would give 230. No callback is needed for a button to be made.
    cell->setSetBtn("cell/button2.pg", "", nullptr);
    cell->setIndex(3);
    cell->needsLayout();
    EXPECT_EQ(cell->getContentSize(), Size(270, 63.5f));
    expectAt(cell->getPicture(), {0, 0}, 0.5f, "picture");
    expectAt(cell->getLabel(), {90, 127 * 0.125f}, 0.4f, "text");
    expectAt(cell->getIcon(), {270 - 20 - 7, 63.5f * 0.25f}, 0.5f, "icon");
    expectAt(cell->getSetButton(), {270 - 80.0f / 4 - 10, 31.75f}, 0.5f, "set button");
    EXPECT_EQ(cell->getIndex(), 3);
    cell->clearBtn();
    EXPECT_EQ(cell->getSetButton(), nullptr);
}

TEST_F(CellTest, GalleryRowCentresUpToThreeThumbnails)
{
    auto cell = RoraziGalleryTableViewCell::create();
    cell->setPicture(0, "cell/thumb.pg");
    // The middle place is left out at first, to show that a column keeps its place whether or not
    // its neighbour has a picture.
    cell->setPicture(2, "cell/thumb.pg");
    EXPECT_EQ(cell->getContentSize(), Size(270, 149.5f));
    // A thumbnail is 320 × 0.25 = 80 points wide. Centres 87.5 apart, at 47.5, 135 and 222.5,
    // leave 7.5 points at the edges and between the pictures. No layout call is needed here;
    // setting the picture places it.
    expectAt(cell->getPicture(0), {47.5f, 71}, 0.25f, "first");
    EXPECT_EQ(cell->getPicture(1), nullptr);
    expectAt(cell->getPicture(2), {222.5f, 71}, 0.25f, "third");
    cell->setPicture(1, "cell/thumb.pg");
    expectAt(cell->getPicture(1), {135, 71}, 0.25f, "second");
}
