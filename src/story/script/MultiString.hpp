// MultiString: counting and cutting UTF-8 text by characters (code points), the unit every
// offset and length of the story text uses. A lead byte's run of leading one bits gives the
// sequence length (at most 6); a stray continuation byte or a sequence cut short at the end of
// the text still counts as one character, so malformed bytes never make a count fail.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class MultiString {
public:
    // Bytes of the sequence that starts with this lead byte (1 to 6).
    static int sequenceLength(unsigned char leadByte);
    static int characterCount(std::string_view text);
    // Byte offset where character `index` starts; the text's size when it has fewer characters.
    static size_t byteOffsetOfCharacter(std::string_view text, int index);
    // The text cut into characters, each one a string of its bytes.
    static std::vector<std::string> characters(std::string_view text);
};
