// RoraziAlarmDeleteScreen: every alarm with a delete mark; touching a row marks or unmarks it,
// and delete (enabled while any row is marked) asks for confirmation, deletes the marked alarms,
// tells the host about each and flips back to the list. Cancel and back flip back unchanged.
#pragma once

#include "engine/scene/TableView.hpp"
#include "voiceclock/RoraziAlarmTblDto.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"

#include <vector>

class VNAlertView;

class RoraziAlarmDeleteScreen : public RoraziBaseScreen,
                                public engine::TableViewDataSource,
                                public engine::TableViewDelegate {
public:
    enum Tag { kTagDeleteButton = 1, kTagCancelButton = 2, kTagButtonMenu = 20, kTagTable = 99 };
    static constexpr float kButtonScale = 0.375f;
    static constexpr const char* kConfirmMessage = "選択したものを削除します。\nよろしいですか？";

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RoraziAlarmDeleteScreen> create();
    bool init() override;

    void onClickDelete(engine::MenuItem* button);
    void onClickOk(VNAlertView* alert);
    void onClickCancel(engine::MenuItem* button);
    void changeButtonState();

    engine::TableView* getTable() const { return m_table.get(); }
    engine::MenuItem* getButton(int tag) const;
    int getMarkedCount() const { return m_marked; }
    const std::vector<engine::RefPtr<RoraziAlarmTblDto>>& getAlarms() const { return m_alarms; }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

protected:
    RoraziAlarmDeleteScreen() : RoraziBaseScreen(kKindAlarmDelete) {}

private:
    std::vector<engine::RefPtr<RoraziAlarmTblDto>> m_alarms;
    engine::RefPtr<engine::TableView> m_table;
    int m_marked = 0;
};
