// EventScene: the story player. One full-screen layer that owns the stage nodes, a stack of loaded
// subevents (the last is current) and a small per-frame state machine: the first frame of the run
// state dispatches commands until one waits; later frames reveal text, take taps and swipes and run
// the skip and auto modes; advancing moves the walk on. Waits end through callbacks (timers, sound
// and movie reports, panels), never by polling elsewhere.
// The parts of the class live in separate files:
//   EventScene.cpp         creation, entry, start-up, stage layout, scene changes, sound delegate
//   EventSceneLoop.cpp     the frame, dispatch through the command table, showing a text line
//   EventSceneInput.cpp    taps, swipes, skip and auto modes, menu requests
//   EventSceneFlow.cpp     conditions, cases, variables, waits, subevent calls and markers
//   EventSceneSound.cpp    music, looping and one-shot effects, movies
//   EventSceneSpeaker.cpp  the speaker's name and ruby on the name plate
//   EventSceneBackup.cpp   the snapshot a save keeps
//   EventSceneRestore.cpp  loading a save: the walk to the saved place and the stage rebuilt
//   EventSceneStage.cpp    the stage: its pieces and the figure hooks of the loop
//   EventScenePictures.cpp backgrounds, frames, stills, mini-stills and screen transitions
//   EventSceneFigures.cpp  waist-up figures, the face, eyes and mouths
//   EventSceneEffects.cpp  looping and one-shot effects, the shake and the sepia look
//   EventSceneChoices.cpp  choices, the glossary popup and the transformation choice
//   EventSceneProgress.cpp what follows the last subevent: next stories, route ends, game over,
//                          the after-ending pictures, and leaving the story
//   EventSceneTextPanels.cpp  the floating text, the text box and the help page
#pragma once

#include "app/bridge/SoundEngine.hpp"
#include "app/bridge/SoundEngineDelegate.hpp"
#include "engine/base/Value.hpp"
#include "engine/input/GestureLayer.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/scene/Scene.hpp"
#include "stage/EventFaceNode.hpp"
#include "stage/EventHistory.hpp"
#include "stage/EventMenuNode.hpp"
#include "stage/EventMenuNodeDelegate.hpp"
#include "stage/EventMovieNode.hpp"
#include "stage/EventNextStoryNode.hpp"
#include "stage/EventSelectionNode.hpp"
#include "stage/EventTransformSelectNode.hpp"
#include "stage/EventWestUpNode.hpp"
#include "story/player/CommandRun.hpp"
#include "story/script/Event.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class EventNovelNode;
class SoundEngine;
class StoryWalk;

