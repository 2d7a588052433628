// EventScene, input: taps and swipes, the skip and auto modes and the in-story menu's requests.
// Input never advances the story by itself: it leaves a touch action that the next frame applies,
// so a tap and the frame's own checks never race. A swipe is reported before the touch end of the
// same touch, and that touch end is then ignored.
#include "story/player/EventScene.hpp"

#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "stage/EventHistoryNode.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/EventFunctionID.hpp"
#include "ui/VNAlertView.hpp"

#include <map>

namespace {

// Delay for the timer that eventMenuDidChangeSkipMode starts when auto is switched on at a command
// that already waits; the timer set for a new text line passes no delay of its own.
constexpr float kAutoStartSeconds = 1.0f;
constexpr int kYesSound = 0;
// Key of the scheduled wait. The code that schedules it has to use the same key, or cancelWait
// would leave the timer running after a tap has already advanced the story.
constexpr const char* kWaitTimer = "endWait";

} // namespace

bool EventScene::isMenuOpen() const
{
    return m_menuNode && m_menuNode->isShowMenu();
}

// ---- keys --------------------------------------------------------------------------------------

void EventScene::keyMenuClicked()
{
    // The key does nothing without a menu, during a scene change, or while the backlog, a movie or
    // the word card is up.
    if (!m_menuNode || m_sceneChanging || getChildByTag(kHistoryTag) || getChildByTag(kMovieTag) ||
        getChildByTag(kYougoPopupTag))
        return;
    // eventMenuDidSelectTitle adds its question without a tag, so an open one is looked up by
    // class here.
    for (const auto& child : getChildren())
        if (dynamic_cast<VNAlertView*>(child.get())) return;   // the question is answered first
    m_menuNode->pressMenuButton();
}

bool EventScene::keyNavigationClicked(engine::Key key)
{
    // Escape counts as handled even when keyMenuClicked decides to do nothing; other keys are
    // passed on with false.
    if (key != engine::Key::Escape) return false;
    // The backlog's way back is its close button; an open question takes Escape itself (its
    // focus is modal).
    if (auto* backlog = dynamic_cast<EventHistoryNode*>(getChildByTag(kHistoryTag))) backlog->onClose();
    else keyMenuClicked();
    return true;
}

void EventScene::resetSkipToggle()
{
    // The menu's button reports mode 0 back; a button that shows no mode (or no menu at all)
    // leaves the report to us, so a mode can always be stopped.
    if (m_menuNode && m_menuNode->getToggleState() >= EventMenuNode::kToggleSkipRead)
        m_menuNode->resetSkipToggle();
    else
        eventMenuDidChangeSkipMode(m_menuNode.get(), kEventSkipModeNone);
}

void EventScene::stopSkip()
{
    // Does nothing when no mode runs. Auto counts as a mode here too, so this ends auto as well as
    // both kinds of skip.
    if (m_skipMode != kEventSkipModeNone) resetSkipToggle();
}

void EventScene::cancelWait()
{
    unschedule(kWaitTimer);
}

// Runs as the auto timer's callback and directly from updateRunLaterFrame. It leaves the same
// action as a tap, so checkTouchAction drops it too while story touches are disabled. The timer is
// stopped first so that it cannot fire again on the following line.
void EventScene::endAutoNovelTimer()
{
    if (m_novelNode) m_novelNode->stopAutoTimer();
    m_touchAction = TouchAction::Advance;
}

// Undoes the downward swipe. Face and choice panel are looked up at this moment because either may
// be absent.
void EventScene::restoreHiddenWindows()
{
    if (m_novelNode) m_novelNode->setVisible(true);
    if (m_menuNode) m_menuNode->setVisible(true);
    if (engine::Node* face = getChildByTag(kFaceTag)) face->setVisible(true);
    if (engine::Node* selection = getChildByTag(kSelectionTag)) selection->setVisible(true);
}

// ---- taps --------------------------------------------------------------------------------------

