// EventScene: creation, entry and re-entry, the start-up for every load number, the stage layout,
// scene changes and the voice channel's reports. The start-up runs 1.0 s after the first entry
// with `restoring` set, so nothing it sets up animates; the first frame after it dispatches.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "stage/EventNovelNode.hpp"

#include <array>

namespace {

// Builds the story scene and takes it from creation to its first running frame, then through scene
// changes and sound reports. The first onEnter schedules initEvent, which resets the run, builds
// the stage, loads the data for the load number and stacks the opening events before frames begin;
// later entries refresh settings and text instead. m_restoring marks that start-up, and
// m_sceneChanging blocks a second scene change until the next onEnter. Callbacks move the story on
// by setting m_nextState.
constexpr float kPushFadeSeconds = 0.3f;
constexpr float kReplaceFadeSeconds = 0.5f;

// Route subevents of character types 1-7, in type order.
constexpr std::array<const char*, 7> kRouteNames = {"朱雀", "白虎", "玄武", "青龍", "麒麟", "師匠", "鳳凰"};

std::string routeEventName(int type, bool secondHalf)
{
    // The type is a zero-based index without a range check, so it must be 0 to 6. initEvent
    // ensures this by testing the load number first: 103 becomes 3 and gives イベント・青龍ルート前編.
    return std::string("イベント・") + kRouteNames[static_cast<std::size_t>(type)] + "ルート" +
           (secondHalf ? "後編" : "前編");
}

bool isSaveSlot(int loadNumber)
{
    // Decides in initEvent whether the loaded hero name is kept. Numbers 200 to 206 also load
    // stored data but are not slots here, so a temporary name can still replace theirs.
    return (loadNumber >= 0 && loadNumber <= 49) || loadNumber == EventScene::kContinueSlot ||
           loadNumber == EventScene::kPreviousChoiceSlot;
}

int settingInt(std::string_view key, int fallback)
{
    const engine::Value* settings = GameDataUtil::getCoreDataObject("環境設定");
    const engine::Value* value = settings ? settings->find(key) : nullptr;
    // The fallback covers a missing section or a missing key; a value that exists is converted as
    // it is.
    return value ? value->asInt() : fallback;
}

} // namespace

// ---- creation ----------------------------------------------------------------------------------

engine::RefPtr<engine::Scene> EventScene::scene()
{
    return sceneWithLoadNumber(-1);
}

engine::RefPtr<engine::Scene> EventScene::sceneWithLoadNumber(int loadNumber)
{
    auto layer = createWithLoadNumber(loadNumber);
    if (!layer) return nullptr;
    auto scene = engine::Scene::create();
    scene->addChild(layer.get(), 0, kLayerTag);
    return scene;
}

engine::RefPtr<EventScene> EventScene::createWithLoadNumber(int loadNumber)
{
    return engine::adoptIfInit(new EventScene(), &EventScene::initWithLoadNumber, loadNumber);
}

bool EventScene::initWithLoadNumber(int loadNumber)
{
    engine::log("EventScene::init() - START");
    if (!GestureLayer::init()) return false;
    m_loadNumber = loadNumber;
    m_initialised = false;
    // The same boundary as the n >= 300 branch of initEvent. The flag also turns off saving and
    // loading in the menu and selects the hero name used for recollections.
    m_recollection = loadNumber > 299;
    auto black = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    // Lies below the stage pieces and keeps the background black while initEvent is still pending.
    addChild(black.get(), -1);
    setKeypadEnabled(true);
    engine::log("EventScene::init() - END");
    return true;
}

EventScene::~EventScene()
{
    // Emptied before the cache sweeps, so that what these containers held no longer counts as in
    // use.
    m_eventStack.clear();
    m_history.clear();
    engine::TextureCache::shared().removeUnusedTextures();
    engine::SpriteFrameCache::shared().removeUnusedSpriteFrames();
}

// ---- entry -------------------------------------------------------------------------------------

void EventScene::onEnter()
{
    GestureLayer::onEnter();
    GameManager::sharedGameManager().inStoryScene = true;
    // Cleared on every entry, the return from a pushed scene included; otherwise pushScene and
    // replaceScene would go on refusing.
    m_sceneChanging = false;
    if (!m_initialised) {
        // Set when the start-up is scheduled, not when it has run. A re-entry before that finds no
        // text window or menu yet, which is why onReenter tests each pointer.
        m_initialised = true;
        scheduleOnce("initEvent", [this](float) { initEvent(); }, kStartDelaySeconds);
        return;
    }
    onReenter();
}

