/*
 * Steps through UTF-8 text from lead byte to lead byte, with sequenceLength() as the stride for
 * counting, locating and cutting. The bytes that follow a lead byte are not checked.
 */
#include "story/script/MultiString.hpp"

#include <algorithm>

int MultiString::sequenceLength(unsigned char leadByte)
{
    int ones = 0;
    while (ones < 8 && (leadByte & (0x80u >> ones))) ++ones;
    // An ASCII byte has no leading ones and a continuation byte has one, so both advance by one
    // byte; 0xE3 has three and gives 3.
    if (ones < 2) return 1;
    return std::min(ones, 6);
}

int MultiString::characterCount(std::string_view text)
{
    int count = 0;
    for (size_t i = 0; i < text.size(); i += static_cast<size_t>(sequenceLength(static_cast<unsigned char>(text[i]))))
        ++count;
    return count;
}

size_t MultiString::byteOffsetOfCharacter(std::string_view text, int index)
{
    size_t offset = 0;
    for (int i = 0; i < index && offset < text.size(); ++i)
        offset += static_cast<size_t>(sequenceLength(static_cast<unsigned char>(text[offset])));
    // The last stride may overshoot: a lone 0xE3 gives 3, cut back to 1.
    return std::min(offset, text.size());
}

std::vector<std::string> MultiString::characters(std::string_view text)
{
    std::vector<std::string> result;
    for (size_t i = 0; i < text.size();) {
        size_t length = std::min(static_cast<size_t>(sequenceLength(static_cast<unsigned char>(text[i]))), text.size() - i);
        result.emplace_back(text.substr(i, length));
        i += length;
    }
    return result;
}
