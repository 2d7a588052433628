// EventScene, the panels that take the text window's place: narration floating across the
// screen (浮動), a box of text (ボックス) and a help page (ヘルプ). Each waits for a tap or the auto
// timer. The fudo text is story text (read marks, backlog, skip steps); box and help are passed
// over while skipping or restoring.
#include "story/player/EventScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/StringUtil.hpp"

bool EventScene::functionFudo(const EventElement& element)
{
    if (element.getValue().empty()) return false;
    Event* event = getNowEvent();
    const std::string eventName = event ? event->getEventName() : std::string();
    engine::log("[Function] -- Fudo : %s", StringUtil::replaceString(element.getValue(), "\n", "/").c_str());
    removeFace();
    const bool isRead = GameDataUtil::getKidokuFlg(element.getInvisible(), eventName);
    // 下地 ("showBase") changes nothing: the band always has its base.
    if (m_novelNode)
        m_novelNode->setFudoTextAndWordList(element.getValue().c_str(), element.getWordList(), true, isEventAnimation(),
                                            isRead);
    for (const auto& word : element.getWordList())
        if (word && word->isGlossary()) GameDataUtil::setYougoFlg(word->getWordId(), 1);
    appendHistory(EventHistory::createWithHistroy("＊＊＊", "", element.getValue(), {}, -1));
    if (m_skipMode == kEventSkipModeAuto && m_novelNode) m_novelNode->setAutoTimer([this] { endAutoNovelTimer(); });
    GameDataUtil::setSubstituteGameData(engine::Value("なし"), "進行状況.話者");
    return true;
}

bool EventScene::functionBox(const EventElement& element)
{
    if (!isEventAnimation() || element.getValue().empty()) return false;
    engine::log("[Function] -- Box : %s", StringUtil::replaceString(element.getValue(), "\n", "/").c_str());
    if (!m_novelNode) return true;
    m_novelNode->setBoxTextAndWordList(element.getValue().c_str(), element.getWordList());
    if (m_skipMode == kEventSkipModeAuto) m_novelNode->setAutoTimer([this] { endAutoNovelTimer(); });
    return true;
}

bool EventScene::functionHelp(const EventElement& element)
{
    if (!isEventAnimation() || element.getValue().empty()) return false;
    const std::string title = element.getAttribute("タイトル").value_or("");
    const kHelpShowMode mode = helpShowModeNamed(element.getAttribute("表示モード"));
    int image = -1;
    if (auto expression = element.getAttribute("画像")) {
        // Mended: a picture number that is not an integer used to show picture 000000; it now
        // shows none.
        std::optional<std::string> value = getEventValue(*expression);
        if (value && StringUtil::isIntegerString(*value)) {
            image = StringUtil::intValue(*value);
        } else {
            engine::log("[Error] -- ヘルプ: 画像 \"%s\" is not a picture number, no picture shown", expression->c_str());
        }
    }
    engine::log("[Function] -- Help : %s (mode %d, picture %d)", title.c_str(), static_cast<int>(mode), image);
    if (!m_novelNode) return true;
    m_novelNode->setHelpTextAndTitleAndImageIdAndMode(element.getValue().c_str(), title.c_str(), image, mode);
    if (m_skipMode == kEventSkipModeAuto) m_novelNode->setAutoTimer([this] { endAutoNovelTimer(); });
    return true;
}
