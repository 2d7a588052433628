#include "story/script/Event.hpp"

#include "engine/base/Log.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/EventUtil.hpp"
#include "story/script/MultiString.hpp"
#include "story/script/StringUtil.hpp"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace {

constexpr std::string_view kSubEventName = "サブイベント";
constexpr std::string_view kPageMark = "▼";
constexpr std::string_view kBlockMark = "■";

// The command id of a node, looked up once and kept in the node's user data (id + 1), since the
// walk and the text assembly ask for it several times per node. The document is the event's own.
int idOf(const XMLNode* node)
{
    if (!node) return kFunctionUnknown;
    if (void* cached = node->GetUserData()) return static_cast<int>(reinterpret_cast<intptr_t>(cached)) - 1;
    int id = EventUtil::getFunctionNameToID(node->Value());
    const_cast<XMLNode*>(node)->SetUserData(reinterpret_cast<void*>(static_cast<intptr_t>(id) + 1));
    return id;
}

bool sameName(const XMLNode* a, const XMLNode* b)
{
    const char* first = a ? a->Value() : nullptr;
    const char* second = b ? b->Value() : nullptr;
    if (!first || !second) return first == second;
    return std::strcmp(first, second) == 0;
}

bool isSubEventElement(const XMLNode* node)
{
    return node->ToElement() && idOf(node) == kFunctionSubEvent;
}

bool isWalked(const XMLNode* node)
{
    return node->ToElement() || node->ToText();
}

std::string_view ownText(const XMLElement& element)
{
    const char* text = element.GetText();
    return text ? std::string_view(text) : std::string_view();
}

std::string_view nameOf(const XMLNode* node)
{
    const char* name = node ? node->Value() : nullptr;
    return name ? std::string_view(name) : std::string_view();
}

