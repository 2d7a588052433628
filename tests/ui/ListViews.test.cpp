// The list views' reloads and drawing, and the engine scroll views' bar: rows and grid cells laid
// out from the top, each one point short of its slot; empty rows keep their gap; the bars follow
// their formulas; the clip keeps rows outside the view off the screen, letterboxed too.
#include "WidgetTestSupport.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "ui/ScrollBar.hpp"
#include "ui/VNCollectionView.hpp"
#include "ui/VNTableView.hpp"

#include <functional>
#include <optional>

using namespace enginetest;
using engine::Vec2;

namespace {

const engine::Color4B kRed{255, 0, 0, 255}, kWhite{255, 255, 255, 255};

// Rows from a table of heights; a row listed in `empty` gets no cell. Each cell carries a red
// fill so that the drawing tests can see it.
class TableSource : public VNTableViewDataSource, public VNTableViewDelegate {
public:
    std::vector<float> heights;
    std::vector<int> empty;
    std::optional<int> count;   // none: as many as heights
    bool filled = false;
    std::vector<int> selected;

    int numberOfCellsInTableView(VNTableView*) override { return count ? *count : static_cast<int>(heights.size()); }
    float cellHeightForRowAtIndex(VNTableView*, int row) override { return heights[static_cast<std::size_t>(row)]; }
    engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView*, int row) override
    {
        if (std::find(empty.begin(), empty.end(), row) != empty.end()) return nullptr;
        auto cell = VNTableViewCell::create();
        if (filled) {
            auto fill = engine::LayerColor::create(kRed, 1000, heights[static_cast<std::size_t>(row)] - 1);
            cell->addChild(fill.get(), -1);
        }
        return cell;
    }
    void didSelectRowAtIndex(VNTableView*, int row) override { selected.push_back(row); }
};

class GridSource : public VNCollectionViewDataSource, public VNCollectionViewDelegate {
public:
    int rows = 3, columns = 4;
    float height = 60;
    std::vector<std::string> picks;
    void didSelectRowAtIndex(VNCollectionView*, int index) override { picks.push_back("select " + std::to_string(index)); }
    void didLongSelectRowAtIndex(VNCollectionView*, int index) override { picks.push_back("long " + std::to_string(index)); }
    int numberRowOfCellsInCollectionView(VNCollectionView*) override { return rows; }
    int numberColumnOfCellsInCollectionView(VNCollectionView*) override { return columns; }
    float cellHeightForRowAtIndex(VNCollectionView*, int) override { return height; }
    engine::RefPtr<VNCollectionViewCell> cellForRowAndColumnAtIndex(VNCollectionView*, int) override
    {
        return VNCollectionViewCell::create();
    }
};

class ListViewsTest : public uitest::WidgetTest {
protected:
    // A 200 × 100 table centred on the screen (its box: 140, 85 to 340, 185).
    engine::RefPtr<VNTableView> table(TableSource& source)
    {
        auto view = VNTableView::create();
        view->setContentSize({200, 100});
        view->setPosition(240, 135);
        view->dataSource = &source;
        view->rowDelegate = &source;
        screen().addChild(view.get());
        view->reloadData();
        view->scrollToTop();
        return view;
    }
    Grab drawScene()
    {
        engine::Scene* running = engine::Director::shared().getRunningScene();
        drawFrame([&](engine::Renderer& r) { running->visit(r, engine::VisitState{}); });
        return grab();
    }
};

} // namespace

