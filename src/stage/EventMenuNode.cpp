// EventMenuNode: the button, the column and the side panel. Slides take 0.2 s; while one runs the
// buttons do not react (the column's and the panel's are off until their slide ends) and the menu
// button goes back to its state when pressed.
#include "stage/EventMenuNode.hpp"

#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNStretchSprite.hpp"

#include <vector>

namespace {

// Picture paths for one button's resting and pressed looks. They point at string literals, so
// nothing has to be freed.
struct ButtonImages {
    const char* normal;
    const char* pressed;
};

// The menu button's looks, by state.
const ButtonImages kToggleImages[] = {
    {"in/eventmenu/bt_menu_open.pg", "in/eventmenu/bt_menu_open_on.pg"},
    {"in/eventmenu/bt_menu_close.pg", "in/eventmenu/bt_menu_close_on.pg"},
    {"in/eventmenu/stop_kidoku_off.pg", "in/eventmenu/skip_stop_on.pg"},
    {"in/eventmenu/stop_midoku_off.pg", "in/eventmenu/skip_stop_on.pg"},
    {"in/eventmenu/auto_lead_stop.pg", "in/eventmenu/skip_stop_on.pg"},
};

// One row of the column: its pictures, its caption picture and the method a press calls on the
// node that built it.
struct ColumnButton {
    ButtonImages images;
    const char* caption;
    void (EventMenuNode::*action)();
};

// Listed from top to bottom; buildBottomMenu places them in this order.
const ColumnButton kColumnButtons[] = {
    {{"in/eventmenu/side_menu.pg", "in/eventmenu/side_menu_on.pg"}, "in/eventmenu/menu_.pg", &EventMenuNode::onRightMenu},
    {{"in/eventmenu/skip_kidoku_off.pg", "in/eventmenu/skip_on.pg"}, "in/eventmenu/skip_kidoku.pg", &EventMenuNode::onSkipKidoku},
    {{"in/eventmenu/skip_midoku_off.pg", "in/eventmenu/skip_on.pg"}, "in/eventmenu/skip_midoku.pg", &EventMenuNode::onSkipAll},
    {{"in/eventmenu/auto_lead.pg", "in/eventmenu/auto_lead_on.pg"}, "in/eventmenu/skip_auto.pg", &EventMenuNode::onSkipAuto},
    {{"in/eventmenu/scene_rireki_gray.pg", "in/eventmenu/scene_rireki_on.pg"}, "in/eventmenu/kaiwarireki.pg", &EventMenuNode::onHistory},
};

// saveOrLoad marks the buttons that are drawn dimmed while saving and loading are switched off.
struct PanelButton {
    ButtonImages images;
    void (EventMenuNode::*action)();
    bool saveOrLoad;
};

// The last entry has a special role: buildRightMenu swaps its pictures for kReplayListImages when
// saving and loading are off. A button added after the title entry would take over that swap.
const PanelButton kPanelButtons[] = {
    {{"in/eventmenu/r_menu_save_off.pg", "in/eventmenu/r_menu_save_on.pg"}, &EventMenuNode::onSave, true},
    {{"in/eventmenu/r_menu_load_off.pg", "in/eventmenu/r_menu_load_on.pg"}, &EventMenuNode::onLoad, true},
    {{"in/eventmenu/r_menu_setting_off.pg", "in/eventmenu/r_menu_setting_on.pg"}, &EventMenuNode::onSetting, false},
    {{"in/eventmenu/r_menu_word_off.pg", "in/eventmenu/r_menu_word_on.pg"}, &EventMenuNode::onWord, false},
    {{"in/eventmenu/r_menu_manual_off.pg", "in/eventmenu/r_menu_manual_on.pg"}, &EventMenuNode::onManual, false},
    {{"in/eventmenu/r_menu_help_off.pg", "in/eventmenu/r_menu_help_on.pg"}, &EventMenuNode::onHelp, false},
    {{"in/eventmenu/r_menu_title_off.pg", "in/eventmenu/r_menu_title_on.pg"}, &EventMenuNode::onTitle, false},
};
// Replaces only the pictures of the last panel button; its action stays onTitle.
const ButtonImages kReplayListImages{"in/eventmenu/r_menu_kaisouroku_off.pg", "in/eventmenu/r_menu_kaisouroku_on.pg"};

const engine::Rect kColumnBackgroundCentre(0, 0, 136, 109);
const engine::Vec2 kPanelButtonsCentre(108, 132);

void playSound(int number)
{
    GameManager::sharedGameManager().playSystemMusic(number);
}

} // namespace