// The text without the blanks the records trim (" ", tab, CR, LF), as a view.
std::string_view trimmed(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && StringUtil::isTrimCharacter(text[begin])) ++begin;
    while (end > begin && StringUtil::isTrimCharacter(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

bool startsTextBlock(int id)
{
    switch (id) {
    case kFunctionYougo:
    case kFunctionRuby:
    case kFunctionInvisible:
    case kFunctionValue:
    case kFunctionSelection:
    case kFunctionQuestion:
    case kFunctionBox:
    case kFunctionHelp:
    case kFunctionFudo:
    case kFunctionVoiceRecording:
        return true;
    default:
        return false;
    }
}

// The records of a block carry the name of the block's kind; plain lines are 台本出力.
std::string_view kindNameOf(int id)
{
    switch (id) {
    case kFunctionBox: return "ボックス";
    case kFunctionSelection: return "選択肢";
    case kFunctionQuestion: return "質問";
    case kFunctionFudo: return "浮動";
    case kFunctionVoiceRecording: return "音声収録時";
    case kFunctionHelp: return "ヘルプ";
    default: return "台本出力";
    }
}

bool isInlineForQuestion(const XMLNode* node)
{
    if (node->ToText()) return true;
    int id = idOf(node);
    return id == kFunctionYougo || id == kFunctionRuby || id == kFunctionValue || id == kFunctionInvisible;
}

bool endsWithMark(std::string_view text)
{
    std::string_view rest = trimmed(text);
    return rest.ends_with(kBlockMark) || rest.ends_with(kPageMark);
}

} // namespace

engine::RefPtr<Event> Event::create(EventContext& context)
{
    return engine::makeRef<Event>(context);
}

bool Event::init(EventContext& context)
{
    m_context = &context;
    return true;
}

Event::~Event() = default;

bool Event::parse(const std::string& path, const std::string& name, const std::optional<std::string>& arg1,
                  const std::optional<std::string>& arg2)
{
    m_eventName = name;
    m_filePath = path;
    // Nothing of an earlier load survives: the old document's nodes go with it.
    m_root = nullptr;
    m_currentNode = m_keepNode = m_subKeepNode = nullptr;
    m_currentElement.reset();
    m_textQueue.clear();
    m_parameters.clear();
    m_endEvent = true;
    m_document.reset();
    std::optional<std::string> text = m_context->loadScriptText(path);
    if (!text) return false;

    m_document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (m_document->Parse(text->data(), text->size()) != tinyxml2::XML_SUCCESS) {
        engine::log("File Parse Error");
        engine::log("[Error] -- story script %s line %d: %s, subevent %s not loaded", path.c_str(),
                    m_document->ErrorLineNum(), m_document->ErrorName(), name.c_str());
        m_document.reset();
        return false;
    }

    const XMLElement* first = m_document->FirstChildElement();
    if (!first || nameOf(first) != kSubEventName) return false;
    for (const XMLElement* candidate = first; candidate; candidate = candidate->NextSiblingElement(kSubEventName.data())) {
        const char* candidateName = candidate->Attribute("名前");
        if (candidateName && name == candidateName) {
            m_root = candidate;
            break;
        }
    }
    if (!m_root) return false;

    m_currentNode = m_root;
    m_currentElement = EventElement::createWithElement(*m_root);
    m_endEvent = false;
    if (const char* parameterName = m_root->Attribute("引数1"); parameterName && arg1) addParameter(*arg1, parameterName);
    if (const char* parameterName = m_root->Attribute("引数2"); parameterName && arg2) addParameter(*arg2, parameterName);
    return true;
}

const XMLNode* Event::stepFrom(const XMLNode* node) const
{
    // The subevent itself is always entered, even when it holds nothing but text.
    if (node == m_root) return node->FirstChild();
    if (node->FirstChildElement()) return node->FirstChild();
    if (const XMLNode* sibling = node->NextSibling()) return sibling;
    for (const XMLNode* parent = node->Parent(); parent; parent = parent->Parent()) {
        if (parent == m_root || !parent->ToElement() || isSubEventElement(parent)) return nullptr;
        if (const XMLNode* sibling = parent->NextSibling()) return sibling;
    }
    return nullptr;
}

const XMLNode* Event::getNextNode(const XMLNode* node) const
{
    if (!node) return nullptr;
    const XMLNode* next = stepFrom(node);
    while (next && !isWalked(next)) next = stepFrom(next);
    return next;
}

void Event::nextEvent()
{
    if (!m_textQueue.empty()) {
        m_textQueue.pop_front();
        if (!m_textQueue.empty()) return;
    }
    const XMLNode* next = getNextNode(m_currentNode);
    if (!next) {
        m_currentElement.reset();
        m_endEvent = true;
        return;
    }
    m_currentNode = next;
    setNodeToEventElement();
}

void Event::skipEvent()
{
    const XMLNode* node = m_currentNode;
    while (node && node->LastChild()) {
        node = node->LastChild();
        if (!node->FirstChildElement()) break;
    }
    if (node) m_currentNode = node;
}

const XMLNode* Event::deepestLastNode(const XMLNode* node)
{
    while (node->FirstChildElement()) node = node->LastChild();
    return node;
}

void Event::skipKeepEvent()
{
    if (!m_keepNode) return;
    m_currentNode = deepestLastNode(m_keepNode);
    m_keepNode = nullptr;
}

void Event::skipSubKeepEvent()
{
    if (!m_subKeepNode) return;
    m_currentNode = deepestLastNode(m_subKeepNode);
    m_subKeepNode = nullptr;
}

void Event::backKeepEvent()
{
    if (!m_keepNode) return;
    m_currentNode = m_keepNode;
    m_textQueue.clear();
    if (const XMLElement* element = m_keepNode->ToElement()) m_currentElement = EventElement::createWithElement(*element);
}

bool Event::isPerentLastEvent() const
{
    if (!m_currentNode || !m_currentNode->Parent()) return true;
    for (const XMLNode* sibling = m_currentNode->NextSibling(); sibling; sibling = sibling->NextSibling()) {
        if (sibling->ToElement()) return false;
    }
    return true;
}

EventElement* Event::getNowEventElement() const
{
    if (!m_textQueue.empty()) return m_textQueue.front().get();
    return m_currentElement.get();
}

std::optional<std::string> Event::getParameter(const std::string& name) const
{
    auto found = m_parameters.find(name);
    if (found == m_parameters.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> Event::getEventValue(const std::string& expression) const
{
    if (auto parameter = getParameter(expression)) return parameter;
    return m_context->getGameDataObject(expression, m_parameters);
}

void Event::setNodeToEventElement()
{
    // A text node is looked up by its text too, which names no command in practice.
    int id = idOf(m_currentNode);
    if (const XMLElement* element = m_currentNode->ToElement(); element && !startsTextBlock(id)) {
        m_currentElement = EventElement::createWithElement(*element, id);
        return;
    }
    assembleTextBlock(id);
}

void Event::assembleTextBlock(int startId)
{
    const std::string_view kindName = kindNameOf(startId);
    const int kind = EventUtil::getFunctionNameToID(kindName);
    const XMLElement* startElement = m_currentNode->ToElement();
    EventElement::Attributes attributes;
    if (startElement) {
        for (const tinyxml2::XMLAttribute* a = startElement->FirstAttribute(); a; a = a->Next())
            attributes[a->Name()] = a->Value();
    }

    // The first piece: a container whose own text closes with a mark is its own first piece;
    // otherwise its content starts at the next node.
    bool moveFirst = false;
    if (startElement) {
        std::string_view own = ownText(*startElement);
        switch (kind) {
        case kFunctionVoiceRecording:
        case kFunctionFudo:
        case kFunctionHelp:
        case kFunctionBox:
            moveFirst = !(startElement->GetText() && endsWithMark(own));
            break;
        case kFunctionSelection:
        case kFunctionQuestion:
            moveFirst = !(startElement->GetText() && !startElement->FirstChildElement());
            break;
        default:
            break;
        }
    }
    const XMLNode* containerPiece = startElement;
    if (moveFirst) {
        // A container that ends the subevent is its own (only) piece.
        if (const XMLNode* next = getNextNode(m_currentNode)) {
            m_currentNode = next;
            containerPiece = nullptr;
        }
    }
    const XMLNode* blockParent = m_currentNode->Parent();

    std::string text;
    std::string invisible;
    std::vector<engine::RefPtr<EventWord>> words;
    auto addWord = [&](engine::RefPtr<EventWord> word) {
        if (!word) return;
        // The offset counts what the window shows: no leading blanks, no tabs.
        std::string_view shown = text;
        while (!shown.empty() && StringUtil::isTrimCharacter(shown.front())) shown.remove_prefix(1);
        int offset = MultiString::characterCount(shown) - static_cast<int>(std::count(shown.begin(), shown.end(), '\t'));
        word->setOffset(offset);
        text += word->getName();
        invisible += word->getName();
        words.push_back(std::move(word));
    };
    auto finishRecord = [&](bool pageEnd) {
        auto record = EventElement::createWithElement(kindName, text, invisible);
        record->setAttributes(attributes);
        record->addWordList(words);
        record->setPageEnd(pageEnd);
        m_textQueue.push_back(std::move(record));
    };

    for (;;) {
        const XMLNode* piece = m_currentNode;
        if (const tinyxml2::XMLText* textNode = piece->ToText()) {
            text += textNode->Value();
            invisible += textNode->Value();
        } else if (const XMLElement* element = piece->ToElement()) {
            const int pieceId = idOf(element);
            const std::string_view own = ownText(*element);
            switch (pieceId) {
            case kFunctionYougo:
            case kFunctionRuby:
                if (auto value = getEventValue(std::string(trimmed(own)));
                    value && StringUtil::isIntegerString(*value)) {
                    int wordId = StringUtil::intValue(*value);
                    addWord(pieceId == kFunctionYougo ? m_context->getYougoWord(wordId) : m_context->getRubyWord(wordId));
                }
                break;
            case kFunctionInvisible:
                invisible.append("<<").append(own).append(">>");
                break;
            case kFunctionValue: {
                const std::string expression(trimmed(own));
                std::optional<std::string> value = getEventValue(expression);
                if (!value) break;
                text += *value;
                if (expression == "主人公呼び名()") {
                    bool pause = m_context->getNowWashaId() == "6" && *value != m_context->getHeroineInitialName();
                    invisible += pause ? "（間）" : *value;
                } else if (!StringUtil::isHasPrefix(expression, "主人公.")) {
                    // The expression, not its value, keeps the key stable whatever the variable holds.
                    invisible += "<<" + expression + ">>";
                } else if (expression == "主人公.名") {
                    invisible += *value != m_context->getHeroineInitialName() ? "（間）" : *value;
                } else {
                    invisible += *value;
                }
                break;
            }
            case kFunctionLineBreak:
                text += "\n";
                invisible += "\n";
                break;
            default:
                if (piece == containerPiece) {
                    text += own;
                    invisible += own;
                } else {
                    if (pieceId == kFunctionVoiceRecording || pieceId == kFunctionFudo || pieceId == kFunctionHelp ||
                        pieceId == kFunctionBox || pieceId == kFunctionSelection || pieceId == kFunctionQuestion) {
                        text += own;
                        invisible += own;
                    }
                    m_context->onSwallowedElement(*this, *element);
                }
                break;
            }
        }

        if (text.find(kPageMark) != std::string::npos) {
            std::vector<std::string> shownParts = StringUtil::componentsSeparatedByString(text, kPageMark);
            std::vector<std::string> keyParts = StringUtil::componentsSeparatedByString(invisible, kPageMark);
            for (size_t i = 0; i + 1 < shownParts.size(); ++i) {
                auto record = EventElement::createWithElement(kindName, shownParts[i],
                                                              i < keyParts.size() ? keyParts[i] : std::string());
                record->setAttributes(attributes);
                if (i == 0) {
                    record->addWordList(words);
                    words.clear();
                }
                m_textQueue.push_back(std::move(record));
            }
            text = shownParts.back();
            invisible = keyParts.size() >= shownParts.size() ? keyParts[shownParts.size() - 1] : std::string();
            // A value that held a page mark can leave the key with more parts than the text.
            for (size_t i = shownParts.size(); i < keyParts.size(); ++i) invisible += keyParts[i];
            if (trimmed(text).empty()) return;
        }

        const XMLNode* next = getNextNode(m_currentNode);
        if (kind == kFunctionSelection || kind == kFunctionQuestion) {
            if (!next || !isInlineForQuestion(next)) {
                finishRecord(false);
                return;
            }
        } else if (!next || !sameName(next->Parent(), blockParent) ||
                   trimmed(text).ends_with(kBlockMark)) {
            finishRecord(true);
            return;
        }
        m_currentNode = next;
    }
}
