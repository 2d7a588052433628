#include "ui/VNTableView.hpp"

#include <algorithm>

engine::RefPtr<VNTableView> VNTableView::create()
{
    return engine::adoptIfInit(new VNTableView(), &VNTableView::init);
}

bool VNTableView::init()
{
    if (!SelectiveScroll::init()) return false;
    setDelegate(this);
    setBoundingEffectKind(BoundingEffectExponential);
    clipToBounds(true);
    return true;
}

void VNTableView::reloadData()
{
    m_cells.clear();
    getScrollLayer()->removeAllChildren();

    const float width = getContentSize().width;
    const int count = dataSource ? std::max(0, dataSource->numberOfCellsInTableView(this)) : 0;
    std::vector<float> heights(static_cast<std::size_t>(count));
    float total = 0;
    for (int row = 0; row < count; ++row) {
        heights[static_cast<std::size_t>(row)] = std::max(0.0f, dataSource->cellHeightForRowAtIndex(this, row));
        total += heights[static_cast<std::size_t>(row)];
    }
    total = sizeContentForRows(total);

    float top = total;
    for (int row = 0; row < count; ++row) {
        const float height = heights[static_cast<std::size_t>(row)];
        if (engine::RefPtr<VNTableViewCell> cell = dataSource->cellForRowAtIndex(this, row)) {
            cell->setRow(row);
            cell->setAnchorPoint({0, 1});
            cell->setPosition(0, top);
            // The slot's last point is the gap under the row.
            cell->setContentSize({width, std::max(0.0f, height - 1)});
            getScrollLayer()->addChild(cell.get());
            m_cells.push_back(cell);
        }
        top -= height;
    }
}

VNTableViewCell* VNTableView::cellForRow(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_cells.size())) return nullptr;
    return m_cells[static_cast<std::size_t>(index)].get();
}

void VNTableView::selectRow(int index)
{
    if (VNTableViewCell* cell = cellForRow(index)) cell->setSelected(true);
}

void VNTableView::deselectRow(int index)
{
    if (VNTableViewCell* cell = cellForRow(index)) cell->setSelected(false);
}

void VNTableView::deselectAll()
{
    for (auto& cell : m_cells) cell->setSelected(false);
}

bool VNTableView::isLayerSelected(engine::Node* node, SelectiveScroll*)
{
    auto* cell = dynamic_cast<VNTableViewCell*>(node);
    return cell && cell->isHighlighted();
}

void VNTableView::selectiveScrollHighlightLayer(bool highlight, engine::Node* node, SelectiveScroll*)
{
    if (auto* cell = dynamic_cast<VNTableViewCell*>(node)) cell->setHighlighted(highlight);
}

void VNTableView::selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll*)
{
    auto* cell = dynamic_cast<VNTableViewCell*>(node);
    if (!cell) return;
    cell->setSelected(true);
    if (rowDelegate) rowDelegate->didSelectRowAtIndex(this, cell->getRow());
}
