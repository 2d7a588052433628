// TextLineSource: the script line on which each shown line of a text block starts, so that a
// finding about one line of one page names the line the writer typed it on. The block's nodes are
// read as the walk assembles them: "▼" ends a page, a raw line break or <改行/> ends a line,
// blanks at either end of a page are dropped, and an inline element stands where it is written.
#pragma once

#include <vector>

namespace tinyxml2 {
class XMLNode;
class XMLText;
}
class Event;

// Pages in order, each the start lines of its text lines. `first` and `last` are the first and the
// last node the block was assembled from (both walked by `event`).
std::vector<std::vector<int>> textLineStarts(const Event& event, const tinyxml2::XMLNode* first,
                                             const tinyxml2::XMLNode* last);
// The line a text node's value starts on (the parser numbers it by its first non-blank character).
int textStartLine(const tinyxml2::XMLText& text);
