// RoraziAlarmListScreen: the alarm tab: the add and delete buttons under the header and every
// stored alarm in a table (tag 99) with a scroll bar. Add opens the editor for a new alarm, a row
// the editor for that alarm (both slide in from the right), delete flips to the delete screen.
// With 20 alarms stored add is disabled, with none delete is; both keep the state they got when
// the screen was built. The host's reload (GameManager::reloadAlarmList) re-reads the rows.
#pragma once

#include "data/GameManager.hpp"
#include "engine/scene/TableView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "voiceclock/RoraziAlarmTblDto.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"

#include <vector>

class RoraziAlarmListScreen : public RoraziBaseScreen,
                              public engine::TableViewDataSource,
                              public engine::TableViewDelegate,
                              public ReloadableAlarmList {
public:
    static constexpr int kTag = 90;
    static constexpr int kTableTag = 99;
    static constexpr int kAddButtonTag = 1, kDeleteButtonTag = 2;
    static constexpr int kMaxAlarms = 20;
    static constexpr float kButtonScale = 0.3648649f;
    static constexpr std::uint8_t kDisabledDeleteOpacity = 180;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RoraziAlarmListScreen> create();
    bool init() override;

    void reloadList() override;
    void onClickAdd(engine::MenuItem* button);
    void onClickDelete(engine::MenuItem* button);

    engine::TableView* getTable() const { return m_table.get(); }
    VNMenuItemImage* getAddButton() const { return m_add.get(); }
    VNMenuItemImage* getDeleteButton() const { return m_delete.get(); }
    const std::vector<engine::RefPtr<RoraziAlarmTblDto>>& getAlarms() const { return m_alarms; }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;

protected:
    RoraziAlarmListScreen() : RoraziBaseScreen(kKindAlarmList) {}

private:
    std::vector<engine::RefPtr<RoraziAlarmTblDto>> m_alarms;
    engine::RefPtr<engine::TableView> m_table;
    engine::RefPtr<VNMenuItemImage> m_add, m_delete;
};
