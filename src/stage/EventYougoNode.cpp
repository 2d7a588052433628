/*
 * Builds the glossary popup from its data row and carries it from opening to removal. Creation
 * lays out shade, card, texts and close button, but touches are claimed only by show(). The
 * button, touches and keys all end in onClose, which disables the close menu as a sign that
 * closing has begun and then starts dismiss(). When the fade is over, endDismissAnimation takes
 * the node off its parent. Both fades act through setOpacity, which passes the value on to the
 * children.
 */
#include "stage/EventYougoNode.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/Touch.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "stage/OverlayNode.hpp"
#include "story/script/StringUtil.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

namespace {

constexpr const char* kCardPicture = "in/yougo/wolds_talk_bg.pg";
constexpr const char* kClosePicture = "in/common/btn_close.pg";
constexpr const char* kClosePressedPicture = "in/common/btn_close_on.pg";
constexpr engine::Color3B kLabelColor{0, 0, 0};

// A field of the row, none when it is empty or the store's "なし".
std::string field(const engine::Value& row, std::string_view key)
{
    const engine::Value& value = row.get(key);
    // A value that is not a string also counts as none, so callers need to test only for an empty
    // result.
    if (!value.isString() || value.asString() == "なし") return {};
    return value.asString();
}

} // namespace

engine::RefPtr<EventYougoNode> EventYougoNode::createWithYougoId(int id)
{
    auto popup = engine::adoptIfInit(new EventYougoNode(), &EventYougoNode::initWithYougoId, id);
    // Set directly and not through setOpacity, so the children keep the opacity they were built
    // with.
    if (popup) popup->m_opacity = 255;
    return popup;
}

std::string EventYougoNode::explanationText(const std::string& text)
{
    // The brackets are decoded before line breaks are looked for, so an escaped break works too:
    // "a&lt;br/&gt;b" becomes "a<br/>b" and then two lines.
    std::string shown = StringUtil::replaceString(text, "&lt;", "<");
    shown = StringUtil::replaceString(shown, "&gt;", ">");
    return StringUtil::replaceString(shown, "<br/>", "\n");
}

bool EventYougoNode::initWithYougoId(int id)
{
    // Looked up before anything is built: without a row, init fails and the creator returns none.
    const engine::Value* row = GameDataUtil::getYougoData(id);
    if (!row) {
        engine::log("[Error] -- glossary word %d has no row in 用語辞典, no popup", id);
        return false;
    }
    if (!Layer::init()) return false;
    m_yougoId = id;
    const engine::Size size = engine::Director::shared().getVisibleSize();
    const float middleX = size.width / 2, middleY = size.height / 2;
    // The node has the size of the view and is centred on it, so its own coordinates match those
    // of a parent at the origin. For a view of 480 x 320 the middle is (240, 160), the close
    // button lands at (360, 245) and the texts start at x 127.
    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(middleX, middleY);

    auto shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity), size.width, size.height);
    addChild(shade.get(), 0, kTagShade);
    if (auto card = VNSprite::create(kCardPicture)) {
        card->setScale(kPictureScale);
        card->setPosition(middleX, middleY);
        addChild(card.get(), 0, kTagCard);
    } else {
        engine::log("[Error] -- glossary card picture missing: %s, the popup closes by its button", kCardPicture);
    }

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setTouchPriority(kCloseMenuPriority);
    if (auto close = VNMenuItemImage::create(kClosePicture, kClosePressedPicture,
                                             [this](engine::MenuItem* item) { onClose(item); })) {
        close->setScale(kPictureScale);
        close->setAnchorPoint({0.5f, 0.5f});
        close->setPosition(middleX + kCloseFromCentreX, middleY + kCloseFromCentreY);
        menu->addChild(close.get());
    } else {
        engine::log("[Error] -- glossary close button picture missing: %s, a touch beside the card closes it",
                    kClosePicture);
    }
    addChild(menu.get(), 1, kTagCloseMenu);

    const float left = middleX - kTextLeftFromCentre;
    addLabel(field(*row, "名前"), kNameScale, {0, 1}, {left, kNameTop}, kTagName);
    // Name and reading share the same y but not the same anchor: the name hangs below it from its
    // top edge, the reading stands on it with its bottom edge, and so appears above the name.
    if (std::string reading = field(*row, "読み方"); !reading.empty())
        addLabel(reading, kReadingScale, {0, 0}, {left, kNameTop}, kTagReading);
    if (std::string text = field(*row, "内容"); !text.empty())
        addLabel(explanationText(text), kTextScale, {0, 1}, {left, kTextTop}, kTagText);
    setKeypadEnabled(true);   // Enter closes it, on screen only
    return true;
}

