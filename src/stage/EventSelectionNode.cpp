/*
 * Collects story answers, lays them out as sliding buttons and turns taps or keys into one
 * confirmed answer. The event name and the answers must be in place before show, which builds the
 * buttons once from m_choices. Menu taps and key presses both end in onSelection, where
 * m_selectedIndex tells a first pick from a confirming one. After that m_confirmed keeps the menu
 * disabled and further picks ignored until endDissmissAnimation takes the panel out of its parent.
 */
#include "stage/EventSelectionNode.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "story/script/StringUtil.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNRadioMenu.hpp"

namespace {

// A button whose pictures are missing still shows its caption on a plate this size (pixels).
constexpr float kFallbackButtonWidth = 800, kFallbackButtonHeight = 90;

// False when the settings object is missing, so captions then stay plain.
bool readMarksShown()
{
    const engine::Value* settings = GameDataUtil::getCoreDataObject("環境設定");
    return settings && settings->get("既読表示フラグ").asBool();
}

} // namespace

engine::RefPtr<EventSelectionNode> EventSelectionNode::create()
{
    return engine::adoptIfInit(new EventSelectionNode(), &EventSelectionNode::init);
}

bool EventSelectionNode::init()
{
    if (!Layer::init()) return false;
    m_opacity = 255;
    m_selectedIndex = -1;
    const engine::Size size = engine::Director::shared().getVisibleSize();
    setContentSize(size);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(size.width / 2, size.height / 2);
    auto shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), size.width, size.height);
    addChild(shade.get(), 0, kTagShade);
    setKeypadEnabled(true);   // the arrows and Enter, on screen only
    return true;
}

// Add answers before show: a later one would get no button, yet keyNavigationClicked would count
// it in its wrap-around. Null is ignored.
void EventSelectionNode::addSelection(EventElement* element)
{
    if (!element || m_choices.size() >= kMaxChoices) return;
    m_choices.emplace_back(element);
}

engine::RefPtr<engine::MenuItem> EventSelectionNode::makeButton(std::size_t index)
{
    auto callback = [this](engine::MenuItem* item) { onSelection(item); };
    engine::RefPtr<engine::MenuItem> button = VNMenuItemImage::create(kButtonPicture, kButtonSelectedPicture, callback);
    if (!button) {
        engine::log("[Error] -- answer button pictures %s missing, answer %zu drawn on a plain plate", kButtonPicture,
                    index + 1);
        button = engine::MenuItem::create(callback);
        button->setContentSize({kFallbackButtonWidth, kFallbackButtonHeight});
        auto plate = engine::LayerColor::create(engine::Color4B(40, 40, 60, 220), kFallbackButtonWidth,
                                                kFallbackButtonHeight);
        button->addChild(plate.get(), -1);
    }
    button->setScale(kButtonScale);
    // The numbers overlap with the shade's tag 10, but buttons are children of the menu and the
    // shade is a child of the panel, so look each up through its own parent.
    button->setTag(kTagFirstButton + static_cast<int>(index));
    return button;
}

void EventSelectionNode::show()
{
    const bool showRead = readMarksShown();
    const engine::Size size = getContentSize();
    // The extra slot in the divisor leaves a gap below the lowest answer and avoids a division by
    // zero without answers. At height 640 with three answers the step is (640 - 100) / 4 = 135 and
    // the buttons lie at 505, 370 and 235.
    const float step = (size.height - kBottomMargin) / static_cast<float>(m_choices.size() + 1);
    std::vector<engine::MenuItem*> items;
    std::vector<engine::RefPtr<engine::MenuItem>> buttons;
    for (std::size_t i = 0; i < m_choices.size(); ++i) {
        const EventElement& choice = *m_choices[i];
        auto button = makeButton(i);
        const engine::Size pixels = button->getContentSize();
        const float y = size.height - step * static_cast<float>(i + 1);
        button->setPosition(size.width + pixels.width * kButtonScale / 2, y);

        if (auto caption = engine::LabelBMFont::create(StringUtil::stringByTrimOrvCharacters(choice.getValue()),
                                                       "testFont.fnt")) {
            caption->setScale(kCaptionScale);
            caption->setAnchorPoint({0, 0.5f});
            caption->setPosition(kCaptionX, pixels.height / 2);
            // Stays untagged when read marks are off, so setKidoku finds no caption to recolour.
            int tag = engine::Node::kInvalidTag;
            if (showRead) {
                // Looked up by the same pair, getInvisible and event name, that onSelection writes
                // on confirming.
                const bool read = GameDataUtil::getKidokuFlg(choice.getInvisible(), m_eventName);
                tag = read ? kTagReadCaption : kTagUnreadCaption;
                caption->setColor(read ? kReadColor : engine::Color3B::white());
            }
            button->addChild(caption.get(), 1, tag);
        }
        // The raw pointer is taken first, since the move empties button; buttons keeps the items
        // alive until the menu is built and for the slide loop below.
        items.push_back(button.get());
        buttons.push_back(std::move(button));
    }

    auto menu = VNRadioMenu::createWithArray(items);
    if (!menu) return;
    menu->setPosition(0, 0);
    menu->setEnabled(false);
    addChild(menu.get(), 1, kTagMenu);

    if (engine::Node* shade = getChildByTag(kTagShade)) {
        shade->setOpacity(0);
        shade->runAction(engine::FadeTo::create(kShadeSeconds, kShadeOpacity));
    }
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::MenuItem& button = *buttons[i];
        // Start delays grow with i and the slides are equally long, so the last button arrives
        // last: of four, after 0.3 + 0.5 = 0.8 s. Its callback alone unlocks the menu.
        const bool last = i + 1 == buttons.size();
        auto move = engine::MoveTo::create(kSlideSeconds, {size.width / 2, button.getPositionY()});
        auto slide = engine::Sequence::create(engine::DelayTime::create(kSlideStaggerSeconds * static_cast<float>(i)),
                                              move, engine::CallFunc::create([this, last] {
                                                  if (last) endLastMoveAnimation();
                                              }));
        button.runAction(slide);
    }
}

