// EventHistoryNode: the backlog. A translucent shade, a page and a list of the last lines, oldest
// first, opened on the newest; a tap on a voiced row plays that line's voice again on the one-shot
// channel (3), and the row stays selected until the voice ends. While it is on screen it claims
// every touch the list and its close button leave (priority −128), so nothing reaches the story.
// The touch claim belongs to the node on screen: it goes when the node leaves, however it leaves.
#pragma once

#include "app/bridge/SoundEngineDelegate.hpp"
#include "engine/scene/LayerRGBA.hpp"
#include "stage/EventHistory.hpp"
#include "ui/VNTableView.hpp"

#include <cstdint>
#include <vector>

namespace engine {
class Menu;
}

class EventHistoryNode : public engine::LayerRGBA,
                         public VNTableViewDataSource,
                         public VNTableViewDelegate,
                         public SoundEngineDelegate {
public:
    static constexpr int kBackgroundTag = 10;
    static constexpr int kCloseMenuTag = 1;
    static constexpr int kCloseMenuZ = 4;
    static constexpr int kListTag = 11;
    static constexpr int kListZ = 3;
    static constexpr int kListTouchPriority = -129;
    static constexpr int kTouchPriority = -128;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr std::uint8_t kShadeOpacity = 100;
    static constexpr int kReplayChannel = 3;
    static constexpr int kCloseSound = 3;
    static constexpr const char* kEmptyText = "履歴なし";

    // The records are copied; with none the list shows one voiceless "履歴なし" row.
    static engine::RefPtr<EventHistoryNode> createWithArray(const std::vector<engine::RefPtr<EventHistory>>& records);
    bool initWithArray(const std::vector<engine::RefPtr<EventHistory>>& records);

    // Fades in over 0.2 s and starts claiming every touch.
    void show();
    // Ends a replay, plays sound 3, fades out over 0.2 s and leaves its parent.
    void dismiss();
    void onClose();

    int getSelectedRow() const { return m_selectedRow; }
    const std::vector<engine::RefPtr<EventHistory>>& getRecords() const { return m_records; }
    VNTableView* getList() const { return m_list.get(); }

    // Reaches every child; colour layers (the shade) take opacity × 100 ÷ 255, so they stay
    // translucent at full opacity.
    void setOpacity(std::uint8_t opacity) override;

    int numberOfCellsInTableView(VNTableView* view) override;
    float cellHeightForRowAtIndex(VNTableView* view, int row) override;
    engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView* view, int row) override;
    void didSelectRowAtIndex(VNTableView* view, int row) override;
    void soundEngineDidStoped(SoundEngine* engine, int channel) override;

    bool touchBegan(engine::Touch* touch) override;

protected:
    EventHistoryNode() = default;

private:
    // A record with a voice that may be heard: a number, and its person's voice switched on.
    static bool hasVoice(const EventHistory& record);

    int m_selectedRow = -1;
    std::vector<engine::RefPtr<EventHistory>> m_records;
    engine::RefPtr<VNTableView> m_list;
    engine::RefPtr<engine::Menu> m_closeMenu;
    bool m_dismissing = false;
};
