/*
 * Builds the records the story code works with, either from an XML element or from text already
 * assembled, and cleans their text on the way in. Both routes pass their strings through
 * replaceTextString, so block marks and tabs do not reach a value set here. Only the XML route
 * reads attributes; createWithCopy takes over every field as it stands, without cleaning again.
 */
#include "story/script/EventElement.hpp"

#include "story/script/EventUtil.hpp"
#include "story/script/StringUtil.hpp"

#include <tinyxml2.h>

engine::RefPtr<EventElement> EventElement::createWithElement(const tinyxml2::XMLElement& element)
{
    return createWithElement(element, EventUtil::getFunctionNameToID(element.Name()));
}

engine::RefPtr<EventElement> EventElement::createWithElement(const tinyxml2::XMLElement& element,
                                                             kEventFunctionID functionID)
{
    auto record = engine::RefPtr<EventElement>::adopt(new EventElement());
    record->m_name = element.Name();
    record->m_functionID = functionID;
    // GetText gives null when the element has no leading text, for instance when a child element
    // comes first. The null is replaced by "" because a string_view must not be built from a null
    // pointer.
    const char* text = element.GetText();
    record->m_value = replaceTextString(text ? text : "");
    record->setXmlAttribute(element.FirstAttribute());
    return record;
}

engine::RefPtr<EventElement> EventElement::createWithElement(std::string_view kindName, std::string_view text,
                                                             std::string_view invisibleText)
{
    auto record = engine::RefPtr<EventElement>::adopt(new EventElement());
    record->m_name = kindName;
    // The id comes from the command table, so a kind name that is not listed there gives Unknown.
    record->m_functionID = EventUtil::getFunctionNameToID(kindName);
    record->m_value = replaceTextString(text);
    record->m_invisible = replaceTextString(invisibleText);
    return record;
}

engine::RefPtr<EventElement> EventElement::createWithCopy(const EventElement& other)
{
    auto record = engine::RefPtr<EventElement>::adopt(new EventElement());
    record->m_functionID = other.m_functionID;
    record->m_name = other.m_name;
    record->m_value = other.m_value;
    record->m_invisible = other.m_invisible;
    record->m_attributes = other.m_attributes;
    record->m_pageEnd = other.m_pageEnd;
    // Copies the list, not the words: both records then refer to the same EventWord objects.
    record->m_wordList = other.m_wordList;
    return record;
}

void EventElement::setXmlAttribute(const tinyxml2::XMLAttribute* first)
{
    // Clearing first makes a repeated call replace the old attributes; a null list leaves none.
    m_attributes.clear();
    for (const tinyxml2::XMLAttribute* attribute = first; attribute; attribute = attribute->Next())
        m_attributes[attribute->Name()] = attribute->Value();
}

void EventElement::addWordList(const std::vector<engine::RefPtr<EventWord>>& words)
{
    m_wordList.insert(m_wordList.end(), words.begin(), words.end());
}

std::string EventElement::replaceTextString(std::string_view text)
{
    // Trimming comes before the marks are removed, so a space just inside a mark survives: " 春 ■"
    // is trimmed to "春 ■" and ends as "春 ".
    size_t begin = 0, end = text.size();
    while (begin < end && StringUtil::isTrimCharacter(text[begin])) ++begin;
    while (end > begin && StringUtil::isTrimCharacter(text[end - 1])) --end;
    text = text.substr(begin, end - begin);
    constexpr std::string_view blockMark = "■", pageMark = "▼";
    std::string result;
    result.reserve(text.size());
    // Copies runs between the bytes that can start a removed character (a tab, or the lead byte
    // both marks share).
    size_t run = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // Other characters share the marks' lead byte, "…" for one, so all three bytes are
        // compared. In UTF-8 a lead byte never appears inside a character, so a match cannot start
        // in the middle of one. For "春■夏" the mark is found at byte 3: bytes 0 to 2 are copied and
        // the next run starts at 6.
        size_t skip = 0;
        if (c == '\t') skip = 1;
        else if (c == blockMark[0] && (text.substr(i, 3) == blockMark || text.substr(i, 3) == pageMark)) skip = 3;
        if (!skip) {
            ++i;
            continue;
        }
        result.append(text.substr(run, i - run));
        i += skip;
        run = i;
    }
    // Copies what follows the last removed character. When the text ends with one, run equals the
    // size and substr gives an empty view.
    result.append(text.substr(run));
    return result;
}

std::optional<std::string> EventElement::getAttribute(const std::string& name) const
{
    auto found = m_attributes.find(name);
    // nullopt marks a missing attribute, which callers can so tell from one that is present but
    // empty.
    if (found == m_attributes.end()) return std::nullopt;
    return found->second;
}
