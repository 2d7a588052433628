// HelpScene: the help list. The rows of the help table under one category at a time: the four
// top categories (1, 2, 4, 5) are paged with the arrows, a row naming a category opens it as a
// sub-category (above 9; no arrows, back returns), every other row opens its help page, and two
// rows open the controls manual. A row's help number is its index in the whole table.
#pragma once

#include "engine/base/Value.hpp"
#include "shell/NavigationScene.hpp"
#include "ui/VNTableView.hpp"

#include <vector>

class HelpScene : public NavigationScene, public VNTableViewDataSource, public VNTableViewDelegate {
public:
    enum Tag { kTagCategoryTitle = 10, kTagTable = 11 };
    static constexpr float kRowHeight = 30;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<HelpScene> create();
    bool init();

    // The rows of `category` in table order, each with "番号" = its table index.
    static std::vector<engine::Value> categoryList(const engine::Value& table, int category);
    std::vector<engine::Value> getCategoryList() const;
    bool isSubCategory() const { return m_category > 9; }
    int getCategory() const { return m_category; }
    int getPreviousCategory() const { return m_previousCategory; }
    const std::vector<engine::Value>& getEntries() const { return m_entries; }
    VNTableView* getTable() const;

    void refresh();
    void onLeft();
    void onRight();
    void onBack() override;

    int numberOfCellsInTableView(VNTableView* view) override;
    float cellHeightForRowAtIndex(VNTableView* view, int row) override;
    engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView* view, int row) override;
    void didSelectRowAtIndex(VNTableView* view, int row) override;

protected:
    HelpScene() = default;

private:
    int m_category = 1;
    int m_previousCategory = -1;
    std::vector<engine::Value> m_entries;
};
