// The text button with its plate, the one-of-many menu and the gauge menu, driven by tables of
// touch sequences: each row says which items are lit afterwards and what fired, in order.
#include "WidgetTestSupport.hpp"

#include "ui/VNMenuItemImage.hpp"
#include "ui/VNMenuItemSelectLabel.hpp"
#include "ui/VNRadioMenu.hpp"
#include "ui/VNSlideMenu.hpp"
#include "ui/VNStretchSprite.hpp"

using namespace engine;

namespace {

// Touch steps: d(own) m(ove) u(p) c(ancel) at a point.
struct Step {
    char phase;
    Vec2 at;
};

// The fixture is also the slide menu's delegate, so counts and item callbacks land in one timeline
// and their order can be compared.
class MenuWidgetTest : public uitest::WidgetTest, public VNSlideMenuDelegate {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        if (IsSkipped()) return;
        writePicture("item.pg", 40, 40, {255, 255, 255, 255});
    }
    // Items named A, B, C... at x = 60, 120, 180... on y = 100, each 40 points wide.
    std::vector<RefPtr<MenuItem>> makeItems(int count)
    {
        std::vector<RefPtr<MenuItem>> items;
        for (int i = 0; i < count; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            // The name is captured by value because the callback runs long after this loop's
            // variable is gone.
            auto item = VNMenuItemImage::create("item.pg", [this, name](MenuItem*) { record("fire " + name); });
            // With 60 points between centres and 40 points of width, A covers x 40 to 80 and B 100
            // to 140. The gaps of 20 mean that a point belongs to one item at most.
            item->setPosition(60.0f + 60.0f * static_cast<float>(i), 100);
            items.push_back(item);
        }
        return items;
    }
    // The pointers are borrowed, so the vector of references must stay alive while they are in
    // use.
    static std::vector<MenuItem*> raw(const std::vector<RefPtr<MenuItem>>& items)
    {
        std::vector<MenuItem*> out;
        out.reserve(items.size());
        for (const auto& i : items) out.push_back(i.get());
        return out;
    }
    // Gives the letters of the selected items in index order: the first and third lit read "AC",
    // none lit reads as an empty string.
    static std::string lit(const std::vector<RefPtr<MenuItem>>& items)
    {
        std::string out;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->isSelected()) out += static_cast<char>('A' + i);
        return out;
    }
    void play(const std::vector<Step>& steps)
    {
        for (const Step& s : steps) {
            if (s.phase == 'd') down(s.at);
            else if (s.phase == 'm') move(s.at);
            else if (s.phase == 'u') up(s.at);
            else cancel(s.at);
        }
    }
    void slideMenuDidSelectCount(VNSlideMenu*, int count) override { record("count " + std::to_string(count)); }

    static constexpr Vec2 kA{60, 100}, kB{120, 100}, kC{180, 100}, kD{240, 100}, kE{300, 100};
    static constexpr Vec2 kOutside{200, 220};
};

} // namespace

TEST_F(MenuWidgetTest, RadioMenuKeepsOneItemLit)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string lit;
        std::vector<std::string> fired;
    };
    // Every row starts with C lit. A lift on B with no move before it finds A still the tracked
    // item, so the choice falls back to C and nothing fires; with a move to B first, B is tracked
    // and fires. Moving off all the items keeps A, which still fires on the lift.
    const Case cases[] = {
        {"tap A", {{'d', kA}, {'u', kA}}, "A", {"fire A"}},
        {"press A, lift on B", {{'d', kA}, {'u', kB}}, "C", {}},
        {"press A, lift outside", {{'d', kA}, {'m', kOutside}, {'u', kOutside}}, "A", {"fire A"}},
        {"press A, cancel", {{'d', kA}, {'c', kA}}, "C", {}},
        {"press A, slide to B, lift", {{'d', kA}, {'m', kB}, {'u', kB}}, "B", {"fire B"}},
        {"press C again", {{'d', kC}, {'u', kC}}, "C", {"fire C"}},
        {"press beside the items", {{'d', kOutside}, {'m', kA}, {'u', kA}}, "C", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().removeAllChildren();
        timeline.clear();
        auto items = makeItems(3);
        auto menu = VNRadioMenu::createWithArray(raw(items));
        screen().addChild(menu.get());
        // C is lit by its own selected() and then handed to the menu as the current item. A row
        // that ends with C and no entry therefore shows the menu restoring the earlier choice.
        items[2]->selected();
        menu->setSelectedRadioItem(items[2].get());
        play(c.steps);
        EXPECT_EQ(lit(items), c.lit);
        EXPECT_EQ(timeline, c.fired);
        // The letter turns back into an index, so "B" gives 1. This needs exactly one letter in
        // each row's lit text, which is also the rule the radio menu keeps.
        EXPECT_EQ(menu->getCurrentItem(), items[static_cast<std::size_t>(c.lit[0] - 'A')].get());
    }
}

TEST_F(MenuWidgetTest, RadioMenuSelectingAnItemUnselectsThePrevious)
{
    auto items = makeItems(2);
    auto menu = VNRadioMenu::createWithArray(raw(items));
    items[0]->selected();
    menu->setSelectedRadioItem(items[0].get());
    // B is lit by hand here, so what remains for the next call, and what is checked, is putting A
    // out.
    items[1]->selected();
    menu->setSelectedRadioItem(items[1].get());
    EXPECT_EQ(lit(items), "B");
}

