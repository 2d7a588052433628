// VNCollectionView: a VNListView grid with a fixed number of columns, each cell one point short of
// its slot on both axes. A long tap on a cell is reported as well.
#pragma once

#include "ui/VNCollectionViewCell.hpp"
#include "ui/VNListView.hpp"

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

class VNCollectionView : public VNListView<VNCollectionViewCell> {
public:
    static engine::RefPtr<VNCollectionView> create();

    // Borrowed; screens assign them before the first reload.
    VNCollectionViewDataSource* dataSource = nullptr;
    VNCollectionViewDelegate* rowDelegate = nullptr;

    // Negative counts and heights read as 0.
    void reloadData();

    void selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll* sender) override;
    void selectiveScrollDidLongSelectLayer(engine::Node* node, SelectiveScroll* sender) override;

protected:
    VNCollectionView() = default;
};
