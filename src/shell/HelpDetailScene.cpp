/*
 * Runs a help page's script: a stack of events is walked element by element until a help block
 * fills the panel, then the page waits for a touch. onCallEvent() does the walk, and advance()
 * steps past the block just read and resumes it. An empty stack, also after a failed load, leads
 * to endEvent(). The end has two stages: m_ended marks the script as over, m_finished the page as
 * left, and a page that is not yet running waits between them. An overlay claims the touches
 * meanwhile and leaves by removing itself from its parent.
 */
#include "shell/HelpDetailScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "story/player/GameEventContext.hpp"
#include "story/script/StringUtil.hpp"

namespace {

constexpr const char* kEndTimer = "help end";

} // namespace

engine::RefPtr<engine::Scene> HelpDetailScene::sceneWithHelpNumber(int helpNumber)
{
    return engine::Scene::createWith(createWithHelpNumber(helpNumber).get());
}

engine::RefPtr<HelpDetailScene> HelpDetailScene::createWithHelpNumber(int helpNumber)
{
    return engine::adoptIfInit(new HelpDetailScene(), &HelpDetailScene::initWithHelpNumber, helpNumber);
}

// Returns the bare node, not wrapped in a scene, for the caller to add to its own tree; finish()
// later removes it from that parent.
engine::RefPtr<HelpDetailScene> HelpDetailScene::createWithOverlayHelpNumber(int helpNumber)
{
    return engine::adoptIfInit(new HelpDetailScene(), &HelpDetailScene::initWithOverlayHelpNumber, helpNumber);
}

bool HelpDetailScene::initWithHelpNumber(int helpNumber) { return initPage(helpNumber, false); }

bool HelpDetailScene::initWithOverlayHelpNumber(int helpNumber) { return initPage(helpNumber, true); }

bool HelpDetailScene::initPage(int helpNumber, bool overlay)
{
    engine::log("HelpDetailScene::init() - START");
    if (!NavigationScene::init()) return false;
    m_helpNumber = helpNumber;
    m_overlayMode = overlay;
    m_eventStack.clear();
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    // The back button leaves a page at any time; an overlay lasts until its script ends.
    if (overlay) setEnableBackButton(false);
    // The result needs no check: a failed load leaves the stack empty, and the walk that follows
    // then ends the page.
    addEvent(kHelpEventName, std::to_string(helpNumber), std::nullopt);
    onCallEvent();
    setTouchEnabled(true);
    engine::log("HelpDetailScene::init() - END");
    return true;
}

// Null until the script reaches its first help block, because the panel is created on demand.
EventHelpNode* HelpDetailScene::getHelpPanel() const
{
    return dynamic_cast<EventHelpNode*>(getChildByTag(kTagHelpPanel));
}

// Looks the name up in the subevent table to find its file, then parses that file with the name
// and both arguments. The event is pushed only after it has parsed, so a failure leaves the stack
// as it was.
bool HelpDetailScene::addEvent(const std::string& name, const std::optional<std::string>& arg1,
                               const std::optional<std::string>& arg2)
{
    std::optional<std::string> file = GameDataUtil::getSubEventFile(name);
    if (!file) {
        engine::log("[Error] -- help subevent %s is not in the subevent table, the page ends", name.c_str());
        return false;
    }
    const std::string path = "story/" + *file + ".tg";
    auto event = Event::create(GameEventContext::shared());
    if (!event || !event->parse(path, name, arg1, arg2)) {
        engine::log("[Error] -- help subevent %s could not be loaded from %s, the page ends", name.c_str(),
                    path.c_str());
        return false;
    }
    engine::log("[Function] -- Add Subevent {%s - %s}", name.c_str(), path.c_str());
    m_eventStack.push_back(std::move(event));
    return true;
}

// Moves the top event on by one element. An event that has come to its end is popped, and the one
// beneath is moved on in turn, past the element it stood on. Null means the stack has run empty.
Event* HelpDetailScene::nextEvent()
{
    while (!m_eventStack.empty()) {
        Event* event = m_eventStack.back().get();
        event->nextEvent();
        if (!event->isEndEvent()) return event;
        m_eventStack.pop_back();
    }
    return nullptr;
}

