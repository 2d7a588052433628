// OmakeMusicScene: the music room. Every track of the music list, "？？？" until heard; a heard
// track chosen shows its picture and name and the play/stop toggle, which loops it as the
// background music. Entering stops the music; leaving brings the title music (music 0) back.
// A track whose "表示ミニスチル" is no number cannot be chosen (logged when the list is built).
#pragma once

#include "engine/base/Value.hpp"
#include "shell/NavigationScene.hpp"
#include "ui/VNTableView.hpp"

#include <optional>
#include <vector>

namespace engine {
class LabelBMFont;
class MenuItemToggle;
class Sprite;
}

class OmakeMusicScene : public NavigationScene, public VNTableViewDataSource, public VNTableViewDelegate {
public:
    enum Tag { kTagTable = 10, kTagMiniStill = 11, kTagTitleLabel = 12, kTagPlayingIcon = 13, kTagToggleMenu = 14 };
    static constexpr float kRowHeight = 30;
    static constexpr int kTitleMusic = 0;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<OmakeMusicScene> create();
    bool init();

    void refreshScrollView();
    // Runs after the toggle switched: state 1 plays the selected track, state 0 stops it.
    void onPlayToggle();
    void onBack() override;
    void onEnter() override;

    int numberOfCellsInTableView(VNTableView* view) override;
    float cellHeightForRowAtIndex(VNTableView* view, int row) override;
    engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView* view, int row) override;
    void didSelectRowAtIndex(VNTableView* view, int row) override;

    int getHeardCount() const { return m_heardCount; }
    int getSelectedIndex() const { return m_selectedIndex; }
    int getPlayingIndex() const { return m_playingIndex; }
    engine::MenuItemToggle* getPlayToggle() const { return m_playToggle.get(); }
    engine::Sprite* getPlayingIcon() const { return m_playingIcon.get(); }
    engine::LabelBMFont* getTitleLabel() const { return m_titleLabel.get(); }
    VNTableView* getTable() const;

protected:
    OmakeMusicScene() = default;

private:
    // The track's music number when it is heard and playable.
    std::optional<int> musicNumberOf(int index) const;

    int m_heardCount = 0;
    engine::Value m_tracks;
    std::vector<std::optional<int>> m_musicNumbers;   // per track; none: cannot be played
    int m_selectedIndex = -1;
    int m_playingIndex = -1;
    engine::RefPtr<engine::MenuItemToggle> m_playToggle;
    engine::RefPtr<engine::LabelBMFont> m_titleLabel;
    engine::RefPtr<engine::Sprite> m_playingIcon;
};
