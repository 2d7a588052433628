/*
 * Fills the list view from the data source on reload and turns a tap on a cell back into a row
 * number for the delegate.
 */
#include "ui/VNTableView.hpp"

engine::RefPtr<VNTableView> VNTableView::create()
{
    return engine::adoptIfInit(new VNTableView(), &VNTableView::init);
}

void VNTableView::reloadData()
{
    const int count = dataSource ? dataSource->numberOfCellsInTableView(this) : 0;
    rebuild(
        count, 1, 0, [this](int row) { return dataSource->cellHeightForRowAtIndex(this, row); },
        [this](int row) {
            engine::RefPtr<VNTableViewCell> cell = dataSource->cellForRowAtIndex(this, row);
            // The cell carries its row because null rows are skipped: if row 1 is null, row 2
            // still reports 2.
            if (cell) cell->setRow(row);
            return cell;
        });
}

void VNTableView::selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll*)
{
    VNTableViewCell* cell = selectTapped(node);
    if (cell && rowDelegate) rowDelegate->didSelectRowAtIndex(this, cell->getRow());
}
