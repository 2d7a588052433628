// The in-story menu, stepped in frames: the button's five states, the column and the side panel
// sliding in 0.2 s (12 frames), presses during a slide, and what the story hears, in order.
#include "StoryMenuTestSupport.hpp"

#include "engine/resources/TextureCache.hpp"
#include "ui/VNMenuItemImage.hpp"

using namespace stagetest;
using engine::Vec2;
using Log = std::vector<std::string>;

namespace {

// At 60 frames a second, 0.2 s is 12 frames. Running exactly this many is enough for the "did"
// report; several waits run one frame more, so that the slide is over before the next tap.
constexpr int kSlideFrames = 12;

// Gives each test a fresh menu in the scene, heard through a delegate that writes to the timeline.
// take() hands over what was logged since the last call, so a test compares one stretch of reports
// at a time.
class EventMenuNodeTest : public StoryMenuTest {
protected:
    void SetUp() override
    {
        StoryMenuTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be checked again
        // here before a menu is built.
        if (IsSkipped()) return;
        open();
    }
    void open()
    {
        // A test may call open() again after changing a picture file. The earlier menu leaves the
        // scene first, or two menus would lie under the same tap points.
        if (menu) menu->removeFromParent();
        menu = EventMenuNode::create();
        ASSERT_TRUE(menu);
        menu->setDelegate(&delegate);
        scene().addChild(menu.get());
        // Drops whatever creating and attaching logged, so a test's first take() starts from an
        // empty log.
        take();
    }
    // The picture a state of the button shows, by its cache key.
    static std::string pictureOf(engine::Node* image)
    {
        // A node that is not a sprite gives an empty key, so the comparison fails instead of a
        // null pointer being followed.
        auto* sprite = dynamic_cast<engine::Sprite*>(image);
        return sprite ? engine::TextureCache::shared().keyForTexture(sprite->getTexture()) : "";
    }
    // Centre of the column's button `i` (0 side panel … 4 backlog), on the screen, once it is in.
    Vec2 columnButton(int i) const
    {
        // The index counts the children that are present, so a button left out moves the later
        // ones down by one. The point is read from the live node: the column must exist, and be at
        // rest if the point is to hold for a later frame.
        engine::Node* item = menu->getBottomButtons()->getChildren()[static_cast<std::size_t>(i)].get();
        return item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2});
    }
    Vec2 panelButton(int i) const
    {
        engine::Node* item = menu->getRightButtons()->getChildren()[static_cast<std::size_t>(i)].get();
        return item->convertToWorldSpace({item->getContentSize().width / 2, item->getContentSize().height / 2});
    }
    void openColumn()
    {
        tap(kMenuButton);
        frames(kSlideFrames + 1);
        take();
    }

    // Members are destroyed in reverse order, so the fixture lets go of the menu before the
    // delegate whose address the menu was given.
    TimelineMenuDelegate delegate{&timeline};
    engine::RefPtr<EventMenuNode> menu;
};

} // namespace

TEST_F(EventMenuNodeTest, APressDuringTheSlideDoesNothingAndAfterItClosesTheColumn)
{
    tap(kMenuButton);
    // The order matters as well as the content: on opening the sound comes before the report, on
    // closing it comes after it.
    EXPECT_EQ(take(), (Log{"sound 5", "will show column"}));
    EXPECT_TRUE(menu->isAnimating());
    EXPECT_EQ(menu->getToggleState(), EventMenuNode::kToggleOpen);
    frames(5);
    tap(kMenuButton);
    EXPECT_EQ(take(), Log{});
    EXPECT_EQ(menu->getToggleState(), EventMenuNode::kToggleOpen);
    // The button's item holds its own index beside the menu's state. An ignored press must move
    // neither, or the picture would no longer match the state.
    EXPECT_EQ(menu->getToggleItem()->getSelectedIndex(), EventMenuNode::kToggleOpen);
    // Five frames have run already, so seven more complete the twelve.
    frames(kSlideFrames - 5);
    EXPECT_EQ(take(), (Log{"did show"}));
    EXPECT_FALSE(menu->isAnimating());
    EXPECT_FLOAT_EQ(menu->getBottomMenu()->getPositionY(), 0);

    tap(kMenuButton);
    EXPECT_EQ(take(), (Log{"will dismiss", "sound 3"}));
    EXPECT_EQ(menu->getToggleState(), EventMenuNode::kToggleClosed);
    // The state is closed from the press on, while the column itself exists until its slide out
    // has ended; its pointer is null only then.
    EXPECT_TRUE(menu->isBottomMenuShown());
    frames(kSlideFrames);
    EXPECT_EQ(take(), (Log{"did dismiss"}));
    EXPECT_FALSE(menu->isShowMenu());
    EXPECT_EQ(menu->getBottomMenu(), nullptr);
}

