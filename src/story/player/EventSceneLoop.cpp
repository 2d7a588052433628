// EventScene, the frame: the state machine, dispatch through the command table, and showing a text
// line with its read state, speaker, voice and backlog record.
// Dispatch runs commands of the current subevent until one waits; a call or a jump that succeeds
// restarts it on the new subevent. The frame counts frames, never time: skip steps come every
// `skipInterval` frames whatever the frame rate.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/player/GameEventContext.hpp"
#include "story/script/StoryCoverage.hpp"
#include "story/script/EventCommand.hpp"
#include "story/script/StoryAssets.hpp"
#include "story/script/StringUtil.hpp"

#include <functional>
#include <type_traits>

namespace {

bool isVoicelessSpeaker(const std::string& speaker)
{
    // "0" has no voice, yet personOf still gives person 0 for it, so the backlog looks up a name
    // for that speaker.
    return speaker == "なし" || speaker == "0" || speaker == "-1";
}

// 進行状況.話者 as a person number; "なし" (after a floating text) shows no plate, like -1.
int personOf(const std::string& speaker)
{
    // Text that is no integer counts as nobody: "12" gives 12, "abc" gives -1.
    if (speaker == "なし" || !StringUtil::isIntegerString(speaker)) return -1;
    return StringUtil::intValue(speaker);
}

// Passed to the novel node for a question, so the question's text carries no words to open.
const std::vector<engine::RefPtr<EventWord>> kNoWords;

// The most one frame's dispatch may do before the script is taken for a runaway (a subevent that
// jumps to itself, or calls itself, before anything waits): far more commands than any scene
// runs between two waits, and far deeper calls than any story nests.
constexpr int kMaxCommandsPerFrame = 10000;
constexpr std::size_t kMaxCallDepth = 64;

} // namespace

// ---- the frame ---------------------------------------------------------------------------------

void EventScene::update(float deltaSeconds)
{
    (void)deltaSeconds;
    // Frame 0 is the first frame in a state. Advance and End do their work only then, while Run
    // dispatches on frame 0 and watches for skip, auto and taps from frame 1 on.
    switch (m_state) {
    case State::Run:
        if (m_frameCount == 0) updateRunFirstFrame();
        else updateRunLaterFrame();
        break;
    case State::Advance:
        if (m_frameCount == 0) updateAdvance();
        break;
    case State::End:
        if (m_frameCount == 0) updateEnd();
        break;
    default:
        break;   // holding: a callback moves on
    }
    // The state changes only here, at the end of a frame, so a request made earlier does not cut
    // the frame short. A tap applied in Run frame N gives Advance in frame N+1 and the next
    // commands in frame N+2.
    if (m_nextState == m_state) {
        ++m_frameCount;
    } else {
        m_state = m_nextState;
        m_frameCount = 0;
    }
    // An action lives for one update at most. A tap that lands before an Advance frame or before
    // the first Run frame is dropped and does not carry over to the next line.
    m_touchAction = TouchAction::None;
}

bool EventScene::isTextFunction() const
{
    // These are the commands whose text has a read state; leaving one of them also stops the
    // voice.
    return m_functionId == kEventFunctionID::OutputDaihon || m_functionId == kEventFunctionID::Fudo ||
           m_functionId == kEventFunctionID::Question;
}

bool EventScene::isShownTextUnread() const
{
    // Without a novel node the text counts as read, so read skip is not stopped by it.
    return m_novelNode && !m_novelNode->isKidoku();
}

void EventScene::updateRunFirstFrame()
{
    // If the run reports that it already ran ahead, its commands are not dispatched a second time;
    // the save and menu steps below still follow.
    if (!m_run.consumeRanAhead()) onCallEvent();

    const bool savable = isEnableSaveScene();
    bool memoryWritten = false;
    // Remembers the write so that writeAutomaticSaves does not repeat it at a choice.
    if (savable && isEventAnimation()) {
        saveMemoryData();
        memoryWritten = true;
    }
    if (m_menuNode) {
        m_menuNode->setEnableMenu(savable);
        // Brings back a hidden menu at a point that can be saved; elsewhere its visibility is left
        // as it is.
        if (savable && !m_menuNode->isVisible()) m_menuNode->setVisible(true);
    }
    writeAutomaticSaves(memoryWritten);
}

