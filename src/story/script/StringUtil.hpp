// StringUtil: the text helpers every script command and screen uses on UTF-8 strings.
// Trimming strips exactly " ", tab, CR and LF: a full-width space (U+3000) is story text and
// stays. Nothing here allocates more than its result, and no helper fails: a missing piece
// gives an empty string or std::nullopt, as each function says.
#pragma once

#include "engine/base/Geometry.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StringUtil {
public:
    static bool isEqualString(std::string_view a, std::string_view b) { return a == b; }
    static bool isHasPrefix(std::string_view text, std::string_view prefix);
    static bool isHasSuffix(std::string_view text, std::string_view suffix);
    static bool isFindString(std::string_view text, std::string_view part);
    static std::string appendString(std::string_view a, std::string_view b);

    // Every occurrence of `from` is replaced; an empty `from` leaves the text as it is.
    static std::string replaceString(std::string_view text, std::string_view from, std::string_view to);
    // Non-overlapping occurrences of `part` (0 for an empty part).
    static int findCharacterCount(std::string_view text, std::string_view part);
    // "a,,b" gives "a", "", "b"; a text without the separator gives one component.
    static std::vector<std::string> componentsSeparatedByString(std::string_view text, std::string_view separator);

    static std::string stringByTrimmingCharacters(std::string_view text);
    static std::string stringByTrimmingLeftCharacters(std::string_view text);

    // The text between the first `open` and the first `close` after it; nullopt if either is missing.
    static std::optional<std::string> stringByEncloseCharacters(std::string_view text, std::string_view open,
                                                                std::string_view close);
    // The text with that enclosed part and both delimiters removed (unchanged when not enclosed).
    static std::string stringByRemoveEncloseCharacters(std::string_view text, std::string_view open,
                                                       std::string_view close);
    // `length` characters (UTF-8 code points) from character `location`, clipped to the text.
    static std::string substringNumberWithRange(std::string_view text, int location, int length);

    // Trims, then decodes the five predefined XML entities.
    static std::string replaceXmlString(std::string_view text);
    // "x y" with two integers separated by one space; anything else gives the origin.
    static engine::Vec2 stringSpaceToPostion(std::string_view text);
    // Choice labels: drops one trailing "。" or "、" from each line, then trims.
    static std::string stringByTrimOrvCharacters(std::string_view text);

    static bool isTrimCharacter(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    // True for an optional '-' followed by decimal digits only.
    static bool isIntegerString(std::string_view text);
    // The leading integer of the text as the C library reads it ("12ab" → 12, "x" → 0), clamped to int.
    static int intValue(std::string_view text);
};
