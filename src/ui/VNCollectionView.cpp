/*
 * Fills a grid of cells from the data source and passes taps and long taps on to the row delegate
 * as one flat cell index.
 */
#include "ui/VNCollectionView.hpp"

engine::RefPtr<VNCollectionView> VNCollectionView::create()
{
    return engine::adoptIfInit(new VNCollectionView(), &VNCollectionView::init);
}

void VNCollectionView::reloadData()
{
    // Without a data source the grid is 0 by 0; the lambdas below use the pointer unchecked, so
    // they rely on not being called then.
    const int rows = dataSource ? dataSource->numberRowOfCellsInCollectionView(this) : 0;
    const int columns = dataSource ? dataSource->numberColumnOfCellsInCollectionView(this) : 0;
    rebuild(
        rows, columns, 1, [this](int row) { return dataSource->cellHeightForRowAtIndex(this, row); },
        [this](int index) {
            engine::RefPtr<VNCollectionViewCell> cell = dataSource->cellForRowAndColumnAtIndex(this, index);
            // Stamped here because the selection callbacks below report this number; a null cell
            // is handed on as it is.
            if (cell) cell->setIndex(index);
            return cell;
        });
}

void VNCollectionView::selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll*)
{
    VNCollectionViewCell* cell = selectTapped(node);
    if (cell && rowDelegate) rowDelegate->didSelectRowAtIndex(this, cell->getIndex());
}

void VNCollectionView::selectiveScrollDidLongSelectLayer(engine::Node* node, SelectiveScroll*)
{
    VNCollectionViewCell* cell = selectTapped(node);
    if (cell && rowDelegate) rowDelegate->didLongSelectRowAtIndex(this, cell->getIndex());
}
