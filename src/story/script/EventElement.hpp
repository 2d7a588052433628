// EventElement: one script command (an element with its text and attributes) or one display
// record assembled from a run of story text. For a record, `value` is what the window shows and
// `invisible` is the script's own wording of the line: the key of its read mark and voice, so it
// must not change when a variable (the heroine's name, a count) does.
#pragma once

#include "engine/base/Ref.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/EventWord.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLAttribute;
class XMLElement;
} // namespace tinyxml2

class EventElement : public engine::Ref {
public:
    using Attributes = std::map<std::string, std::string>;

    // A command: its name, own text (cleaned as replaceTextString does) and attributes.
    static engine::RefPtr<EventElement> createWithElement(const tinyxml2::XMLElement& element);
    // The same when the caller already knows the element's id.
    static engine::RefPtr<EventElement> createWithElement(const tinyxml2::XMLElement& element,
                                                          kEventFunctionID functionID);
    // A display record of the given kind ("台本出力", "質問", ...); the kind decides the id.
    static engine::RefPtr<EventElement> createWithElement(std::string_view kindName, std::string_view text,
                                                          std::string_view invisibleText);
    static engine::RefPtr<EventElement> createWithCopy(const EventElement& other);

    // Takes the attribute list that starts at `first` (tinyxml2 keeps them linked).
    void setXmlAttribute(const tinyxml2::XMLAttribute* first);
    void setAttributes(Attributes attributes) { m_attributes = std::move(attributes); }
    void addWordList(const std::vector<engine::RefPtr<EventWord>>& words);
    // Trim (" ", tab, CR, LF), then remove tabs, "■" and "▼".
    static std::string replaceTextString(std::string_view text);
    void removeValue() { m_value.clear(); }

    kEventFunctionID getFunctionID() const { return m_functionID; }
    const std::string& getName() const { return m_name; }
    const std::string& getValue() const { return m_value; }
    const std::string& getInvisible() const { return m_invisible; }
    const Attributes& getAttributes() const { return m_attributes; }
    std::optional<std::string> getAttribute(const std::string& name) const;
    bool isPageEnd() const { return m_pageEnd; }
    void setPageEnd(bool pageEnd) { m_pageEnd = pageEnd; }
    const std::vector<engine::RefPtr<EventWord>>& getWordList() const { return m_wordList; }

private:
    kEventFunctionID m_functionID = kEventFunctionID::Unknown;
    std::string m_name;
    std::string m_value;
    std::string m_invisible;
    Attributes m_attributes;
    bool m_pageEnd = false;
    std::vector<engine::RefPtr<EventWord>> m_wordList;
};
