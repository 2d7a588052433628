// VNAlertView: the modal yes/no (or OK) confirmation: a black shade at opacity 100 over the whole
// screen with a VNDialogView (tag 101) in the middle. Callers add it to their screen at z order
// 100 and call show(). While it is on screen it claims every touch (priority −128, registered
// when it enters: the dialog's buttons, registered after it, are still served first).
// An answer disables both buttons at once and fades the alert out; it leaves its parent when the
// fade ends. "No" plays sound 3 after its callback; "yes" plays nothing (the caller does).
// At a desk the arrows, Enter and the pointer reach its answers and nothing under it; a right
// click, which lists take as a long press, is held back from what lies under it too.
#pragma once

#include "engine/input/RightClickDispatcher.hpp"
#include "engine/scene/LayerColor.hpp"

#include <functional>
#include <string>

class VNDialogView;

class VNAlertView : public engine::LayerColor, public engine::RightClickHandler {
public:
    enum Tag { kTagDialog = 101 };
    static constexpr int kZOrder = 100;   // where callers add it
    static constexpr int kTouchPriority = -128;
    static constexpr std::uint8_t kShadeOpacity = 100;
    static constexpr float kShowSeconds = 0.2f;
    static constexpr float kShadeOutSeconds = 0.3f;
    static constexpr float kDialogOutSeconds = 0.2f;
    static constexpr float kDialogStartScale = 1.1f;
    static constexpr float kDialogEndScale = 0.9f;
    static constexpr int kNoSound = 3;

    using Answer = std::function<void(VNAlertView* alert)>;

    // `fontName` names a TrueType font of the pack for the message (empty: the bitmap font).
    static engine::RefPtr<VNAlertView> createWithMessage(const std::string& message, const std::string& yesText,
                                                         const std::string& noText, Answer yes, Answer no,
                                                         const std::string& fontName = "");
    // One button.
    static engine::RefPtr<VNAlertView> createWithMessage(const std::string& message, const std::string& okText,
                                                         Answer ok);
    // An empty noText makes the one-button form.
    bool initWithMessage(const std::string& message, const std::string& yesText, const std::string& noText,
                         Answer yes, Answer no, const std::string& fontName);

    void show();
    void dismiss();
    void onAlertYes();
    void onAlertNo();
    void setMessageColor(const engine::Color3B& color);

    VNDialogView* getDialog() const;
    bool isDismissing() const { return m_dismissing; }

    bool touchBegan(engine::Touch* touch) override;
    bool rightClicked(const engine::Vec2& designPoint) override;
    void onEnter() override;
    void onExit() override;

protected:
    VNAlertView() = default;

private:
    void endDismiss();

    Answer m_yes, m_no;
    bool m_dismissing = false;
};
