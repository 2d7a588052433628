/*
 * Offers the usable transformations as a radio menu on a scroll, or plays the scene in which a new
 * one appears on it. After creation, call show for choosing or showGet for the scene. While
 * choosing, taps and keys meet in onMenuItem: a first pick swaps the preview, a repeated one
 * confirms and closes. In the scene m_addMode shuts out picks, and a timed chain of callbacks runs
 * from startAddAnimation to endDelay. Both ways set m_closing, which blocks input, and finish in
 * endTransfromAnimation, which takes the panel out of its parent.
 */
#include "stage/EventTransformSelectNode.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/LayerColor.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/EventAnimeSprite.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNRadioMenu.hpp"
#include "ui/VNSprite.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The background has its own point because it needn't share the entry's: type 5 sits at y 109, its
// background at 108. Points are in the panel's coordinates.
struct Entry {
    kTransformType type;
    const char* normal;
    const char* selected;
    const char* background;
    engine::Vec2 point;
    engine::Vec2 backgroundPoint;
};

// In reading order: the upper row, then the lower one ending with "none".
const Entry kEntries[] = {
    {1, "in/transformation/ui_makimono_name_01_0.pg", "in/transformation/ui_makimono_name_01_1.pg",
     "in/transformation/ui_makimono_name_01_bg.pg", {311, 210}, {311, 210}},
    {2, "in/transformation/ui_makimono_name_02_0.pg", "in/transformation/ui_makimono_name_02_1.pg",
     "in/transformation/ui_makimono_name_02_bg.pg", {375, 208}, {375, 208}},
    {3, "in/transformation/ui_makimono_name_03_0.pg", "in/transformation/ui_makimono_name_03_1.pg",
     "in/transformation/ui_makimono_name_03_bg.pg", {428, 210}, {428, 210}},
    {4, "in/transformation/ui_makimono_name_04_0.pg", "in/transformation/ui_makimono_name_04_1.pg",
     "in/transformation/ui_makimono_name_04_bg.pg", {314, 105}, {314, 105}},
    {5, "in/transformation/ui_makimono_name_05_0.pg", "in/transformation/ui_makimono_name_05_1.pg",
     "in/transformation/ui_makimono_name_05_bg.pg", {375, 109}, {375, 108}},
    {EventTransformSelectNode::kTypeNone, "in/transformation/ui_makimono_no_0.pg",
     "in/transformation/ui_makimono_no_1.pg", "in/transformation/ui_makimono_no_0_bg.pg", {427, 106}, {427, 106}},
};

constexpr const char* kScrollPicture = "bg/bg_sys_makimono.pg";

std::string previewPath(kTransformType type)
{
    char path[40];
    std::snprintf(path, sizeof path, "ms/ms_makimono_%02d.pg", type);
    return path;
}

} // namespace

engine::RefPtr<EventTransformSelectNode> EventTransformSelectNode::createWithSize(const engine::Size& size)
{
    auto panel = engine::adoptIfInit(new EventTransformSelectNode(), &EventTransformSelectNode::initWithSize, size);
    if (panel) panel->m_opacity = 255;
    return panel;
}

// "None" is kept in row 0 and needs only to be unblocked; a real transformation must also have
// been obtained once. A missing row means not offered.
bool EventTransformSelectNode::isOffered(kTransformType type)
{
    const engine::Value* row = GameDataUtil::getTransformationData(type == kTypeNone ? 0 : type);
    if (!row) return false;
    const bool blocked = row->get("使用不可フラグ").asBool();
    if (type == kTypeNone) return !blocked;
    return row->get("入手経験フラグ").asBool() && !blocked;
}

