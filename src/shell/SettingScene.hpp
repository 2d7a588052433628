// SettingScene: the player's system settings on four pages (menuType 1-4): speeds, read marking,
// window darkness and the mini face; tutorials and the three volumes; the voice switches of the
// seven route characters; those of five supporting speakers and everyone else. The page tabs, a
// reset and "set" stand in the left column, the page's rows in a 300 × 184 point table on the
// right. Every change goes into the settings record (環境設定) at once, volumes reach the sound
// channels at once, and the record is saved once whenever the screen is left.
//
// Stored values are clamped into their control's range when a row is built (a damaged file may
// hold "9" for a gauge or "abc" for a volume: a value that is no number reads as the default).
#pragma once

#include "shell/NavigationScene.hpp"
#include "engine/base/Value.hpp"
#include "shell/SettingGaugeView.hpp"
#include "ui/VNTableView.hpp"

#include <string>
#include <vector>

namespace engine {
class MenuItem;
}
class VNAlertView;
class VNSliderView;

class SettingScene : public NavigationScene, public VNTableViewDataSource, public SettingGaugeViewDelegate {
public:
    enum kSettingMenuType { kSystem1 = 1, kSystem2 = 2, kVoice1 = 3, kVoice2 = 4 };
    enum Tag { kTagTable = 2, kTagTabs = 3, kTagCommands = 4, kTagLeftPanel = 5, kTagRightPanel = 6 };
    // Left-column items carry type + 100: the tabs 101-104, reset 105, set 106. Row controls
    // carry row + 100.
    static constexpr int kItemTagBase = 100;
    enum ItemTag { kTagReset = 105, kTagDone = 106 };
    static constexpr float kRowHeight = 35;
    static constexpr float kTableWidth = 300;
    static constexpr float kTableHeight = 184;
    static constexpr int kVoiceFlagCount = 13;
    static constexpr int kVoice2First = 7;   // page 4's first element of 人物別音声フラグ
    static constexpr const char* kVoiceNamesPath = "other/setting_voice_names.tg";

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<SettingScene> create();
    bool init();

    int getMenuType() const { return m_menuType; }
    VNTableView* getTable() const;

    // Page tabs.
    void onSystem1() { changeTableType(kSystem1); }
    void onSystem2() { changeTableType(kSystem2); }
    void onVoice1() { changeTableType(kVoice1); }
    void onVoice2() { changeTableType(kVoice2); }
    void changeTableType(int type);

    void onInitialize();
    void onAlertInitialize(VNAlertView* alert);
    void onDone();

    int numberOfCellsInTableView(VNTableView* view) override;
    float cellHeightForRowAtIndex(VNTableView* view, int row) override;
    engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView* view, int row) override;

    void settingGaugeViewDidChangeCount(SettingGaugeView* gauge, int count) override;
    void onAccessoryRadio1(engine::MenuItem* item);
    void onAccessoryRadio2(engine::MenuItem* item);
    void onAccessorySlider(VNSliderView* slider);

    void saveSystem1WithRow(int row, const std::string& value);
    void saveSystem2WithRow(int row, const std::string& value);
    void saveVoice1WithRow(int row, const std::string& value);
    void saveVoice2WithRow(int row, const std::string& value);

    // "環境設定.<key>": null when missing.
    static const engine::Value* getSystemObject(const std::string& key);
    static void setSystemObject(const std::string& value, const std::string& key);

    void onEnter() override;
    void onExit() override;

protected:
    SettingScene() = default;

private:
    engine::RefPtr<VNTableViewCell> getTableViewCellSystem1(int row);
    engine::RefPtr<VNTableViewCell> getTableViewCellSystem2(int row);
    engine::RefPtr<VNTableViewCell> getTableViewCellVoice1(int row);
    engine::RefPtr<VNTableViewCell> getTableViewCellVoice2(int row);
    engine::RefPtr<engine::Node> getTableViewCellAccessoryGauge(int count, const std::string& leftImage,
                                                                const std::string& leftPressed,
                                                                const std::string& rightImage,
                                                                const std::string& rightPressed, int tag);
    engine::RefPtr<engine::Node> getTableViewCellAccessoryRadio(const std::string& firstText,
                                                                const std::string& secondText, bool firstSelected,
                                                                float spacing, int firstTag, int secondTag);
    engine::RefPtr<engine::Node> getTableViewCellAccessorySlider(float value, int tag);
    engine::RefPtr<VNTableViewCell> makeCell(const std::string& text) const;
    engine::RefPtr<VNTableViewCell> makeVoiceCell(const std::string& text, const std::string& icon);
    void onAccessoryRadio(engine::MenuItem* item, bool first);
    void addLeftColumn();
    void loadVoiceNames();

    int m_menuType = kSystem1;
    bool m_saved = false;
    std::vector<std::string> m_voiceNames;   // page 4's five supporting speakers
};
