/*
 * Keeps cells only for the rows that overlap the window of the scroll view. reloadData() must run
 * before anything shows: it measures the rows into m_rowStarts and m_rowHeights, sets the first
 * offset and fills the view. From then on each reported scroll reaches updateCellsInView(), which
 * moves departed cells to m_freeCells and asks the data source for the rows that came in. Touches
 * go to the scroll view first, and its drag flag decides whether the held cell is touched or
 * merely released.
 */
#include "engine/scene/TableView.hpp"

#include "engine/base/Log.hpp"
#include "engine/input/Touch.hpp"

#include <algorithm>

namespace engine {

RefPtr<TableViewCell> TableViewCell::create() { return adoptIfInit(new TableViewCell(), &TableViewCell::init); }

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, const Size& viewSize)
{
    return adoptIfInit(new TableView(), &TableView::initWithDataSource, dataSource, viewSize);
}

bool TableView::initWithDataSource(TableViewDataSource* dataSource, const Size& viewSize)
{
    if (!dataSource) {
        log("[Error] -- table view: no data source, no table made");
        return false;
    }
    if (!initWithViewSize(viewSize, nullptr)) return false;
    m_dataSource = dataSource;
    setDirection(Direction::Vertical);
    return true;
}

void TableView::setVerticalFillOrder(FillOrder order)
{
    if (m_fillOrder == order) return;
    m_fillOrder = order;
    reloadData();
}

void TableView::measureRows()
{
    const unsigned count = m_dataSource->numberOfCellsInTableView(this);
    // The starts hold one entry more than the heights, the last being the total: heights 40 and 60
    // give 0, 40, 100. Negative heights count as 0, which keeps the starts sorted for the search
    // in rowAt().
    m_rowStarts.assign(1, 0);
    m_rowHeights.clear();
    float width = getViewSize().width;
    for (unsigned i = 0; i < count; ++i) {
        const Size size = m_dataSource->tableCellSizeForIndex(this, i);
        m_rowHeights.push_back(std::max(0.0f, size.height));
        m_rowStarts.push_back(m_rowStarts.back() + m_rowHeights.back());
        width = std::max(width, size.width);
    }
    getContainer()->setContentSize(Size(width, m_rowStarts.back()));
}

// With starts 0, 40, 100, row 0 has its bottom at 0 when filling up, and at 100 − 40 = 60 from the
// top down.
float TableView::rowBottom(unsigned idx) const
{
    if (m_fillOrder == FillOrder::BottomUp) return m_rowStarts[idx];
    return m_rowStarts.back() - m_rowStarts[idx + 1];
}