// A tap on a coloured word opens its card; anywhere else it advances the story.
void EventScene::openWordOrAdvance(int word)
{
    // A negative index means the tap met no word.
    if (word < 0) {
        m_touchAction = TouchAction::Advance;
        return;
    }
    // The index is kept in a field because the frame that handles OpenWord calls onMaskEvent
    // without an argument.
    m_maskIndex = word;
    m_touchAction = TouchAction::OpenWord;
    engine::log("mask num : %d", word);
}

void EventScene::xtTouchesEnded(const engine::Vec2& point)
{
    // The checks below run from the outermost state inwards, and each one uses up the tap: the end
    // of a swipe, hidden windows, a running mode, an open menu. What is left reaches the command
    // that waits, so a tap that stops skipping does not also advance the line.
    if (!m_storyTouchEnabled) return;
    if (m_swipeHandled) {
        m_swipeHandled = false;
        return;
    }
    // An invisible novel node is the sign that a downward swipe hid the windows; the tap brings
    // them back and does nothing else.
    if (m_novelNode && !m_novelNode->isVisible()) {
        restoreHiddenWindows();
        return;
    }
    if (m_skipMode != kEventSkipModeNone) {
        resetSkipToggle();
        return;
    }
    if (isMenuOpen()) {
        m_menuNode->dismissMenu();
        return;
    }

    switch (m_functionId) {
    case kEventFunctionID::Help:
    case kEventFunctionID::Box:
    case kEventFunctionID::EventStackEnd:
        m_touchAction = TouchAction::Advance;
        break;
    case kEventFunctionID::AfterEnding:
        endAfterEnding();
        break;
    case kEventFunctionID::Wait:
        // The timer goes before the advance is requested, otherwise it could still fire once the
        // story has moved on.
        cancelWait();
        m_touchAction = TouchAction::Advance;
        break;
    case kEventFunctionID::OutputDaihon: {
        if (!m_novelNode) {
            m_touchAction = TouchAction::Advance;
            break;
        }
        NovelLabel* label = m_novelNode->getNovelLabel();
        // A line takes two taps: while the text is still being revealed the first one completes
        // it, and the next one opens a word or advances.
        if (!label->isEndText()) {
            m_touchAction = TouchAction::FinishReveal;
            break;
        }
        openWordOrAdvance(label->getTouchMaskIndex(m_novelNode->convertToNodeSpace(point)));
        break;
    }
    case kEventFunctionID::Fudo: {
        // The floating text is shown whole: a tap opens the word under it or advances.
        EventFudoNode* fudo = m_novelNode ? m_novelNode->getFudoNode() : nullptr;
        openWordOrAdvance(fudo && fudo->getLabel() ? fudo->getLabel()->getTouchMaskIndex(fudo->convertToNodeSpace(point))
                                                   : -1);
        break;
    }
    // Commands not listed, such as Question, SelectTransformation and Movie, take nothing from a
    // tap on the scene.
    default:
        break;
    }
}

// ---- swipes ------------------------------------------------------------------------------------

void EventScene::xtSwipeGesture(int direction, float distance, float speed)
{
    (void)distance;
    (void)speed;
    // A swipe turned away here leaves m_swipeHandled false, so the touch end of the same gesture
    // still works as a tap. A swipe during skip, for example, ends the skip through
    // xtTouchesEnded.
    if (!m_storyTouchEnabled || !m_novelNode || !m_novelNode->isVisible() || m_skipMode != kEventSkipModeNone ||
        isMenuOpen())
        return;
    m_swipeHandled = true;
    switch (direction) {
    case kSwipeRight:
        engine::log("swipe skip");
        // The menu node is used without a null check, so isMenuEnabled must be true only when
        // there is a menu.
        if (isMenuEnabled()) m_menuNode->onSkipKidoku();
        break;
    case kSwipeLeft:
        engine::log("swipe menu");
        if (isMenuEnabled()) m_menuNode->onRightMenu();
        break;
    case kSwipeDown:
        engine::log("swipe hidden");
        // The novel node's visibility doubles as the "windows hidden" state that xtTouchesEnded
        // and the guard above test, so it has to be hidden together with the rest.
        m_novelNode->setVisible(false);
        if (m_menuNode) m_menuNode->setVisible(false);
        if (engine::Node* face = getChildByTag(kFaceTag)) face->setVisible(false);
        if (m_sceneMode == SceneMode::Selection) {
            if (engine::Node* selection = getChildByTag(kSelectionTag)) selection->setVisible(false);
        }
        break;
    case kSwipeUp:
        engine::log("swipe history");
        eventMenuDidSelectHistory(nullptr);
        break;
    default:
        // An unknown direction is handed back, and the touch end then counts as a tap.
        m_swipeHandled = false;
        break;
    }
}

