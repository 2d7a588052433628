// EventUtil: the script's fixed tables: command names to ids (the command table's), definition
// kinds, and the route characters' names. Definition kinds are chosen by the name's prefix, the
// whole prefix including its "・", tested in table order; a name with no listed prefix has no kind
// and is looked up in every kind. Lookups never fail: an unknown command gives 0, an unknown
// character type "".
#pragma once

#include "story/script/EventFunctionID.hpp"

#include <string>
#include <string_view>

class EventUtil {
public:
    // The definition kind for a constant's name ("曲・オープニング" -> "ＢＧＭＩＤ"); empty when no
    // prefix matches.
    static std::string_view getDefinitionToKind(std::string_view name);
    // The id of a command element name, from the command table (EventCommand::idOf).
    static kEventFunctionID getFunctionNameToID(std::string_view name);

    // Route character types 1 to 7: full names ("朱雀公"), short names ("朱雀"; type 6 is "師匠"),
    // and the voice performer of each (line `type` of the package's "other/cast_names.tg"; "" with
    // a log line when the list lacks it).
    static std::string getCharacterTypeToName(int type);
    static std::string getCharacterTypeToFistName(int type);
    static std::string getCharacterTypeToCvName(int type);
    // The share post for a newly recorded voice; eventTitle may be empty.
    static std::string getCharacterTypeToTwitterText(int type, std::string_view eventTitle);
};