bool EventTransformSelectNode::initWithSize(const engine::Size& size)
{
    if (!Layer::init()) return false;
    m_addMode = false;
    setContentSize(size);
    auto white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), size.width, size.height);
    addChild(white.get(), kZBackdrop);
    if (auto scroll = VNSprite::create(kScrollPicture)) {
        scroll->setPosition(size.width / 2, size.height / 2);
        addChild(scroll.get(), kZBackdrop);
    } else {
        engine::log("[Error] -- transformation scroll picture missing: %s, the entries stand on white", kScrollPicture);
    }

    std::vector<engine::MenuItem*> items;
    for (const Entry& entry : kEntries) {
        // Decided once, here: flags that change later don't alter an open scroll, and a skipped
        // type leaves its m_items slot null for getItem.
        if (!isOffered(entry.type)) continue;
        auto item = VNMenuItemImage::create(entry.normal, entry.selected,
                                            [this](engine::MenuItem* sender) { onMenuItem(sender); });
        if (!item) {
            engine::log("[Error] -- transformation entry picture missing: %s, entry %d left out", entry.normal,
                        entry.type);
            continue;
        }
        item->setScale(kPictureScale);
        item->setPosition(entry.point);
        item->setTag(entry.type);
        addItemBg(entry.background, entry.backgroundPoint);
        // Types count from 1, slots from 0: type 4 goes to m_items[3]. "None" has a member of its
        // own instead.
        if (entry.type == kTypeNone) m_noItem = item;
        else m_items[static_cast<std::size_t>(entry.type - 1)] = item;
        items.push_back(item.get());
    }
    // An empty scroll would leave the player nothing to pick and so no way to close it, which is
    // why creation fails.
    if (items.empty()) {
        engine::log("[Error] -- transformation scroll: the rows of 変化 offer no entry, not even none: no scroll");
        return false;
    }
    auto menu = VNRadioMenu::createWithArray(items);
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu.get(), kZMenu, kTagMenu);
    m_selectedType = kTypeUnselected;
    setKeypadEnabled(true);   // the arrows and Enter, on screen only
    return true;
}

// These sprites must keep a z order of their own, as showItemBg picks them out by z order alone.
// They stay hidden until then.
void EventTransformSelectNode::addItemBg(const std::string& path, const engine::Vec2& point)
{
    auto background = VNSprite::create(path);
    if (!background) {
        engine::log("[Error] -- transformation entry background missing: %s, no pulse", path.c_str());
        return;
    }
    background->setScale(kPictureScale);
    background->setPosition(point);
    background->setVisible(false);
    addChild(background.get(), kZItemBackground);
}

engine::MenuItem* EventTransformSelectNode::getItem(kTransformType type) const
{
    if (type == kTypeNone) return m_noItem.get();
    if (type < 1 || type > kTransformCount) return nullptr;
    return m_items[static_cast<std::size_t>(type - 1)].get();
}

VNRadioMenu* EventTransformSelectNode::getMenu() const
{
    return dynamic_cast<VNRadioMenu*>(getChildByTag(kTagMenu));
}

// A request to enable counts only while choosing; during the obtaining scene and after a
// confirmation the menu stays off.
void EventTransformSelectNode::setEnableMenu(bool enabled)
{
    if (VNRadioMenu* menu = getMenu()) menu->setEnabled(enabled && !m_addMode && !m_closing);
}

void EventTransformSelectNode::show()
{
    // setOpacity hands its value to the direct children, so the pulse waits for the end of the
    // fade; earlier, both would write the backgrounds' opacity.
    setOpacity(0);
    runAction(engine::Sequence::create(engine::FadeIn::create(kShowSeconds),
                                       engine::CallFunc::create([this] { showItemBg(); })));
}

void EventTransformSelectNode::showItemBg()
{
    for (const auto& child : getChildren()) {
        if (child->getZOrder() != kZItemBackground) continue;
        engine::Node* background = child.get();
        background->setOpacity(0);
        background->setVisible(true);
        background->runAction(engine::Sequence::create(
            engine::FadeIn::create(kItemBackgroundInSeconds),
            engine::CallFunc::create([this, background] { animateItemBg(background); })));
    }
}

void EventTransformSelectNode::animateItemBg(engine::Node* node)
{
    // The fade-in ended at 255, so the first leg of the first round changes nothing and acts as a
    // pause; from then on it climbs back from kPulseLow.
    auto pulse = engine::Sequence::create(engine::FadeTo::create(kPulseSeconds, 255),
                                          engine::FadeTo::create(kPulseSeconds, kPulseLow));
    node->runAction(engine::RepeatForever::create(pulse));
}

