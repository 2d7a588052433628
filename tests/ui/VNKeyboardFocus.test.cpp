// The keyboard focus over a main-menu-like grid (two columns of three, a banner below), and in an
// alert over it: arrows in reading order without wrapping, Enter as a tap, the pointer's hover.
#include "WidgetTestSupport.hpp"

#include "engine/input/HoverDispatcher.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/menu/Menu.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNDialogView.hpp"
#include "ui/VNKeyboardFocus.hpp"
#include "ui/VNMenuItemImage.hpp"

#include <map>

using namespace engine;

namespace {

class VNKeyboardFocusTest : public uitest::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        if (IsSkipped()) return;
        writePicture("button.pg", 120, 40, {255, 255, 255, 255});
        // load start / extras settings / help clock / banner, as the main menu lays them out.
        const std::vector<std::pair<std::string, Vec2>> layout = {
            {"load", {150, 220}},  {"start", {330, 220}}, {"extras", {150, 165}}, {"settings", {330, 165}},
            {"help", {150, 110}},  {"clock", {330, 110}}, {"banner", {240, 50}}};
        std::vector<MenuItem*> items;
        for (const auto& [name, at] : layout) {
            auto button = VNMenuItemImage::create("button.pg", [this, name = name](MenuItem*) { record("fire " + name); });
            button->setSeNo(0);
            button->setPosition(at);
            m_names[button.get()] = name;
            m_buttons.push_back(button);
            items.push_back(button.get());
        }
        screen().addChild(Menu::create(items).get());
        m_focus = VNKeyboardFocus::create(items, 1);
        screen().addChild(m_focus.get());
    }
    std::string focused() const
    {
        MenuItem* f = m_focus->getFocused();
        return f ? m_names.at(f) : "none";
    }
    static bool press(Key key) { return KeyDispatcher::shared().dispatch(key); }

    std::map<MenuItem*, std::string> m_names;
    std::vector<RefPtr<VNMenuItemImage>> m_buttons;
    RefPtr<VNKeyboardFocus> m_focus;
};

} // namespace

TEST_F(VNKeyboardFocusTest, ArrowsMoveInReadingOrderWithoutWrapping)
{
    struct Case {
        std::vector<Key> keys;
        std::string focused;
    };
    using K = Key;
    const Case cases[] = {
        {{K::Down}, "start"},                          // the first arrow, whichever, lands on start
        {{K::Left}, "start"},
        {{K::Left, K::Left}, "load"},
        {{K::Left, K::Left, K::Left}, "load"},         // no wrap at the start
        {{K::Right, K::Right}, "extras"},              // along the reading order into the next row
        {{K::Down, K::Down}, "settings"},              // straight down the column
        {{K::Down, K::Down, K::Down, K::Down}, "banner"},
        {{K::Down, K::Down, K::Down, K::Down, K::Down}, "banner"},
        {{K::Down, K::Down, K::Down, K::Down, K::Up}, "help"},   // equally near: the first in reading order
        {{K::Up, K::Up}, "start"},                     // no wrap at the top
        {{K::Right, K::Right, K::Right, K::Right, K::Right, K::Right, K::Right}, "banner"},
    };
    for (const Case& c : cases) {
        m_focus->setFocused(nullptr);
        for (Key k : c.keys) EXPECT_TRUE(press(k));
        EXPECT_EQ(focused(), c.focused) << c.keys.size() << " keys";
    }
    // The focused button shows its pressed look, and only it.
    m_focus->setFocused(nullptr);
    press(K::Down);
    for (const auto& b : m_buttons) EXPECT_EQ(b->isSelected(), m_names[b.get()] == "start") << m_names[b.get()];
    EXPECT_TRUE(timeline.empty());
}

TEST_F(VNKeyboardFocusTest, EnterTapsTheFocusedButtonAndOnlyThen)
{
    EXPECT_FALSE(press(Key::Enter));   // nothing focused: left to the host
    press(Key::Right);
    press(Key::Right);
    EXPECT_TRUE(press(Key::Enter));
    EXPECT_EQ(timeline, (std::vector<std::string>{"sound 0", "fire extras"}));

    // A hidden or disabled button cannot be reached or pressed.
    m_buttons[3]->setEnabled(false);   // settings
    m_focus->setFocused(m_buttons[1].get());
    press(Key::Down);
    EXPECT_EQ(focused(), "extras");   // the nearest row below that has a usable button
    m_buttons[2]->setVisible(false);
    EXPECT_EQ(focused(), "none");
    timeline.clear();
    EXPECT_FALSE(press(Key::Enter));
    EXPECT_TRUE(timeline.empty());
}

TEST_F(VNKeyboardFocusTest, TheHoveredButtonTakesTheFocus)
{
    HoverDispatcher& hover = HoverDispatcher::shared();
    EXPECT_TRUE(hover.handleHoverAtDesign({150, 110}));
    EXPECT_EQ(focused(), "help");
    EXPECT_TRUE(m_buttons[4]->isSelected());
    EXPECT_FALSE(hover.handleHoverAtDesign({240, 135}));   // between the buttons: the focus stays
    EXPECT_EQ(focused(), "help");
    press(Key::Right);
    EXPECT_EQ(focused(), "clock");
    EXPECT_FALSE(m_buttons[4]->isSelected());
}

TEST_F(VNKeyboardFocusTest, AnAlertTakesTheKeysAndThePointerFromTheScreenBelow)
{
    press(Key::Down);   // start
    auto alert = VNAlertView::createWithMessage("確認", "はい", "いいえ", [this](VNAlertView*) { record("fire yes"); }, nullptr);
    ASSERT_TRUE(alert);
    screen().addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
    frames(13);

    press(Key::Down);
    press(Key::Right);
    EXPECT_EQ(focused(), "start");   // the screen did not move
    EXPECT_TRUE(HoverDispatcher::shared().handleHoverAtDesign({150, 220}));   // over "load", under the shade
    EXPECT_EQ(focused(), "start");

    VNDialogView* dialog = alert->getDialog();
    EXPECT_TRUE(dialog->getOkButton()->isSelected());   // Down focused "no", Right moved on to "yes"
    EXPECT_FALSE(dialog->getCancelButton()->isSelected());
    press(Key::Enter);
    EXPECT_EQ(timeline, (std::vector<std::string>{"fire yes"}));
    frames(20);
    EXPECT_FALSE(alert->getParent());
    press(Key::Left);
    EXPECT_EQ(focused(), "load");   // the screen has its keys back
}