TEST_F(EventMenuNodeTest, TheColumnAndThePanelHaveTheirGeometry)
{
    tap(kMenuButton);
    engine::Node* column = menu->getBottomMenu();
    ASSERT_TRUE(column);
    EXPECT_EQ(column->getContentSize(), engine::Size(51, 270));
    EXPECT_EQ(column->getPosition(), Vec2(455, 270));   // above the screen, sliding down
    frames(kSlideFrames + 1);
    const auto& buttons = menu->getBottomButtons()->getChildren();
    ASSERT_EQ(buttons.size(), 5u);
    float top = 270 - 50;
    for (const auto& button : buttons) {
        EXPECT_FLOAT_EQ(button->getPositionY(), top);
        EXPECT_FLOAT_EQ(button->getPositionX(), 25.5f);
        // A step is the gap of 8 points plus the picture's height at scale 0.375. A picture 64
        // high would put the second button at 220 - (8 + 24) = 188.
        top -= 8 + button->getContentSize().height * 0.375f;
    }

    take();
    tap(columnButton(0));   // the side panel
    engine::Node* panel = menu->getRightMenu();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getContentSize(), engine::Size(158, 270));
    // The panel starts with x at 445 and comes to rest at 322, so it travels 123 points to the
    // left.
    EXPECT_EQ(panel->getPosition(), Vec2(480 - 35, 135));
    EXPECT_FALSE(menu->isBottomMenuShown());
    frames(kSlideFrames + 1);
    EXPECT_EQ(panel->getPosition(), Vec2(480 - 158, 135));
    EXPECT_EQ(menu->getBottomMenu(), nullptr);
    EXPECT_EQ(take(), (Log{"will show panel", "did show"}));   // the column left without reports
    EXPECT_EQ(menu->getChildByTag(EventMenuNode::kBottomMenuTag), nullptr);
}

TEST_F(EventMenuNodeTest, EachStateShowsItsPicturesAndTheColumnStartsTheModes)
{
    // The position in both arrays is the state number, the same number the cases below expect as 2
    // to 4. The three running modes have their own normal pictures but share one pressed picture.
    const char* const normal[] = {"in/eventmenu/bt_menu_open.pg", "in/eventmenu/bt_menu_close.pg",
                                  "in/eventmenu/stop_kidoku_off.pg", "in/eventmenu/stop_midoku_off.pg",
                                  "in/eventmenu/auto_lead_stop.pg"};
    const char* const pressed[] = {"in/eventmenu/bt_menu_open_on.pg", "in/eventmenu/bt_menu_close_on.pg",
                                   "in/eventmenu/skip_stop_on.pg", "in/eventmenu/skip_stop_on.pg",
                                   "in/eventmenu/skip_stop_on.pg"};
    const auto& states = menu->getToggleItem()->getSubItems();
    ASSERT_EQ(states.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        auto* item = dynamic_cast<VNMenuItemImage*>(states[i].get());
        ASSERT_TRUE(item);
        EXPECT_EQ(pictureOf(item->getNormalImage()), normal[i]);
        EXPECT_EQ(pictureOf(item->getSelectedImage()), pressed[i]);
    }

    struct Case {
        int button;       // in the column
        int state;        // the menu button's state afterwards
        const char* mode;
    };
    // Each round has to end with the mode stopped and the button closed, because the next
    // openColumn() relies on a press that opens.
    for (Case c : std::vector<Case>{{1, 2, "mode 1"}, {2, 3, "mode 2"}, {3, 4, "mode 3"}}) {
        SCOPED_TRACE(c.mode);
        openColumn();
        tap(columnButton(c.button));
        // The mode is reported before the column starts to leave, and the button in the column
        // makes no sound of its own.
        EXPECT_EQ(take(), (Log{c.mode, "will dismiss"}));
        EXPECT_EQ(menu->getToggleState(), c.state);
        EXPECT_EQ(menu->getToggleItem()->getSelectedIndex(), c.state);
        frames(kSlideFrames + 1);
        EXPECT_EQ(take(), (Log{"did dismiss"}));
        // One press stops the mode.
        tap(kMenuButton);
        EXPECT_EQ(take(), (Log{"sound 3", "mode 0"}));
        EXPECT_EQ(menu->getToggleItem()->getSelectedIndex(), EventMenuNode::kToggleClosed);
    }
}

TEST_F(EventMenuNodeTest, TheSkipGestureStartsReadSkipWithoutTheColumn)
{
    menu->onSkipKidoku();
    EXPECT_EQ(take(), (Log{"mode 1"}));
    EXPECT_EQ(menu->getToggleState(), EventMenuNode::kToggleSkipRead);
    EXPECT_FALSE(menu->isShowMenu());
    // Stopping from code reports mode 0 without the sound that a press on the button adds.
    menu->resetSkipToggle();
    menu->resetSkipToggle();   // already stopped: no second report
    EXPECT_EQ(take(), (Log{"mode 0"}));
}

