/*
 * Searches, cuts, trims and converts UTF-8 strings, mostly byte by byte. That works because the
 * trimmed characters and digits are ASCII, whose bytes never occur inside a longer UTF-8 sequence.
 * substringNumberWithRange() is the one that counts in characters, through MultiString. The larger
 * helpers build on the small ones: the position and label readers split with
 * componentsSeparatedByString() before they test or trim the pieces.
 */
#include "story/script/StringUtil.hpp"

#include "story/script/MultiString.hpp"

#include <charconv>
#include <climits>

bool StringUtil::isHasPrefix(std::string_view text, std::string_view prefix)
{
    // substr() clips to the text's end, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool StringUtil::isHasSuffix(std::string_view text, std::string_view suffix)
{
    // The size test must come first: the unsigned subtraction would wrap for a short text and
    // substr() would throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool StringUtil::isFindString(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

std::string StringUtil::appendString(std::string_view a, std::string_view b)
{
    std::string result;
    result.reserve(a.size() + b.size());
    result.append(a).append(b);
    return result;
}

std::string StringUtil::replaceString(std::string_view text, std::string_view from, std::string_view to)
{
    // An empty `from` is found at every start without moving it on, so the loop below would never
    // end.
    if (from.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    // The search resumes after the match in the source text, so inserted text is not searched
    // again: "aaa" with "aa" replaced by "a" gives "aa".
    for (size_t found; (found = text.find(from, start)) != std::string_view::npos; start = found + from.size()) {
        result.append(text.substr(start, found - start)).append(to);
    }
    result.append(text.substr(start));
    return result;
}

int StringUtil::findCharacterCount(std::string_view text, std::string_view part)
{
    if (part.empty()) return 0;
    int count = 0;
    // Stepping over the whole match keeps occurrences apart: "aa" is found once in "aaa".
    for (size_t found = text.find(part); found != std::string_view::npos; found = text.find(part, found + part.size())) {
        ++count;
    }
    return count;
}

std::vector<std::string> StringUtil::componentsSeparatedByString(std::string_view text, std::string_view separator)
{
    std::vector<std::string> parts;
    if (separator.empty()) {
        parts.emplace_back(text);
        return parts;
    }
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string_view::npos;
         start = found + separator.size()) {
        parts.emplace_back(text.substr(start, found - start));
    }
    // The rest is added even when empty, so "a," gives "a" and "", and an empty text gives one
    // empty component. Callers can rely on at least one part.
    parts.emplace_back(text.substr(start));
    return parts;
}

std::string StringUtil::stringByTrimmingCharacters(std::string_view text)
{
    // Both scans stop where they meet, so a text of blanks alone gives an empty string.
    size_t begin = 0, end = text.size();
    while (begin < end && isTrimCharacter(text[begin])) ++begin;
    while (end > begin && isTrimCharacter(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string StringUtil::stringByTrimmingLeftCharacters(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size() && isTrimCharacter(text[begin])) ++begin;
    return std::string(text.substr(begin));
}

std::optional<std::string> StringUtil::stringByEncloseCharacters(std::string_view text, std::string_view open,
                                                                 std::string_view close)
{
    size_t begin = text.find(open);
    if (begin == std::string_view::npos) return std::nullopt;
    begin += open.size();
    size_t end = text.find(close, begin);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(begin, end - begin));
}

std::string StringUtil::stringByRemoveEncloseCharacters(std::string_view text, std::string_view open,
                                                        std::string_view close)
{
    size_t begin = text.find(open);
    if (begin == std::string_view::npos) return std::string(text);
    // The search starts after the opening delimiter, so the same string can serve as both: with
    // "*" on each side, "a*b*c" becomes "ac".
    size_t end = text.find(close, begin + open.size());
    if (end == std::string_view::npos) return std::string(text);
    std::string result(text.substr(0, begin));
    result.append(text.substr(end + close.size()));
    return result;
}

std::string StringUtil::substringNumberWithRange(std::string_view text, int location, int length)
{
    if (location < 0 || length <= 0) return {};
    size_t begin = MultiString::byteOffsetOfCharacter(text, location);
    // Both ends are clipped to the text's size, so a location past the end gives an empty string.
    // In "あいう", location 1 and length 1 give bytes 3 to 6, which is "い".
    size_t end = MultiString::byteOffsetOfCharacter(text, location + length);
    return std::string(text.substr(begin, end - begin));
}

std::string StringUtil::replaceXmlString(std::string_view text)
{
    std::string result = stringByTrimmingCharacters(text);
    // "&amp;" goes first, so a doubly escaped "&amp;lt;" also ends as "<": glossary texts are
    // written either way.
    result = replaceString(result, "&amp;", "&");
    result = replaceString(result, "&quot;", "\"");
    result = replaceString(result, "&apos;", "'");
    result = replaceString(result, "&lt;", "<");
    result = replaceString(result, "&gt;", ">");
    return result;
}

engine::Vec2 StringUtil::stringSpaceToPostion(std::string_view text)
{
    std::vector<std::string> parts = componentsSeparatedByString(text, " ");
    // Two spaces in a row make a third, empty component, so "10  20" gives the origin.
    if (parts.size() != 2 || !isIntegerString(parts[0]) || !isIntegerString(parts[1])) return {};
    return {static_cast<float>(intValue(parts[0])), static_cast<float>(intValue(parts[1]))};
}

std::string StringUtil::stringByTrimOrvCharacters(std::string_view text)
{
    std::string joined;
    bool first = true;
    for (std::string& line : componentsSeparatedByString(text, "\n")) {
        // Both marks take three bytes in UTF-8, so the size of one serves for either. One mark
        // goes per line: "はい。。" keeps its first "。".
        if (isHasSuffix(line, "。") || isHasSuffix(line, "、")) line.resize(line.size() - std::string_view("。").size());
        if (!first) joined += '\n';
        joined += line;
        first = false;
    }
    return stringByTrimmingCharacters(joined);
}

bool StringUtil::isIntegerString(std::string_view text)
{
    // A lone "-" is empty once its sign is removed and is refused by the next test.
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

int StringUtil::intValue(std::string_view text)
{
    size_t begin = 0;
    while (begin < text.size() && isTrimCharacter(text[begin])) ++begin;
    text.remove_prefix(begin);
    // std::from_chars reads a leading '-' but neither a '+' nor leading blanks, so those are
    // removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars leaves `value` untouched, so the sign in the text decides which limit
    // is returned.
    if (error == std::errc::result_out_of_range) return (!text.empty() && text.front() == '-') ? INT_MIN : INT_MAX;
    if (error != std::errc()) return 0;
    // The wider type holds values just outside int: 3000000000 parses and is then cut to INT_MAX.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}