void EventScene::onExit()
{
    GestureLayer::onExit();
}

void EventScene::reloadSettings()
{
    m_textSpeed = settingInt("台詞速度", 3);
    // Speed 3 gives 20 and speed 5 gives 0; speed 6 would give -10, which the next line raises to
    // 0.
    m_skipInterval = 50 - 10 * settingInt("スキップ速度", 3);
    if (m_skipInterval < 0) m_skipInterval = 0;
}

// Back from a pushed screen (settings, save, glossary): settings may have changed.
void EventScene::onReenter()
{
    if (m_novelNode) m_novelNode->reloadSetting();
    reloadSettings();
    Event* event = getNowEvent();
    EventElement* element = event ? event->getNowEventElement() : nullptr;
    if (m_novelNode && element && m_novelNode->getNovelLabel()->isVisible()) {
        // Shown again without a reveal, so a changed read-colour setting shows at once.
        static const std::vector<engine::RefPtr<EventWord>> kNoWords;
        // A question is put back with an empty word list, whatever words its element holds.
        const auto& words = m_functionId == kEventFunctionID::Question ? kNoWords : element->getWordList();
        m_novelNode->setNovelTextAndWordList(element->getValue().c_str(), words, m_novelNode->isKidoku());
    }
    EventFudoNode* fudo = m_novelNode ? m_novelNode->getFudoNode() : nullptr;
    // The function id is tested as well as visibility, because the element's value belongs in this
    // node only while the current command is a Fudo one.
    if (fudo && element && fudo->isVisible() && m_functionId == kEventFunctionID::Fudo)
        m_novelNode->setFudoTextAndWordList(element->getValue().c_str(), element->getWordList(), true, false,
                                            m_novelNode->isKidoku());
    if (m_sceneMode == SceneMode::Selection) {
        // The cast yields null when no child has the tag or the child is of another type, so the
        // panel is touched only if it is really there.
        if (auto* panel = dynamic_cast<EventSelectionNode*>(getChildByTag(kSelectionTag))) {
            const engine::Value* settings = GameDataUtil::getCoreDataObject("環境設定");
            panel->setKidoku(settings && settings->get("既読表示フラグ").asBool());
        }
    }
    // Undoes the disabling done by pushScene.
    if (m_menuNode) m_menuNode->setEnableMenu(true);
}

// ---- start-up ----------------------------------------------------------------------------------

void EventScene::createStage()
{
    const engine::Size size = engine::Director::shared().getVisibleSize();
    // Both layers start fully transparent and so hide nothing until their opacity is raised.
    // isOverlayScene later finds the transition layer by its tag.
    auto cover = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    addChild(cover.get(), kCoverLayerZ, kCoverLayerTag);
    auto transition = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    addChild(transition.get(), kTransitionLayerZ, kTransitionLayerTag);

    m_novelNode = EventNovelNode::createWithSize(size);
    if (m_novelNode) {
        m_novelNode->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        m_novelNode->setPosition(size.width / 2, size.height / 2);
        addChild(m_novelNode.get(), kNovelZ, kNovelTag);
    } else {
        engine::log("[Error] -- story scene: no text window, lines are not shown");
    }
    createStagePieces();
    // Hidden and disabled until a line that can be saved comes up.
    m_menuNode = EventMenuNode::create();
    if (m_menuNode) {
        m_menuNode->setDelegate(this);
        m_menuNode->setEnableSaveLoad(!m_recollection);
        m_menuNode->setEnableMenu(false);
        m_menuNode->setVisible(false);
        addChild(m_menuNode.get(), kMenuZ, kMenuTag);
    } else {
        engine::log("[Error] -- story scene: no menu, its controls are not offered");
    }
}

