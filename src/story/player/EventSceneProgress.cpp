// EventScene, the way through the story: what follows when the event stack is exhausted (the next
// story behind its title card, a tutorial that is due, the scenario select after the prologue,
// the character page after a route's first half, the title after a route), the game over with
// its return to the last choice, the pictures after an ending, and leaving the story.
// The end rules run again whenever the stack empties, so a tutorial pushed here is followed by
// them once more, with its help state then marked shown ("2").
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/EventEffectNode.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/StringUtil.hpp"
#include "ui/VNAlertView.hpp"

namespace {

constexpr const char* kStoryStartEvent = "イベント・システム_進行_ストーリー開始";
constexpr const char* kAfterPlayEvent = "イベント・システム_プレイ終了後";
constexpr const char* kFirstHalfEndedFlag = "フラグ・ネイティブ版前編終了";
constexpr const char* kAfterEndingTimer = "endAfterEnding";
constexpr float kGameOverAlertSeconds = 2.0f;
constexpr float kAfterEndingFirstSeconds = 1.0f;
constexpr float kAfterEndingHoldSeconds = 5.0f;
constexpr float kLeaveReplayFadeSeconds = 0.3f;
constexpr float kLeaveFadeSeconds = 0.5f;
constexpr int kTitleMusic = 0;
constexpr int kGameOverYesSound = 9;
constexpr int kFirstMiniStillTag = 5, kLastMiniStillTag = 8;
constexpr int kFirstLoopEffectTag = 9, kLastLoopEffectTag = 12;
constexpr int kRequestTitle = -2;   // the root scene opens the title (GameManager::nextSceneRequest)

std::string status(const char* field)
{
    return GameDataUtil::getGameDataObject(std::string("進行状況.") + field).asString();
}

void setStatus(const char* field, const char* value)
{
    GameDataUtil::setSubstituteGameData(engine::Value(value), std::string("進行状況.") + field);
}

} // namespace

// ---- the end of the scripts ----------------------------------------------------------------------

bool EventScene::isEnableNextStory() const
{
    return GameDataUtil::getGameDataObject("進行状況.ストーリー終了フラグ").asBool() && status("次ストーリー") != "なし";
}

bool EventScene::isEnableFirstEndStoryFlg() const
{
    return GameDataUtil::getGameDataObject(kFirstHalfEndedFlag).asBool();
}

bool EventScene::pushDueTutorial(const char* helpDefinition, const char* tutorial)
{
    const std::string state = std::string("想い出.ヘルプ状態[") + helpDefinition + "]";
    if (GameDataUtil::getGameDataObject(state).asString() != "1") return false;
    GameDataUtil::setSubstituteGameData(engine::Value("2"), state);
    addEvent(tutorial);
    m_nextState = State::Advance;
    return true;
}

void EventScene::updateEnd()
{
    engine::log("[Function] -- the event stack is exhausted");
    saveMemoryData();
    if (isEnableNextStory()) {
        functionNextStory();
        addEvent(kStoryStartEvent);
        return;
    }
    if (!isEnableFirstEndStoryFlg()) {
        if (m_recollection) {
            backScene(false);
            return;
        }
        engine::log("-------end event-------");
        if (GameDataUtil::getNowCharacterType() == 0) {
            // The prologue has ended.
            engine::UserDefaults::shared().setBool("ClearPrologue", true);
            engine::UserDefaults::shared().flush();
            if (pushDueTutorial("ヘルプ・プロローグ終了", "イベント・チュートリアル_プロローグ終了")) return;
            if (const engine::Value* heroine = GameDataUtil::getHeroineData())
                GameManager::sharedGameManager().setTmpHeroineName(heroine->get("名").asString());
            backScene(true);
            return;
        }
        // A route has ended.
        if (GameDataUtil::getEnableHakujaKyou() &&
            pushDueTutorial("ヘルプ・シナリオ解禁_師匠", "イベント・チュートリアル_シナリオ解禁_師匠"))
            return;
        if (GameDataUtil::getEnableHououSei() &&
            pushDueTutorial("ヘルプ・シナリオ解禁_鳳凰", "イベント・チュートリアル_シナリオ解禁_鳳凰"))
            return;
        backScene(false);
        return;
    }
    // A route's first half has ended.
    if (m_recollection) {
        backScene(false);
        return;
    }
    if (pushDueTutorial("ヘルプ・前編終了", "イベント・チュートリアル_前編終了")) return;
    GameDataUtil::setSubstituteGameData(engine::Value("0"), kFirstHalfEndedFlag);
    setStatus("現在画面遷移", "なし");
    // The second half starts from this state; it needs no position of its own.
    const int type = GameDataUtil::getNowCharacterType();
    if (type >= 1 && type <= 7) GameDataUtil::saveEventData(engine::Value::makeDictionary(), 199 + type);
    backScene(true);
}