TEST_F(MenuWidgetTest, SlideMenuLightsUpToTheTouchedItem)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string lit;
        std::vector<std::string> fired;
    };
    // Item A begins at x 40, so x 30 is to the left of the whole gauge and stands for a count of
    // zero.
    const Vec2 leftOfFirst(30, 100);
    // The count is reported as the touch lands or reaches another item, and the item fires only on
    // the lift. A jump from C to A reports 3 and then 1, with no 2 between. Lifting on D without a
    // move leaves the gauge at B's count and fires nothing, while a cancel empties the gauge. In
    // the last row the touch stays at B's x of 120, so its height does not matter.
    const Case cases[] = {
        {"tap the third", {{'d', kC}, {'u', kC}}, "ABC", {"count 3", "fire C"}},
        {"drag from the third past the first",
         {{'d', kC}, {'m', kA}, {'m', leftOfFirst}, {'u', leftOfFirst}},
         "",
         {"count 3", "count 1", "count 0"}},
        {"drag to the fifth", {{'d', kC}, {'m', kE}, {'u', kE}}, "ABCDE", {"count 3", "count 5", "fire E"}},
        {"drag and cancel", {{'d', kC}, {'m', kE}, {'c', kE}}, "", {"count 3", "count 5", "count 0"}},
        {"lift on another item", {{'d', kB}, {'u', kD}}, "AB", {"count 2"}},
        {"drag above the items keeps the gauge", {{'d', kB}, {'m', {120, 200}}, {'u', {120, 200}}}, "AB",
         {"count 2", "fire B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen().removeAllChildren();
        auto items = makeItems(5);
        auto menu = VNSlideMenu::createWithArray(raw(items));
        EXPECT_EQ(menu->getSelectedCount(), 0);
        menu->setSlideDelegate(this);
        screen().addChild(menu.get());
        // Cleared after the set-up, so the row compares only what its own touches caused.
        timeline.clear();
        play(c.steps);
        EXPECT_EQ(lit(items), c.lit);
        EXPECT_EQ(timeline, c.fired);
        // The gauge lights items from the first without gaps, so the number of letters equals the
        // count: "ABC" goes with 3.
        EXPECT_EQ(menu->getSelectedCount(), static_cast<int>(c.lit.size()));
    }
}

TEST_F(MenuWidgetTest, SlideMenuCountReportsEveryTimeAndToItemOnlyOnAChange)
{
    auto items = makeItems(5);
    auto menu = VNSlideMenu::createWithArray(raw(items));
    menu->setSlideDelegate(this);
    menu->setSelectedCount(2);
    menu->setSelectedCount(2);
    EXPECT_EQ(lit(items), "AB");
    // The second item means a count of 2, which is already set, so this call adds no entry. The
    // fourth item then reports 4 and null reports 0, which makes four entries from five calls.
    menu->setSelectedToItem(items[1].get());
    menu->setSelectedToItem(items[3].get());
    menu->setSelectedToItem(nullptr);
    EXPECT_EQ(timeline, (std::vector<std::string>{"count 2", "count 2", "count 4", "count 0"}));
}

TEST_F(MenuWidgetTest, SelectLabelShowsItsPlateOnlyWhileSelected)
{
    writePicture("plate.pg", 30, 30, {255, 255, 255, 255});
    // The zero minimum lets the text decide the plate's size; the large one takes over on each
    // axis where it exceeds the text, giving (600 + 40) * 0.5 = 320 by (120 + 30) * 0.5 = 75.
    for (Size minimum : {Size(0, 0), Size(600, 120)}) {
        SCOPED_TRACE(minimum.width);
        auto item = VNMenuItemSelectLabel::createItemWithText("設定", "testFont.fnt", 0.5f, minimum, "plate.pg",
                                                              nullptr, Rect(10, 10, 10, 10), 180);
        ASSERT_TRUE(item);
        LabelBMFont* label = item->getLabel();
        const Size text = label->getContentSize();
        const Size plate((std::max(minimum.width, text.width) + 40) * 0.5f,
                         (std::max(minimum.height, text.height) + 30) * 0.5f);
        EXPECT_NEAR(item->getPlateSize().width, plate.width, 1e-3);
        EXPECT_NEAR(item->getPlateSize().height, plate.height, 1e-3);
        EXPECT_FLOAT_EQ(item->getScale(), 0.375f);
        // The label undoes the item's own scale: 0.5 * 2.6666667 * 0.375 is 0.5, so the text shows
        // at the scale that was asked for.
        EXPECT_NEAR(label->getScale(), 0.5f * 2.6666667f, 1e-5);
        EXPECT_EQ(label->getColor(), Color3B::black());
        EXPECT_EQ(label->getPosition(), Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2));

        auto* normal = dynamic_cast<VNStretchSprite*>(item->getNormalImage());
        auto* selected = dynamic_cast<VNStretchSprite*>(item->getSelectedImage());
        // Both casts are checked here because the lines below dereference them.
        ASSERT_TRUE(normal && selected);
        EXPECT_EQ(normal->getOpacity(), 0);
        EXPECT_EQ(selected->getOpacity(), 180);
        EXPECT_EQ(selected->getContentSize(), item->getContentSize());
        EXPECT_FALSE(selected->isVisible());
        // Selecting swaps which of the two plates is visible, so the one at opacity 180 appears
        // only now.
        item->selected();
        EXPECT_TRUE(selected->isVisible());
        EXPECT_FALSE(normal->isVisible());
    }
    // A plate that cannot be loaded gives no item at all, not a label without its plate.
    EXPECT_FALSE(VNMenuItemSelectLabel::createItemWithText("設定", "testFont.fnt", 0.5f, {}, "missing.pg", nullptr,
                                                           Rect(10, 10, 10, 10), 180));
}
