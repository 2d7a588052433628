// EventTransformSelectNode: the transformation choice, a scroll over a white backdrop with an
// entry for each transformation the player has obtained (and may use) and one for none, each on a
// pulsing background. Select mode (show): a first tap on an entry selects it and fades its preview
// in at (170, 170); a second tap on it confirms: the delegate hears the type, then that the panel
// closes, and the story goes on while it fades. A confirmation during the previous preview's 0.2 s
// fade-out (child 9999) is ignored. Add mode (showGet): a newly obtained transformation is shown
// without input: its entry fades in with effect 150 and sound 19, the preview comes 0.9 s after
// the start and the panel closes 2.0 s later.
// Entries (tags 1-5 and -1 for none) come from the rows of 変化: row t for t = 1-5 when
// 入手経験フラグ is set and 使用不可フラグ is not; none when row 0's 使用不可フラグ is not set.
// At a desk the arrows select an entry as a first tap would and Enter confirms it.
#pragma once

#include "engine/scene/LayerRGBA.hpp"

#include <array>
#include <string>

namespace engine {
class MenuItem;
}
class EventTransformSelectNode;
class VNRadioMenu;

// 1-5 a transformation (rows 1-5 of 変化), -1 none (row 0).
using kTransformType = int;

class EventTransformSelectNodeDelegate {
public:
    virtual ~EventTransformSelectNodeDelegate() = default;
    virtual void eventTransformDidSelectType(EventTransformSelectNode* panel, kTransformType type) = 0;
    virtual bool eventTransformWillDismissAnimation() = 0;
    virtual void eventTransformWillDismiss(EventTransformSelectNode* panel) = 0;
};

class EventTransformSelectNode : public engine::LayerRGBA {
public:
    static constexpr kTransformType kTypeNone = -1;
    static constexpr kTransformType kTypeUnselected = -2;
    static constexpr int kTransformCount = 5;
    enum Tag { kTagMenu = 99, kTagPreview = 100, kTagLeavingPreview = 9999, kTagSequence = 999 };
    enum ZOrder { kZBackdrop = 0, kZItemBackground = 1, kZMenu = 2, kZEffect = 5, kZPreview = 10 };
    static constexpr float kPictureScale = 0.375f;
    static constexpr float kPreviewScale = 0.5f;
    static constexpr float kShowSeconds = 0.3f;
    static constexpr float kItemBackgroundInSeconds = 1.0f;
    static constexpr float kPulseSeconds = 1.0f;
    static constexpr std::uint8_t kPulseLow = 128;
    static constexpr float kAddPreviewDelaySeconds = 0.6f;
    static constexpr float kAddHoldSeconds = 2.0f;
    static constexpr float kAddEntrySeconds = 2.0f;
    static constexpr float kConfirmFadeDelaySeconds = 0.2f;
    static constexpr float kConfirmQuickDelaySeconds = 0.1f;
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr int kAddEffect = 150;
    static constexpr int kConfirmSound = 0, kChangeSound = 4, kObtainedSound = 19;
    static constexpr float kPreviewX = 170, kPreviewY = 170;

    // None, with an "[Error] -- " line, when the rows of 変化 offer no entry at all.
    static engine::RefPtr<EventTransformSelectNode> createWithSize(const engine::Size& size);
    virtual bool initWithSize(const engine::Size& size);

    void setDelegate(EventTransformSelectNodeDelegate* delegate) { m_delegate = delegate; }   // borrowed
    void show();
    // Shows transformation `type` as just obtained; one whose entry is not on the scroll is shown
    // by its preview alone (logged).
    void showGet(kTransformType type);
    void setEnableMenu(bool enabled);
    bool isGetTransfrom() const { return m_addMode; }
    kTransformType getSelectedType() const { return m_selectedType; }
    // The entry of a type (1-5 or -1), null when it is not on the scroll.
    engine::MenuItem* getItem(kTransformType type) const;
    VNRadioMenu* getMenu() const;

    void onMenuItem(engine::MenuItem* item);
    void setTransfrom(kTransformType type);
    void showItemBg();
    void animateItemBg(engine::Node* node);
    void addItemBg(const std::string& path, const engine::Vec2& point);
    void startAddAnimation();
    void endShowDelay();
    void endDelay();
    void endTransfromAnimation();

    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }
    bool keyNavigationClicked(engine::Key key) override;

protected:
    EventTransformSelectNode() = default;

private:
    // Whether row `type` of 変化 puts the entry on the scroll.
    static bool isOffered(kTransformType type);
    void dismissPreview();
    engine::MenuItem* entryTowards(engine::Key key) const;

    EventTransformSelectNodeDelegate* m_delegate = nullptr;   // borrowed: the story scene
    std::array<engine::RefPtr<engine::MenuItem>, kTransformCount> m_items;
    engine::RefPtr<engine::MenuItem> m_noItem;
    std::uint8_t m_opacity = 255;
    kTransformType m_selectedType = kTypeUnselected;
    bool m_addMode = false;
    bool m_closing = false;
};