void EventScene::writeAutomaticSaves(bool memoryWritten)
{
    // A replay leaves both automatic slots untouched.
    if (m_recollection) return;
    // A choice fills both slots even while skipping, since isEventAnimation is not asked here. A
    // player who skips up to a choice can therefore still return to it.
    if (m_functionId == kEventFunctionID::SelectTransformation || m_functionId == kEventFunctionID::Question) {
        auto snapshot = getBackupData();
        if (!snapshot) return;
        GameDataUtil::saveEventData(*snapshot, kPreviousChoiceSlot);
        GameDataUtil::saveEventData(*snapshot, kContinueSlot);
        ++m_previousChoiceSaves;
        ++m_continueSaves;
        // The memory data is still missing when the choice was reached without animation, as in a
        // skip.
        if (!memoryWritten) saveMemoryData();
        return;
    }
    if (isEnableSaveScene() && isEventAnimation()) {
        auto snapshot = getBackupData();
        if (!snapshot) return;
        GameDataUtil::saveEventData(*snapshot, kContinueSlot);
        ++m_continueSaves;
    }
}

void EventScene::updateRunLaterFrame()
{
    const bool skipping = m_skipMode == kEventSkipModeKidoku || m_skipMode == kEventSkipModeAll;
    // An interval of 0 means a step in every later frame, and testing it first keeps the modulo
    // from dividing by zero. With an interval of 4 the steps fall on frames 4, 8 and so on,
    // because frame 0 belongs to updateRunFirstFrame.
    if (skipping && (m_skipInterval == 0 || m_frameCount % m_skipInterval == 0)) {
        if (m_skipMode == kEventSkipModeKidoku && isTextFunction() && isShownTextUnread()) {
            // Read skip stops at new text; the voice recorded while skipping is heard now.
            if (m_functionId == kEventFunctionID::OutputDaihon && !m_history.empty() &&
                m_history.back()->getVoiceId() != -1) {
                // The newest backlog entry is the line on screen. While skipping, playLineVoice
                // returned its number without playing it, and addHistory stored that number.
                const std::string path = StoryAssets::kVoice.path(m_history.back()->getVoiceId());
                GameManager& manager = GameManager::sharedGameManager();
                if (manager.isFileExist(path)) {
                    playVoice(path, manager.getVoiceVolume());
                } else {
                    engine::log("[Error] -- Voice Get From File Failed %s", path.c_str());
                }
            }
            // Leaving without an advance keeps the unread line on screen for the player.
            stopSkip();
            return;
        }
        if (m_functionId == kEventFunctionID::OutputDaihon || m_functionId == kEventFunctionID::Question) {
            if (m_novelNode) m_novelNode->moveNovelEndText();
        }
        // Choices and movies hold even a full skip: no advance is requested, and the check comes
        // round again at the next interval.
        if (m_functionId != kEventFunctionID::SelectTransformation && m_functionId != kEventFunctionID::Question &&
            m_functionId != kEventFunctionID::Movie)
            m_nextState = State::Advance;
        return;
    }

    if (m_novelNode && m_novelNode->getNovelLabel()->isEndText()) {
        m_novelNode->moveNovelEndText();
        // Auto for voiced lines: functionOutputDaihon sets a timer only when the voice number is
        // -1, so a spoken line goes on from here once its text is out and no voice plays. A
        // speaker id of 0 or less does not advance here.
        if (m_skipMode == kEventSkipModeAuto && m_functionId == kEventFunctionID::OutputDaihon &&
            !GameManager::sharedGameManager().isMusicPlaying(kSoundPlayerTypeVoice) && m_novelNode->getSpeakerId() > 0)
            endAutoNovelTimer();
    }
    // Comes after the auto check so that an advance requested there is applied in this same frame.
    checkTouchAction();
}

