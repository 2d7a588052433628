// VNDialogView: the body of every confirmation: a message over one or two buttons on a stretched
// frame, 264 points wide and as tall as the message needs:
//   D = 20 + max(message height, 10) × 0.47 + 10 + 39 + 10
// with the message hanging from (132, D − 20) and the buttons standing 10 points above the
// bottom (OK on the right, cancel on the left; a lone OK in the middle). It is anchored at its
// centre. The message is drawn with the bitmap font, or with the pack's TrueType font of
// `fontName` when one is named (the bitmap font, with a log line, when that font is missing).
// Buttons are silent: whoever answers plays the sound.
#pragma once

#include "engine/menu/MenuItem.hpp"
#include "engine/scene/LayerRGBA.hpp"

#include <string>

class VNMenuItemImage;

class VNDialogView : public engine::LayerRGBA {
public:
    enum Tag { kTagMessage = 99, kTagBackground = 1, kTagButtonMenu = 2, kTagOkCaption = 3, kTagCancelCaption = 4 };
    static constexpr int kZMessage = 10;
    static constexpr float kWidth = 264;
    static constexpr float kBitmapMessageScale = 0.47f;
    static constexpr float kMessageSideMargin = 8;   // a bitmap message's narrowest space to the frame
    static constexpr float kTrueTypeMessageSize = 20;
    static constexpr float kCaptionScale = 0.56f;

    using Callback = engine::MenuItem::Callback;

    // An empty cancelText makes the one-button form. None when the frame or a button picture is missing.
    static engine::RefPtr<VNDialogView> createWithMessage(const std::string& message, const std::string& okText,
                                                          const std::string& cancelText, Callback okCallback,
                                                          Callback cancelCallback, const std::string& fontName = "");
    bool initWithMessage(const std::string& message, const std::string& okText, const std::string& cancelText,
                         Callback okCallback, Callback cancelCallback, const std::string& fontName);

    // The height D from the message label's unscaled height and the scale it is shown at.
    static float heightForMessage(float messageHeight, float messageScale);

    void setButtonEnable(bool enabled);
    void setMessageColor(const engine::Color3B& color);
    // Stored, and passed to every child that shows colour (frame, buttons, captions, message).
    void setOpacity(std::uint8_t opacity) override;

    VNMenuItemImage* getOkButton() const { return m_okButton; }
    VNMenuItemImage* getCancelButton() const { return m_cancelButton; }   // null in the one-button form

protected:
    VNDialogView() = default;

private:
    engine::RefPtr<engine::Node> makeMessageLabel(const std::string& message, const std::string& fontName,
                                                  float& shownScale);

    VNMenuItemImage* m_okButton = nullptr;       // borrowed: children of the button menu
    VNMenuItemImage* m_cancelButton = nullptr;
};