engine::RefPtr<EventMenuNode> EventMenuNode::create()
{
    return engine::adoptIfInit(new EventMenuNode(), &EventMenuNode::init);
}

bool EventMenuNode::init()
{
    if (!engine::Layer::init()) return false;
    const engine::Size size = getContentSize();
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(size.width / 2, size.height / 2);

    // One item per state, in the order of kToggleImages. setToggleState passes the state number
    // straight on as the index, so the table and the kToggle constants must keep the same order.
    std::vector<engine::RefPtr<engine::MenuItem>> states;
    for (const ButtonImages& images : kToggleImages) {
        engine::RefPtr<engine::MenuItem> item = VNMenuItemImage::create(images.normal, images.pressed, nullptr);
        // A state whose pictures are missing shows nothing, but keeps the states' numbering.
        if (!item) item = engine::MenuItem::create();
        states.push_back(item);
    }
    // The toggle takes plain pointers; states keeps its references until create has returned.
    std::vector<engine::MenuItem*> raw;
    raw.reserve(states.size());
    for (auto& item : states) raw.push_back(item.get());
    m_toggleItem = engine::MenuItemToggle::create(raw, [this](engine::MenuItem*) { onStopToggle(); });
    if (!m_toggleItem) return false;
    m_toggleItem->setScale(kImageScale);
    m_toggleItem->setPosition(size.width - kCornerInset, size.height - kCornerInset);
    m_toggleMenu = engine::Menu::create({m_toggleItem.get()});
    addChild(m_toggleMenu.get(), kToggleMenuZ, kToggleMenuTag);
    return true;
}

// ---- state -------------------------------------------------------------------------------------

void EventMenuNode::setToggleState(int state)
{
    // m_toggleState is the state the node goes by. The item's own index also moves on each tap, so
    // the two are brought back together here.
    m_toggleState = state;
    m_toggleItem->setSelectedIndex(state);
}

void EventMenuNode::setEnableMenu(bool enabled)
{
    // Remembered apart from the menus' own flags, because a slide switches those off for a while
    // and restoreButtons needs the wanted value afterwards. The menu button follows the setting at
    // once even during a slide; onStopToggle deals with taps that come then.
    m_menuEnabled = enabled;
    m_toggleMenu->setEnabled(enabled);
    m_toggleMenu->setOpacity(enabled ? 255 : kDimmedOpacity);
    // A panel that is still sliding in gets its buttons when the slide ends.
    const bool panelsReact = enabled && !m_animating;
    if (m_bottomButtons) m_bottomButtons->setEnabled(panelsReact);
    if (m_rightButtons) m_rightButtons->setEnabled(panelsReact);
}

// Switches the menus directly without touching m_menuEnabled, so the story's setting survives a
// slide. A column or panel that is not built is skipped.
void EventMenuNode::setButtonsEnabled(bool enabled)
{
    m_toggleMenu->setEnabled(enabled);
    if (m_bottomButtons) m_bottomButtons->setEnabled(enabled);
    if (m_rightButtons) m_rightButtons->setEnabled(enabled);
}

// The last step of the end callback of each slide that reports to the delegate. The opening slides
// clear m_animating before it.
void EventMenuNode::restoreButtons()
{
    // Mended: a slide that ends after the story disabled the menu leaves it disabled.
    setButtonsEnabled(m_menuEnabled);
}