TEST_F(ListViewsTest, AnEmptyRowKeepsItsGapAndTheCellsCountOnlyCreatedRows)
{
    TableSource source;
    source.heights = {40, 30, 50};
    source.empty = {1};
    auto view = table(source);
    ASSERT_EQ(view->getCells().size(), 2u);
    EXPECT_EQ(view->getScrollSize(), engine::Size(200, 120));
    EXPECT_TRUE(view->getScrollBar()->isVisible());
    VNTableViewCell* first = view->cellForRow(0);
    VNTableViewCell* third = view->cellForRow(1);
    EXPECT_EQ(third->getRow(), 2);
    EXPECT_EQ(first->getPosition(), Vec2(0, 120));
    EXPECT_EQ(third->getPosition(), Vec2(0, 50));   // under the 40 of row 0 and the 30 of the gap
    EXPECT_EQ(first->getContentSize(), engine::Size(200, 39));
    EXPECT_EQ(third->getContentSize(), engine::Size(200, 49));
    EXPECT_EQ(third->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(view->cellForRow(2), nullptr);
}

TEST_F(ListViewsTest, NegativeCountsAndHeightsReadAsZero)
{
    TableSource source;
    source.heights = {-20, 30};
    auto view = table(source);
    ASSERT_EQ(view->getCells().size(), 2u);
    EXPECT_EQ(view->cellForRow(0)->getContentSize().height, 0);
    EXPECT_EQ(view->cellForRow(1)->getPosition(), Vec2(0, 101));   // the -20 row took no room
    // A short list: one spare point over the view, the bar hidden.
    EXPECT_EQ(view->getScrollSize(), engine::Size(200, 101));
    EXPECT_FALSE(view->getScrollBar()->isVisible());
    source.count = -5;
    view->reloadData();
    EXPECT_TRUE(view->getCells().empty());
    EXPECT_EQ(view->getScrollSize(), engine::Size(200, 101));
}

TEST_F(ListViewsTest, GridCellsAreOnePointShortOfTheirSlotsAndIndexedRowByColumn)
{
    GridSource source;
    auto view = VNCollectionView::create();
    view->setContentSize({200, 100});
    view->dataSource = &source;
    screen().addChild(view.get());
    view->reloadData();
    ASSERT_EQ(view->getCells().size(), 12u);
    VNCollectionViewCell* cell = view->cellForRow(6);   // row 1, column 2
    EXPECT_EQ(cell->getIndex(), 6);
    EXPECT_EQ(cell->getPosition(), Vec2(100, 120));
    EXPECT_EQ(cell->getContentSize(), engine::Size(49, 59));

    // A tap selects a cell and a finger held for a second long-selects one; both are kept selected.
    view->setPosition(240, 135);   // its box: 140, 85 to 340, 185; row 0 at the top
    view->rowDelegate = &source;
    view->enableLongTap(true);
    view->scrollToTop();
    tap({165, 160});
    down({215, 160});
    frames(61);
    up({215, 160});
    EXPECT_EQ(source.picks, (std::vector<std::string>{"select 0", "long 1"}));
    EXPECT_TRUE(view->cellForRow(0)->isSelected());
    EXPECT_TRUE(view->cellForRow(1)->isSelected());

    source.columns = -1;
    view->reloadData();
    EXPECT_TRUE(view->getCells().empty());
}

TEST_F(ListViewsTest, TheBarFollowsTheVisibleShareOfTheList)
{
    TableSource source;
    source.heights = std::vector<float>(6, 50);
    auto view = table(source);
    struct Case {
        float offsetY;
        float barTop;
    };
    // 300 points of content in a 100-point view: a bar a third of the view, top (100) to bottom.
    for (Case c : std::vector<Case>{{-200, 100}, {-50, 50}, {0, 100.0f / 3}}) {
        SCOPED_TRACE(c.offsetY);
        view->scrollToPoint({0, c.offsetY});
        drawScene();
        EXPECT_FLOAT_EQ(view->getScrollBar()->getPositionX(), 200);
        EXPECT_NEAR(view->getScrollBar()->getPositionY(), c.barTop, 1e-3);
        EXPECT_FLOAT_EQ(view->getScrollBar()->getContentSize().height, 100.0f / 3);
        EXPECT_FLOAT_EQ(view->getScrollBar()->getContentSize().width, 3);
    }
}

TEST_F(ListViewsTest, TheAbsoluteBoxAddsTheBoxesOfEveryParent)
{
    auto outer = engine::Layer::create();
    outer->setPosition(30, 20);
    auto middle = engine::Node::create();
    middle->setContentSize({100, 100});
    middle->setAnchorPoint({0.5f, 0.5f});
    middle->setPosition(100, 60);   // its box starts at (50, 10)
    auto view = SelectiveScroll::create();
    view->setContentSize({80, 40});
    view->setPosition(60, 30);      // centred: its box starts at (20, 10)
    middle->addChild(view.get());
    outer->addChild(middle.get());
    screen().addChild(outer.get());
    EXPECT_EQ(view->absoluteBoundingBox(), engine::Rect(100, 40, 80, 40));
}

TEST_F(ListViewsTest, RowsOutsideTheViewAreNotDrawnAndSeparatorsAre)
{
    for (bool letterboxed : {false, true}) {
        SCOPED_TRACE(letterboxed ? "letterboxed" : "full frame");
        if (letterboxed) useScreen(480, 360, {480, 270});
        screen().removeAllChildren();
        TableSource source;
        source.heights = std::vector<float>(6, 40);
        source.filled = true;
        auto view = table(source);
        for (auto& cell : view->getCells()) {
            cell->setSeparatorColor({1, 1, 1, 1});
            cell->setSeparatorLeftInset(20);
            cell->setSeparatorRightInset(20);
        }
        const Grab g = drawScene();
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {240, 170}), kRed));
        // Rows run on below and beside the view: clipped away.
        EXPECT_EQ(pixelAtDesign(g, {240, 70}).r, 0);
        EXPECT_EQ(pixelAtDesign(g, {350, 170}).r, 0);
        // Row 0 covers 146–185 and its one-point gap 145–146: the separator runs along its
        // bottom edge from 20 points in to 20 points before the end.
        auto whiteNear = [&](float x) {
            for (float y = 144.5f; y <= 147.5f; y += 0.5f)
                if (colorNear(pixelAtDesign(g, {x, y}), kWhite, 40)) return true;
            return false;
        };
        EXPECT_TRUE(whiteNear(240));
        EXPECT_FALSE(whiteNear(150));
    }
}