// Runs once the delay set in onEnter is over. The order matters: the stage must exist before
// events act on it, the data must be loaded before names are substituted, and the event stack must
// be filled before updates start.
void EventScene::initEvent()
{
    engine::log("EventScene::initEvent() - START (load %d)", m_loadNumber);
    engine::GLProgramCache::shared().reloadDefaultPrograms();

    m_frameCount = 0;
    m_state = State::Run;
    // Set together with m_state so that no earlier request for a state change is left pending.
    m_nextState = State::Run;
    m_skipMode = kEventSkipModeNone;
    m_touchAction = TouchAction::None;
    m_sceneMode = SceneMode::Normal;
    m_eyeCommand = 0;
    m_mouthCommand = 0;
    reloadSettings();
    m_maskIndex = -1;
    m_eventStack.clear();
    m_history.clear();
    m_swipeHandled = false;
    m_run = CommandRun();
    m_refreshFigurePosition = false;
    m_lastPageEnd = false;
    m_storyTouchEnabled = true;

    // The text window stands for the whole stage: if it exists, the stage is reused and no second
    // set of layers is added.
    if (!m_novelNode) createStage();
    m_restoring = true;

    const int n = m_loadNumber;
    // Slots and 200 to 206 load under their own number; the others, such as 100 or 300, pass -1.
    const bool fromSlot = isSaveSlot(n) || (n >= 200 && n <= 206);
    GameDataUtil::loadEventData(fromSlot ? n : -1);
    if (!isSaveSlot(n)) {
        // Has to follow loadEventData, which would otherwise supply the name last. Slots are left
        // out and keep the name they were saved with.
        if (const auto& name = GameManager::sharedGameManager().getTmpHeroineName())
            GameDataUtil::setSubstituteGameData(engine::Value(*name), "主人公.名");
    }
    if (m_recollection) {
        // Comes after the temporary name and so wins over it; if the stored value is not a string,
        // the name stays as it was.
        engine::Value name = GameDataUtil::getGameDataObject("想い出.想い出用名");
        if (name.isString()) GameDataUtil::setSubstituteGameData(name, "主人公.名");
    }
    stopAllSound();
    if (m_menuNode) m_menuNode->setVisible(false);

    // The last pushed runs first: the initialisation, then the story.
    if (n >= 100 && n <= 106) {
        addEvent(routeEventName(n - 100, false));
        addEvent("イベント・データ初期化");
    } else if (n >= 200 && n <= 206) {
        // No initialisation event is stacked here, unlike for the first half, so the data loaded
        // above carries over. For 203 the event is イベント・青龍ルート後編.
        addEvent(routeEventName(n - 200, true));
    } else if (n == -1) {
        addEvent("イベント・序章");
        addEvent("イベント・データ初期化");
    } else if (n >= 300) {
        // The recollection's number travels as text: 312 passes "12".
        addEvent("イベント・システム_想い出_想い出イベント再生", std::to_string(n - 300), std::nullopt);
        addEvent("イベント・データ初期化");
    } else {
        // Taken by slots 0 to 49, and by any number that the ranges above leave out.
        onLoadEvent();
    }

    m_restoring = false;
    if (m_loadAbandoned) {
        // Nothing runs on the loaded data: the story's end would act on it.
        m_state = m_nextState = State::Hold;
        backScene(false);
        return;
    }
    // Comes last so that no frame sees a half-filled event stack; the abandoned load above returns
    // without it.
    scheduleUpdate();
    m_storyTouchEnabled = true;
}

engine::Value EventScene::parametersToValue(const EventParameters& parameters)
{
    engine::Value dictionary = engine::Value::makeDictionary();
    for (const auto& [name, value] : parameters) dictionary.set(name, engine::Value(value));
    return dictionary;
}

// ---- scene changes -----------------------------------------------------------------------------

void EventScene::pushScene(engine::Scene* next)
{
    // A second request during the fade is dropped, not queued. inStoryScene stays true here
    // because the story remains underneath, whereas replaceScene clears it.
    if (m_sceneChanging || !next) return;
    engine::Director::shared().pushScene(engine::TransitionFade::create(kPushFadeSeconds, next).get());
    m_sceneChanging = true;
    if (m_menuNode) m_menuNode->setEnableMenu(false);
}

void EventScene::replaceScene(engine::Scene* next)
{
    if (m_sceneChanging || !next) return;
    GameManager::sharedGameManager().inStoryScene = false;
    engine::Director::shared().replaceScene(engine::TransitionFade::create(kReplaceFadeSeconds, next).get());
    m_sceneChanging = true;
    if (m_menuNode) m_menuNode->setEnableMenu(false);
}