void EventMenuNode::resetSkipToggle()
{
    // Already closed means nothing to report, so repeated calls tell the delegate just once that
    // skipping has ended.
    if (m_toggleState == kToggleClosed) return;
    setToggleState(kToggleClosed);
    if (m_delegate) m_delegate->eventMenuDidChangeSkipMode(this, kEventSkipModeNone);
}

// ---- the menu button ---------------------------------------------------------------------------

bool EventMenuNode::pressMenuButton()
{
    // Presses the button from code under the conditions a finger would meet: on stage, visible and
    // enabled. The activation runs onStopToggle like a tap. True means the press was delivered,
    // not that the menu changed, since a press during an opening slide is undone there.
    if (!isRunning() || !isVisibleInTree() || !m_toggleMenu->isEnabled() || !m_toggleItem->isEnabled()) return false;
    m_toggleItem->activate();
    return true;
}

void EventMenuNode::onStopToggle()
{
    // The toggle has already moved on by itself; the state it shows is decided here.
    if (m_animating) {
        // Sets the unchanged state again, which turns the item back from the look it moved on to.
        setToggleState(m_toggleState);
        return;
    }
    // Still the state from before the tap, because the item's own move does not write
    // m_toggleState.
    switch (m_toggleState) {
    case kToggleClosed:
        playSound(kOpenSound);
        // m_bottomMenuShown stays true until a closing slide has ended, so a column on its way out
        // is not opened a second time.
        if (m_bottomMenuShown) {
            setToggleState(kToggleClosed);
        } else {
            setToggleState(kToggleOpen);
            showBottomMenu();
        }
        break;
    case kToggleOpen:
        setToggleState(kToggleClosed);
        dismissMenu();
        break;
    // The remaining states are the running modes: skipping read text, skipping all and auto. A
    // press ends the mode instead of opening the column.
    default:
        playSound(kCloseSound);
        resetSkipToggle();
        break;
    }
}

// ---- the column --------------------------------------------------------------------------------

void EventMenuNode::buildBottomMenu()
{
    const engine::Size screen = getContentSize();
    m_bottomMenu = engine::Node::create();
    m_bottomMenu->setContentSize({kColumnWidth, screen.height});
    m_bottomMenu->setAnchorPoint({0.5f, 0});
    // Anchored at its bottom centre and placed at the screen's full height, the column waits just
    // above the screen, in line with the menu button. showBottomMenu brings it down to 0.
    m_bottomMenu->setPosition(screen.width - kCornerInset, screen.height);
    const float middle = kColumnWidth / 2;
    if (auto background = VNStretchSprite::createWithFile("in/eventmenu/bottom_menu_bg.pg", kColumnBackgroundCentre)) {
        background->setScale(kImageScale);
        // Size is given in the picture's units, so the points are divided by the scale. The
        // background is 20 points taller than the screen.
        background->setContentSize({kColumnWidth / kImageScale, (screen.height + 20) / kImageScale});
        background->setPosition(middle, screen.height / 2);
        m_bottomMenu->addChild(background.get(), 0);
    }
    m_bottomButtons = engine::Menu::create();
    float top = screen.height - kFirstButtonTop;
    for (const ColumnButton& button : kColumnButtons) {
        // The callback holds its own copy of the method pointer and calls it on this node.
        auto action = button.action;
        auto item = VNMenuItemImage::create(button.images.normal, button.images.pressed,
                                            [this, action](engine::MenuItem*) { (this->*action)(); });
        // Skipping leaves top as it was, so the next button moves up and no gap remains.
        if (!item) continue;   // a missing picture leaves its button out
        item->setScale(kImageScale);
        item->setAnchorPoint({0.5f, 1});
        item->setPosition(middle, top);
        m_bottomButtons->addChild(item.get());
        // The caption hangs from the same top as its button, kCaptionDrop lower. It is added to
        // the column rather than to the button menu, so it is drawn above the button but is not an
        // item to press.
        if (auto caption = VNSprite::create(button.caption)) {
            caption->setScale(kImageScale);
            caption->setAnchorPoint({0.5f, 1});
            caption->setPosition(middle, top - kCaptionDrop);
            m_bottomMenu->addChild(caption.get(), 2);
        }
        // The content size is unscaled, so the height is multiplied by the scale before the next
        // top is worked out.
        top -= kButtonGap + item->getContentSize().height * kImageScale;
    }
    // Off until the column has slid in.
    m_bottomButtons->setEnabled(false);
    m_bottomMenu->addChild(m_bottomButtons.get(), 1);
    addChild(m_bottomMenu.get(), kPanelZ, kBottomMenuTag);
}