std::optional<std::string> HelpDetailScene::getEventValue(const std::string& name) const
{
    if (Event* event = getNowEvent()) return event->getEventValue(name);
    return GameEventContext::shared().getGameDataObject(name, {});
}

void HelpDetailScene::onCallEvent()
{
    // The count starts afresh with each call, so the limit applies to the elements between two
    // help blocks and not to the whole script. It stops a jump cycle from hanging the frame.
    for (int dispatched = 0;; ++dispatched) {
        // Both are held by reference because functionJumpSubEvent() clears the stack and still
        // reads the element afterwards; without this the event could be freed under it.
        engine::RefPtr<Event> event(getNowEvent());
        engine::RefPtr<EventElement> element(event ? event->getNowEventElement() : nullptr);
        if (!element) break;
        if (dispatched == kMaxElementsPerTouch) {
            engine::log("[Error] -- help page %d: %d script elements without a help block (a jump cycle, or cases "
                        "that skip every block?), the page ends",
                        m_helpNumber, kMaxElementsPerTouch);
            m_eventStack.clear();
            break;
        }
        switch (element->getFunctionID()) {
        case kEventFunctionID::Help:
            functionHelp(*element);
            return;   // waits for a touch
        case kEventFunctionID::JumpSubEvent:
            functionJumpSubEvent(*element);
            continue;   // from the new subevent's start; an empty stack ends the page
        case kEventFunctionID::CaseExe:
            functionCaseExe(*element);
            break;
        case kEventFunctionID::Case:
            functionCase(*element);
            break;
        case kEventFunctionID::CaseDefault:
            functionCaseDefault();
            break;
        default:
            break;   // passed over; the walk still enters its children
        }
        Event* next = nextEvent();
        EventElement* nextElement = next ? next->getNowEventElement() : nullptr;
        if (!nextElement) break;
        engine::log("[Function] next  -- %s", nextElement->getName().c_str());
    }
    // Reached when the script has no element left, when a jump could not load its subevent, or
    // when the limit was hit.
    endEvent();
}

void HelpDetailScene::functionHelp(const EventElement& element)
{
    const std::string title = element.getAttribute("タイトル").value_or("");
    const kHelpShowMode mode = helpShowModeNamed(element.getAttribute("表示モード"));
    // Stays −1, no picture, unless the attribute's expression resolves through getEventValue() to
    // a whole number.
    int image = -1;
    if (auto expression = element.getAttribute("画像")) {
        std::optional<std::string> value = getEventValue(*expression);
        if (value && StringUtil::isIntegerString(*value)) image = StringUtil::intValue(*value);
        else engine::log("[Error] -- ヘルプ: 画像 \"%s\" is not a picture number, no picture shown", expression->c_str());
    }
    engine::log("[Function] -- Help : %s (mode %d, picture %d)", title.c_str(), static_cast<int>(mode), image);
    setHelpTextAndTitleAndImageIdAndMode(element.getValue(), title, image, mode);
}

bool HelpDetailScene::functionJumpSubEvent(const EventElement& element)
{
    // A jump leaves every level, so its arguments come from the store alone.
    auto storeValue = [](const std::optional<std::string>& expression) -> std::optional<std::string> {
        if (!expression) return std::nullopt;
        engine::Value value = GameDataUtil::getGameDataObject(*expression);
        // A stored value that is not a string counts as a missing argument.
        if (!value.isString()) return std::nullopt;
        return value.asString();
    };
    const auto arg1 = storeValue(element.getAttribute("引数1"));
    const auto arg2 = storeValue(element.getAttribute("引数2"));
    // A jump does not return, so the old events are dropped and not kept beneath the new one. If
    // the new subevent fails to load, the stack stays empty and the walk ends the page.
    m_eventStack.clear();
    return addEvent(element.getValue(), arg1, arg2);
}

void HelpDetailScene::functionCaseExe(const EventElement& element)
{
    if (Event* event = getNowEvent()) event->keepCaseValueOf(element);
}

void HelpDetailScene::functionCase(const EventElement& element)
{
    if (Event* event = getNowEvent()) event->enterCase(element);
}

void HelpDetailScene::functionCaseDefault()
{
    if (Event* event = getNowEvent()) event->enterCaseDefault();
}