void EventTransformSelectNode::onMenuItem(engine::MenuItem* item)
{
    if (!item || m_closing || m_addMode) return;
    const kTransformType type = item->getTag();
    GameManager& manager = GameManager::sharedGameManager();
    if (type != m_selectedType) {
        // Dismissed before the new preview is added, since both go by kTagPreview and the lookup
        // could otherwise hit the new one.
        dismissPreview();
        m_selectedType = type;
        setTransfrom(type);
        manager.playSystemMusic(kChangeSound);
        return;
    }
    // The preview of the entry selected before is still fading out.
    if (getChildByTag(kTagLeavingPreview)) return;
    engine::RefPtr<EventTransformSelectNode> keepAlive(this);
    // Set before the delegate is called, so a pick made from inside those calls returns at once.
    // The delegate hears the choice first, then is asked about the fade, then told of the closing.
    m_closing = true;
    setEnableMenu(false);
    if (m_delegate) m_delegate->eventTransformDidSelectType(this, type);
    const bool animate = m_delegate ? m_delegate->eventTransformWillDismissAnimation() : false;
    if (m_delegate) m_delegate->eventTransformWillDismiss(this);
    // Both branches end through an action with a delay, so the panel isn't removed while this menu
    // callback is still running.
    auto end = engine::CallFunc::create([this] { endTransfromAnimation(); });
    if (animate)
        runAction(engine::Sequence::create(engine::DelayTime::create(kConfirmFadeDelaySeconds),
                                           engine::FadeOut::create(kFadeOutSeconds), end));
    else
        runAction(engine::Sequence::create(engine::DelayTime::create(kConfirmQuickDelaySeconds), end));
    manager.playSystemMusic(kConfirmSound);
}

void EventTransformSelectNode::dismissPreview()
{
    if (auto* preview = dynamic_cast<AnimationSprite*>(getChildByTag(kTagPreview)))
        preview->dismissWithReoder(kAnimationSpriteTypeFade);
}

void EventTransformSelectNode::setTransfrom(kTransformType type)
{
    if (type < 1 || type > kTransformCount) return;
    const std::string path = previewPath(type);
    auto preview = AnimationSprite::createWithPath(path, kAnimationSpriteAlignmentCenter, kPreviewScale);
    if (!preview) {
        engine::log("[Error] -- transformation preview missing: %s, none shown", path.c_str());
        return;
    }
    preview->moveToPosition({kPreviewX, kPreviewY});
    addChild(preview.get(), kZPreview, kTagPreview);
    preview->show(m_addMode ? kAnimationSpriteTypeSlowFade : kAnimationSpriteTypeFade);
}

// Use in place of show. This path never reaches showItemBg, so the backgrounds stay hidden, and
// m_addMode is not cleared again, so the panel can't be used for choosing afterwards.
void EventTransformSelectNode::showGet(kTransformType type)
{
    m_addMode = true;
    setEnableMenu(false);
    if (m_noItem) m_noItem->setVisible(false);
    m_selectedType = type;
    setOpacity(0);
    engine::MenuItem* entry = getItem(type);
    // The entries were settled at creation, so a type not yet marked as obtained at that time has
    // none here; effect, preview and closing go on without it.
    if (!entry || type == kTypeNone)
        engine::log("[Error] -- transformation %d is not on the scroll, shown by its preview alone", type);
    else
        entry->setOpacity(0);
    runAction(engine::Sequence::create(engine::FadeIn::create(kShowSeconds),
                                       engine::CallFunc::create([this] { startAddAnimation(); })));
}

void EventTransformSelectNode::startAddAnimation()
{
    // Starts together with the effect, the entry's fade-in and the sound below. After the first
    // delay the preview appears, and after the hold the scene closes by itself.
    auto steps = engine::Sequence::create(engine::DelayTime::create(kAddPreviewDelaySeconds),
                                          engine::CallFunc::create([this] { endShowDelay(); }),
                                          engine::DelayTime::create(kAddHoldSeconds),
                                          engine::CallFunc::create([this] { endDelay(); }));
    steps->setTag(kTagSequence);
    runAction(steps);

    const engine::Size size = getContentSize();
    if (auto effect = EventAnimeSprite::createWithEffectId(kAddEffect)) {
        effect->setPosition(size.width / 2, size.height / 2);
        addChild(effect.get(), kZEffect);
        effect->show(true);
    }
    if (engine::MenuItem* entry = getItem(m_selectedType); entry && m_selectedType != kTypeNone)
        entry->runAction(engine::FadeIn::create(kAddEntrySeconds));
    GameManager::sharedGameManager().playSystemMusic(kObtainedSound);
}