// Clearing m_bottomMenu is what lets showBottomMenu build a fresh column next time. Does nothing
// harmful when there is no column.
void EventMenuNode::removeBottomMenu()
{
    if (m_bottomMenu) m_bottomMenu->removeFromParent();
    m_bottomMenu = nullptr;
    m_bottomButtons = nullptr;
}

void EventMenuNode::showBottomMenu()
{
    // One column at a time, and none while an opening slide runs. m_bottomMenu also stays set
    // during a closing slide, which blocks reopening until it ends.
    if (m_animating || m_bottomMenu) return;
    buildBottomMenu();
    // Both flags are set before the report, so a delegate that calls back in already meets the
    // opening state.
    m_bottomMenuShown = true;
    m_animating = true;
    // True stands for the column; showRightMenu passes false for the panel.
    if (m_delegate) m_delegate->eventMenuWillShow(this, true);
    const engine::Vec2 in(m_bottomMenu->getPositionX(), 0);
    m_bottomMenu->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, in),
                                                     engine::CallFunc::create([this] {
                                                         // Reported while m_animating is still set, so a
                                                         // dismissal asked for from inside this call is
                                                         // ignored. The buttons start to react only
                                                         // afterwards.
                                                         if (m_delegate) m_delegate->eventMenuDidShow(this);
                                                         m_animating = false;
                                                         restoreButtons();
                                                     })));
}

void EventMenuNode::dismissBottomMenu()
{
    // A column that is still sliding in cannot be dismissed; the call is dropped, not queued.
    if (m_animating || !m_bottomMenu) return;
    // Closing slides do not raise m_animating; they switch all three menus off instead, the menu
    // button included.
    setButtonsEnabled(false);
    const engine::Vec2 out(m_bottomMenu->getPositionX(), getContentSize().height);
    m_bottomMenu->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, out),
                                                     engine::CallFunc::create([this] {
                                                         removeBottomMenu();
                                                         // The reference and the flag go before the report,
                                                         // so the delegate finds the column gone.
                                                         m_bottomMenuShown = false;
                                                         if (m_delegate) m_delegate->eventMenuDidDismiss(this);
                                                         restoreButtons();
                                                     })));
    // The slide takes time to run, so this report still arrives ahead of eventMenuDidDismiss.
    if (m_delegate) m_delegate->eventMenuWillDismiss(this);
}

void EventMenuNode::onSkipKidoku()
{
    if (m_animating) return;
    // The menu button takes on its stop look first, then the mode is reported, and only then does
    // the column leave. The delegate therefore hears of the mode before the dismissal.
    setToggleState(kToggleSkipRead);
    if (m_delegate) m_delegate->eventMenuDidChangeSkipMode(this, kEventSkipModeKidoku);
    if (m_bottomMenuShown) dismissBottomMenu();
}

void EventMenuNode::onSkipAll()
{
    // As in the other column actions, a press during an opening slide has no effect; such a slide
    // may be the panel pushing this column out.
    if (m_animating) return;
    setToggleState(kToggleSkipAll);
    if (m_delegate) m_delegate->eventMenuDidChangeSkipMode(this, kEventSkipModeAll);
    dismissBottomMenu();
}

