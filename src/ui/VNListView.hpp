// VNListView: what VNTableView and VNCollectionView share: a SelectiveScroll that is its own
// delegate, rows of varying height each split into equal columns (cell index = row × columns +
// column), built all at once on every reload (no reuse, no lazy creation) with the scroll position
// kept. An empty cell keeps its slot, and the cells list holds only the cells that exist, so
// cellForRow(i) counts created cells. Selection never deselects other cells: a screen that wants
// one selected cell calls deselectAll().
#pragma once

#include "ui/SelectiveScroll.hpp"

#include <algorithm>
#include <vector>

template <class Cell>
class VNListView : public SelectiveScroll, public SelectiveScrollDelegate {
public:
    bool init()
    {
        if (!SelectiveScroll::init()) return false;
        setDelegate(this);
        setBoundingEffectKind(BoundingEffectExponential);
        clipToBounds(true);
        return true;
    }

    // Element i of the created cells, or null.
    Cell* cellForRow(int index) const
    {
        if (index < 0 || index >= static_cast<int>(m_cells.size())) return nullptr;
        return m_cells[static_cast<std::size_t>(index)].get();
    }
    const std::vector<engine::RefPtr<Cell>>& getCells() const { return m_cells; }
    void selectRow(int index)
    {
        if (Cell* cell = cellForRow(index)) cell->setSelected(true);
    }
    void deselectRow(int index)
    {
        if (Cell* cell = cellForRow(index)) cell->setSelected(false);
    }
    void deselectAll()
    {
        for (auto& cell : m_cells) cell->setSelected(false);
    }

    bool isLayerSelected(engine::Node* node, SelectiveScroll*) override
    {
        auto* cell = dynamic_cast<Cell*>(node);
        return cell && cell->isHighlighted();
    }
    void selectiveScrollHighlightLayer(bool highlight, engine::Node* node, SelectiveScroll*) override
    {
        if (auto* cell = dynamic_cast<Cell*>(node)) cell->setHighlighted(highlight);
    }

protected:
    VNListView() = default;

    // Rebuilds the content: `rows` rows of heightOf(row) points from the top down, each split
    // into `columns` cells made by cellAt(index) (null leaves the slot empty). Negative counts and
    // heights read as 0. Each cell is one point shorter than its slot, and `columnGap` narrower.
    template <class HeightOf, class CellAt>
    void rebuild(int rows, int columns, float columnGap, HeightOf heightOf, CellAt cellAt)
    {
        m_cells.clear();
        getScrollLayer()->removeAllChildren();
        rows = std::max(0, rows);
        columns = std::max(0, columns);

        std::vector<float> heights(static_cast<std::size_t>(rows));
        float total = 0;
        for (int row = 0; row < rows; ++row) {
            heights[static_cast<std::size_t>(row)] = std::max(0.0f, heightOf(row));
            total += heights[static_cast<std::size_t>(row)];
        }
        total = sizeContentForRows(total);

        const float columnWidth = columns > 0 ? getContentSize().width / static_cast<float>(columns) : 0;
        float top = total;
        for (int row = 0; row < rows; ++row) {
            const float height = heights[static_cast<std::size_t>(row)];
            for (int column = 0; column < columns; ++column) {
                engine::RefPtr<Cell> cell = cellAt(row * columns + column);
                if (!cell) continue;
                cell->setAnchorPoint({0, 1});
                cell->setPosition(static_cast<float>(column) * columnWidth, top);
                // The slot's last point is the gap under the row.
                cell->setContentSize({std::max(0.0f, columnWidth - columnGap), std::max(0.0f, height - 1)});
                getScrollLayer()->addChild(cell.get());
                m_cells.push_back(cell);
            }
            top -= height;
        }
    }

    // The cell a tap landed on, now selected; null for any other node.
    Cell* selectTapped(engine::Node* node)
    {
        auto* cell = dynamic_cast<Cell*>(node);
        if (cell) cell->setSelected(true);
        return cell;
    }

private:
    std::vector<engine::RefPtr<Cell>> m_cells;
};