void EventYougoNode::addLabel(const std::string& text, float scale, const engine::Vec2& anchor,
                              const engine::Vec2& position, int tag)
{
    auto label = engine::LabelBMFont::create(text, "testFont.fnt");
    // A label that cannot be made is left out and the rest of the popup still opens.
    if (!label) return;
    label->setScale(scale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setColor(kLabelColor);
    addChild(label.get(), 2, tag);
}

engine::Menu* EventYougoNode::getCloseMenu() const
{
    return dynamic_cast<engine::Menu*>(getChildByTag(kTagCloseMenu));
}

void EventYougoNode::show()
{
    GameManager::sharedGameManager().playSystemMusic(kShowSound);
    // The popup starts out transparent, so it is not seen at full strength before the fade-in
    // takes its first step.
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeSeconds));
    claimTouches(*this, kTouchPriority);
}

void EventYougoNode::onClose(engine::MenuItem* item)
{
    (void)item;
    engine::Menu* menu = getCloseMenu();
    // The menu's enabled flag doubles as the closing flag. The popup goes on claiming touches
    // during the 0.2 s fade, and without this test a second tap would play the sound and start the
    // fade again. Touches and keys pass no item, hence the unused parameter.
    if (!menu || !menu->isEnabled()) return;
    menu->setEnabled(false);
    dismiss();
}

void EventYougoNode::dismiss()
{
    GameManager::sharedGameManager().playSystemMusic(kCloseSound);
    // Removal is the last step of the sequence, so the node stays on screen until the fade has
    // ended.
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                       engine::CallFunc::create([this] { endDismissAnimation(); })));
}

void EventYougoNode::endDismissAnimation()
{
    // removeFromParent may drop the last other reference while this method is still running; the
    // local one keeps the node alive until it returns.
    engine::RefPtr<EventYougoNode> keepAlive(this);
    setTouchEnabled(false);
    removeFromParent();
}

void EventYougoNode::setOpacity(std::uint8_t opacity)
{
    m_opacity = opacity;
    for (const auto& child : getChildren()) {
        // The shade is told apart by its type, because the full value would turn it solid black:
        // opacity 255 gives it 100, and 128 gives it 50.
        if (dynamic_cast<engine::LayerColor*>(child.get()))
            child->setOpacity(static_cast<std::uint8_t>(static_cast<float>(opacity) * kShadeFactor));
        else if (child->supportsColorOpacity())
            child->setOpacity(opacity);
    }
}

bool EventYougoNode::touchBegan(engine::Touch* touch)
{
    (void)touch;
    return true;   // nothing below hears a touch while the popup is open
}

void EventYougoNode::touchEnded(engine::Touch* touch)
{
    engine::Node* card = getChildByTag(kTagCard);
    // The card's box is in this node's coordinates, so the touch is converted first. Only the end
    // point counts: a touch that begins on the card and ends beside it closes the popup. Without a
    // card picture any touch that ends here does.
    if (card && card->boundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return;
    onClose(nullptr);
}

bool EventYougoNode::keyNavigationClicked(engine::Key key)
{
    // Escape too: the close button is the card's way back.
    if (key != engine::Key::Enter && key != engine::Key::Escape) return false;
    // During the fade onClose ignores the call, but the key is still reported as used.
    onClose(nullptr);
    return true;
}