void EventScene::checkTouchAction()
{
    // While the story is locked the action is ignored, and update then clears it, so it is not
    // kept for the moment of unlocking.
    if (!m_storyTouchEnabled) return;
    switch (m_touchAction) {
    case TouchAction::FinishReveal:
        if (m_novelNode) m_novelNode->moveNovelEndText();
        break;
    case TouchAction::Advance:
        m_nextState = State::Advance;
        break;
    case TouchAction::OpenWord:
        onMaskEvent();
        break;
    default:
        break;
    }
}

void EventScene::updateAdvance()
{
    if (isTextFunction()) {
        Event* event = getNowEvent();
        EventElement* element = event ? event->getNowEventElement() : nullptr;
        // A line becomes read when the player leaves it, not when it appears, so quitting in the
        // middle of a line leaves it unread. The flag is keyed by the line's invisible text and
        // the subevent's name, and both must be present.
        if (isShownTextUnread() && element && !element->getInvisible().empty() && !event->getEventName().empty())
            GameDataUtil::setKidokuFlg(element->getInvisible(), event->getEventName(), true);
        stopVoice();
    }
    // Null means that the whole stack has run out, not just the current subevent.
    m_nextState = nextEvent() ? State::Run : State::End;
}

// ---- the event stack ---------------------------------------------------------------------------

Event* EventScene::getNowEvent() const
{
    // The back of the stack is the innermost subevent; its callers lie below it.
    return m_eventStack.empty() ? nullptr : m_eventStack.back().get();
}

Event* EventScene::nextEvent()
{
    // Steps the innermost subevent. If that was its last command it is popped, and the caller
    // below is stepped past its own call; the loop goes on for as many callers as end at the same
    // point. Popping may free the event, so a caller that still needs it must hold a reference.
    while (!m_eventStack.empty()) {
        Event* event = m_eventStack.back().get();
        event->nextEvent();
        if (!event->isEndEvent()) return event;
        m_eventStack.pop_back();
    }
    return nullptr;
}

bool EventScene::addEvent(const std::string& name)
{
    return addEvent(name, std::nullopt, std::nullopt);
}

// The new subevent is pushed only after it has been found and parsed, so a false result leaves the
// stack as it was.
bool EventScene::addEvent(const std::string& name, const std::optional<std::string>& arg1,
                          const std::optional<std::string>& arg2)
{
    std::optional<std::string> file = GameDataUtil::getSubEventFile(name);
    if (!file) {
        engine::log("[Error] -- subevent %s is not in the subevent table, not started", name.c_str());
        return false;
    }
    // A table entry "abc" becomes "story/abc.tg".
    const std::string path = "story/" + *file + ".tg";
    auto event = Event::create(GameEventContext::shared());
    if (!event || !event->parse(path, name, arg1, arg2)) {
        engine::log("[Error] - ／(^o^)＼ﾅﾝﾃｺｯﾀｲ : %s", path.c_str());
        return false;
    }
    engine::log("[Function] -- Add Subevent {%s - %s}", name.c_str(), path.c_str());
    m_eventStack.push_back(std::move(event));
    return true;
}

std::optional<std::string> EventScene::getEventValue(const std::string& expression) const
{
    if (Event* event = getNowEvent()) return event->getEventValue(expression);
    // With no subevent running, the expression is looked up in the shared game data with no
    // arguments.
    return GameEventContext::shared().getGameDataObject(expression, {});
}

// ---- dispatch ----------------------------------------------------------------------------------

