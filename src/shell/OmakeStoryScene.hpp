// OmakeStoryScene: the story replay of one character's memorable events. A seen event chosen can
// be replayed in the story player (load number 300 + its "イベントID"), which this page stays
// under and comes back to; the heroine's name used in replays can be changed; an event with a
// share message ("Twitter" 1-9) can be shared once seen, and a share the host reports as posted
// opens voice clock voice 9 + that value of the page's character. Character and slot are taken
// when the post is made: the player may have moved on by the time the host answers.
// An event whose "イベントID" is no number cannot be chosen (logged when the list is built).
#pragma once

#include "engine/base/Value.hpp"
#include "shell/OmakeCharaNavigationScene.hpp"
#include "ui/VNTableView.hpp"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class LabelBMFont;
class Menu;
}
class VNMenuItemImage;

class OmakeStoryScene : public OmakeCharaNavigationScene, public VNTableViewDataSource, public VNTableViewDelegate {
public:
    enum Tag { kTagTable = 10, kTagNameLabel = 11, kTagMenu = 12 };
    static constexpr float kRowHeight = 30;
    static constexpr int kFirstReplayLoad = 300;
    static constexpr int kFirstShareSlot = 9;   // a share value v opens slot 9 + v

    // `character`: kMainCharacterType, 0 the common story.
    static engine::RefPtr<engine::Scene> scene(int character = 0);
    static engine::RefPtr<OmakeStoryScene> create(int character);
    bool initWithType(int character) override;

    void refreshScrollView();
    void onPlay();
    void onChangeName();
    void onTwitter();
    // The host's report that the share was posted.
    void sandTwitter();
    void onCharaNext(engine::MenuItem* sender) override;
    void onCharaPrev(engine::MenuItem* sender) override;
    void onEnter() override;

    int numberOfCellsInTableView(VNTableView* view) override;
    float cellHeightForRowAtIndex(VNTableView* view, int row) override;
    engine::RefPtr<VNTableViewCell> cellForRowAtIndex(VNTableView* view, int row) override;
    void didSelectRowAtIndex(VNTableView* view, int row) override;

    // The voice clock character and slot a share of `shareValue` ("Twitter") from the page of
    // story character `character` opens; none for the common story or a value outside 1-9.
    struct ShareUnlock {
        int characterIndex;
        int slot;
    };
    static std::optional<ShareUnlock> shareUnlockFor(int character, const std::string& shareValue);

    int getSelectedIndex() const { return m_selectedIndex; }
    int getSeenCount() const { return m_seenCount; }
    const engine::Value& getEvents() const { return m_events; }
    VNMenuItemImage* getPlayButton() const { return m_playButton.get(); }
    VNMenuItemImage* getShareButton() const { return m_shareButton.get(); }
    VNTableView* getTable() const;
    engine::Menu* getMenu() const;

protected:
    OmakeStoryScene() = default;
    // The character's event list; a seam for rows the tables cannot produce.
    virtual engine::Value eventList(int character) const;

private:
    // The event's load number when it is seen and playable.
    std::optional<int> replayLoadOf(int index) const;
    // After the frame moved to another character.
    void characterChanged();
    void setMenuEnabled(bool enabled);

    int m_selectedIndex = -1;
    int m_seenCount = 0;
    engine::Value m_events;
    std::vector<std::optional<int>> m_replayLoads;   // per event; none: cannot be replayed
    engine::RefPtr<VNMenuItemImage> m_playButton;
    engine::RefPtr<VNMenuItemImage> m_shareButton;
    std::optional<ShareUnlock> m_pendingShare;   // taken when posting, used when the host reports
};