void EventMenuNode::onSkipAuto()
{
    if (m_animating) return;
    setToggleState(kToggleAuto);
    if (m_delegate) m_delegate->eventMenuDidChangeSkipMode(this, kEventSkipModeAuto);
    // Without a column this returns at once, so the mode can also be set when none is open.
    dismissBottomMenu();
}

void EventMenuNode::onHistory()
{
    if (m_animating) return;
    // Set directly rather than through resetSkipToggle, so no change of skip mode is reported.
    setToggleState(kToggleClosed);
    dismissBottomMenu();
    // Sent while the column is still sliding out: the delegate gets the will-dismiss report, then
    // this call, and the did-dismiss report about 0.2 s later.
    if (m_delegate) m_delegate->eventMenuDidSelectHistory(this);
}

// ---- the side panel ----------------------------------------------------------------------------

void EventMenuNode::buildRightMenu()
{
    const engine::Size screen = getContentSize();
    m_rightMenu = engine::Node::create();
    m_rightMenu->setContentSize({kPanelWidth, kPanelHeight});
    m_rightMenu->setAnchorPoint({0, 0.5f});
    // Anchored by its left edge at the closed position; dismissRightMenu slides it back to this
    // same x.
    m_rightMenu->setPosition(screen.width - kPanelClosedInset, screen.height / 2);
    if (auto background = VNSprite::create("in/eventmenu/r_menu_bg.pg")) {
        background->setScale(kImageScale);
        background->setAnchorPoint({1, 0.5f});
        background->setPosition(kPanelWidth, kPanelHeight / 2);
        m_rightMenu->addChild(background.get(), 0);
    }
    m_rightButtons = engine::Menu::create();
    for (std::size_t i = 0; i < std::size(kPanelButtons); ++i) {
        const PanelButton& button = kPanelButtons[i];
        const bool last = i + 1 == std::size(kPanelButtons);
        // With saving and loading off, the seventh button shows the replay list pictures, while
        // the others keep their own.
        const ButtonImages& images = last && !m_enableSaveLoad ? kReplayListImages : button.images;
        auto action = button.action;
        auto item = VNMenuItemImage::create(images.normal, images.pressed,
                                            [this, action](engine::MenuItem*) { (this->*action)(); });
        if (!item) continue;   // a missing picture leaves its button out
        item->setScale(kImageScale);
        // Dimmed only for the eye: the item still takes presses, and onSave and onLoad ignore
        // them.
        if (button.saveOrLoad && !m_enableSaveLoad) item->setOpacity(kDimmedOpacity);
        m_rightButtons->addChild(item.get());
    }
    // Lines up only the items that were added, so a missing button leaves no hole. The menu as a
    // whole is then placed on the panel.
    m_rightButtons->alignItemsVerticallyWithPadding(0);
    m_rightButtons->setPosition(kPanelButtonsCentre);
    // Stays off until the slide's end callback calls restoreButtons.
    m_rightButtons->setEnabled(false);
    m_rightMenu->addChild(m_rightButtons.get(), 1);
    addChild(m_rightMenu.get(), kPanelZ, kRightMenuTag);
}

void EventMenuNode::onRightMenu()
{
    if (m_animating || m_rightMenu) return;
    // showRightMenu does not touch the menu button, so its state is set here; the next press then
    // closes the panel through dismissMenu.
    setToggleState(kToggleOpen);
    showRightMenu();
}