void EventScene::onCallEvent()
{
    // Counted across restarts within this call, so a cycle of jumps that runs only a few commands
    // per subevent is caught as well.
    int dispatched = 0;
    // Ends the story with one line, so the frame ends and the game stays responsive.
    auto endRunaway = [this](const Event& event, const std::string& what) {
        // The log line has to come before the clear: in the depth check the event is held by the
        // stack alone, so clearing may free it.
        engine::log("[Error] -- subevent %s %s without waiting (a call or jump cycle?), the story ends",
                    event.getEventName().c_str(), what.c_str());
        m_eventStack.clear();
        m_functionId = kEventFunctionID::EventStackEnd;
        m_nextState = State::End;
        m_run.finish();
    };
    // One pass for each subevent that is entered. A command that restarts the run comes back here,
    // and the top of the stack is read afresh.
    for (;;) {
        // Checked after a call has pushed its subevent, so 64 levels run and the 65th ends the
        // story.
        if (m_eventStack.size() > kMaxCallDepth) {
            endRunaway(*getNowEvent(), "calls more than " + std::to_string(kMaxCallDepth) + " subevents deep");
            break;
        }
        // Counted references keep event and element alive while a handler runs, even if that
        // handler or nextEvent takes the subevent off the stack.
        engine::RefPtr<Event> event(getNowEvent());
        engine::RefPtr<EventElement> element(event ? event->getNowEventElement() : nullptr);
        if (!element) {
            m_functionId = kEventFunctionID::EventStackEnd;
            m_nextState = State::End;
            break;
        }
        m_functionId = element->getFunctionID();
        m_run.begin();
        while (m_run.goesOn()) {
            // Counts before running: command 10000 still runs and the next one ends the story.
            if (++dispatched > kMaxCommandsPerFrame) {
                endRunaway(*event, "ran " + std::to_string(kMaxCommandsPerFrame) + " commands in one frame");
                break;
            }
            engine::log("[Function] -- [%s - %s] %s", event->getEventName().c_str(), event->getFilePath().c_str(),
                        element->getName().c_str());
            runFunction(*element);
            // Leaves without stepping, so m_functionId stays on the command that waits.
            // updateAdvance takes the step later.
            if (!m_run.goesOn()) break;
            // The command did not wait, so the next one runs in this same frame. This may already
            // be a command of the caller if the subevent has ended.
            event = nextEvent();
            element = event ? event->getNowEventElement() : nullptr;
            if (!element) {
                m_functionId = kEventFunctionID::EventStackEnd;
                m_nextState = State::End;
                m_run.finish();
                break;
            }
            m_functionId = element->getFunctionID();
            engine::log("[Function] next  -- %s", element->getName().c_str());
        }
        if (!m_run.restarts()) break;
    }

    Event* current = getNowEvent();
    // With no text queued the window is emptied and the face goes. This has to happen before the
    // line is shown further down, which would otherwise be wiped at once.
    if (current && current->getTextQueueCount() == 0) {
        if (m_novelNode) m_novelNode->resetAll();
        removeFace();
    }
    refreshWestUp(!getChildByTag(kStillTag) && isEventAnimation());
    // The line is put out after the dispatch has stopped and the window has been reset, so it
    // appears on a stage that is already set.
    if (m_functionId == kEventFunctionID::OutputDaihon && current) {
        if (EventElement* line = current->getNowEventElement()) functionOutputDaihon(*line);
    }
    if (m_refreshFigurePosition) {
        m_refreshFigurePosition = false;
        refreshWestUpPosition();
    }
    // Eye and mouth commands hold for one dispatch; the next line starts without them.
    m_eyeCommand = 0;
    m_mouthCommand = 0;
}

namespace {

// Calls a handler the way the table names it, with or without the element; a handler without a
// result counts as false.
template <class Handler>
bool callHandler(EventScene& scene, Handler handler, EventElement& element)
{
    // The choice is made at compile time, so a handler may take the element or nothing and return
    // bool or anything else without a wrapper of its own.
    if constexpr (std::is_invocable_v<Handler, EventScene&, EventElement&>) {
        if constexpr (std::is_same_v<std::invoke_result_t<Handler, EventScene&, EventElement&>, bool>)
            return std::invoke(handler, scene, element);
        std::invoke(handler, scene, element);
    } else {
        if constexpr (std::is_same_v<std::invoke_result_t<Handler, EventScene&>, bool>)
            return std::invoke(handler, scene);
        std::invoke(handler, scene);
    }
    // False has no effect in runFunction's apply, so such a handler lets the run go on.
    return false;
}

} // namespace

