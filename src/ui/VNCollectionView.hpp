// VNCollectionView: a grid on a SelectiveScroll, which it is its own delegate for: rows of varying
// height, each split into a fixed number of equal columns; cell index = row × columns + column.
// Reloading works as VNTableView's does (every cell built at once, empty cells keep their slot,
// each cell one point short of it on both axes). A long tap on a cell is reported as well.
#pragma once

#include "ui/SelectiveScroll.hpp"
#include "ui/VNCollectionViewCell.hpp"

#include <vector>

class VNCollectionView;

class VNCollectionViewDataSource {
public:
    virtual ~VNCollectionViewDataSource() = default;
    virtual int numberRowOfCellsInCollectionView(VNCollectionView* view) = 0;
    virtual int numberColumnOfCellsInCollectionView(VNCollectionView* view) = 0;
    virtual float cellHeightForRowAtIndex(VNCollectionView* view, int row) = 0;
    // index = row × columns + column. May be null: the slot stays empty.
    virtual engine::RefPtr<VNCollectionViewCell> cellForRowAndColumnAtIndex(VNCollectionView* view, int index) = 0;
};

class VNCollectionViewDelegate {
public:
    virtual ~VNCollectionViewDelegate() = default;
    virtual void didSelectRowAtIndex(VNCollectionView* view, int index) = 0;
    virtual void didLongSelectRowAtIndex(VNCollectionView* view, int index) = 0;
};

class VNCollectionView : public SelectiveScroll, public SelectiveScrollDelegate {
public:
    static engine::RefPtr<VNCollectionView> create();
    bool init();

    // Borrowed; screens assign them before the first reload.
    VNCollectionViewDataSource* dataSource = nullptr;
    VNCollectionViewDelegate* rowDelegate = nullptr;

    // Negative counts and heights read as 0.
    void reloadData();
    // Element i of the created cells, or null.
    VNCollectionViewCell* cellForRow(int index) const;
    const std::vector<engine::RefPtr<VNCollectionViewCell>>& getCells() const { return m_cells; }
    void selectRow(int index);
    void deselectRow(int index);
    void deselectAll();

    bool isLayerSelected(engine::Node* node, SelectiveScroll* sender) override;
    void selectiveScrollHighlightLayer(bool highlight, engine::Node* node, SelectiveScroll* sender) override;
    void selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll* sender) override;
    void selectiveScrollDidLongSelectLayer(engine::Node* node, SelectiveScroll* sender) override;

protected:
    VNCollectionView() = default;

private:
    std::vector<engine::RefPtr<VNCollectionViewCell>> m_cells;
};