void EventMenuNode::showRightMenu()
{
    if (m_animating || m_rightMenu) return;
    if (m_bottomMenu) {
        // The column gives way to the panel without a report of its own.
        m_bottomMenu->stopAllActions();
        // Moves the column out to the right by its own width. The callback receives the node as
        // its argument, because m_bottomMenu no longer points to it by then.
        m_bottomMenu->runAction(engine::Sequence::create(
            engine::MoveBy::create(kSlideSeconds, {kColumnWidth, 0}),
            engine::CallFuncN::create([](engine::Node* column) { column->removeFromParent(); })));
        // Forgotten at once, so setEnableMenu no longer reaches the leaving column. Its buttons
        // may still take a press, but their actions return while m_animating is set, and the
        // panel's slide lasts just as long.
        m_bottomMenu = nullptr;
        m_bottomButtons = nullptr;
        m_bottomMenuShown = false;
    }
    buildRightMenu();
    m_rightMenuShown = true;
    m_animating = true;
    if (m_delegate) m_delegate->eventMenuWillShow(this, false);
    // With its left edge at the screen's width minus kPanelWidth, the panel ends flush with the
    // right side of the screen.
    const engine::Vec2 in(getContentSize().width - kPanelWidth, m_rightMenu->getPositionY());
    m_rightMenu->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, in),
                                                    engine::CallFunc::create([this] {
                                                        if (m_delegate) m_delegate->eventMenuDidShow(this);
                                                        // Cleared after the report, as with the column, so a
                                                        // dismissal requested inside eventMenuDidShow is
                                                        // dropped.
                                                        m_animating = false;
                                                        restoreButtons();
                                                    })));
}

void EventMenuNode::dismissRightMenu()
{
    // Ignored while the panel is sliding in and when there is no panel.
    if (m_animating || !m_rightMenu) return;
    setButtonsEnabled(false);
    const engine::Vec2 out(getContentSize().width - kPanelClosedInset, m_rightMenu->getPositionY());
    m_rightMenu->runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, out),
                                                    engine::CallFunc::create([this] {
                                                        if (m_rightMenu) m_rightMenu->removeFromParent();
                                                        // Clearing this lets onRightMenu and showRightMenu
                                                        // build a new panel, which picks up the current
                                                        // m_enableSaveLoad for its looks.
                                                        m_rightMenu = nullptr;
                                                        m_rightButtons = nullptr;
                                                        m_rightMenuShown = false;
                                                        if (m_delegate) m_delegate->eventMenuDidDismiss(this);
                                                        restoreButtons();
                                                    })));
    if (m_delegate) m_delegate->eventMenuWillDismiss(this);
}

void EventMenuNode::dismissMenu()
{
    // During an opening slide the whole call is dropped, sound and state change included.
    if (m_animating) return;
    if (m_bottomMenuShown) dismissBottomMenu();
    if (m_rightMenuShown) dismissRightMenu();
    // Played even if neither the column nor the panel was open.
    playSound(kCloseSound);
    setToggleState(kToggleClosed);
}

void EventMenuNode::onSave()
{
    // The setting is read at the time of the press, not when the panel was built, so the dimmed
    // look alone does not decide.
    if (m_enableSaveLoad && m_delegate) m_delegate->eventMenuDidSelectSave(this);
}

void EventMenuNode::onLoad()
{
    if (m_enableSaveLoad && m_delegate) m_delegate->eventMenuDidSelectLoad(this);
}

void EventMenuNode::onSetting()
{
    // Only passes the choice on; the panel stays open unless the delegate dismisses it.
    if (m_delegate) m_delegate->eventMenuDidSelectSetting(this);
}

void EventMenuNode::onWord()
{
    if (m_delegate) m_delegate->eventMenuDidSelectWord(this);
}

void EventMenuNode::onManual()
{
    if (m_delegate) m_delegate->eventMenuDidSelectManual(this);
}

void EventMenuNode::onHelp()
{
    if (m_delegate) m_delegate->eventMenuDidSelectHelp(this);
}

void EventMenuNode::onTitle()
{
    // Also sent when the button shows the replay list pictures, so the delegate has to tell the
    // two cases apart itself.
    if (m_delegate) m_delegate->eventMenuDidSelectTitle(this);
}
