// TableView: a vertical list of cells in a scroll view. The data source says how many cells there
// are, how big each is and makes the cell of an index; only the cells in view exist, and one that
// scrolls out goes to a queue the data source can take it back from (dequeueCell). Rows are laid
// out top-down (row 0 at the top) or bottom-up. A touch that does not become a drag touches the
// cell it began on: the delegate hears highlight when it goes down, unhighlight when it lifts or
// drags away, and touched when it lifts without dragging.
#pragma once

#include "engine/scene/ScrollView.hpp"

#include <deque>
#include <limits>
#include <vector>

namespace engine {

class TableView;

// One row. The table places it (its bottom-left corner at the row's place in the container),
// gives it its index and then calls needsLayout(), where the cell lays out its parts.
class TableViewCell : public Node {
public:
    static constexpr unsigned kNoIndex = std::numeric_limits<unsigned>::max();
    static RefPtr<TableViewCell> create();
    bool init() { return true; }

    unsigned getIdx() const { return m_idx; }
    void setIdx(unsigned idx) { m_idx = idx; }
    // Back in the queue: no index until it is used again.
    void reset() { m_idx = kNoIndex; }
    virtual void needsLayout() {}

protected:
    TableViewCell() = default;

private:
    unsigned m_idx = kNoIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, unsigned idx) = 0;
    // A cell for the index: a new one, or one taken back with table->dequeueCell().
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

class TableView : public ScrollView {
public:
    enum class FillOrder { TopDown, BottomUp };

    // The data source (and the delegate) are borrowed: they outlive the table.
    static RefPtr<TableView> create(TableViewDataSource* dataSource, const Size& viewSize);
    bool initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize);

    void setDelegate(TableViewDelegate* delegate) { m_delegate = delegate; }
    void setVerticalFillOrder(FillOrder order);
    FillOrder getVerticalFillOrder() const { return m_fillOrder; }

    // Asks the data source again for everything and shows the first rows.
    void reloadData();
    // The cell of a row in view, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    // A cell that scrolled out, for reuse; null when none waits.
    RefPtr<TableViewCell> dequeueCell();
    const std::vector<RefPtr<TableViewCell>>& getCellsInView() const { return m_cellsInView; }

    // Where the present (or last) touch began, in the table's own coordinates.
    const Vec2& getTouchBeganPoint() const { return m_touchBeganPoint; }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    TableView() = default;
    void scrollViewDidScroll() override;

private:
    // The bottom of each row in the container, and the container's height.
    void measureRows();
    float rowBottom(unsigned idx) const;
    // The row under a point of the container, or kNoIndex.
    unsigned rowAt(float containerY) const;
    void showCell(unsigned idx);
    void updateCellsInView();
    void releaseTouchedCell(bool touched);

    TableViewDataSource* m_dataSource = nullptr;   // borrowed
    TableViewDelegate* m_delegate = nullptr;       // borrowed
    FillOrder m_fillOrder = FillOrder::BottomUp;
    std::vector<float> m_rowStarts;   // from the first row's far edge: row i spans [starts[i], starts[i+1])
    std::vector<float> m_rowHeights;
    std::vector<RefPtr<TableViewCell>> m_cellsInView;
    std::deque<RefPtr<TableViewCell>> m_freeCells;
    RefPtr<TableViewCell> m_touchedCell;
    Vec2 m_touchBeganPoint;
    bool m_updating = false;
};

} // namespace engine