TEST_F(EventMenuNodeTest, TheBacklogButtonClosesTheColumnAndAsksForTheBacklog)
{
    openColumn();
    tap(columnButton(4));
    // Unlike the mode buttons, this one announces the dismissal first and makes its request
    // afterwards.
    EXPECT_EQ(take(), (Log{"will dismiss", "history"}));
    EXPECT_EQ(menu->getToggleState(), EventMenuNode::kToggleClosed);
}

TEST_F(EventMenuNodeTest, DisablingDimsTheButtonAndSurvivesASlideThatEndsAfterIt)
{
    menu->setEnableMenu(false);
    EXPECT_EQ(menu->getToggleMenu()->getOpacity(), 128);
    EXPECT_FALSE(menu->getToggleMenu()->isEnabled());
    tap(kMenuButton);
    EXPECT_EQ(take(), Log{});

    menu->setEnableMenu(true);
    EXPECT_EQ(menu->getToggleMenu()->getOpacity(), 255);
    tap(kMenuButton);
    frames(4);
    menu->setEnableMenu(true);   // the story enables it on each run of commands
    EXPECT_FALSE(menu->getBottomButtons()->isEnabled()) << "not while the column slides";
    // Regression: the end of the slide used to enable the buttons again.
    menu->setEnableMenu(false);
    // Four frames of the slide had run before the menu was disabled, so twelve more carry it past
    // its end.
    frames(kSlideFrames);
    EXPECT_FALSE(menu->isAnimating());
    EXPECT_FALSE(menu->getToggleMenu()->isEnabled());
    EXPECT_FALSE(menu->getBottomButtons()->isEnabled());
    take();
    // This button would start read-skip and log "mode 1", so an empty log shows that the press
    // went nowhere.
    tap(columnButton(1));
    EXPECT_EQ(take(), Log{});
}

TEST_F(EventMenuNodeTest, ThePanelReportsEachChoice)
{
    openColumn();
    tap(columnButton(0));
    frames(kSlideFrames + 1);
    take();
    const Log expected{"save", "load", "setting", "word", "manual", "help", "title"};
    // No frames run between the taps, and a choice does not close the panel: the log holds the
    // seven choices and no dismissal.
    for (int i = 0; i < 7; ++i) tap(panelButton(i));
    EXPECT_EQ(take(), expected);
    // The menu button closes the panel.
    tap(kMenuButton);
    frames(kSlideFrames + 1);
    EXPECT_EQ(take(), (Log{"will dismiss", "sound 3", "did dismiss"}));
    EXPECT_FALSE(menu->isRightMenuShown());
}

TEST_F(EventMenuNodeTest, InARecollectionSaveAndLoadAreDimmedAndInertAndTheLastButtonLeadsBack)
{
    menu->setEnableSaveLoad(false);
    // Opens the panel directly, without the column, after save and load have been switched off.
    menu->onRightMenu();
    frames(kSlideFrames + 1);
    take();
    const auto& buttons = menu->getRightButtons()->getChildren();
    ASSERT_EQ(buttons.size(), 7u);
    EXPECT_EQ(buttons[0]->getOpacity(), 128);
    EXPECT_EQ(buttons[1]->getOpacity(), 128);
    EXPECT_EQ(buttons[2]->getOpacity(), 255);
    auto* last = dynamic_cast<VNMenuItemImage*>(buttons[6].get());
    ASSERT_TRUE(last);
    EXPECT_EQ(pictureOf(last->getNormalImage()), "in/eventmenu/r_menu_kaisouroku_off.pg");
    EXPECT_EQ(pictureOf(last->getSelectedImage()), "in/eventmenu/r_menu_kaisouroku_on.pg");
    tap(panelButton(0));
    tap(panelButton(1));
    tap(panelButton(6));
    // Two taps on the dimmed buttons add nothing. The last button has other pictures here but
    // still reports "title".
    EXPECT_EQ(take(), (Log{"title"}));
}

TEST_F(EventMenuNodeTest, AMissingButtonPictureLeavesThatButtonOut)
{
    // The bytes are no picture, and they must be in place before open() builds the second menu;
    // the one from SetUp has already loaded its pictures.
    writeBytes("in/eventmenu/side_menu.pg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    open();
    openColumn();
    const auto& buttons = menu->getBottomButtons()->getChildren();
    ASSERT_EQ(buttons.size(), 4u);
    tap(columnButton(0));   // now skip-read
    EXPECT_EQ(take(), (Log{"mode 1", "will dismiss"}));
}