// ---- the next story ----------------------------------------------------------------------------

void EventScene::functionNextStory()
{
    const std::string next = status("次ストーリー");
    setStatus("現在ＢＧＭ", "なし");
    if (m_novelNode) m_novelNode->resetAll();
    removeFace();
    m_nextState = State::Hold;
    auto card = StringUtil::isIntegerString(next) ? EventNextStoryNode::createWithStoryId(StringUtil::intValue(next))
                                                  : nullptr;
    if (!card) {
        // Mend: a story without a row gets no card; the next story starts at once.
        engine::log("[Error] -- next story \"%s\" has no title card, it starts at once", next.c_str());
        eventNextStoryDidFinished(nullptr);
        GameDataUtil::setSubstituteGameData(engine::Value(next), "進行状況.現在ストーリー");
        return;
    }
    addChild(card.get(), kNextStoryZ, kNextStoryTag);
    card->show();
    card->setDelegate(this);
}

void EventScene::eventNextStoryDidFinished(EventNextStoryNode* panel)
{
    if (panel)
        GameDataUtil::setSubstituteGameData(engine::Value::fromInt(panel->getStoryId()), "進行状況.現在ストーリー");
    setStatus("次ストーリー", "なし");
    setStatus("ストーリー終了フラグ", "0");
    m_nextState = State::Advance;
}

// ---- game over ---------------------------------------------------------------------------------

void EventScene::showEndPicture(const char* path, int type)
{
    auto picture = AnimationSprite::createWithPath(path, kAnimationSpriteAlignmentTopLeft, AnimationSprite::kAutomaticScale);
    if (!picture) {
        engine::log("[Error] -- Picture Get From File Failed %s", path);
        return;
    }
    engine::log("[Function] -- End Picture : %s", path);
    addChild(picture.get(), kEndPictureZ, kEndPictureTag);
    picture->show(type);
}

bool EventScene::functionGameOver()
{
    stopAllSound();
    GameManager::sharedGameManager().stopBackgroundMusic(0);
    if (m_novelNode) m_novelNode->resetAll();
    if (m_westUpNode) m_westUpNode->removeAllWestUp(0);
    removeFace();
    if (m_menuNode) m_menuNode->setVisible(false);
    if (auto* still = dynamic_cast<AnimationSprite*>(getChildByTag(kStillTag))) still->dismiss(kAnimationSpriteTypeNone);
    for (int tag = kFirstMiniStillTag; tag <= kLastMiniStillTag; ++tag)
        if (auto* picture = dynamic_cast<AnimationSprite*>(getChildByTag(tag))) picture->dismiss(kAnimationSpriteTypeNone);
    for (int tag = kFirstLoopEffectTag; tag <= kLastLoopEffectTag; ++tag)
        if (auto* effect = dynamic_cast<EventEffectNode*>(getChildByTag(tag))) effect->dismiss();
    stopSkip();
    touchLock();
    m_nextState = State::Hold;
    showEndPicture("bg/bg_talk_497.pg", kAnimationSpriteTypeFade);
    scheduleOnce("endGameOver", [this](float) { endGameOver(); }, kGameOverAlertSeconds);
    return true;
}