void HelpDetailScene::setHelpTextAndTitleAndImageIdAndMode(const std::string& text, const std::string& title,
                                                          int imageId, kHelpShowMode mode)
{
    // One panel serves the whole script: the first help block creates it, and later ones find it
    // by its tag and replace its contents.
    EventHelpNode* panel = getHelpPanel();
    if (!panel) {
        auto created = EventHelpNode::create();
        if (!created) return;
        const engine::Size visible = engine::Director::shared().getVisibleSize();
        created->setAnchorPoint({0.5f, 0.5f});
        created->setPosition(visible.width / 2, visible.height / 2);
        addChild(created.get(), 0, kTagHelpPanel);
        panel = created.get();
    }
    panel->setText(text.c_str());
    panel->setTitle(title.c_str());
    panel->setImageIdWithMode(imageId, mode);
    // Comes last, because the panel is fitted to the text, title and picture set above.
    panel->sizeToFit();
}

void HelpDetailScene::endEvent()
{
    // Only the first end counts. It can come as early as initPage(), when isRunning() is still
    // false; onEnterTransitionDidFinish() then completes the exit.
    if (m_ended) return;
    m_ended = true;
    m_eventStack.clear();
    engine::log("HelpDetailScene - help %d ended", m_helpNumber);
    // Before it is on screen there is nothing to leave yet: its first frame does it.
    if (isRunning()) finish();
}

void HelpDetailScene::finish()
{
    // Reached from endEvent() or from the end timer; a second run would navigate back twice.
    if (m_finished) return;
    m_finished = true;
    if (m_overlayMode) {
        setOverlayTouchClaimed(false);
        // Removal may drop the last reference to this object, so the touch claim is released
        // before it and no member is used after it.
        removeFromParent();
    } else {
        NavigationScene::onBack();
    }
}

void HelpDetailScene::advance()
{
    if (m_ended) return;
    engine::RefPtr<HelpDetailScene> keep(this);   // an overlay's end lets go of it
    // Steps off the block just read. onCallEvent() starts with the current element, so without
    // this step the same block would be shown again.
    nextEvent();
    if (m_eventStack.empty()) endEvent();
    else onCallEvent();
}

void HelpDetailScene::xtTouchesEnded(const engine::Vec2&) { advance(); }

bool HelpDetailScene::keyNavigationClicked(engine::Key key)
{
    // Nothing leaves from under an overlay: it stays until its script ends. (Enter reads on as
    // the desk's tap in the middle of the screen.)
    if (m_overlayMode) return key == engine::Key::Escape;
    return NavigationScene::keyNavigationClicked(key);
}

void HelpDetailScene::setOverlayTouchClaimed(bool claimed)
{
    auto& dispatcher = engine::TouchDispatcher::shared();
    // The dispatcher itself is asked, so a repeated claim does not add the handler twice. Release
    // is not guarded: onExit() also calls it for pages that never claimed, so
    // removeClaimingHandler() has to accept a handler it does not hold.
    if (claimed && !isOverlayTouchClaimed()) dispatcher.addClaimingHandler(&m_touchClaim, kOverlayTouchPriority, true);
    else if (!claimed) dispatcher.removeClaimingHandler(&m_touchClaim);
}

bool HelpDetailScene::isOverlayTouchClaimed() const { return engine::TouchDispatcher::shared().isRegistered(&m_touchClaim); }

void HelpDetailScene::onEnter()
{
    NavigationScene::onEnter();
    // An overlay whose script ended during its init claims nothing, since it is about to be
    // removed.
    if (m_overlayMode && !m_ended) setOverlayTouchClaimed(true);
}

void HelpDetailScene::onEnterTransitionDidFinish()
{
    NavigationScene::onEnterTransitionDidFinish();
    // The script was over before the page was on screen. The zero delay lets the scheduler call
    // finish(), so the page does not leave from inside its own enter callback.
    if (m_ended && !m_finished) scheduleOnce(kEndTimer, [this](float) { finish(); }, 0);
    else if (!m_ended) engine::log("HelpDetailScene - help %d shown%s", m_helpNumber, m_overlayMode ? " over the screen" : "");
}

void HelpDetailScene::onExit()
{
    // The claim is the dispatcher's, not the tree's: a screen unwound or replaced under the
    // overlay must not leave every later touch going here.
    setOverlayTouchClaimed(false);
    NavigationScene::onExit();
}