VNRadioMenu* EventSelectionNode::getMenu() const
{
    return dynamic_cast<VNRadioMenu*>(getChildByTag(kTagMenu));
}

void EventSelectionNode::endLastMoveAnimation()
{
    // Hidden by the player's swipe meanwhile: the tap that shows the panel again enables it.
    if (VNRadioMenu* menu = getMenu(); menu && isVisible() && !m_confirmed) menu->setEnabled(true);
}

void EventSelectionNode::onSelection(engine::MenuItem* item)
{
    if (!item || m_confirmed) return;
    const int index = item->getTag() - kTagFirstButton;
    if (index < 0 || index >= static_cast<int>(m_choices.size())) return;
    engine::RefPtr<EventSelectionNode> keepAlive(this);   // the delegate may take the panel away
    GameManager& manager = GameManager::sharedGameManager();
    if (index != m_selectedIndex) {
        m_selectedIndex = index;
        if (m_delegate) m_delegate->eventSelectionDidChangeElement(this, m_choices[static_cast<std::size_t>(index)].get());
        manager.playSystemMusic(kChangeSound);
        return;
    }

    // Set before the delegate calls below, so a nested onSelection returns at once and
    // setEnableMenu(true) can't unlock the menu again.
    m_confirmed = true;
    setEnableMenu(false);
    const bool animate = m_delegate ? m_delegate->eventSelectionWillDismissAnimation() : false;
    EventElement& choice = *m_choices[static_cast<std::size_t>(index)];
    // Written before the delegate hears the pick, so the answer already counts as read there.
    GameDataUtil::setKidokuFlg(choice.getInvisible(), m_eventName, true);
    if (m_delegate) m_delegate->eventSelectionDidSelectElement(this, &choice);
    manager.playSystemMusic(kConfirmSound);
    if (!animate) {
        endDissmissAnimation();
        return;
    }
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeOutSeconds),
                                       engine::CallFunc::create([this] { endDissmissAnimation(); })));
    // setOpacity passes over the shade, so the panel's fade-out needs this separate one beside it;
    // at 0.2 s it ends before the panel's 0.3 s.
    if (engine::Node* shade = getChildByTag(kTagShade)) shade->runAction(engine::FadeTo::create(kShadeSeconds, 0));
}

void EventSelectionNode::endDissmissAnimation()
{
    // removeFromParent may release the last other reference; this one keeps the object valid to
    // the end of the function.
    engine::RefPtr<EventSelectionNode> keepAlive(this);
    GameManager::sharedGameManager().removeNodeTextureCache(this);
    removeFromParent();
}

void EventSelectionNode::setKidoku(bool on)
{
    VNRadioMenu* menu = getMenu();
    if (!menu) return;
    // Captions hang below the buttons, two levels under the menu. Unread ones carry another tag
    // and keep their colour.
    for (const auto& button : menu->getChildren()) {
        if (engine::Node* caption = button->getChildByTag(kTagReadCaption))
            caption->setColor(on ? kReadColor : engine::Color3B::white());
    }
}

void EventSelectionNode::setEnableMenu(bool enabled)
{
    if (VNRadioMenu* menu = getMenu()) menu->setEnabled(enabled && !m_confirmed);
}

void EventSelectionNode::setVisible(bool visible)
{
    LayerRGBA::setVisible(visible);
    // Before show there is no menu and this does nothing; after a confirmation, showing the panel
    // leaves the menu disabled.
    setEnableMenu(visible);
}

void EventSelectionNode::setOpacity(std::uint8_t opacity)
{
    m_opacity = opacity;
    // The shade keeps its own fade.
    for (const auto& child : getChildren()) {
        if (child->supportsColorOpacity() && !dynamic_cast<engine::LayerColor*>(child.get())) child->setOpacity(opacity);
    }
}

// True means the key was used up, false passes it on. The pick goes through onSelection just as a
// tap does.
bool EventSelectionNode::keyNavigationClicked(engine::Key key)
{
    VNRadioMenu* menu = getMenu();
    // A disabled panel (sliding in, hidden, or under the in-story menu) leaves the keys to others.
    if (!menu || !menu->isEnabled() || !isVisible() || m_choices.empty()) return false;
    const int count = static_cast<int>(m_choices.size());
    int index = m_selectedIndex;
    switch (key) {
    case engine::Key::Enter:
        // With nothing selected yet, Enter selects the first answer; a second Enter confirms it.
        if (index < 0) index = 0;
        break;
    case engine::Key::Up:
    case engine::Key::Left:
        // Adding count before the modulo keeps the value from going negative: with four answers,
        // Up from 0 gives (0 + 4 - 1) % 4 = 3.
        index = index < 0 ? 0 : (index + count - 1) % count;
        break;
    case engine::Key::Down:
    case engine::Key::Right:
        index = index < 0 ? 0 : (index + 1) % count;
        break;
    default:
        return false;
    }
    auto* item = dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kTagFirstButton + index));
    if (!item) return true;
    menu->setSelectedRadioItem(item);
    item->selected();
    onSelection(item);
    return true;
}