class EventScene : public engine::GestureLayer,
                   public SoundEngineDelegate,
                   public EventMenuNodeDelegate,
                   public EventMovieNodeDelegate,
                   public EventSelectionNodeDelegate,
                   public EventTransformSelectNodeDelegate,
                   public EventNextStoryNodeDelegate {
public:
    // The interpreter's state; a frame works in it, and a state's first frame has frameCount 0.
    enum class State : int {
        Run = 0,       // the first frame dispatches; later frames reveal text, skip and take input
        Advance = 1,   // the walk moves on (a tap, a skip step, a timer or a callback asked for it)
        End = 3,       // the event stack is exhausted: the story progression decides what follows
        Hold = 4,      // a panel, a movie or a callback holds the story; the callback moves on
    };
    // What input asks the frame to do; applied and cleared at the frame's end.
    enum class TouchAction : int { None = 0, FinishReveal = 1, Advance = 2, OpenWord = 3 };
    // What covers the story; stored in snapshots as its number.
    enum class SceneMode : int { Normal = 0, Transformation = 1, Selection = 2, Movie = 3 };
    static constexpr int kHistoryLimit = 30;
    // The automatic save slots: the continue slot and the one before the last choice.
    static constexpr int kContinueSlot = 98;
    static constexpr int kPreviousChoiceSlot = 99;
    static constexpr float kStartDelaySeconds = 1.0f;

    // Tags and z orders of the stage.
    static constexpr int kLayerTag = 99;
    static constexpr int kFigureTag = 3, kFigureZ = 40;
    static constexpr int kStillTag = 4;
    static constexpr int kFaceTag = 14, kFaceZ = 70;
    static constexpr int kTransformationTag = 15, kTransformationZ = 125;
    static constexpr int kSelectionTag = 16, kSelectionZ = 60;
    static constexpr int kTransitionLayerTag = 18, kTransitionLayerZ = 100;
    static constexpr int kCoverLayerTag = 19, kCoverLayerZ = 99;
    static constexpr int kNovelTag = 20, kNovelZ = 120;
    static constexpr int kMenuTag = 21, kMenuZ = 130;
    static constexpr int kYougoPopupTag = 22, kYougoPopupZ = 150;
    static constexpr int kHistoryTag = 23, kHistoryZ = 160;
    static constexpr int kMovieTag = 24, kMovieZ = 180;
    static constexpr int kNextStoryTag = 25, kNextStoryZ = 170;
    static constexpr int kEndPictureTag = 26, kEndPictureZ = 110;
    static constexpr int kAlertZ = 10000;

    // ---- creation ------------------------------------------------------------------------------
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<engine::Scene> sceneWithLoadNumber(int loadNumber);
    static engine::RefPtr<EventScene> createWithLoadNumber(int loadNumber);
    bool initWithLoadNumber(int loadNumber);
    ~EventScene() override;

    // ---- engine callbacks ----------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    // The menu key, and a desk's Escape, press the menu's button as a tap on it does, while a tap
    // could reach it (not under the backlog, a glossary card, a movie or a question); over the
    // backlog Escape closes it, as its close button does (a card takes Escape itself).
    void keyMenuClicked() override;
    bool keyNavigationClicked(engine::Key key) override;
    void update(float deltaSeconds) override;
    void xtTouchesEnded(const engine::Vec2& point) override;
    void xtSwipeGesture(int direction, float distance, float speed) override;

    // ---- script machinery ----------------------------------------------------------------------
    void initEvent();
    void onLoadEvent();
    void onCallEvent();
    // Advances the walk, popping finished subevents; null when the stack is exhausted.
    Event* nextEvent();
    Event* getNowEvent() const;
    bool addEvent(const std::string& name);
    bool addEvent(const std::string& name, const std::optional<std::string>& arg1,
                  const std::optional<std::string>& arg2);
    std::optional<std::string> getEventValue(const std::string& expression) const;

    // ---- for the stage -------------------------------------------------------------------------
    void touchLock();
    void touchUnLockAndNextEvent();
    void endWait();
    void endAutoNovelTimer();
    void endRemoveNode(engine::Node* node);
    bool isEventAnimation() const;
    bool isOverlayScene() const;
    bool isEnableSaveScene() const;
    void stopSkip();
    void saveMemoryData();
    void stopAllSound();
    // The screen without the menu, drawn into a texture of the screen's size, or of w × h pixels
    // (the whole screen shrunk or stretched to them).
    engine::RefPtr<engine::RenderTexture> getScreenshot();
    engine::RefPtr<engine::RenderTexture> getScreenshot(int pixelsWide, int pixelsHigh);
    // The snapshot a save keeps; none when the current line has no read-mark number.
    std::optional<engine::Value> getBackupData() const;

    // ---- commands ------------------------------------------------------------------------------
    // The handlers the command table (EventCommands.def) names; runFunction calls them. A handler
    // whose row says WaitsWhenTrue or RestartsWhenTrue tells the run so by returning true.

    // Names that run nothing (the subevent itself, operand names, pieces the text takes in).
    void functionNothing() {}
    // A story line: true (wait) when it has text; it is shown once the run ends.
    bool functionStoryLine(const EventElement& element);
    void functionOutputDaihon(const EventElement& element);
    bool functionCheck(const EventElement& element);
    bool functionCheckAnd();
    bool functionCheckOr();
    void functionTerm(bool useKeep);
    void functionConditionExe();
    void functionElseConditionExe();
    void functionCaseExe(const EventElement& element);
    void functionCase(const EventElement& element);
    void functionCaseDefault();
    // イベント回想時, 非イベント回想時, 単体テスト時: the block runs only where it applies.
    void functionRecollectionBlock(const EventElement& element);
    void functionVoiceRecording(const EventElement& element);
    void functionSubstitute(const EventElement& element);
    void functionSubtraction(const EventElement& element);
    void functionMidashi(const EventElement& element);
    bool functionWait(const EventElement& element);
    bool functionJumpSubEvent(const EventElement& element);
    bool functionCallSubEvent(const EventElement& element);
    void functionEndSubEvent();
    void functionPlayBgm(const EventElement& element);
    void functionStopBgm(const EventElement& element);
    void functionPlayLoopSE(const EventElement& element);
    void functionStopLoopSE(const EventElement& element);
    bool functionChangeLoopSEVolume(const EventElement& element);
    bool functionPlaySE(const EventElement& element);
    bool functionMovie(const EventElement& element);
    void functionSpeakPerson(const EventElement& element);
    void setEventPlayBgm(int number, const EventElement::Attributes& attributes);
    void setEventPlayLoopSE(const std::string& name, const EventElement::Attributes& attributes);
    std::string getValueToSEName(const std::string& name) const;
    std::string getEventSpeakPersonName(int person) const;
    std::string getEventSpeakPersonRuby(int person) const;
    void setEventSpeakPerson(int person);

    // ---- stage commands (true: done; false: the value or the target is missing) ----------------
    // Pictures and transitions.
    bool functionBackground(const EventElement& element);
    bool functionDispFrame(const EventElement& element);
    bool functionEraseFrame(const EventElement& element);
    bool functionDispStill(const EventElement& element);
    bool functionEraseStill(const EventElement& element);
    bool functionMoveStill(const EventElement& element);
    bool functionDispMiniStill(const EventElement& element);
    bool functionMoveMiniStill(const EventElement& element);
    bool functionSyncMiniStill(const EventElement& element);
    bool functionEraseMiniStill(const EventElement& element);
    bool functionEraseAllMiniStill(const EventElement& element);
    bool functionTransition(const EventElement& element);
    // The setters also rebuild a restored stage.
    bool setEventBackground(int number, const EventElement::Attributes& attributes);
    bool setEventDispFrame(int number, const EventElement::Attributes& attributes);
    bool setEventDispStill(int number, const EventElement::Attributes& attributes);
    bool setEventDispMiniStill(const std::string& path, const EventElement::Attributes& attributes);
    bool setEventTransition(const std::string& name, float seconds);
    // Figures and the face.
    bool functionDispFace(const EventElement& element);
    bool functionErasePerson(const EventElement& element);
    bool functionEraseAllPerson(const EventElement& element);
    bool functionPersonCenter(const EventElement& element);
    bool functionFaceEye(const EventElement& element);
    bool functionFaceMouth(const EventElement& element);
    bool setEventDispFace(int code, const EventElement::Attributes& attributes);
    void setEventFaceEye(int person, kEventFunctionID command);
    void setEventFaceMouth(int person, kEventFunctionID command);
    // Effects, shake and sepia.
    bool functionDispLoopEffect(const EventElement& element);
    bool functionStopLoopEffect(const EventElement& element);
    bool functionDispSingleEffect(const EventElement& element);
    bool functionStopEnvEffect(const EventElement& element);
    bool functionPlayShake(const EventElement& element);
    bool functionStopShake(const EventElement& element);
    bool functionSepiaOn();
    bool functionSepiaOff();
    bool setEventDispLoopEffect(int number, const EventElement::Attributes& attributes);
    // The panels in the text window's place (true: the story waits for a tap or the auto timer).
    bool functionFudo(const EventElement& element);
    bool functionBox(const EventElement& element);
    bool functionHelp(const EventElement& element);
    void setEventPlayShake(float seconds);
    // Choices, the glossary popup and transformations (EventSceneChoices.cpp).
    // 選択肢実行 gathers the answers its conditions allow into the panel and goes on into its
    // 質問, which waits; the picked answer's branch runs after it.
    bool functionSelectionExe(const EventElement& element);
    void functionSelection(const EventElement& element);
    bool functionQuestion(const EventElement& element);
    // 条件 inside a 選択肢実行's 場合: a false one passes over that 場合 only.
    void functionCondition();
    bool functionSelectTransformation();
    bool functionAddTransformation(const EventElement& element);
    // Game over and the after-ending pictures (EventSceneProgress.cpp).
    bool functionGameOver();
    void endGameOver();
    void gameOverYes();
    void gameOverNo();
    bool functionAfterEnding();
    void functionAfterEnding2();
    void endAfterEnding();

    // The host recreated the rendering context: every stage picture takes its look again.
    void refreshStageLook();
    EventWestUpNode* getWestUpNode() const { return m_westUpNode.get(); }
    EventFaceNode* getFaceNode() const { return m_faceNode.get(); }

    // ---- delegates -----------------------------------------------------------------------------
    void soundEngineDidStarted(SoundEngine* engine, int channel) override;
    void soundEngineDidStoped(SoundEngine* engine, int channel) override;
    void soundEngineInToSound(SoundEngine* engine, int channel) override;
    void soundEngineOutOfSound(SoundEngine* engine, int channel) override;
    void eventMovieNodeDidFinished(EventMovieNode* node) override;
    void eventMenuWillShow(EventMenuNode* menu, bool bottom) override;
    void eventMenuDidShow(EventMenuNode* menu) override;
    void eventMenuWillDismiss(EventMenuNode* menu) override;
    void eventMenuDidDismiss(EventMenuNode* menu) override;
    void eventMenuDidSelectSave(EventMenuNode* menu) override;
    void eventMenuDidSelectLoad(EventMenuNode* menu) override;
    void eventMenuDidSelectSetting(EventMenuNode* menu) override;
    void eventMenuDidSelectWord(EventMenuNode* menu) override;
    void eventMenuDidSelectManual(EventMenuNode* menu) override;
    void eventMenuDidSelectHelp(EventMenuNode* menu) override;
    void eventMenuDidSelectTitle(EventMenuNode* menu) override;
    void eventMenuDidSelectHistory(EventMenuNode* menu) override;
    void eventMenuDidChangeSkipMode(EventMenuNode* menu, kEventSkipMode mode) override;
    void eventSelectionDidSelectElement(EventSelectionNode* panel, EventElement* element) override;
    void eventSelectionDidChangeElement(EventSelectionNode* panel, EventElement* element) override;
    bool eventSelectionWillDismissAnimation() override { return isEventAnimation(); }
    void eventTransformDidSelectType(EventTransformSelectNode* panel, kTransformType type) override;
    bool eventTransformWillDismissAnimation() override { return isEventAnimation(); }
    void eventTransformWillDismiss(EventTransformSelectNode* panel) override;
    void eventNextStoryDidFinished(EventNextStoryNode* panel) override;

    // ---- the way through the story (EventSceneProgress.cpp) -------------------------------------
    // Shows the next story's title card and holds until it closes.
    void functionNextStory();
    bool isEnableNextStory() const;
    // True once the script marked the route's first half as ended.
    bool isEnableFirstEndStoryFlg() const;

    // ---- scene changes -------------------------------------------------------------------------
    // The screens the story opens belong to the shell, which sits above the story: the program
    // hands their makers down at start ("settings", "save", "load", "glossary", "help",
    // "manual"; and the screens a story's end leads to, "scenario select" and "character page",
    // the latter for the route being played).
    using ScreenMaker = std::function<engine::RefPtr<engine::Scene>()>;
    static void setScreenMaker(const std::string& name, ScreenMaker maker);
    void pushScene(engine::Scene* scene);
    void replaceScene(engine::Scene* scene);
    // Leaves the story (EventSceneProgress.cpp): a replay goes back to the screen below it; with
    // `toNext` the scenario select (after the prologue) or the route's character page (after a
    // first half) takes its place; otherwise the story unwinds to the root, which opens the title.
    void backScene(bool toNext);
    // "はい" to the menu's return-to-title question.
    void onAlertYes();

    // ---- state, for the stage and for tests ---------------------------------------------------
    State getState() const { return m_state; }
    State getNextState() const { return m_nextState; }
    int getFrameCount() const { return m_frameCount; }
    kEventFunctionID getFunctionId() const { return m_functionId; }
    SceneMode getSceneMode() const { return m_sceneMode; }
    void setSceneMode(SceneMode mode) { m_sceneMode = mode; }
    kEventSkipMode getSkipMode() const { return m_skipMode; }
    int getTextSpeed() const { return m_textSpeed; }
    int getSkipInterval() const { return m_skipInterval; }
    int getLoadNumber() const { return m_loadNumber; }
    int getMaskIndex() const { return m_maskIndex; }
    bool isRecollection() const { return m_recollection; }
    bool isRestoring() const { return m_restoring; }
    bool isStoryTouchEnabled() const { return m_storyTouchEnabled; }
    bool isMenuEnabled() const { return m_menuNode && m_menuNode->getEnableMenu(); }
    EventMenuNode* getMenuNode() const { return m_menuNode.get(); }
    bool isSceneChanging() const { return m_sceneChanging; }
    const std::vector<engine::RefPtr<Event>>& getEventStack() const { return m_eventStack; }
    const std::vector<engine::RefPtr<EventHistory>>& getHistory() const { return m_history; }
    EventNovelNode* getNovelNode() const { return m_novelNode.get(); }
    int getLastVoiceNumber() const { return m_lastVoiceNumber; }
    // How many snapshots went to each automatic slot since the start.
    int getAutoSaveCount(int slot) const
    {
        return slot == kPreviousChoiceSlot ? m_previousChoiceSaves : m_continueSaves;
    }

protected:
    EventScene() = default;

private:
    // EventSceneLoop.cpp
    void updateRunFirstFrame();
    void updateRunLaterFrame();
    void updateAdvance();
    void updateEnd();
    void runFunction(EventElement& element);
    void checkTouchAction();
    void openWordOrAdvance(int word);
    void onMaskEvent();
    // At a text the window shows and read-marks: a story line, a floating text or a question.
    bool isTextFunction() const;
    bool isShownTextUnread() const;
    void writeAutomaticSaves(bool memoryWritten);
    int playLineVoice(const EventElement& element, const std::string& speaker);
    void addHistory(const std::string& speaker, const EventElement& element, int voiceNumber);
    // The backlog keeps the newest kHistoryLimit entries.
    void appendHistory(engine::RefPtr<EventHistory> entry);
    // EventSceneFlow.cpp
    bool evaluateGroup(kEventFunctionID groupId);
    // EventSceneSound.cpp
    float settingVolume(int channel) const;
    // The voice channel: a new voice cuts the one still speaking; a cut closes every mouth.
    void playVoice(const std::string& path, float volume);
    void stopVoice();
    // EventSceneStage.cpp
    void createStagePieces();
    // The speaker changes (話者): the face goes unless it is the new speaker's own.
    void speakerChangedFace(int person);
    // A line is shown: the heroine's face or name plate, and the speaker's figure comes alive.
    void showSpeakerFace(int person);
    void startSpeakerFigure(int person);
    // Ends the interpreter's current run of commands and locks input until an animation continues it.
    void lockUntilAnimationEnds();
    void refreshWestUp(bool animated);
    void refreshWestUpPosition();
    void removeFace();
    void soundStartFigure(bool started);
    void voiceLevelFigure(bool rising);
    void soundAllEnd();
    // EventSceneChoices.cpp
    // The face a question or an answer names in its 表情, when it names one that exists.
    void showSelectionFace(const EventElement& element);
    // EventSceneProgress.cpp
    // A tutorial of help state `helpDefinition` is due (1): it is marked shown and pushed.
    bool pushDueTutorial(const char* helpDefinition, const char* tutorial);
    void pushClosingEvent();
    void showEndPicture(const char* path, int type);
    void removeOwnTouchDelegates(engine::Node& node);
    // EventSceneInput.cpp
    void resetSkipToggle();
    void cancelWait();
    void restoreHiddenWindows();
    bool isMenuOpen() const;
    // While the menu is out, the choice panel on screen (tag 15 or 16) takes no answers.
    void setChoicePanelsEnabled(bool enabled);
    // Opens the named screen over the story; without one (no maker, or it made none) the story stays.
    void pushScreen(const std::string& name);
    // The named screen's maker's scene; none without a maker.
    static engine::RefPtr<engine::Scene> makeScreen(const std::string& name);
    // EventScene.cpp
    // A subevent's parameters as the dictionary the store and the snapshot take.
    static engine::Value parametersToValue(const EventParameters& parameters);
    void createStage();
    void reloadSettings();
    void onReenter();
    // EventSceneBackup.cpp
    // The walk of a subevent on the stack, made once while it stays there.
    const StoryWalk& walkOf(Event& event) const;
    // EventSceneRestore.cpp
    // Pushes and walks the saved levels; `elsewhere` tells that a fallback found the place.
    bool restoreLevels(const engine::Value& snapshot, bool& elsewhere);
    void restoreHistory(const engine::Value& snapshot, SceneMode savedMode, bool elsewhere);
    void rebuildStage();
    // A load that finds no place to stand: back to the title, nothing run and nothing written.
    void abandonLoad(const char* why);

    // Interpreter state.
    int m_frameCount = 0;
    State m_state = State::Run;
    State m_nextState = State::Run;
    TouchAction m_touchAction = TouchAction::None;
    SceneMode m_sceneMode = SceneMode::Normal;
    kEventFunctionID m_functionId = kEventFunctionID::Unknown;
    int m_eyeCommand = 0;
    int m_mouthCommand = 0;
    kEventSkipMode m_skipMode = kEventSkipModeNone;
    int m_textSpeed = 3;
    int m_skipInterval = 20;
    int m_loadNumber = -1;
    int m_maskIndex = -1;
    CommandRun m_run;   // the run of commands a dispatch makes
    std::vector<engine::RefPtr<Event>> m_eventStack;
    std::vector<engine::RefPtr<EventHistory>> m_history;
    engine::RefPtr<EventNovelNode> m_novelNode;
    bool m_restoring = false;
    bool m_initialised = false;
    bool m_storyTouchEnabled = false;   // taps and swipes reach the story (not the layer's registration)
    bool m_recollection = false;
    bool m_swipeHandled = false;
    bool m_refreshFigurePosition = false;
    bool m_lastPageEnd = false;
    bool m_sceneChanging = false;
    bool m_afterEndingPending = false;   // the closing picture waits for its 5 s or a tap

    // The in-story menu (tag 21); its panels and its enable state are its own.
    engine::RefPtr<EventMenuNode> m_menuNode;

    int m_lastVoiceNumber = -1;
    int m_continueSaves = 0;
    int m_previousChoiceSaves = 0;

    // The stage's own pieces (EventSceneStage.cpp).
    engine::RefPtr<EventWestUpNode> m_westUpNode;
    engine::RefPtr<EventFaceNode> m_faceNode;
    bool m_replayBackgroundShown = false;   // a replay's first real background comes without effect

    mutable std::vector<std::pair<engine::RefPtr<Event>, std::shared_ptr<const StoryWalk>>> m_walks;
    bool m_loadAbandoned = false;
};
