#include "ui/VNCollectionView.hpp"

#include <algorithm>

engine::RefPtr<VNCollectionView> VNCollectionView::create()
{
    return engine::adoptIfInit(new VNCollectionView(), &VNCollectionView::init);
}

bool VNCollectionView::init()
{
    if (!SelectiveScroll::init()) return false;
    setDelegate(this);
    setBoundingEffectKind(BoundingEffectExponential);
    clipToBounds(true);
    return true;
}

void VNCollectionView::reloadData()
{
    m_cells.clear();
    getScrollLayer()->removeAllChildren();

    const float width = getContentSize().width;
    const int rows = dataSource ? std::max(0, dataSource->numberRowOfCellsInCollectionView(this)) : 0;
    const int columns = dataSource ? std::max(0, dataSource->numberColumnOfCellsInCollectionView(this)) : 0;
    std::vector<float> heights(static_cast<std::size_t>(rows));
    float total = 0;
    for (int row = 0; row < rows; ++row) {
        heights[static_cast<std::size_t>(row)] = std::max(0.0f, dataSource->cellHeightForRowAtIndex(this, row));
        total += heights[static_cast<std::size_t>(row)];
    }
    total = sizeContentForRows(total);

    const float columnWidth = columns > 0 ? width / static_cast<float>(columns) : 0;
    float top = total;
    for (int row = 0; row < rows; ++row) {
        const float height = heights[static_cast<std::size_t>(row)];
        for (int column = 0; column < columns; ++column) {
            const int index = row * columns + column;
            engine::RefPtr<VNCollectionViewCell> cell = dataSource->cellForRowAndColumnAtIndex(this, index);
            if (!cell) continue;
            cell->setIndex(index);
            cell->setAnchorPoint({0, 1});
            cell->setPosition(static_cast<float>(column) * columnWidth, top);
            cell->setContentSize({std::max(0.0f, columnWidth - 1), std::max(0.0f, height - 1)});
            getScrollLayer()->addChild(cell.get());
            m_cells.push_back(cell);
        }
        top -= height;
    }
}

VNCollectionViewCell* VNCollectionView::cellForRow(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_cells.size())) return nullptr;
    return m_cells[static_cast<std::size_t>(index)].get();
}

void VNCollectionView::selectRow(int index)
{
    if (VNCollectionViewCell* cell = cellForRow(index)) cell->setSelected(true);
}

void VNCollectionView::deselectRow(int index)
{
    if (VNCollectionViewCell* cell = cellForRow(index)) cell->setSelected(false);
}

void VNCollectionView::deselectAll()
{
    for (auto& cell : m_cells) cell->setSelected(false);
}

bool VNCollectionView::isLayerSelected(engine::Node* node, SelectiveScroll*)
{
    auto* cell = dynamic_cast<VNCollectionViewCell*>(node);
    return cell && cell->isHighlighted();
}

void VNCollectionView::selectiveScrollHighlightLayer(bool highlight, engine::Node* node, SelectiveScroll*)
{
    if (auto* cell = dynamic_cast<VNCollectionViewCell*>(node)) cell->setHighlighted(highlight);
}

void VNCollectionView::selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll*)
{
    auto* cell = dynamic_cast<VNCollectionViewCell*>(node);
    if (!cell) return;
    cell->setSelected(true);
    if (rowDelegate) rowDelegate->didSelectRowAtIndex(this, cell->getIndex());
}

void VNCollectionView::selectiveScrollDidLongSelectLayer(engine::Node* node, SelectiveScroll*)
{
    auto* cell = dynamic_cast<VNCollectionViewCell*>(node);
    if (!cell) return;
    cell->setSelected(true);
    if (rowDelegate) rowDelegate->didLongSelectRowAtIndex(this, cell->getIndex());
}
