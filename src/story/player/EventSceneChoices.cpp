// EventScene, choices: 選択肢実行 walks its 場合 blocks once to gather the answers the conditions
// allow into the choices panel, moves back and goes on into its 質問, which waits for the pick.
// After the pick the walk goes through the 場合 blocks again: each 選択肢 that is not the picked
// one passes over the rest of its 場合, so only the picked branch runs. Also the glossary popup of
// a tapped word, and the transformation choice (変化選択) and its obtained-transformation show
// (変化加算).
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "stage/EventNovelNode.hpp"
#include "stage/EventYougoNode.hpp"
#include "stage/StagePicture.hpp"
#include "story/script/StoryAssets.hpp"
#include "story/script/StringUtil.hpp"

#include <tinyxml2.h>

#include <string>

namespace {

// A 場合 without 値 directly inside a 選択肢実行: one answer's branch.
bool isAnswerBranch(const tinyxml2::XMLNode* node)
{
    const tinyxml2::XMLElement* branch = node ? node->ToElement() : nullptr;
    if (!branch || std::string_view(branch->Name()) != "場合" || branch->Attribute("値")) return false;
    const tinyxml2::XMLNode* parent = branch->Parent();
    return parent && parent->ToElement() && std::string_view(parent->Value()) == "選択肢実行";
}

bool isInside(const tinyxml2::XMLNode* node, const tinyxml2::XMLNode* block)
{
    for (const tinyxml2::XMLNode* up = node ? node->Parent() : nullptr; up; up = up->Parent())
        if (up == block) return true;
    return false;
}

} // namespace

// ---- offering the choices ----------------------------------------------------------------------

bool EventScene::functionSelectionExe(const EventElement& element)
{
    (void)element;
    Event* event = getNowEvent();
    if (!event) return false;
    m_sceneMode = SceneMode::Selection;
    event->setCaseMatched(false);
    event->keepEvent();
    const tinyxml2::XMLNode* block = event->getCurrentNode();
    event->nextEvent();

    auto panel = EventSelectionNode::create();
    panel->setDelegate(this);
    panel->setEventName(event->getEventName());
    bool lastBranch = false;
    for (;;) {
        EventElement* current = event->getNowEventElement();
        // A block that runs out before its last 場合 (the lint reports it) ends the gathering.
        if (event->isEndEvent() || !current || !isInside(event->getCurrentNode(), block)) {
            engine::log("[Error] -- 選択肢実行 in %s ends before its last 場合, the answers gathered are shown",
                        event->getFilePath().c_str());
            break;
        }
        engine::log("[Function] -- Selection Exe %s", current->getName().c_str());
        const kEventFunctionID id = current->getFunctionID();
        if (id == kEventFunctionID::Case) {
            event->subKeepEvent();
            lastBranch = event->isPerentLastEvent();
        } else if (id == kEventFunctionID::Term) {
            event->setConditionMet(false);
            functionTerm(false);
            if (!event->isConditionMet() && lastBranch) break;
        } else if (id == kEventFunctionID::Question) {
            engine::log("[Function] -- Selection Question : %s", current->getValue().c_str());
        } else if (id == kEventFunctionID::Selection) {
            engine::log("[Function] -- Selection : %s", current->getValue().c_str());
            panel->addSelection(current);
            if (lastBranch) break;
            event->skipSubKeepEvent();
        }
        event->nextEvent();
    }
    event->backKeepEvent();

    // Mend: with every condition false there is no answer to wait for; the block is passed over.
    if (panel->getChoices().empty()) {
        engine::log("[Error] -- Selection Empty");
        event->skipKeepEvent();
        m_sceneMode = SceneMode::Normal;
        return false;
    }
    addChild(panel.get(), kSelectionZ, kSelectionTag);
    panel->show();
    return false;
}

void EventScene::showSelectionFace(const EventElement& element)
{
    auto expression = element.getAttribute("表情");
    if (!expression) return;
    auto value = getEventValue(*expression);
    if (!value || !StringUtil::isIntegerString(*value)) return;
    const int code = StringUtil::intValue(*value);
    const std::string path = StoryAssets::kFigure.path(code);
    if (code < 0 || !StagePicture::exists(path)) {
        engine::log("[Error] -- Face Get From File Failed %s", path.c_str());
        return;
    }
    setEventDispFace(code, {});
}

bool EventScene::functionQuestion(const EventElement& element)
{
    if (!getChildByTag(kSelectionTag)) {
        // Outside a 選択肢実行 (or with no answer offered) nothing could ever end the wait.
        engine::log("[Error] -- 質問 \"%s\" has no answers to wait for, passed over", element.getValue().c_str());
        return false;
    }
    if (m_novelNode) m_novelNode->resetNovel();
    showSelectionFace(element);
    functionOutputDaihon(element);
    return true;
}

void EventScene::eventSelectionDidChangeElement(EventSelectionNode* panel, EventElement* element)
{
    (void)panel;
    if (element) showSelectionFace(*element);
}