// One case per row of the command table: the row's handler, and its result applied to the run.
void EventScene::runFunction(EventElement& element)
{
    if (StoryCoverage::isOn()) {
        if (Event* event = getNowEvent()) StoryCoverage::count(event->getFilePath(), element.getLine());
    }
    using Run = EventCommand::Run;
    // The table row decides what true means: stop and wait, or start again on the new subevent. A
    // false result leaves the run going, so a command that failed is passed over instead of
    // holding the story.
    auto apply = [this](Run run, bool result) {
        if (!result) return;
        if (run == Run::WaitsWhenTrue) m_run.wait();
        else if (run == Run::RestartsWhenTrue) m_run.restart();
    };
    switch (element.getFunctionID()) {
// The table is included with this macro in force, so a new row there becomes a case here. Its
// handler must be a member of EventScene in one of the forms callHandler accepts.
#define EVENT_COMMAND(number, Id, name, kind, operand, asset, assetAttribute, run, handler) \
    case kEventFunctionID::Id:                                                            \
        apply(Run::run, callHandler(*this, &EventScene::handler, element));               \
        break;
#include "story/script/EventCommands.def"
    // The run is left untouched, so the story carries on with the command after the unknown one.
    case kEventFunctionID::Unknown: {
        Event* event = getNowEvent();
        engine::log("[Error] -- unknown command <%s> in %s, skipped", element.getName().c_str(),
                    event ? event->getFilePath().c_str() : "");
        break;
    }
    case kEventFunctionID::EventStackEnd:
        break;
    }
}

bool EventScene::functionStoryLine(const EventElement& element)
{
    // Tells only whether there is a text; functionOutputDaihon puts it out.
    return !element.getValue().empty();
}

// ---- a text line -------------------------------------------------------------------------------

void EventScene::functionOutputDaihon(const EventElement& element)
{
    if (element.getValue().empty()) return;
    Event* event = getNowEvent();
    const std::string eventName = event ? event->getEventName() : std::string();
    // The shown line on one log line, so a drive file can wait for it.
    engine::log("[Function] -- Text : %s", StringUtil::replaceString(element.getValue(), "\n", "/").c_str());
    // Read before anything is shown. The flag is not set here but in updateAdvance, so the line
    // keeps its unread state for as long as it is on screen.
    const bool isRead = GameDataUtil::getKidokuFlg(element.getInvisible(), eventName);

    if (m_novelNode) {
        const auto& words = m_functionId == kEventFunctionID::Question ? kNoWords : element.getWordList();
        m_novelNode->setNovelTextAndWordList(element.getValue().c_str(), words, isRead);
        // The gradual reveal is started only while the scene animates; in a skip
        // updateRunLaterFrame brings the text to its end.
        if (isEventAnimation()) m_novelNode->getNovelLabel()->moveStart(m_textSpeed);
    }
    m_lastPageEnd = element.isPageEnd();
    // Glossary words count as met as soon as their line comes up, even while skipping and without
    // a tap on the word.
    for (const auto& word : element.getWordList())
        if (word && word->isGlossary()) GameDataUtil::setYougoFlg(word->getWordId(), 1);

    const std::string speaker = GameDataUtil::getNowWashaId();
    const int person = personOf(speaker);
    if (m_functionId == kEventFunctionID::Question) {
        if (m_novelNode) m_novelNode->setVisibleNameText(false);
    } else {
        setEventSpeakPerson(person);
    }
    startSpeakerFigure(person);

    const int voiceNumber = playLineVoice(element, speaker);
    // The borrowed recording serves one line. It is cleared after playLineVoice has read it, or
    // the next line would use it too.
    if (event) event->resetVoiceRecording();
    m_lastVoiceNumber = voiceNumber;

    // Questions are left out of the backlog.
    if (m_functionId != kEventFunctionID::Question) addHistory(speaker, element, voiceNumber);
    if (m_skipMode == kEventSkipModeAuto && m_functionId == kEventFunctionID::OutputDaihon && voiceNumber == -1 &&
        m_novelNode)
        m_novelNode->setAutoTimer([this] { endAutoNovelTimer(); });
}

