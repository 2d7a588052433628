// RoraziGalleryTableView: the gallery grid's table, which tells where its present touch began in
// its own coordinates (the grid picks the column from the x).
#pragma once

#include "engine/scene/TableView.hpp"

class RoraziGalleryTableView : public engine::TableView {
public:
    static engine::RefPtr<RoraziGalleryTableView> create(engine::TableViewDataSource* dataSource,
                                                         const engine::Size& viewSize);
    float getTouchPointX() const { return getTouchBeganPoint().x; }
    float getTouchPointY() const { return getTouchBeganPoint().y; }

protected:
    RoraziGalleryTableView() = default;
};