TEST_F(ListViewsTest, ATapSelectsTheRowThroughTheRowDelegateAndShowsItsSelectImage)
{
    TableSource source;
    source.heights = std::vector<float>(3, 50);
    auto view = table(source);
    for (auto& cell : view->getCells()) cell->setSelectImageWithPath("in/common/setting_active_bg.pg");
    VNTableViewCell* second = view->cellForRow(1);
    ASSERT_TRUE(second->getSelectImage());
    EXPECT_FALSE(second->getSelectImage()->isVisible());
    // Row 1 covers y 85–135 (the list's first 100 points of 150 are shown, top at 185).
    down({240, 110});
    EXPECT_TRUE(second->isHighlighted());
    EXPECT_TRUE(second->getSelectImage()->isVisible());
    up({240, 110});
    EXPECT_EQ(source.selected, (std::vector<int>{1}));
    EXPECT_TRUE(second->isSelected());
    EXPECT_FALSE(second->isHighlighted());
    EXPECT_TRUE(second->getSelectImage()->isVisible());
    view->deselectAll();
    EXPECT_FALSE(second->getSelectImage()->isVisible());
}

TEST_F(ListViewsTest, CellChildrenSitAtTheirEdgePoints)
{
    auto cell = VNTableViewCell::create();
    cell->setTextEdgePoint({10, 2});
    cell->setIconEdgePoint({4, 0});
    cell->setAccessoryEdgePoint({-6, 1});
    cell->setIconImageWithPath("in/history/talk_history_buble.pg");
    cell->setIconImageWithPath("no/such/icon.pg");   // leaves no icon
    EXPECT_EQ(cell->getIconImage(), nullptr);
    cell->setIconImageWithPath("in/history/talk_history_buble.pg");
    auto accessory = engine::Node::create();
    cell->setAccessoryNode(accessory.get());
    cell->setContentSize({200, 40});
    ASSERT_TRUE(cell->getTextLabel());
    EXPECT_EQ(cell->getTextLabel()->getPosition(), Vec2(10, 22));
    EXPECT_EQ(cell->getIconImage()->getPosition(), Vec2(4, 20));
    EXPECT_EQ(accessory->getPosition(), Vec2(194, 21));
    EXPECT_EQ(accessory->getAnchorPoint(), Vec2(1, 0.5f));

    auto grid = VNCollectionViewCell::create();
    grid->setImageWithPath("in/history/talk_history_buble.pg");
    grid->setSubTextLabel("No.3");
    grid->setContentSize({100, 60});
    EXPECT_EQ(grid->getImage()->getPosition(), Vec2(50, 30));
    EXPECT_EQ(grid->getSubTextLabel()->getPosition(), Vec2(90, 5));
}

TEST_F(ListViewsTest, TheEngineScrollBarSlidesAlongTheWindowAndHidesWhenNothingScrolls)
{
    auto view = engine::ScrollView::create({200, 100});
    view->getContainer()->setContentSize({200, 400});
    screen().addChild(view.get());
    auto bar = ScrollBar::create(view.get(), 1);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getParent(), view->getContainer());
    EXPECT_EQ(bar->getTag(), ScrollBar::kTag);
    EXPECT_FLOAT_EQ(bar->getBarLength(), 25);   // 100 × 100 / 400
    EXPECT_EQ(bar->getContentSize(), engine::Size(5, 25));
    struct Case {
        float offsetY;
        float barY;   // centre, in the container
    };
    // Top of the list (offset −300): the bar's top touches the window's top (container y 400).
    for (Case c : std::vector<Case>{{-300, 400 - 12.5f}, {0, 12.5f}, {-150, 150 + 50}}) {
        SCOPED_TRACE(c.offsetY);
        view->setContentOffset({0, c.offsetY});
        bar->Refresh();
        EXPECT_NEAR(bar->getPositionY(), c.barY, 1e-3);
        EXPECT_FLOAT_EQ(bar->getPositionX(), 200 - 2.5f);
    }
    // Content exactly as long as the view: hidden, and no division by zero.
    view->getContainer()->setContentSize({200, 100});
    view->setContentOffset({0, 0});
    bar->Refresh();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getPosition(), Vec2(197.5f, 50));

    auto across = engine::ScrollView::create({100, 50});
    across->getContainer()->setContentSize({400, 50});
    auto horizontal = ScrollBar::create(across.get(), 3);
    ASSERT_TRUE(horizontal);
    EXPECT_EQ(horizontal->getContentSize(), engine::Size(25, 10));
    EXPECT_EQ(horizontal->getPosition(), Vec2(12.5f, 5));   // at the left end
    EXPECT_FALSE(ScrollBar::create(across.get(), 7));
}
