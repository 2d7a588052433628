/*
 * Checks when a menu claims a touch, which item it activates, and how it lays its items out. The
 * items log being selected, unselected and activated, and a handler behind the menu logs the
 * touches that get past it, so one log shows both what the menu took and what it left. The
 * remaining tests cover priorities, a menu removed by its own item, and the toggle item.
 */
#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/Layer.hpp"

#include "support/EngineTestSupport.hpp"
#include "support/InputTestSupport.hpp"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::RecordingHandler;
using enginetest::runFrames;
using enginetest::screenOf;
using enginetest::tap;

namespace {

// An item of a given size that writes its selection changes and activations into a log.
class LoggingItem : public MenuItem {
public:
    static RefPtr<LoggingItem> create(std::string name, std::vector<std::string>* log, Size size = {40, 20})
    {
        auto item = RefPtr<LoggingItem>::adopt(new LoggingItem());
        // The callback copies `name`, so it has to be built before the next line moves the string
        // away; afterwards it would copy a moved-from name.
        item->init([log, name](MenuItem*) { log->push_back(name + " activated"); });
        item->m_name = std::move(name);
        item->m_log = log;
        item->setContentSize(size);
        return item;
    }
    void selected() override
    {
        // The base method still runs, so the override adds a log entry without replacing what the
        // item does.
        MenuItem::selected();
        m_log->push_back(m_name + " selected");
    }
    void unselected() override
    {
        MenuItem::unselected();
        m_log->push_back(m_name + " unselected");
    }

private:
    std::string m_name;
    std::vector<std::string>* m_log = nullptr;
};

class MenuTest : public enginetest::EngineTest {
protected:
    // scene > holder layer > menu with items A at (100, 100) and B at (200, 100); a claiming
    // handler at priority 0 behind the menu tells whether a touch got through.
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        holder = Layer::create();
        scene->addChild(holder.get());
        a = LoggingItem::create("A", &log);
        b = LoggingItem::create("B", &log);
        a->setPosition(100, 100);
        b->setPosition(200, 100);
        menu = Menu::create({a.get(), b.get()});
        holder->addChild(menu.get());
        start(scene);
        TouchDispatcher::shared().addClaimingHandler(&behind, 0, true);
    }
    void TearDown() override
    {
        // Taken out by hand before the engine is torn down, while the handler and its log still
        // exist.
        TouchDispatcher::shared().removeClaimingHandler(&behind);
        EngineTest::TearDown();
    }

public:   // the case tables arrange the tree through these
    std::vector<std::string> log;
    // Declared after `log`, whose address it holds, so it is destroyed first.
    RecordingHandler behind{"behind", &log};
    RefPtr<Scene> scene;
    RefPtr<Layer> holder;
    RefPtr<LoggingItem> a, b;
    RefPtr<Menu> menu;
};

} // namespace

TEST_F(MenuTest, ClaimsOnlyOnAVisibleEnabledItemOfAVisibleEnabledMenu)
{
    using Log = std::vector<std::string>;
    const Log activated{"A selected", "A unselected", "A activated"};
    const Log passedOn{"behind began", "behind ended"};
    struct Case {
        const char* what;
        std::function<void(MenuTest&)> arrange;
        Vec2 at;
        Log expected;
    } cases[] = {
        {"a tap on an item activates it and is swallowed", [](MenuTest&) {}, {100, 100}, activated},
        {"a tap beside every item is not claimed", [](MenuTest&) {}, {150, 100}, passedOn},
        {"near the item corner is still on it", [](MenuTest&) {}, {119, 109}, activated},
        {"a hidden ancestor stops the menu", [](MenuTest& t) { t.holder->setVisible(false); }, {100, 100}, passedOn},
        {"a hidden menu", [](MenuTest& t) { t.menu->setVisible(false); }, {100, 100}, passedOn},
        {"a disabled menu", [](MenuTest& t) { t.menu->setEnabled(false); }, {100, 100}, passedOn},
        {"a disabled item", [](MenuTest& t) { t.a->setEnabled(false); }, {100, 100}, passedOn},
        {"a hidden item", [](MenuTest& t) { t.a->setVisible(false); }, {100, 100}, passedOn},
        {"a scaled item is hit in its own space", [](MenuTest& t) { t.a->setScale(2); }, {139, 100}, activated},
    };
    for (const Case& c : cases) {
        log.clear();
        // Undoes what earlier cases arranged. Without this the holder hidden by the fourth case
        // would keep every later tap away from the menu.
        holder->setVisible(true);
        menu->setVisible(true);
        menu->setEnabled(true);
        a->setEnabled(true);
        a->setVisible(true);
        a->setScale(1);
        c.arrange(*this);
        tap(c.at);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(MenuTest, DefaultPriorityIsMinus128AndAHigherPriorityHandlerGoesFirst)
{
    EXPECT_EQ(menu->getTouchPriority(), -128);
    RecordingHandler dialog("dialog", &log);
    // One step ahead of the menu's -128. It claims and swallows, so the item is not even selected.
    TouchDispatcher::shared().addClaimingHandler(&dialog, -129, true);
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog began", "dialog ended"}));
    TouchDispatcher::shared().removeClaimingHandler(&dialog);

    log.clear();
    // Takes effect on a menu that is already registered. It now comes before the dialog and
    // swallows the tap.
    menu->setTouchPriority(-130);
    TouchDispatcher::shared().addClaimingHandler(&dialog, -129, true);
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected", "A activated"}));
    TouchDispatcher::shared().removeClaimingHandler(&dialog);
}

TEST_F(MenuTest, ThePressFollowsTheFingerAndOnlyTheItemUnderItAtTheEndFires)
{
    auto& touches = TouchDispatcher::shared();
    touches.handleTouchBegan(1, screenOf({100, 100}));
    touches.handleTouchMoved(1, screenOf({200, 100}));
    touches.handleTouchEnded(1, screenOf({200, 100}));
    // The old item is released before the new one is selected, so two items are not pressed at
    // once. On lifting, the item is unselected first and activated after that.
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected", "B selected", "B unselected", "B activated"}));

    log.clear();
    touches.handleTouchBegan(1, screenOf({100, 100}));
    touches.handleTouchMoved(1, screenOf({150, 100}));
    touches.handleTouchEnded(1, screenOf({150, 100}));
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected"})) << "lifted beside the items";

    log.clear();
    touches.handleTouchBegan(1, screenOf({100, 100}));
    // The finger is still on A, but a cancel releases the item without activating it.
    touches.handleTouchCancelled(1, screenOf({100, 100}));
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected"}));

    log.clear();
    touches.handleTouchBegan(1, screenOf({100, 100}));
    menu->setVisible(false);   // hidden while the finger is down (a swipe hid the story menu)
    // A must still be unselected, or it would look pressed when the menu is shown again. It must
    // not be activated, though the finger lifts right on it.
    touches.handleTouchEnded(1, screenOf({100, 100}));
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected"}));
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuFromItsOwnCallback)
{
    // Regression guard: the menu and the item must outlive the callback that drops them.
    MenuItem* raw = a.get();
    // Replaces the logging callback, which is why "A activated" is missing from the expected log.
    raw->setCallback([this](MenuItem*) {
        log.push_back("removing");
        // These three lines give up the tree's hold on the menu and the test's own references to
        // the menu and the item. From here on both live only as long as the code that called the
        // callback holds on to them.
        menu->removeFromParent();
        menu.reset();
        a.reset();
    });
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"A selected", "A unselected", "removing"}));
    tap({100, 100});
    EXPECT_EQ(log.back(), "behind ended") << "a menu out of the tree takes no touches";
}