int EventScene::playLineVoice(const EventElement& element, const std::string& lineSpeaker)
{
    Event* event = getNowEvent();
    std::string keyText = element.getInvisible();
    std::string keyEvent = event ? event->getEventName() : std::string();
    std::string speaker = lineSpeaker;
    // A preceding 音声収録時 lends this line its recording: its key, event and speaker.
    if (const EventElement* recording = event ? event->getVoiceRecording() : nullptr) {
        // The recording's key text replaces the line's own without condition. Event and speaker
        // change only if the attribute is there, and the speaker only if its expression has a
        // value.
        keyText = recording->getInvisible();
        if (auto name = recording->getAttribute("イベント名")) keyEvent = *name;
        if (auto who = recording->getAttribute("話者")) {
            if (auto value = getEventValue(*who)) speaker = *value;
        }
    }
    // Tested after the recording has been applied, so a line whose own speaker has no voice can
    // still use a borrowed one.
    if (isVoicelessSpeaker(speaker) || m_functionId != kEventFunctionID::OutputDaihon) return -1;

    const int person = StringUtil::intValue(speaker);
    std::optional<std::string> number = GameDataUtil::getVoicemarkNumber(keyEvent, keyText, person);
    if (!number) {
        engine::log("[Error] -- VOICE NUMBER NULL!! %s : %s", keyEvent.c_str(), keyText.c_str());
        return -1;
    }
    int voiceNumber = StringUtil::intValue(*number);
    if (!isEventAnimation()) return voiceNumber;   // while skipping the number is only recorded

    GameManager& manager = GameManager::sharedGameManager();
    const std::string path = StoryAssets::kVoice.path(voiceNumber);
    if (!manager.isFileExist(path)) {
        engine::log("[Error] -- Voice Get From File Failed %s", path.c_str());
        // Returning -1 makes the caller treat the line as unvoiced: auto uses its timer, and the
        // backlog entry gets no voice number.
        return -1;
    }
    const bool switchedOn = GameDataUtil::getPersonVoiceFlg(person);
    // A person switched off still speaks, silently: the mouth and the auto advance follow the voice.
    const float volume = switchedOn ? manager.getVoiceVolume() : 0.0f;
    engine::log("volume : %f", volume);
    playVoice(path, volume);
    return voiceNumber;
}

void EventScene::addHistory(const std::string& speaker, const EventElement& element, int voiceNumber)
{
    const int person = personOf(speaker);
    // A line without a person is listed under stars with an empty reading; person 0 and above are
    // looked up.
    std::string name = person == -1 ? std::string("＊＊＊") : getEventSpeakPersonName(person);
    std::string ruby = person == -1 ? std::string() : getEventSpeakPersonRuby(person);
    appendHistory(EventHistory::createWithHistroy(std::move(name), std::move(ruby), element.getValue(),
                                                  element.getWordList(), voiceNumber));
}

void EventScene::appendHistory(engine::RefPtr<EventHistory> entry)
{
    // New entries go to the back and the oldest leave from the front, so m_history.back() is the
    // newest line, which updateRunLaterFrame relies on.
    if (entry) m_history.push_back(std::move(entry));
    while (m_history.size() > static_cast<std::size_t>(kHistoryLimit)) m_history.erase(m_history.begin());
}

// ---- save checks -------------------------------------------------------------------------------

bool EventScene::isEnableSaveScene() const
{
    // This choice can be saved without a text. The text commands below need a key text, a subevent
    // name and a read mark number for that pair.
    if (m_functionId == kEventFunctionID::SelectTransformation) return true;
    if (!isTextFunction()) return false;
    Event* event = getNowEvent();
    EventElement* element = event ? event->getNowEventElement() : nullptr;
    if (!element || element->getInvisible().empty() || event->getEventName().empty()) return false;
    return GameDataUtil::getReadmarkNumber(event->getEventName(), element->getInvisible()).has_value();
}
