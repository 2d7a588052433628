// RoraziAlamSelectCharacter: the alarm voice's character picker, pushed over the editor: one row
// per character with its open voices out of its total and the mark on the character chosen now.
// Characters the story has not opened yet (5, 6) show their mask and do not react. Choosing one
// replaces the picker with that character's voice picker; back pops to the editor.
#pragma once

#include "engine/scene/TableView.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"

class RoraziAlamSelectCharacter : public RoraziBaseScreen,
                                  public engine::TableViewDataSource,
                                  public engine::TableViewDelegate {
public:
    static constexpr int kTableTag = 99;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RoraziAlamSelectCharacter> create();
    bool init() override;

    // The character's voice total: 106, or 100 for the last character.
    static int getSoundCount(int characterIndex);
    engine::TableView* getTable() const { return m_table.get(); }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;

protected:
    RoraziAlamSelectCharacter() : RoraziBaseScreen(kKindSelectCharacter) { m_keysOnAtEntry = true; }

private:
    engine::RefPtr<engine::TableView> m_table;
};
