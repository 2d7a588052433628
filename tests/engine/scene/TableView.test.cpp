// The table view over a recording data source and delegate: rows in order from the top, cells in
// view only and reused, row sizes per index, and what a touch tells the delegate.
#include "support/InputTestSupport.hpp"
#include "support/EngineTestSupport.hpp"

#include "engine/scene/TableView.hpp"

using namespace engine;
using enginetest::screenOf;

namespace {
// One object serves as both data source and delegate. The heights vector fixes the number of rows
// and their sizes, events keeps the delegate calls in the order they came, and made goes up only
// when no cell could be reused, so a test can tell a recycled cell from a new one.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(std::vector<float> rowHeights) : heights(std::move(rowHeights)) {}
    // The index goes into heights unchecked, so it must be below the count that
    // numberOfCellsInTableView gives.
    Size tableCellSizeForIndex(TableView*, unsigned idx) override { return {270, heights[idx]}; }
    RefPtr<TableViewCell> tableCellAtIndex(TableView* table, unsigned idx) override
    {
        RefPtr<TableViewCell> cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        // Set on new and reused cells alike, since a dequeued cell may come from a row of another
        // height.
        cell->setContentSize({270, heights[idx]});
        return cell;
    }
    unsigned numberOfCellsInTableView(TableView*) override { return static_cast<unsigned>(heights.size()); }
    void tableCellTouched(TableView*, TableViewCell* cell) override
    {
        events.push_back("touched " + std::to_string(cell->getIdx()));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override
    {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override
    {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }

    std::vector<float> heights;
    std::vector<std::string> events;
    int made = 0;
};

class TableViewTest : public enginetest::EngineTest {
protected:
    // A 270 × 200 view with its bottom-left corner at (0, 40).
    TableView* makeTable(Rows& rows, TableView::FillOrder order = TableView::FillOrder::TopDown)
    {
        m_scene = Scene::create();
        start(m_scene);
        m_table = TableView::create(&rows, {270, 200});
        m_table->setDelegate(&rows);
        m_table->setPosition(0, 40);
        // The delegate and the fill order are set before reloadData, so the first layout already
        // uses them.
        m_table->setVerticalFillOrder(order);
        m_table->reloadData();
        m_scene->addChild(m_table.get());
        m_table->setTouchEnabled(true);
        enginetest::runFrames(1);
        return m_table.get();
    }
    // Takes the cell's own origin to world space, so the view's 40 point offset is included: a row
    // resting on the view's lower edge gives 40, not 0.
    static float worldBottom(TableViewCell* cell) { return cell->convertToWorldSpace({0, 0}).y; }
    static std::vector<unsigned> shownRows(TableView* table)
    {
        std::vector<unsigned> rows;
        for (const auto& cell : table->getCellsInView()) rows.push_back(cell->getIdx());
        // Sorted so that the comparison rests on which rows are shown, not on the order in which
        // the table holds them.
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    RefPtr<Scene> m_scene;
    RefPtr<TableView> m_table;
};
} // namespace

TEST_F(TableViewTest, TopDownPutsRowZeroAtTheTopAndMakesOnlyTheCellsInView)
{
    Rows rows(std::vector<float>(10, 50));
    TableView* table = makeTable(rows);
    EXPECT_EQ(shownRows(table), (std::vector<unsigned>{0, 1, 2, 3}));
    // The view's top is 40 + 200 = 240, so row 0 ends at 190 and row 3 at 240 - 4 × 50 = 40,
    // exactly the lower edge. Row 4 would only touch that edge and must not get a cell.
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(0)), 240 - 50);
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(3)), 40);
    EXPECT_EQ(rows.made, 4);

    // Down by two rows: the two that left are taken back for the two that came in.
    table->setContentOffset(table->getContentOffset() + Vec2(0, 100));
    EXPECT_EQ(shownRows(table), (std::vector<unsigned>{2, 3, 4, 5}));
    EXPECT_EQ(rows.made, 4);
    // Row 2 had its bottom at 240 - 150 = 90; the offset of 100 lifts it to 190, where row 0 was.
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(2)), 240 - 50);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(TableViewTest, RowsTakeTheirOwnHeightsAndContentShorterThanTheViewStaysAtTheTop)
{
    Rows rows({63.5f, 42.5f, 53.5f});
    TableView* table = makeTable(rows);
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(0)), 240 - 63.5f);
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(1)), 240 - 63.5f - 42.5f);
    // The three heights add up to 159.5, so the last row ends at 80.5 and the 40.5 points left
    // over stay empty below it.
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(2)), 240 - 159.5f);
}

TEST_F(TableViewTest, BottomUpStacksTheRowsFromTheFirstOneUp)
{
    Rows rows(std::vector<float>(6, 50));
    TableView* table = makeTable(rows, TableView::FillOrder::BottomUp);
    // Row 0 rests on the view's lower edge at 40 and row 1 starts at 90, so without scrolling the
    // first four rows fill the view here too.
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(0)), 40);
    EXPECT_FLOAT_EQ(worldBottom(table->cellAtIndex(1)) - worldBottom(table->cellAtIndex(0)), 50);
    EXPECT_EQ(shownRows(table), (std::vector<unsigned>{0, 1, 2, 3}));
}

TEST_F(TableViewTest, ATapHighlightsAndTouchesItsRowADragOnlyHighlights)
{
    Rows rows(std::vector<float>(10, 50));
    TableView* table = makeTable(rows);
    auto& touches = TouchDispatcher::shared();
    // Row 1 spans 140..190 on the screen.
    touches.handleTouchBegan(1, screenOf({30, 170}));
    // The began point is in the table's own coordinates: 170 on the screen less the view's offset
    // of 40 is 130.
    EXPECT_EQ(table->getTouchBeganPoint(), Vec2(30, 130));
    touches.handleTouchEnded(1, screenOf({30, 170}));
    // The highlight is taken off before the touch is reported, so a handler for the touch finds
    // the row already back to normal.
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 1", "unhighlight 1", "touched 1"}));

    rows.events.clear();
    touches.handleTouchBegan(1, screenOf({30, 220}));
    touches.handleTouchMoved(1, screenOf({30, 200}));
    touches.handleTouchMoved(1, screenOf({30, 180}));
    touches.handleTouchEnded(1, screenOf({30, 180}));
    // The finger goes down in row 0, which spans 190..240, and moves 40 points in two steps. That
    // makes it a drag, so the highlight is withdrawn and no touch follows.
    EXPECT_EQ(rows.events, (std::vector<std::string>{"highlight 0", "unhighlight 0"}));

    rows.events.clear();
    table->setTouchEnabled(false);
    // The same point gave three events above, so an empty list here comes from the disabled touch
    // and not from a missed row.
    enginetest::tap({30, 170});
    EXPECT_TRUE(rows.events.empty());
}
