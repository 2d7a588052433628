// RoraziVoicePlayScreen: one character's voice screen: its banner and a divider under the header,
// then one row, the share-post voice, whose button shows whether unlock slot 9 is open. Pressing
// it posts the character's share text through the host; only a post the host reports as done
// opens the slot (and the button takes its open look). Leaving stops the background music.
#pragma once

#include "engine/scene/TableView.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"

class RoraziVoicePlayScreen : public RoraziBaseScreen,
                              public engine::TableViewDataSource,
                              public engine::TableViewDelegate {
public:
    static constexpr int kTagTable = 117;
    static constexpr int kTagBanner = 115;
    static constexpr int kTagPartition = 116;
    static constexpr int kTagShareButton = 1;
    static constexpr int kShareSlot = 9;

    static engine::RefPtr<engine::Scene> scene(int characterIndex);
    static engine::RefPtr<RoraziVoicePlayScreen> create(int characterIndex);
    bool init(int characterIndex);

    void onClickTwitter(engine::MenuItem* button);
    // The host reported a successful post.
    void onTwitter();

    int getCharacterIndex() const { return m_parameter; }
    engine::TableView* getTable() const { return m_table.get(); }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    void onExit() override;

protected:
    RoraziVoicePlayScreen() : RoraziBaseScreen(kKindVoicePlay) {}

private:
    engine::RefPtr<engine::TableView> m_table;
};
