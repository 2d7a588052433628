// VNTableView: one column of rows of varying height on a SelectiveScroll, which it is its own
// delegate for. Rows run from the top of the content downwards, each one point shorter than its
// slot. Every reload builds every row at once (no reuse, no lazy creation) and keeps the scroll
// position; a row the data source leaves empty keeps its slot, and `cells` holds only the rows
// that exist, so cellForRow(i) counts created cells, not rows.
// Selection never deselects other rows: a screen that wants one selected row calls deselectAll().
#pragma once

#include "ui/SelectiveScroll.hpp"
#include "ui/VNTableViewCell.hpp"

#include <vector>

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

class VNTableView : public SelectiveScroll, public SelectiveScrollDelegate {
public:
    static engine::RefPtr<VNTableView> create();
    bool init();

    // Borrowed; screens assign them before the first reload.
    VNTableViewDataSource* dataSource = nullptr;
    VNTableViewDelegate* rowDelegate = nullptr;

    // Negative counts and heights read as 0.
    void reloadData();
    // Element i of the created cells, or null.
    VNTableViewCell* cellForRow(int index) const;
    const std::vector<engine::RefPtr<VNTableViewCell>>& getCells() const { return m_cells; }
    void selectRow(int index);
    void deselectRow(int index);
    void deselectAll();

    bool isLayerSelected(engine::Node* node, SelectiveScroll* sender) override;
    void selectiveScrollHighlightLayer(bool highlight, engine::Node* node, SelectiveScroll* sender) override;
    void selectiveScrollDidSelectLayer(engine::Node* node, SelectiveScroll* sender) override;

protected:
    VNTableView() = default;

private:
    std::vector<engine::RefPtr<VNTableViewCell>> m_cells;
};