void EventScene::eventSelectionDidSelectElement(EventSelectionNode* panel, EventElement* element)
{
    // The answered panel fades out untagged, so the next choice's panel is the one found by tag.
    if (panel) panel->setTag(engine::Node::kInvalidTag);
    Event* event = getNowEvent();
    if (!element || !event) return;
    engine::log("selected = %s", element->getValue().c_str());
    event->setKeepSelectionValue(element->getInvisible());
    m_nextState = State::Advance;
    m_sceneMode = SceneMode::Normal;
    const EventElement* question = event->getNowEventElement();
    const std::string text = (question ? question->getValue() : std::string()) + "\n" + element->getValue();
    m_history.push_back(EventHistory::createWithHistroy("＊＊＊", "", text, {}, -1));
    while (m_history.size() > static_cast<std::size_t>(kHistoryLimit)) m_history.erase(m_history.begin());
}

// ---- running the picked answer -----------------------------------------------------------------

void EventScene::functionSelection(const EventElement& element)
{
    Event* event = getNowEvent();
    if (event && element.getInvisible() != event->getKeepSelectionValue()) event->skipSubKeepEvent();
}

void EventScene::functionCondition()
{
    Event* event = getNowEvent();
    // Mend: a false condition of an answer's branch passes over that branch only; skipping the
    // kept block (the whole 選択肢実行) would leave out the picked branch placed after it.
    if (event && isAnswerBranch(event->getCurrentNode() ? event->getCurrentNode()->Parent() : nullptr))
        functionTerm(false);
    else
        functionTerm(true);
}

// ---- the glossary popup ------------------------------------------------------------------------

void EventScene::onMaskEvent()
{
    Event* event = getNowEvent();
    EventElement* element = event ? event->getNowEventElement() : nullptr;
    if (!element || m_maskIndex < 0 || getChildByTag(kYougoPopupTag)) return;
    const auto& words = element->getWordList();
    if (static_cast<std::size_t>(m_maskIndex) >= words.size()) return;
    const EventWord* word = words[static_cast<std::size_t>(m_maskIndex)].get();
    if (!word || !word->isGlossary()) return;
    auto popup = EventYougoNode::createWithYougoId(word->getWordId());
    if (!popup) return;
    addChild(popup.get(), kYougoPopupZ, kYougoPopupTag);
    popup->show();
}

// ---- transformations ---------------------------------------------------------------------------

bool EventScene::functionSelectTransformation()
{
    m_sceneMode = SceneMode::Transformation;
    auto panel = EventTransformSelectNode::createWithSize(engine::Director::shared().getVisibleSize());
    if (!panel) {
        m_sceneMode = SceneMode::Normal;
        engine::log("[Error] -- 変化選択 has no panel to show, passed over");
        return false;
    }
    addChild(panel.get(), kTransformationZ, kTransformationTag);
    panel->show();
    panel->setDelegate(this);
    m_nextState = State::Hold;
    return true;
}

bool EventScene::functionAddTransformation(const EventElement& element)
{
    auto target = element.getAttribute("対象");
    if (!target) return false;
    auto typeText = getEventValue(*target);
    const int type = typeText && StringUtil::isIntegerString(*typeText) ? StringUtil::intValue(*typeText) : 0;
    if (type < 1 || type > EventTransformSelectNode::kTransformCount) {
        engine::log("[Error] -- 変化加算 対象 \"%s\" is no transformation 1-5, nothing added", target->c_str());
        return false;
    }
    const std::string count = "変化[" + std::to_string(type) + "].変身可能回数";
    const int added = StringUtil::intValue(getEventValue(element.getValue()).value_or("0"));
    const int now = GameDataUtil::getGameDataObject(count).asInt();
    GameDataUtil::setSubstituteGameData(engine::Value(std::to_string(now + added)), count);
    if (!isEventAnimation()) return false;

    auto panel = EventTransformSelectNode::createWithSize(engine::Director::shared().getVisibleSize());
    if (!panel) return false;
    addChild(panel.get(), kTransformationZ, kTransformationTag);
    panel->showGet(type);
    panel->setDelegate(this);
    m_nextState = State::Hold;
    return true;
}

void EventScene::eventTransformDidSelectType(EventTransformSelectNode* panel, kTransformType type)
{
    (void)panel;
    if (!GameDataUtil::findDefinitionToValue("変化・現在")) {
        engine::log("[Error] -- the definition 変化・現在 is missing: transformation %d not stored", type);
        return;
    }
    GameDataUtil::setSubstituteGameData(engine::Value(std::to_string(type)), "変化・現在");
}

void EventScene::eventTransformWillDismiss(EventTransformSelectNode* panel)
{
    if (panel) panel->setTag(engine::Node::kInvalidTag);   // as an answered choices panel
    m_nextState = State::Advance;
    m_sceneMode = SceneMode::Normal;
}
