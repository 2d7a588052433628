/*
 * Assembles a dialog body from a message, a stretched frame, one or two buttons and their
 * captions. initWithMessage makes the message label first, because its height and shown scale give
 * the dialog height, from which the frame size and the message position follow. The buttons go
 * into a menu placed at the origin, so their coordinates are the dialog's own. The captions are
 * separate children drawn above the buttons.
 */
#include "ui/VNDialogView.hpp"

#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "engine/text/LabelTTF.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNStretchSprite.hpp"

#include <algorithm>

namespace {
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kFrame = "in/dialog/dialog_bg_9.pg";
const engine::Rect kFrameCentre(44, 44, 44, 44);
constexpr float kPictureScale = 0.375f;
// The inverse of kPictureScale: a frame size given in picture units comes back to points once the
// frame is scaled. A width of 264 points becomes 704 units, and 704 × 0.375 = 264.
constexpr float kImageUnitsPerPoint = 2.6666667f;
constexpr float kTopMargin = 20;
constexpr float kMinimumMessageHeight = 10;
constexpr float kButtonBand = 10 + 39 + 10;   // gap, button height, bottom margin
constexpr float kButtonBottom = 10;
constexpr float kCaptionY = 29.5f;
// The two-button positions mirror each other across the 264-point width: 264 − 257 = 7 for the
// outer button edges and 264 − 185 = 79 for the captions.
constexpr float kOkRight = 257, kOkCaptionX = 185;
constexpr float kCancelLeft = 7, kCancelCaptionX = 79;
constexpr int kZFrame = 0, kZButtons = 1, kZCaptions = 2;
} // namespace

engine::RefPtr<VNDialogView> VNDialogView::createWithMessage(const std::string& message, const std::string& okText,
                                                             const std::string& cancelText, Callback okCallback,
                                                             Callback cancelCallback, const std::string& fontName)
{
    return engine::adoptIfInit(new VNDialogView(), &VNDialogView::initWithMessage, message, okText, cancelText,
                               std::move(okCallback), std::move(cancelCallback), fontName);
}

// The minimum applies before scaling, so a label of height 0 at scale 0.47 still takes 4.7 points.
// A label 100 high at 0.47 gives 20 + 47 + 59 = 126.
float VNDialogView::heightForMessage(float messageHeight, float messageScale)
{
    return kTopMargin + std::max(messageHeight, kMinimumMessageHeight) * messageScale + kButtonBand;
}

// shownScale is set on both paths that return a label; the caller needs it because getContentSize
// reports the size before scaling.
engine::RefPtr<engine::Node> VNDialogView::makeMessageLabel(const std::string& message, const std::string& fontName,
                                                            float& shownScale)
{
    if (!fontName.empty()) {
        if (auto label = engine::LabelTTF::create(message, fontName, kTrueTypeMessageSize)) {
            shownScale = 1;
            return label;
        }
        engine::log("[Error] -- dialog font %s not in the pack: the message uses %s", fontName.c_str(), kFont);
    }
    auto label = engine::LabelBMFont::create(message, kFont, engine::LabelBMFont::Alignment::Center);
    if (!label) return nullptr;
    // A line longer than the dialog is wide is drawn smaller, not past the frame.
    const float width = label->getContentSize().width;
    const float room = kWidth - 2 * kMessageSideMargin;
    shownScale = width * kBitmapMessageScale > room ? room / width : kBitmapMessageScale;
    label->setScale(shownScale);
    return label;
}

bool VNDialogView::initWithMessage(const std::string& message, const std::string& okText,
                                   const std::string& cancelText, Callback okCallback, Callback cancelCallback,
                                   const std::string& fontName)
{
    if (!LayerRGBA::init()) return false;
    float messageScale = 1;
    engine::RefPtr<engine::Node> label = makeMessageLabel(message, fontName, messageScale);
    if (!label) return false;
    const float height = heightForMessage(label->getContentSize().height, messageScale);
    const float middle = kWidth / 2;

    auto frame = VNStretchSprite::createWithFile(kFrame, kFrameCentre);
    if (!frame) return false;
    frame->setScale(kPictureScale);
    frame->setPosition(middle, height / 2);
    frame->setContentSize({kWidth * kImageUnitsPerPoint, height * kImageUnitsPerPoint});
    addChild(frame.get(), kZFrame, kTagBackground);

    // Anchored at its top centre, the label grows downwards from the margin into the space
    // heightForMessage reserved for it.
    label->setAnchorPoint({0.5f, 1});
    label->setPosition(middle, height - kTopMargin);
    addChild(label.get(), kZMessage, kTagMessage);

    const bool twoButtons = !cancelText.empty();
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    auto ok = twoButtons ? VNMenuItemImage::create("in/dialog/dialog_bt_r_off.pg", "in/dialog/dialog_bt_r_on.pg",
                                                   std::move(okCallback))
                         : VNMenuItemImage::create("in/dialog/dialog_bt_c_off.pg", "in/dialog/dialog_bt_c_on.pg",
                                                   std::move(okCallback));
    if (!ok) return false;
    ok->setScale(kPictureScale);
    ok->setAnchorPoint(twoButtons ? engine::Vec2(1, 0) : engine::Vec2(0.5f, 0));
    ok->setPosition(twoButtons ? kOkRight : middle, kButtonBottom);
    menu->addChild(ok.get());
    m_okButton = ok.get();
    if (twoButtons) {
        auto cancel = VNMenuItemImage::create("in/dialog/dialog_bt_l_off.pg", "in/dialog/dialog_bt_l_on.pg",
                                              std::move(cancelCallback));
        if (!cancel) return false;
        cancel->setScale(kPictureScale);
        cancel->setAnchorPoint({0, 0});
        cancel->setPosition(kCancelLeft, kButtonBottom);
        menu->addChild(cancel.get());
        m_cancelButton = cancel.get();
    }
    addChild(menu.get(), kZButtons, kTagButtonMenu);

    auto caption = [&](const std::string& text, float x, int tag) {
        auto captionLabel = engine::LabelBMFont::create(text, kFont, engine::LabelBMFont::Alignment::Center);
        // A caption that cannot be made is left out and the dialog is still built, unlike a
        // missing frame, message or button.
        if (!captionLabel) return;
        captionLabel->setScale(kCaptionScale);
        captionLabel->setPosition(x, kCaptionY);
        addChild(captionLabel.get(), kZCaptions, tag);
    };
    caption(okText, twoButtons ? kOkCaptionX : middle, kTagOkCaption);
    if (twoButtons) caption(cancelText, kCancelCaptionX, kTagCancelCaption);

    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({kWidth, height});
    // Comes after the children are added, since setOpacity passes the value only to those already
    // present.
    setOpacity(255);
    return true;
}

void VNDialogView::setButtonEnable(bool enabled)
{
    if (m_okButton) m_okButton->setEnabled(enabled);
    if (m_cancelButton) m_cancelButton->setEnabled(enabled);
}

void VNDialogView::setMessageColor(const engine::Color3B& color)
{
    if (engine::Node* message = getChildByTag(kTagMessage)) message->setColor(color);
}

void VNDialogView::setOpacity(std::uint8_t opacity)
{
    LayerRGBA::setOpacity(opacity);
    for (const auto& child : getChildren())
        if (child->supportsColorOpacity()) child->setOpacity(opacity);
}
