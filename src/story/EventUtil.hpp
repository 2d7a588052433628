// EventUtil: the script's fixed tables. Definition kinds are chosen by the name's prefix, the
// whole prefix including its "・", tested in table order; a name with no listed prefix has no kind
// and is looked up in every kind.
#pragma once

#include <string_view>

class EventUtil {
public:
    // The definition kind for a constant's name ("曲・オープニング" -> "ＢＧＭＩＤ"); empty when no
    // prefix matches.
    static std::string_view getDefinitionToKind(std::string_view name);
};
