/*
 * Runs the backlog from opening to closing. initWithArray copies the records and builds the shade,
 * page, close button and list; the list then pulls row counts, heights and cells back through the
 * data source methods, indexing m_records. A tap on a row starts a replay and stores the row in
 * m_selectedRow, which soundEngineDidStoped uses to clear the selection. dismiss cuts the link to
 * the sound engine before the node fades and removes itself.
 */
#include "stage/EventHistoryNode.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/LayerColor.hpp"
#include "stage/EventHistoryCell.hpp"
#include "stage/OverlayNode.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

#include <cstdio>

namespace {

constexpr float kImageScale = 0.375f;
constexpr float kListMargin = 40;

// Pads the number to seven digits: 120034 becomes "voice/0120034.sg". Even the longest int fits
// the 32 bytes.
std::string voicePath(int voiceId)
{
    char path[32];
    std::snprintf(path, sizeof path, "voice/%07d.sg", voiceId);
    return path;
}

} // namespace

engine::RefPtr<EventHistoryNode> EventHistoryNode::createWithArray(const std::vector<engine::RefPtr<EventHistory>>& records)
{
    return engine::adoptIfInit(new EventHistoryNode(), &EventHistoryNode::initWithArray, records);
}

bool EventHistoryNode::initWithArray(const std::vector<engine::RefPtr<EventHistory>>& records)
{
    if (!engine::LayerRGBA::init()) return false;
    // Null records are dropped here because the row methods dereference m_records without a check.
    // The placeholder below then guarantees at least one row.
    for (const auto& record : records)
        if (record) m_records.push_back(record);
    if (m_records.empty()) m_records.push_back(EventHistory::createWithHistroy("", "", kEmptyText, {}, -1));

    const engine::Size size = getContentSize();
    auto shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, kShadeOpacity));
    addChild(shade.get());
    if (auto page = VNSprite::create("in/history/talk_history_bg.pg")) {
        page->setScale(kImageScale);
        page->setPosition(size.width / 2, size.height / 2);
        addChild(page.get(), 0, kBackgroundTag);
    }
    // If its pictures do not load, m_closeMenu stays null, hence the check in onClose.
    if (auto close = VNMenuItemImage::create("in/common/btn_close.pg", "in/common/btn_close_on.pg",
                                             [this](engine::MenuItem*) { onClose(); })) {
        close->setScale(kImageScale);
        close->setAnchorPoint({1, 1});
        close->setPosition(size.width, size.height);
        m_closeMenu = engine::Menu::create({close.get()});
        m_closeMenu->setTouchPriority(kListTouchPriority);
        addChild(m_closeMenu.get(), kCloseMenuZ, kCloseMenuTag);
    }

    m_list = VNTableView::create();
    if (!m_list) return false;
    m_list->setContentSize({size.width - kListMargin, size.height - kListMargin});
    m_list->setPosition(size.width / 2, size.height / 2);
    m_list->setTouchPriority(kListTouchPriority);
    // The list's bar fades with the backlog; the rows are handed the opacity one by one, since the
    // scroll layer between them is a colour layer whose own opacity is its (clear) colour's.
    m_list->setCascadeOpacityEnabled(true);
    // Both links must be set before reloadData, which fetches the rows through them.
    m_list->dataSource = this;
    m_list->rowDelegate = this;
    addChild(m_list.get(), kListZ, kListTag);
    m_list->reloadData();
    // Opened on the newest line: rows taller than the view show their end, the others their top.
    if (m_list->getScrollBar()->isVisible()) m_list->scrollToPoint({0, 0});
    else m_list->scrollToTop();
    return true;
}

void EventHistoryNode::setOpacity(std::uint8_t opacity)
{
    engine::LayerRGBA::setOpacity(opacity);
    for (const auto& child : getChildren()) {
        // The shade is recognised by its type. The product is worked out as int, so it cannot
        // overflow the byte: 255 gives 100, 128 gives 50.
        if (dynamic_cast<engine::LayerColor*>(child.get()))
            child->setOpacity(static_cast<std::uint8_t>(opacity * kShadeOpacity / 255));
        else
            child->setOpacity(opacity);
    }
    // The rows exist only once the list has been built, so an earlier call skips them.
    if (m_list)
        for (const auto& cell : m_list->getCells()) cell->setOpacity(opacity);
}