TEST_F(MenuTest, ToggleAdvancesItsIndexBeforeTheCallback)
{
    std::vector<int> seen;
    std::vector<MenuItem*> states;
    // `states` holds plain pointers, so these references keep the items alive for the checks at
    // the end, including the ones the toggle is not showing.
    std::vector<RefPtr<LoggingItem>> keep;
    for (int i = 0; i < 3; ++i) {
        // The widths are 30, 40 and 50, so the toggle's size tells which state it is showing.
        keep.push_back(LoggingItem::create("state" + std::to_string(i), &log, Size(30 + 10 * i, 20)));
        states.push_back(keep.back().get());
    }
    auto toggle = MenuItemToggle::create(states, [&](MenuItem* sender) {
        // Reads the index from inside the callback, where it must already name the new state: the
        // first tap on state 0 reports 1.
        seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
    });
    ASSERT_TRUE(toggle);
    toggle->setPosition(300, 200);
    menu->addChild(toggle.get());
    // Four taps on three states go past the end once: 1, 2, 0, 1. The tap hits the centre, so it
    // works at each width.
    for (int i = 0; i < 4; ++i) tap({300, 200});
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), states[1]);
    EXPECT_EQ(toggle->getContentSize(), Size(40, 20)) << "the toggle takes the shown state's size";
    EXPECT_EQ(states[1]->getParent(), toggle.get());
    EXPECT_FALSE(states[0]->hasParent()) << "only the shown state is a child";

    toggle->setEnabled(false);
    tap({300, 200});
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(toggle->getSelectedIndex(), 1) << "a disabled toggle keeps its state";
    // State 2 is not shown at this point, so disabling the toggle has to reach its hidden states
    // too.
    EXPECT_FALSE(states[2]->isEnabled());
}

TEST_F(MenuTest, AlignmentStacksScaledSizesWithPaddingAroundTheOrigin)
{
    auto c = LoggingItem::create("C", &log, Size(60, 30));
    c->setScale(0.5f);   // counts as 30 × 15
    menu->addChild(c.get());
    // Heights 20, 20, 15 with padding 5: 65 in all, from +32.5 down to -32.5.
    menu->alignItemsVerticallyWithPadding(5);
    // The first centre is 32.5 - 10 = 22.5. The next lies 10 + 5 + 10 lower at -2.5, and the last
    // 10 + 5 + 7.5 lower at -25.
    EXPECT_EQ(a->getPosition(), Vec2(0, 22.5f));
    EXPECT_EQ(b->getPosition(), Vec2(0, -2.5f));
    EXPECT_EQ(c->getPosition(), Vec2(0, -25));
    // Widths 40, 40, 30 with padding 20: 150 in all, from -75 to +75.
    menu->alignItemsHorizontallyWithPadding(20);
    // The first centre is -75 + 20 = -55. The next is 20 + 20 + 20 further at 5, the last 20 + 20
    // + 15 further at 60. The y values return to 0, so nothing is left of the vertical layout.
    EXPECT_EQ(a->getPosition(), Vec2(-55, 0));
    EXPECT_EQ(b->getPosition(), Vec2(5, 0));
    EXPECT_EQ(c->getPosition(), Vec2(60, 0));
    // Without padding the row is 110 wide and starts at -55, so the centres are -35, 5 and 40. B
    // stays at 5, as in the padded row.
    menu->alignItemsHorizontallyWithPadding(0);
    EXPECT_EQ(a->getPosition(), Vec2(-35, 0));
    EXPECT_EQ(c->getPosition(), Vec2(40, 0));
}