void EventTransformSelectNode::endShowDelay()
{
    setTransfrom(m_selectedType);
}

void EventTransformSelectNode::endDelay()
{
    engine::RefPtr<EventTransformSelectNode> keepAlive(this);
    m_closing = true;
    dismissPreview();
    const bool animate = m_delegate ? m_delegate->eventTransformWillDismissAnimation() : false;
    if (m_delegate) m_delegate->eventTransformWillDismiss(this);
    if (!animate) {
        endTransfromAnimation();
        return;
    }
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeOutSeconds),
                                       engine::CallFunc::create([this] { endTransfromAnimation(); })));
}

void EventTransformSelectNode::endTransfromAnimation()
{
    // Keeps the object alive past removeFromParent. The texture clean-up comes first, while the
    // panel is still in its parent.
    engine::RefPtr<EventTransformSelectNode> keepAlive(this);
    GameManager::sharedGameManager().removeNodeTextureCache(this);
    removeFromParent();
}

void EventTransformSelectNode::setOpacity(std::uint8_t opacity)
{
    m_opacity = opacity;
    for (const auto& child : getChildren())
        if (child->supportsColorOpacity()) child->setOpacity(opacity);
}

// Picks the item a key leads to. The order follows kEntries with absent and hidden entries
// skipped, and when the selected type is not on that list the first entry is the answer.
engine::MenuItem* EventTransformSelectNode::entryTowards(engine::Key key) const
{
    std::vector<engine::MenuItem*> offered;
    for (const Entry& entry : kEntries)
        if (engine::MenuItem* item = getItem(entry.type); item && item->isVisible()) offered.push_back(item);
    if (offered.empty()) return nullptr;
    engine::MenuItem* current = getItem(m_selectedType);
    auto at = std::find(offered.begin(), offered.end(), current);
    if (!current || at == offered.end()) return offered.front();
    const std::size_t index = static_cast<std::size_t>(at - offered.begin());
    switch (key) {
    // Left and Right run through both rows and wrap: with all six offered, Left from type 1 gives
    // (0 + 6 - 1) % 6 = 5, which is "none", and Right from type 3 gives type 4.
    case engine::Key::Left: return offered[(index + offered.size() - 1) % offered.size()];
    case engine::Key::Right: return offered[(index + 1) % offered.size()];
    default: break;
    }
    // Up and Down: the nearest entry of the other row, the current one when that row is empty.
    const bool upper = current->getPositionY() > getContentSize().height / 2;
    if ((key == engine::Key::Up) == upper) return current;
    engine::MenuItem* nearest = current;
    float best = 0;
    for (engine::MenuItem* item : offered) {
        // Rows are told apart by half the panel height, which must lie between the lower row's 105
        // to 109 and the upper row's 208 to 210.
        if ((item->getPositionY() > getContentSize().height / 2) == upper) continue;
        const float distance = std::fabs(item->getPositionX() - current->getPositionX());
        // nearest still equal to current means no candidate yet, as best starts at 0. Down from
        // type 2 at x 375 compares 61, 0 and 52 and takes type 5; a tie keeps the earlier entry.
        if (nearest == current || distance < best) {
            nearest = item;
            best = distance;
        }
    }
    return nearest;
}

bool EventTransformSelectNode::keyNavigationClicked(engine::Key key)
{
    VNRadioMenu* menu = getMenu();
    if (!menu || !menu->isEnabled() || m_addMode || m_closing) return false;
    engine::MenuItem* item = nullptr;
    // With nothing selected this finds no item and the first offered entry is selected instead;
    // the next Enter then confirms it.
    if (key == engine::Key::Enter) item = getItem(m_selectedType);
    if (!item) item = entryTowards(key);
    if (!item) return true;
    menu->setSelectedRadioItem(item);
    item->selected();
    onMenuItem(item);
    return true;
}