void EventHistoryNode::show()
{
    // Fully clear before the fade starts, so the backlog does not flash at full opacity.
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeSeconds).get());
    claimTouches(*this, kTouchPriority);
}

bool EventHistoryNode::touchBegan(engine::Touch* touch)
{
    (void)touch;
    // Accepts a touch wherever it lands; the list and the close button have their turn first
    // through their lower priority number.
    return true;
}

void EventHistoryNode::onClose()
{
    // Stops further taps on the button during the fade; dismiss guards itself as well, for callers
    // that do not come through here.
    if (m_closeMenu) m_closeMenu->setEnabled(false);
    dismiss();
}

void EventHistoryNode::dismiss()
{
    if (m_dismissing) return;
    m_dismissing = true;
    GameManager& manager = GameManager::sharedGameManager();
    // The delegate goes first, so the stop that follows is not reported to a node that is leaving.
    manager.setMusicDelegate(kReplayChannel, nullptr);
    manager.stopMusic(kReplayChannel, 0);
    // The list disappears at once; only the shade, page and close button are seen fading.
    m_list->setVisible(false);
    manager.playSystemMusic(kCloseSound);
    // Mended: the touch claim ends with the fade, and also when the node leaves before it ends
    // (the layer drops its registration on exit), so a backlog whose scene goes never blocks
    // every later touch.
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::CallFunc::create([this] {
        setTouchEnabled(false);
        // removeFromParent can drop the last reference while this callback is still running, so
        // the node is held a little longer first.
        keepUntilFrameEnd();
        removeFromParent();
    })));
}

// ---- the list ----------------------------------------------------------------------------------

int EventHistoryNode::numberOfCellsInTableView(VNTableView*)
{
    return static_cast<int>(m_records.size());
}

float EventHistoryNode::cellHeightForRowAtIndex(VNTableView*, int row)
{
    return EventHistoryCell::rowHeightFor(*m_records[static_cast<std::size_t>(row)]);
}

engine::RefPtr<VNTableViewCell> EventHistoryNode::cellForRowAtIndex(VNTableView*, int row)
{
    return EventHistoryCell::createWithHistory(*m_records[static_cast<std::size_t>(row)]);
}

bool EventHistoryNode::hasVoice(const EventHistory& record)
{
    // Voice numbers are person × 10000 + the line's number.
    return record.getVoiceId() >= 0 && GameDataUtil::getPersonVoiceFlg(record.getVoiceId() / 10000);
}

void EventHistoryNode::didSelectRowAtIndex(VNTableView* view, int row)
{
    // Guards the index before it is used on m_records.
    if (row < 0 || row >= static_cast<int>(m_records.size())) return;
    const EventHistory& record = *m_records[static_cast<std::size_t>(row)];
    if (!hasVoice(record)) {
        view->deselectRow(row);
        return;
    }
    GameManager& manager = GameManager::sharedGameManager();
    const std::string path = voicePath(record.getVoiceId());
    // Checked before anything changes, so a missing file only clears the tapped row and leaves
    // m_selectedRow and a running replay alone.
    if (!manager.isFileExist(path)) {
        engine::log("[Error] -- Voice Get From File Failed %s", path.c_str());
        view->deselectRow(row);
        return;
    }
    m_selectedRow = row;
    // Clears the row of an earlier replay, then marks the tapped one, so a single row stays
    // selected.
    view->deselectAll();
    view->selectRow(row);
    if (manager.isMusicPlaying(kReplayChannel)) manager.stopMusic(kReplayChannel, 0);
    manager.setMusicDelegate(kReplayChannel, this);
    engine::log("[Function] -- History Voice : %s", path.c_str());
    manager.playMusic(kReplayChannel, path, manager.getVoiceVolume(), 0);
}

void EventHistoryNode::soundEngineDidStoped(SoundEngine* engine, int channel)
{
    (void)engine;
    // Reports about other channels do not concern the list.
    if (channel != kReplayChannel) return;
    // A late end of a voice that another row's voice replaced leaves that row selected.
    if (GameManager::sharedGameManager().isMusicPlaying(kReplayChannel)) return;
    // Resetting to -1 afterwards makes a second report for the same voice harmless.
    if (m_selectedRow >= 0) m_list->deselectRow(m_selectedRow);
    m_selectedRow = -1;
}
