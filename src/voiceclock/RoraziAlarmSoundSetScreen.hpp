// RoraziAlarmSoundSetScreen: the alarm voice picker for one character: the character's open
// voices, each with a play toggle (one preview at a time, on the voice channel, this screen its
// delegate while it plays) and a set button that stores the choice in "TemporaryCharacterId" and
// "TemporarySoundId" and pops back to the editor. Back returns to the character picker.
#pragma once

#include "app/bridge/SoundEngineDelegate.hpp"
#include "engine/scene/TableView.hpp"
#include "voiceclock/RoraziAlarmSoundSetBean.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"

#include <vector>

class RoraziAlarmSoundSetScreen : public RoraziBaseScreen,
                                  public engine::TableViewDataSource,
                                  public engine::TableViewDelegate,
                                  public SoundEngineDelegate {
public:
    static constexpr int kTableTag = 700;
    static constexpr int kVoiceChannel = 3;
    static constexpr int kNoRow = -1;

    static engine::RefPtr<engine::Scene> scene(int characterIndex);
    static engine::RefPtr<RoraziAlarmSoundSetScreen> create(int characterIndex);
    bool init(int characterIndex);
    void onExit() override;

    void onClickPlay(engine::MenuItem* button);
    void playOff();
    void onSetSound(engine::MenuItem* button);

    const std::vector<engine::RefPtr<RoraziAlarmSoundSetBean>>& getRows() const { return m_rows; }
    int getPlayingRow() const { return m_playingRow; }
    engine::TableView* getTable() const { return m_table.get(); }

    engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    void soundEngineDidStoped(SoundEngine* engine, int channel) override;

protected:
    RoraziAlarmSoundSetScreen() : RoraziBaseScreen(kKindAlarmSoundSet) {}

private:
    void chooseVoice(int voiceId);

    std::vector<engine::RefPtr<RoraziAlarmSoundSetBean>> m_rows;
    engine::RefPtr<engine::TableView> m_table;
    int m_playingRow = kNoRow;
};