// With starts 0, 40, 100 in a top-down table, y = 70 lies 30 from the top and gives row 0. The
// total is left out of the search, so y = 0, at distance 100, still gives the last row, 1.
unsigned TableView::rowAt(float containerY) const
{
    const float total = m_rowStarts.back();
    if (m_rowHeights.empty() || containerY < 0 || containerY >= total) return TableViewCell::kNoIndex;
    const float fromStart = m_fillOrder == FillOrder::BottomUp ? containerY : total - containerY;
    // The last start at or before the point.
    auto it = std::upper_bound(m_rowStarts.begin(), m_rowStarts.end() - 1, fromStart);
    return static_cast<unsigned>(std::distance(m_rowStarts.begin(), it) - 1);
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const
{
    for (const auto& cell : m_cellsInView)
        if (cell->getIdx() == idx) return cell.get();
    return nullptr;
}

RefPtr<TableViewCell> TableView::dequeueCell()
{
    if (m_freeCells.empty()) return nullptr;
    RefPtr<TableViewCell> cell = m_freeCells.front();
    m_freeCells.pop_front();
    return cell;
}

void TableView::showCell(unsigned idx)
{
    RefPtr<TableViewCell> cell = m_dataSource->tableCellAtIndex(this, idx);
    // A row without a cell is not entered in m_cellsInView, so the next update asks the data
    // source for it again.
    if (!cell) {
        log("[Error] -- table view: no cell for row %u, the row stays empty", idx);
        return;
    }
    cell->setIdx(idx);
    cell->setAnchorPoint({0, 0});
    cell->setPosition(0, rowBottom(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParent(false);
        getContainer()->addChild(cell.get());
    }
    // Index, position and parent are set by now, so the cell can use them in its layout.
    cell->needsLayout();
    m_cellsInView.push_back(cell);
}

void TableView::updateCellsInView()
{
    // The flag stops a scroll report raised during the update from changing m_cellsInView while it
    // is being walked. Empty starts mean that no rows have been measured yet.
    if (m_updating || m_rowStarts.empty()) return;
    m_updating = true;
    // The part of the container the view shows.
    const float low = -getContentOffset().y;
    const float high = low + getViewSize().height;
    auto inView = [&](unsigned idx) {
        const float bottom = rowBottom(idx);
        // Rows that merely touch an edge are out: with the window from 150 to 250, a row from 100
        // to 150 is not shown.
        return bottom < high && bottom + m_rowHeights[idx] > low;
    };
    for (auto it = m_cellsInView.begin(); it != m_cellsInView.end();) {
        if (inView((*it)->getIdx())) {
            ++it;
            continue;
        }
        if (*it == m_touchedCell) releaseTouchedCell(false);
        (*it)->removeFromParent(true);
        (*it)->reset();
        m_freeCells.push_back(*it);
        it = m_cellsInView.erase(it);
    }
    // Departed cells are queued before this loop, so the data source can reuse them for the rows
    // that come in during the same pass.
    for (unsigned idx = 0; idx < m_rowHeights.size(); ++idx)
        if (inView(idx) && !cellAtIndex(idx)) showCell(idx);
    m_updating = false;
}

void TableView::reloadData()
{
    releaseTouchedCell(false);
    for (const auto& cell : m_cellsInView) {
        cell->removeFromParent(true);
        cell->reset();
        m_freeCells.push_back(cell);
    }
    m_cellsInView.clear();
    measureRows();
    // The first rows in view: the top for a top-down table, the bottom for one that fills up.
    m_updating = true;
    setContentOffset(m_fillOrder == FillOrder::TopDown ? minContainerOffset() : Vec2(0, 0));
    m_updating = false;
    // Called directly because setContentOffset() reports nothing when the offset is unchanged, and
    // the flag held back the update when it did report.
    updateCellsInView();
}

void TableView::scrollViewDidScroll()
{
    updateCellsInView();
    ScrollView::scrollViewDidScroll();
}

void TableView::releaseTouchedCell(bool touched)
{
    // The member is emptied before the delegate is called, so a reload from inside the callback
    // finds no touched cell and notifies nobody twice. The local reference keeps the cell alive
    // through both calls.
    RefPtr<TableViewCell> cell = std::move(m_touchedCell);
    m_touchedCell = nullptr;
    if (!cell || !m_delegate) return;
    m_delegate->tableCellUnhighlight(this, cell.get());
    if (touched) m_delegate->tableCellTouched(this, cell.get());
}

bool TableView::touchBegan(Touch* touch)
{
    if (!ScrollView::touchBegan(touch)) return false;
    m_touchBeganPoint = convertToNodeSpace(touch->getLocation());
    // The row is looked up in the container's coordinates, which move with the scroll, unlike the
    // touch point stored above.
    const unsigned row = rowAt(getContainer()->convertToNodeSpace(touch->getLocation()).y);
    m_touchedCell = row == TableViewCell::kNoIndex ? nullptr : cellAtIndex(row);
    if (m_touchedCell && m_delegate) m_delegate->tableCellHighlight(this, m_touchedCell.get());
    return true;
}

void TableView::touchMoved(Touch* touch)
{
    ScrollView::touchMoved(touch);
    if (m_touchedCell && isTouchMoved()) releaseTouchedCell(false);
}

void TableView::touchEnded(Touch* touch)
{
    // The delegate may reload or leave the screen: the touch is done with the table first.
    const bool tapped = !isTouchMoved();
    ScrollView::touchEnded(touch);
    releaseTouchedCell(tapped);
}

void TableView::touchCancelled(Touch* touch)
{
    ScrollView::touchCancelled(touch);
    releaseTouchedCell(false);
}

} // namespace engine