// ---- helpers for the stage ---------------------------------------------------------------------

void EventScene::touchLock()
{
    engine::log("[Function] -- Touch Lock");
    m_storyTouchEnabled = false;
}

void EventScene::touchUnLockAndNextEvent()
{
    engine::log("[Function] -- Touch Un Lock And Next Event");
    m_storyTouchEnabled = true;
    // Only requests the change; m_state itself is left alone.
    m_nextState = State::Advance;
}

void EventScene::endWait()
{
    // Unlike touchUnLockAndNextEvent, this leaves m_storyTouchEnabled as it is, so a touch lock
    // outlasts it.
    m_nextState = State::Advance;
}

void EventScene::endRemoveNode(engine::Node* node)
{
    if (!node) return;
    engine::log("[Function] -- End Remove Node tag : %d", node->getTag());
    node->removeFromParent();
}

bool EventScene::isEventAnimation() const
{
    // Only these two skip modes suppress animation; with any other value of m_skipMode it still
    // plays outside the start-up.
    return !(m_restoring || m_skipMode == kEventSkipModeKidoku || m_skipMode == kEventSkipModeAll);
}

bool EventScene::isOverlayScene() const
{
    // Any one of three signs is enough: the stored transition, a running action with tag 1 on the
    // transition layer, or the scene mode. A stored blackout or whiteout therefore counts even
    // when no fade is running.
    engine::Value transition = GameDataUtil::getGameDataObject("進行状況.現在画面遷移");
    if (transition.isString() && (transition.asString() == "ブラックアウト" || transition.asString() == "ホワイトアウト"))
        return true;
    if (engine::Node* layer = getChildByTag(kTransitionLayerTag); layer && layer->getActionByTag(1)) return true;
    return m_sceneMode == SceneMode::Transformation || m_sceneMode == SceneMode::Movie;
}

void EventScene::saveMemoryData()
{
    GameDataUtil::saveSystemMemoryData();
}

engine::RefPtr<engine::RenderTexture> EventScene::getScreenshot()
{
    const engine::Size size = engine::Director::shared().getWinSize();
    auto texture = engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!texture) return nullptr;
    engine::Node* menu = getChildByTag(kMenuTag);
    // Remembered so that a menu hidden before the capture is not shown after it. The
    // failed-texture return above comes before the menu is touched, so nothing needs restoring
    // there.
    const bool menuVisible = menu && menu->isVisible();
    if (menu) menu->setVisible(false);
    texture->begin();
    // Drawing from the parent takes in the whole scene, siblings included; without a parent only
    // this layer is drawn.
    if (engine::Node* root = getParent()) texture->visitNode(root);
    else texture->visitNode(this);
    texture->end();
    if (menu) menu->setVisible(menuVisible);
    return texture;
}

// ---- sound reports -----------------------------------------------------------------------------

void EventScene::soundEngineDidStarted(SoundEngine* engine, int channel)
{
    (void)engine;
    if (channel == kSoundPlayerTypeVoice) soundStartFigure(true);
}

void EventScene::soundEngineDidStoped(SoundEngine* engine, int channel)
{
    (void)engine;
    if (channel == kSoundPlayerTypeEffect) {
        // The end of an effect sound turns story touch back on and asks for the next command,
        // while the end of a voice only informs the figure.
        touchUnLockAndNextEvent();
        return;
    }
    if (channel == kSoundPlayerTypeVoice) soundStartFigure(false);
}

// Level reports come after the fact (a host queues them for the next frame): one from a voice
// the story has already cut would open or rest the mouth it just closed, so only a voice still
// playing moves a mouth.
void EventScene::soundEngineInToSound(SoundEngine* engine, int channel)
{
    (void)engine;
    if (channel == kSoundPlayerTypeVoice && GameManager::sharedGameManager().isMusicPlaying(kSoundPlayerTypeVoice))
        voiceLevelFigure(true);
}

void EventScene::soundEngineOutOfSound(SoundEngine* engine, int channel)
{
    (void)engine;
    if (channel == kSoundPlayerTypeVoice && GameManager::sharedGameManager().isMusicPlaying(kSoundPlayerTypeVoice))
        voiceLevelFigure(false);
}
