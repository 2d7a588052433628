// RoraziTalkSettingListScreen: the talk character choice. Seven rows, one per character; an
// available character's row has a set button (the chosen one's in its own look), an unavailable
// one shows its mask and no button. Pressing a button stores the character as the one the talk
// screen shows and fades through white to its talk screen; a touch elsewhere on a row does
// nothing.
#pragma once

#include "engine/scene/TableView.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziListBean.hpp"

#include <vector>

class RoraziTalkSettingListScreen : public RoraziBaseScreen,
                                    public engine::TableViewDataSource,
                                    public engine::TableViewDelegate {
public:
    static constexpr int kTagTable = 99;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RoraziTalkSettingListScreen> create();
    bool init() override;

    // The seven rows by character index: button on for the chosen character, off for the other
    // available ones, neither for a character the story has not opened.
    static std::vector<engine::RefPtr<RoraziListBean>> createLsitData();
    // A row's set button; its cell names the character.
    void onClickSetting(engine::MenuItem* button);

    engine::TableView* getTable() const { return m_table.get(); }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

protected:
    RoraziTalkSettingListScreen() : RoraziBaseScreen(kKindTalkSettingList) {}

private:
    std::vector<engine::RefPtr<RoraziListBean>> m_rows;
    engine::RefPtr<engine::TableView> m_table;
};
