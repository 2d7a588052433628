// Event: one subevent of a story file, loaded as an XML tree with a cursor that walks it in
// document order and turns runs of story text into display records (EventElement).
// The walk never leaves the subevent. A command whose content is only text is not entered: its
// text is its operand. A run of text goes on until "■", "▼", the end of its block or the next
// command, which it then takes in; scripts close every run before a command (the lint checks).
#pragma once

#include "engine/base/Ref.hpp"
#include "story/script/EventContext.hpp"
#include "story/script/EventElement.hpp"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
class XMLNode;
} // namespace tinyxml2

class Event : public engine::Ref {
public:
    // The context answers every outside question; it must outlive the event (borrowed).
    static engine::RefPtr<Event> create(EventContext& context);
    bool init(EventContext& context);
    ~Event() override;

    // Loads the subevent `name` of the script at `path`; the arguments are stored under the
    // parameter names of its 引数1 / 引数2 attributes. False when the text cannot be read or
    // parsed, or the file holds no such subevent.
    bool parse(const std::string& path, const std::string& name, const std::optional<std::string>& arg1 = {},
               const std::optional<std::string>& arg2 = {});

    // The node after `node` in the walk (elements and text only), or null at the subevent's end.
    const tinyxml2::XMLNode* getNextNode(const tinyxml2::XMLNode* node) const;
    void nextEvent();
    // Block navigation: see each definition for where the cursor ends.
    void skipEvent();
    void keepEvent() { m_keepNode = m_currentNode; }
    void skipKeepEvent();
    void backKeepEvent();
    void subKeepEvent() { m_subKeepNode = m_currentNode; }
    void skipSubKeepEvent();
    // True when no element follows the cursor inside its parent.
    bool isPerentLastEvent() const;

    // The cursor's whole state, so a look over the subevent can come back to where the story is.
    struct Cursor {
        const tinyxml2::XMLNode* node = nullptr;
        const tinyxml2::XMLNode* keepNode = nullptr;
        const tinyxml2::XMLNode* subKeepNode = nullptr;
        engine::RefPtr<EventElement> element;
        std::deque<engine::RefPtr<EventElement>> textQueue;
        bool endEvent = true;
        engine::RefPtr<EventElement> voiceRecording;
    };
    Cursor getCursor() const;
    void setCursor(Cursor cursor);
    // Back to the subevent element, as the walk stood after parse().
    void rewind();

    EventElement* getNowEventElement() const;
    bool isEnableNovel() const { return !m_textQueue.empty(); }
    bool isEndEvent() const { return m_endEvent; }

    std::optional<std::string> getParameter(const std::string& name) const;
    void addParameter(const std::string& value, const std::string& name) { m_parameters[name] = value; }
    const EventParameters& getParameters() const { return m_parameters; }
    // A parameter of that name, else the variable store's value of the expression.
    std::optional<std::string> getEventValue(const std::string& expression) const;

    void setKeepCaseValue(std::string value) { m_keepCaseValue = std::move(value); }
    const std::string& getKeepCaseValue() const { return m_keepCaseValue; }
    void setKeepSelectionValue(std::string value) { m_keepSelectionValue = std::move(value); }
    const std::string& getKeepSelectionValue() const { return m_keepSelectionValue; }
    void setVoiceRecording(const EventElement& element) { m_voiceRecording = EventElement::createWithCopy(element); }
    EventElement* getVoiceRecording() const { return m_voiceRecording.get(); }
    void resetVoiceRecording() { m_voiceRecording.reset(); }
    bool isCaseMatched() const { return m_caseMatched; }
    void setCaseMatched(bool matched) { m_caseMatched = matched; }
    // The case commands: a case block keeps the value of its 値; a case after it is passed over
    // once a case before it ran or when its 値 gives another value, and runs when it gives the
    // kept one (a case without a 値, or with no value kept, is left to run: what a case without a
    // 値 means is the caller's); the default case is passed over once a case ran.
    void keepCaseValueOf(const EventElement& caseBlock);
    void enterCase(const EventElement& caseElement);
    void enterCaseDefault();
    bool isConditionMet() const { return m_conditionMet; }
    void setConditionMet(bool met) { m_conditionMet = met; }

    const std::string& getFilePath() const { return m_filePath; }
    const std::string& getEventName() const { return m_eventName; }
    // The cursor (borrowed from the document this event owns).
    const tinyxml2::XMLNode* getCurrentNode() const { return m_currentNode; }
    const tinyxml2::XMLNode* getKeepNode() const { return m_keepNode; }
    const tinyxml2::XMLNode* getSubKeepNode() const { return m_subKeepNode; }
    EventElement* getCurrentElement() const { return m_currentElement.get(); }
    size_t getTextQueueCount() const { return m_textQueue.size(); }
    EventContext& getContext() const { return *m_context; }

private:
    void setNodeToEventElement();
    void assembleTextBlock(kEventFunctionID startId);
    // Descends through last children until a node without a child element.
    static const tinyxml2::XMLNode* deepestLastNode(const tinyxml2::XMLNode* node);
    const tinyxml2::XMLNode* stepFrom(const tinyxml2::XMLNode* node) const;

    EventContext* m_context = nullptr; // borrowed
    std::unique_ptr<tinyxml2::XMLDocument> m_document;
    const tinyxml2::XMLElement* m_root = nullptr;   // the サブイベント element
    const tinyxml2::XMLNode* m_currentNode = nullptr;
    const tinyxml2::XMLNode* m_keepNode = nullptr;
    const tinyxml2::XMLNode* m_subKeepNode = nullptr;
    engine::RefPtr<EventElement> m_currentElement;
    std::deque<engine::RefPtr<EventElement>> m_textQueue;
    bool m_endEvent = false;
    std::string m_keepCaseValue;
    std::string m_keepSelectionValue;
    engine::RefPtr<EventElement> m_voiceRecording;
    std::string m_filePath;
    std::string m_eventName;
    EventParameters m_parameters;
    bool m_caseMatched = false;
    bool m_conditionMet = false;
};