void EventScene::endGameOver()
{
    if (m_recollection) {
        backScene(false);
        return;
    }
    // Mend: without slot 99, "はい" would start an empty story from fresh data (whose end would
    // then count the prologue as cleared); only the closing is left, without asking.
    if (!GameDataUtil::getSaveData(kPreviousChoiceSlot)) {
        engine::log("[Error] -- game over without a previous-choice save (slot 99): the closing scene follows");
        gameOverNo();
        return;
    }
    auto alert = VNAlertView::createWithMessage(
        "ひとつ前の選択肢に戻りますか？", "はい", "いいえ", [this](VNAlertView*) { gameOverYes(); },
        [this](VNAlertView*) { gameOverNo(); });
    if (!alert) {
        gameOverNo();
        return;
    }
    addChild(alert.get(), kAlertZ);
    alert->show();
}

void EventScene::gameOverYes()
{
    GameManager::sharedGameManager().playSystemMusic(kGameOverYesSound);
    stopAllSound();
    if (auto story = sceneWithLoadNumber(kPreviousChoiceSlot)) replaceScene(story.get());
}

void EventScene::gameOverNo()
{
    // Mend: the game over locked the story's touch; the closing scene must take taps again.
    m_storyTouchEnabled = true;
    pushClosingEvent();
}

void EventScene::pushClosingEvent()
{
    m_eventStack.clear();
    addEvent(kAfterPlayEvent);
    m_nextState = State::Advance;
}

// ---- after an ending ---------------------------------------------------------------------------

bool EventScene::functionAfterEnding()
{
    stopSkip();
    touchLock();
    m_nextState = State::Hold;
    if (m_menuNode) m_menuNode->setVisible(false);
    showEndPicture("bg/bg_talk_493.pg", kAnimationSpriteTypeFade);
    scheduleOnce("functionAfterEnding2", [this](float) { functionAfterEnding2(); }, kAfterEndingFirstSeconds);
    return true;
}

void EventScene::functionAfterEnding2()
{
    m_storyTouchEnabled = true;
    showEndPicture("bg/bg_talk_498.pg", kAnimationSpriteTypeSlowFade);
    m_afterEndingPending = true;
    scheduleOnce(kAfterEndingTimer, [this](float) { endAfterEnding(); }, kAfterEndingHoldSeconds);
}

void EventScene::endAfterEnding()
{
    // A tap ends the wait early; the timer and the tap never both end it.
    if (!m_afterEndingPending) return;
    m_afterEndingPending = false;
    unschedule(kAfterEndingTimer);
    pushClosingEvent();
}

// ---- leaving the story -------------------------------------------------------------------------

void EventScene::removeOwnTouchDelegates(engine::Node& node)
{
    if (auto* layer = dynamic_cast<engine::Layer*>(&node)) layer->setTouchEnabled(false);
    for (const auto& child : node.getChildren()) removeOwnTouchDelegates(*child);
}

void EventScene::backScene(bool toNext)
{
    if (m_sceneChanging) return;
    GameManager& manager = GameManager::sharedGameManager();
    manager.playBackgroundMusic(kTitleMusic);
    stopAllSound();
    // Only the story's own handlers go: the screens below keep theirs.
    m_storyTouchEnabled = false;
    removeOwnTouchDelegates(*this);
    if (m_menuNode) m_menuNode->setEnableMenu(false);

    engine::Director& director = engine::Director::shared();
    if (m_recollection) {
        manager.inStoryScene = false;
        m_sceneChanging = true;
        const engine::Color3B colour = toNext ? engine::Color3B::white() : engine::Color3B::black();
        director.popScene(engine::TransitionFade::maker(kLeaveReplayFadeSeconds, colour));
        return;
    }
    if (toNext) {
        const char* name = GameDataUtil::getNowCharacterType() == 0 ? "scenario select" : "character page";
        if (auto next = makeScreen(name)) {
            replaceScene(next.get());
            return;
        }
        engine::log("[Error] -- no %s screen to leave the story for: the title follows", name);
    }
    // The title is the root scene's to open: the story asks for it and unwinds to the root.
    manager.nextSceneRequest = kRequestTitle;
    manager.loadIntoStory = false;
    manager.inStoryScene = false;
    m_sceneChanging = true;
    director.popToRootScene(engine::TransitionFade::maker(kLeaveFadeSeconds));
}
