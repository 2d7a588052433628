/*
 * Flattens the nodes of a text block into one list of tokens, each with its kind and script line,
 * then cuts that list into pages and lines. The walk in textLineStarts sends text nodes through
 * addText and elements through addElement, both appending to the same vector in reading order.
 * pageLines then reads each stretch between page marks, so a page or a line may span several
 * nodes.
 */
#include "TextLineSource.hpp"

#include "story/script/Event.hpp"
#include "story/script/EventFunctionID.hpp"
#include "story/script/EventUtil.hpp"

#include <tinyxml2.h>

#include <string_view>

namespace {

enum class Kind { Shown, Blank, Break, PageEnd };
// Holds no character: only whether something shows, and on which line, matters here. A character
// of several UTF-8 bytes gives several Shown tokens, which does not change where a line starts.
struct Token {
    Kind kind;
    int line;
};

void addText(std::string_view text, int line, std::vector<Token>& tokens)
{
    constexpr std::string_view kPageMark = "▼", kBlockMark = "■";
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with(kPageMark) || rest.starts_with(kBlockMark)) {
            tokens.push_back({Kind::PageEnd, line});
            // Serves both marks, as "▼" and "■" each take three bytes in UTF-8. A mark of another
            // length would need its own step.
            i += kPageMark.size();
            continue;
        }
        const char c = text[i++];
        if (c == '\n') {
            // The break keeps the number of the line it ends; text after it gets the next one.
            tokens.push_back({Kind::Break, line});
            ++line;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            tokens.push_back({Kind::Blank, line});
        } else {
            tokens.push_back({Kind::Shown, line});
        }
    }
}

void addElement(const tinyxml2::XMLElement& element, bool isStart, std::vector<Token>& tokens)
{
    const int line = element.GetLineNum();
    switch (EventUtil::getFunctionNameToID(element.Name())) {
    case kEventFunctionID::LineBreak:
        tokens.push_back({Kind::Break, line});
        break;
    case kEventFunctionID::Invisible:
        break;
    case kEventFunctionID::Yougo:
    case kEventFunctionID::Ruby:
    case kEventFunctionID::Value:
        tokens.push_back({Kind::Shown, line});
        break;
    default:
        // A container that holds only its own text is its own first piece.
        if (isStart && element.GetText() && !element.FirstChildElement()) addText(element.GetText(), line, tokens);
        else if (!isStart) tokens.push_back({Kind::Shown, line});
        break;
    }
}

// The parser numbers a text node by its first character that is not blank; its value still
// begins with the blanks before it.
int textStartLine(const tinyxml2::XMLText& text)
{
    std::string_view value = text.Value();
    int line = text.GetLineNum();
    // With the value "\n\n  Hi" and a parser line of 12, the two breaks before "H" give 10.
    for (char c : value.substr(0, value.find_first_not_of(" \t\r\n"))) line -= c == '\n';
    return line;
}

bool isBlank(const Token& t) { return t.kind == Kind::Blank || t.kind == Kind::Break; }

std::vector<int> pageLines(const std::vector<Token>& tokens, std::size_t begin, std::size_t end)
{
    while (begin < end && isBlank(tokens[begin])) ++begin;
    while (end > begin && isBlank(tokens[end - 1])) --end;
    std::vector<int> starts;
    if (begin == end) return starts;
    starts.push_back(tokens[begin].line);
    for (std::size_t i = begin; i < end; ++i) {
        if (tokens[i].kind != Kind::Break) continue;
        // An empty line starts where its break is; any other where its first character is.
        std::size_t next = i + 1;
        while (next < end && tokens[next].kind == Kind::Blank) ++next;
        starts.push_back(next < end && tokens[next].kind == Kind::Shown ? tokens[next].line : tokens[i].line);
    }
    return starts;
}

} // namespace

std::vector<std::vector<int>> textLineStarts(const Event& event, const tinyxml2::XMLNode* first,
                                             const tinyxml2::XMLNode* last)
{
    std::vector<Token> tokens;
    for (const tinyxml2::XMLNode* node = first; node; node = event.getNextNode(node)) {
        if (const tinyxml2::XMLText* text = node->ToText()) addText(text->Value(), textStartLine(*text), tokens);
        else if (const tinyxml2::XMLElement* element = node->ToElement()) addElement(*element, node == first, tokens);
        if (node == last) break;
    }
    std::vector<std::vector<int>> pages;
    std::size_t begin = 0;
    // Runs one step past the last token, so the end of the block closes a page as a mark does. An
    // empty page between marks keeps its place, so later pages keep their index.
    for (std::size_t i = 0; i <= tokens.size(); ++i) {
        if (i < tokens.size() && tokens[i].kind != Kind::PageEnd) continue;
        pages.push_back(pageLines(tokens, begin, i));
        begin = i + 1;
    }
    // What follows the last mark is a page only when it shows something.
    while (!pages.empty() && pages.back().empty()) pages.pop_back();
    return pages;
}
