#include "story/script/Event.hpp"

#include "engine/base/Log.hpp"
#include "story/script/EventCommand.hpp"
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
kEventFunctionID idOf(const XMLNode* node)
{
    if (!node) return kEventFunctionID::Unknown;
    if (void* cached = node->GetUserData())
        return static_cast<kEventFunctionID>(reinterpret_cast<intptr_t>(cached) - 1);
    kEventFunctionID id = EventUtil::getFunctionNameToID(node->Value());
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
    return node->ToElement() && idOf(node) == kEventFunctionID::SubEvent;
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

// The kind name of story lines, which every block but a container's carries.
std::string_view lineName()
{
    return EventCommand::find(kEventFunctionID::OutputDaihon)->name;
}

const EventCommand* commandOf(const XMLNode* node)
{
    return EventCommand::find(idOf(node));
}

bool endsWithMark(std::string_view text)
{
    std::string_view rest = trimmed(text);
    return rest.ends_with(kBlockMark) || rest.ends_with(kPageMark);
}

// Whether a block's first piece is the node after its start element rather than the element
// itself: a container is its own first piece when its own text closes with a mark, a choice when
// it holds only its own text.
bool firstPieceFollows(EventCommand::Kind kind, const XMLElement& start)
{
    const bool hasText = start.GetText() != nullptr;
    switch (kind) {
    case EventCommand::Kind::Container: return !(hasText && endsWithMark(ownText(start)));
    case EventCommand::Kind::Choice: return !(hasText && !start.FirstChildElement());
    default: return false;
    }
}

// A choice's label goes on over text and the Text pieces only.
bool continuesChoice(const XMLNode* node)
{
    if (node->ToText()) return true;
    const EventCommand* command = commandOf(node);
    return command && command->kind == EventCommand::Kind::Text;
}

// The text of a block as it is gathered: what the window shows, the script's own wording (the
// key of read marks and voices) and the words inside. Pages go to the event's queue as records.
class TextBlock {
public:
    TextBlock(std::string_view kindName, EventElement::Attributes attributes,
              std::deque<engine::RefPtr<EventElement>>& queue)
        : m_kindName(kindName), m_attributes(std::move(attributes)), m_queue(queue)
    {
    }

    std::string_view text() const { return m_text; }
    void append(std::string_view both)
    {
        m_text += both;
        m_invisible += both;
    }
    // Script text typed from `line` on (the line of its first character that is not blank, as the
    // parser numbers a text node): the line each page's first shown character stands on is kept.
    void appendTyped(std::string_view typed, int line)
    {
        const std::size_t first = typed.find_first_not_of(" \t\r\n");
        for (std::size_t i = first; i < typed.size();) {
            if (typed.substr(i).starts_with(kPageMark)) {
                m_pageLines.push_back(0);
                i += kPageMark.size();
                continue;
            }
            const char c = typed[i++];
            if (c == '\n') ++line;
            else if (!StringUtil::isTrimCharacter(c)) notePageLine(line);
        }
        append(typed);
    }
    // Something shown from the script's `line` (an inline word or value).
    void notePageLine(int line)
    {
        if (m_pageLines.back() == 0) m_pageLines.back() = line;
    }
    void appendShown(std::string_view shown) { m_text += shown; }
    void appendKey(std::string_view key) { m_invisible += key; }
    // Text that is kept in the key but not shown: "<<text>>".
    void appendHidden(std::string_view hidden) { m_invisible.append("<<").append(hidden).append(">>"); }

    void addWord(engine::RefPtr<EventWord> word)
    {
        if (!word) return;
        // The offset counts what the window shows: no leading blanks, no tabs.
        std::string_view shown = m_text;
        while (!shown.empty() && StringUtil::isTrimCharacter(shown.front())) shown.remove_prefix(1);
        const int tabs = static_cast<int>(std::count(shown.begin(), shown.end(), '\t'));
        word->setOffset(MultiString::characterCount(shown) - tabs);
        append(word->getName());
        m_words.push_back(std::move(word));
    }

    // Every "▼" ends a page: the text before it becomes a record, the first of them with the words
    // gathered so far. False when nothing but blanks follows the last mark: the block is done.
    bool takePages()
    {
        if (m_text.find(kPageMark) == std::string::npos) return true;
        std::vector<std::string> shownParts = StringUtil::componentsSeparatedByString(m_text, kPageMark);
        std::vector<std::string> keyParts = StringUtil::componentsSeparatedByString(m_invisible, kPageMark);
        for (size_t i = 0; i + 1 < shownParts.size(); ++i) {
            auto record = EventElement::createWithElement(m_kindName, shownParts[i],
                                                          i < keyParts.size() ? keyParts[i] : std::string());
            record->setAttributes(m_attributes);
            // A value holding a page mark makes pages the script does not type: they have no line.
            record->setLine(i < m_pageLines.size() ? m_pageLines[i] : 0);
            if (i == 0) {
                record->addWordList(m_words);
                m_words.clear();
            }
            m_queue.push_back(std::move(record));
        }
        m_text = shownParts.back();
        m_invisible = keyParts.size() >= shownParts.size() ? keyParts[shownParts.size() - 1] : std::string();
        const int lastLine = shownParts.size() <= m_pageLines.size() ? m_pageLines[shownParts.size() - 1] : 0;
        m_pageLines.assign(1, lastLine);
        // A value that held a page mark can leave the key with more parts than the text.
        for (size_t i = shownParts.size(); i < keyParts.size(); ++i) m_invisible += keyParts[i];
        return !trimmed(m_text).empty();
    }

    void finish(bool pageEnd)
    {
        auto record = EventElement::createWithElement(m_kindName, m_text, m_invisible);
        record->setAttributes(m_attributes);
        record->addWordList(m_words);
        record->setPageEnd(pageEnd);
        record->setLine(m_pageLines.back());
        m_queue.push_back(std::move(record));
    }

private:
    std::string_view m_kindName;
    EventElement::Attributes m_attributes;
    std::deque<engine::RefPtr<EventElement>>& m_queue;
    std::string m_text;
    std::string m_invisible;
    std::vector<engine::RefPtr<EventWord>> m_words;
    std::vector<int> m_pageLines{0};   // the first shown line of each page not yet taken; 0: none yet
};

// A 値 piece: its value is shown; the key keeps what does not change from game to game.
void takeValue(const Event& event, std::string_view own, TextBlock& block)
{
    const std::string expression(trimmed(own));
    std::optional<std::string> value = event.getEventValue(expression);
    if (!value) return;
    EventContext& context = event.getContext();
    block.appendShown(*value);
    if (expression == "主人公呼び名()") {
        bool pause = context.getNowWashaId() == "6" && *value != context.getHeroineInitialName();
        block.appendKey(pause ? "（間）" : *value);
    } else if (!StringUtil::isHasPrefix(expression, "主人公.")) {
        // The expression, not its value, keeps the key stable whatever the variable holds.
        block.appendHidden(expression);
    } else if (expression == "主人公.名") {
        block.appendKey(*value != context.getHeroineInitialName() ? "（間）" : *value);
    } else {
        block.appendKey(*value);
    }
}

// Adds one piece of the block: text, an inline element, the container's own text, or an element
// the block takes in without running it.
void takePiece(const Event& event, const XMLNode& piece, const XMLNode* containerPiece, TextBlock& block)
{
    if (const tinyxml2::XMLText* textNode = piece.ToText()) {
        block.appendTyped(textNode->Value(), textNode->GetLineNum());
        return;
    }
    const XMLElement* element = piece.ToElement();
    if (!element) return;
    const std::string_view own = ownText(*element);
    switch (const kEventFunctionID id = idOf(element)) {
    case kEventFunctionID::Yougo:
    case kEventFunctionID::Ruby:
        block.notePageLine(element->GetLineNum());
        if (auto value = event.getEventValue(std::string(trimmed(own))); value && StringUtil::isIntegerString(*value)) {
            const int wordId = StringUtil::intValue(*value);
            EventContext& context = event.getContext();
            block.addWord(id == kEventFunctionID::Yougo ? context.getYougoWord(wordId) : context.getRubyWord(wordId));
        }
        break;
    case kEventFunctionID::Invisible:
        block.appendHidden(own);
        break;
    case kEventFunctionID::Value:
        block.notePageLine(element->GetLineNum());
        takeValue(event, own, block);
        break;
    case kEventFunctionID::LineBreak:
        block.append("\n");
        break;
    default:
        if (&piece == containerPiece) {
            const XMLNode* ownNode = element->FirstChild();
            block.appendTyped(own, ownNode && ownNode->ToText() ? ownNode->GetLineNum() : element->GetLineNum());
            break;
        }
        block.notePageLine(element->GetLineNum());
        if (const EventCommand* command = EventCommand::find(id); command && command->namesItsBlock())
            block.append(own);
        event.getContext().onSwallowedElement(event, *element);
        break;
    }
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

Event::Cursor Event::getCursor() const
{
    return {m_currentNode, m_keepNode, m_subKeepNode, m_currentElement, m_textQueue, m_endEvent, m_voiceRecording};
}

void Event::setCursor(Cursor cursor)
{
    m_currentNode = cursor.node;
    m_keepNode = cursor.keepNode;
    m_subKeepNode = cursor.subKeepNode;
    m_currentElement = std::move(cursor.element);
    m_textQueue = std::move(cursor.textQueue);
    m_endEvent = cursor.endEvent;
    m_voiceRecording = std::move(cursor.voiceRecording);
}

void Event::rewind()
{
    if (!m_root) return;
    setCursor({m_root, nullptr, nullptr, EventElement::createWithElement(*m_root), {}, false, nullptr});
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

void Event::keepCaseValueOf(const EventElement& caseBlock)
{
    auto expression = caseBlock.getAttribute("値");
    if (!expression) return;
    auto value = getEventValue(*expression);
    if (!value) return;
    m_keepCaseValue = *value;
    m_caseMatched = false;
    engine::log("[Function] -- CaseExe Keep %s", value->c_str());
}

void Event::enterCase(const EventElement& caseElement)
{
    if (m_caseMatched) {
        skipEvent();
        return;
    }
    auto expression = caseElement.getAttribute("値");
    if (!expression || m_keepCaseValue.empty()) return;
    const std::string value = getEventValue(*expression).value_or("");
    engine::log("[Function] -- CaseExe %s == %s", m_keepCaseValue.c_str(), value.c_str());
    if (value == m_keepCaseValue) m_caseMatched = true;
    else skipEvent();
}

void Event::enterCaseDefault()
{
    if (m_caseMatched) skipEvent();
}

void Event::setNodeToEventElement()
{
    // A text node is looked up by its text too, which names no command in practice.
    kEventFunctionID id = idOf(m_currentNode);
    const EventCommand* command = EventCommand::find(id);
    if (const XMLElement* element = m_currentNode->ToElement(); element && !(command && command->startsTextBlock())) {
        m_currentElement = EventElement::createWithElement(*element, id);
        return;
    }
    assembleTextBlock(id);
}

void Event::assembleTextBlock(kEventFunctionID startId)
{
    // Containers and choices name their records; every other block is story lines.
    const EventCommand* start = EventCommand::find(startId);
    const bool named = start && start->namesItsBlock();
    const EventCommand::Kind kind = named ? start->kind : EventCommand::Kind::Text;
    const XMLElement* startElement = m_currentNode->ToElement();
    EventElement::Attributes attributes;
    if (startElement) {
        for (const tinyxml2::XMLAttribute* a = startElement->FirstAttribute(); a; a = a->Next())
            attributes[a->Name()] = a->Value();
    }
    TextBlock block(named ? start->name : lineName(), std::move(attributes), m_textQueue);

    const XMLNode* containerPiece = startElement;
    if (startElement && firstPieceFollows(kind, *startElement)) {
        // A container that ends the subevent is its own (only) piece.
        if (const XMLNode* next = getNextNode(m_currentNode)) {
            m_currentNode = next;
            containerPiece = nullptr;
        }
    }
    const XMLNode* blockParent = m_currentNode->Parent();

    for (;;) {
        takePiece(*this, *m_currentNode, containerPiece, block);
        if (!block.takePages()) return;
        const XMLNode* next = getNextNode(m_currentNode);
        if (kind == EventCommand::Kind::Choice) {
            if (!next || !continuesChoice(next)) {
                block.finish(false);
                return;
            }
        } else if (!next || !sameName(next->Parent(), blockParent) || trimmed(block.text()).ends_with(kBlockMark)) {
            block.finish(true);
            return;
        }
        m_currentNode = next;
    }
}