// ---- skip and auto -----------------------------------------------------------------------------

void EventScene::eventMenuDidChangeSkipMode(EventMenuNode* menu, kEventSkipMode mode)
{
    (void)menu;
    GameManager& manager = GameManager::sharedGameManager();
    // This comes before the comparison of modes, so the timer and the auto mark are gone before
    // the new mode does its work; a timer left running would advance a line under another mode.
    if (m_skipMode == kEventSkipModeAuto && m_novelNode) {
        m_novelNode->stopAutoTimer();
        m_novelNode->setShowAuto(false);
    }
    if (mode == m_skipMode) return;
    engine::log("[Function] -- Skip Mode : %d", static_cast<int>(mode));
    // The mode is stored before the switch because stopSkip, called below for unread text, acts
    // only on a mode that is already set.
    m_skipMode = mode;
    const bool isText = m_functionId == kEventFunctionID::OutputDaihon || m_functionId == kEventFunctionID::Fudo;
    // These two wait for the player's answer, so neither kind of skip may advance past them.
    const bool atChoice =
        m_functionId == kEventFunctionID::Question || m_functionId == kEventFunctionID::SelectTransformation;
    switch (mode) {
    case kEventSkipModeAll:
        if (!atChoice) {
            if (m_functionId == kEventFunctionID::Wait) cancelWait();
            // The first step of a skip is requested at once instead of waiting for the skip
            // interval to come round.
            m_touchAction = TouchAction::Advance;
        }
        break;
    case kEventSkipModeAuto:
        // With a voice still playing no timer is started here; for a spoken line
        // updateRunLaterFrame advances after the voice has ended.
        if ((isText || m_functionId == kEventFunctionID::Box || m_functionId == kEventFunctionID::Help) &&
            !manager.isMusicPlaying(kSoundPlayerTypeVoice) && m_novelNode)
            m_novelNode->setAutoTimer([this] { endAutoNovelTimer(); }, kAutoStartSeconds);
        if (m_novelNode) m_novelNode->setShowAuto(true);
        break;
    case kEventSkipModeKidoku:
        // Read skip cannot start on an unread line. stopSkip leads back into this method with mode
        // none, so m_skipMode has changed again when it returns.
        if (isText && isShownTextUnread()) {
            stopSkip();
        } else if (!atChoice) {
            if (m_functionId == kEventFunctionID::Wait) cancelWait();
            m_touchAction = TouchAction::Advance;
        }
        break;
    default:
        break;
    }
}

// ---- menu requests -----------------------------------------------------------------------------

// While the menu is out, the panel of the choice that waits takes no taps.
void EventScene::setChoicePanelsEnabled(bool enabled)
{
    // Only the panel of the command that waits now is touched; at other commands the call does
    // nothing.
    if (m_functionId == kEventFunctionID::SelectTransformation) {
        if (auto* panel = dynamic_cast<EventTransformSelectNode*>(getChildByTag(kTransformationTag)))
            panel->setEnableMenu(enabled);
    } else if (m_functionId == kEventFunctionID::Question) {
        if (auto* panel = dynamic_cast<EventSelectionNode*>(getChildByTag(kSelectionTag))) panel->setEnableMenu(enabled);
    }
}

