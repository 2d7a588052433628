// VNTableView: a VNListView of one column, each row as wide as the view; cell i is the i-th row
// that exists, not row i.
#pragma once

#include "ui/VNListView.hpp"
#include "ui/VNTableViewCell.hpp"

class VNTableView;

class VNTableViewDataSource {
public:
    virtual ~VNTableViewDataSource() = default;
    virtual int numberOfCellsInTableView(VNTableView* view) = 0;
    virtual float cellHeightForRowAtIndex(VNTableView* view, int row) = 0;
    // May be null: the row stays empty.
    virtual engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView* view, int row) = 0;
};

class VNTableViewDelegate {
public:
    virtual ~VNTableViewDelegate() = default;
    virtual void didSelectRowAtIndex(VNTableView* view, int row) = 0;
};

class VNTableView : public VNListView<VNTableViewCell> {
public:
    static engine::RefPtr<VNTableView> create();

    // Borrowed; screens assign them before the first reload.
    VNTableViewDataSource* dataSource = nullptr;
    VNTableViewDelegate* rowDelegate = nullptr;

    // Negative counts and heights read as 0.
    void reloadData();

    void selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll* sender) override;

protected:
    VNTableView() = default;
};
