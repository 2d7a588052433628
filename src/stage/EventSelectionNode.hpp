// EventSelectionNode: the choices panel. Up to four answer buttons slide in from beyond the right
// edge, one 0.1 s after the other, over a black shade (tag 10) that fades to 100; the radio menu
// of the buttons (tag 11) takes taps once the last one has arrived. A first tap on an answer
// selects it (the delegate may show its face), a second tap on the same answer confirms it: the
// answer is marked read, the delegate hears the pick and the panel fades out and leaves.
// With the read-mark display setting on when the panel is shown, captions of answers picked in an
// earlier play are tinted (tag 99; unread ones tag 98); setKidoku recolours the tinted ones.
// At a desk the arrows select an answer as a first tap would and Enter confirms it; while the
// panel is up Enter never reaches the story below (it would tap the middle answer).
#pragma once

#include "engine/scene/LayerRGBA.hpp"
#include "story/script/EventElement.hpp"

#include <string>
#include <vector>

namespace engine {
class MenuItem;
}
class EventSelectionNode;
class VNRadioMenu;

class EventSelectionNodeDelegate {
public:
    virtual ~EventSelectionNodeDelegate() = default;
    virtual void eventSelectionDidSelectElement(EventSelectionNode* panel, EventElement* element) = 0;
    virtual void eventSelectionDidChangeElement(EventSelectionNode* panel, EventElement* element) = 0;
    // True: the panel closes with its fade.
    virtual bool eventSelectionWillDismissAnimation() = 0;
};

class EventSelectionNode : public engine::LayerRGBA {
public:
    enum Tag {
        kTagShade = 10,
        kTagMenu = 11,
        kTagFirstButton = 10,   // answer i is the menu item 10 + i
        kTagUnreadCaption = 98,
        kTagReadCaption = 99,
    };
    static constexpr std::size_t kMaxChoices = 4;
    static constexpr float kBottomMargin = 100;   // the answers share the height above it
    static constexpr float kButtonScale = 0.375f;
    static constexpr float kCaptionScale = 1.3066667f;   // 0.49 on screen
    static constexpr float kCaptionX = 53.333336f;       // 20 points in, in the button's pixels
    static constexpr std::uint8_t kShadeOpacity = 100;
    static constexpr float kShadeSeconds = 0.2f;
    static constexpr float kSlideStaggerSeconds = 0.1f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kFadeOutSeconds = 0.3f;
    static constexpr int kChangeSound = 4;
    static constexpr int kConfirmSound = 1;
    static constexpr engine::Color3B kReadColor{170, 200, 220};
    static constexpr const char* kButtonPicture = "ui/ui_ev_tap_bg_off.pg";
    static constexpr const char* kButtonSelectedPicture = "ui/ui_ev_tap_bg_on.pg";

    static engine::RefPtr<EventSelectionNode> create();
    bool init();

    void setDelegate(EventSelectionNodeDelegate* delegate) { m_delegate = delegate; }   // borrowed
    void setEventName(const std::string& name) { m_eventName = name; }
    const std::string& getEventName() const { return m_eventName; }
    // Appended while the panel holds at most three; a fifth answer is dropped.
    void addSelection(EventElement* element);
    const std::vector<engine::RefPtr<EventElement>>& getChoices() const { return m_choices; }
    int getSelectedIndex() const { return m_selectedIndex; }

    // Builds the buttons and slides them in; the menu is enabled when the last one arrives.
    void show();
    void setKidoku(bool on);
    void setEnableMenu(bool enabled);
    void setVisible(bool visible) override;
    void setOpacity(std::uint8_t opacity) override;
    std::uint8_t getOpacity() const override { return m_opacity; }

    void onSelection(engine::MenuItem* item);
    void endLastMoveAnimation();
    void endDissmissAnimation();

    VNRadioMenu* getMenu() const;
    bool keyNavigationClicked(engine::Key key) override;

protected:
    EventSelectionNode() = default;

private:
    engine::RefPtr<engine::MenuItem> makeButton(std::size_t index);

    EventSelectionNodeDelegate* m_delegate = nullptr;   // borrowed: the story scene
    std::vector<engine::RefPtr<EventElement>> m_choices;
    int m_selectedIndex = -1;
    std::string m_eventName;
    std::uint8_t m_opacity = 255;
    bool m_confirmed = false;
};