void EventScene::eventMenuWillShow(EventMenuNode* menu, bool bottom)
{
    (void)menu;
    (void)bottom;
    setChoicePanelsEnabled(false);
}

void EventScene::eventMenuDidShow(EventMenuNode* menu) { (void)menu; }
void EventScene::eventMenuWillDismiss(EventMenuNode* menu) { (void)menu; }

void EventScene::eventMenuDidDismiss(EventMenuNode* menu)
{
    (void)menu;
    // The panel was disabled before the menu appeared and is enabled only after it has gone, so a
    // tap meant for the moving menu cannot pick an answer.
    setChoicePanelsEnabled(true);
}

void EventScene::eventMenuDidSelectHistory(EventMenuNode* menu)
{
    (void)menu;
    // The upward swipe and the menu both come here, so a second request while the backlog is up
    // must not add another one.
    if (getChildByTag(kHistoryTag)) return;
    stopVoice();
    auto backlog = EventHistoryNode::createWithArray(m_history);
    if (!backlog) return;
    addChild(backlog.get(), kHistoryZ, kHistoryTag);
    backlog->show();
}

void EventScene::eventMenuDidSelectTitle(EventMenuNode* menu)
{
    (void)menu;
    if (m_sceneChanging) return;
    const char* message = m_recollection ? "回想録へ戻ります\nよろしいですか？" : "タイトル画面へ戻ります\nよろしいですか？";
    auto alert = VNAlertView::createWithMessage(message, "はい", "いいえ", [this](VNAlertView*) { onAlertYes(); }, nullptr);
    if (!alert) return;
    addChild(alert.get(), kAlertZ);
    alert->show();
}

void EventScene::onAlertYes()
{
    GameManager::sharedGameManager().playSystemMusic(kYesSound);
    // The same flag chose the wording of the question, so the player goes where the message said.
    backScene(m_recollection);
}

namespace {
std::map<std::string, EventScene::ScreenMaker>& screenMakers()
{
    // A function-local static is built at its first use, so makers can be registered from static
    // initialisers whatever order the source files are initialised in.
    static std::map<std::string, EventScene::ScreenMaker> makers;
    return makers;
}
} // namespace

// Registering a name a second time replaces its maker.
void EventScene::setScreenMaker(const std::string& name, ScreenMaker maker) { screenMakers()[name] = std::move(maker); }

engine::RefPtr<engine::Scene> EventScene::makeScreen(const std::string& name)
{
    auto found = screenMakers().find(name);
    // A name that was not registered and a maker that is empty both give null, which pushScreen
    // reports while the story stays on screen.
    return found != screenMakers().end() && found->second ? found->second() : nullptr;
}

void EventScene::pushScreen(const std::string& name)
{
    auto screen = makeScreen(name);
    if (!screen) {
        engine::log("[Error] -- the story's %s screen could not be made: the story stays", name.c_str());
        return;
    }
    pushScene(screen.get());
}

void EventScene::eventMenuDidSelectSave(EventMenuNode* menu)
{
    (void)menu;
    // The snapshot is made only as a test here and is dropped again.
    if (!getBackupData()) return;   // the current line cannot be saved
    pushScreen("save");
}

void EventScene::eventMenuDidSelectLoad(EventMenuNode* menu)
{
    (void)menu;
    pushScreen("load");
}

void EventScene::eventMenuDidSelectSetting(EventMenuNode* menu)
{
    (void)menu;
    pushScreen("settings");
}

void EventScene::eventMenuDidSelectWord(EventMenuNode* menu)
{
    (void)menu;
    pushScreen("glossary");
}

void EventScene::eventMenuDidSelectHelp(EventMenuNode* menu)
{
    (void)menu;
    pushScreen("help");
}

void EventScene::eventMenuDidSelectManual(EventMenuNode* menu)
{
    (void)menu;
    pushScreen("manual");
}
