// PropertyList: Value trees to and from property-list XML, the format of save slots, settings,
// memory data, user defaults, sprite sheets and particle descriptions.
// Reading accepts <dict> <array> <string> and keeps <integer> <real> <date> <data> as their text and
// <true/> <false/> as "true" / "false", so the engine's descriptions parse; writing emits strings
// only (a Null leaf is written as an empty string). Characters XML 1.0 cannot carry are dropped
// on writing, with a log line, so a written file always reads back.
#pragma once

#include "engine/base/Value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PlistError {
    int line = 0;          // 1-based line of the fault in the text, 0 when unknown
    std::string message;
};

// Parses a whole document (with or without the <plist> wrapper). On failure returns nullopt and
// fills `error` when given.
[[nodiscard]] std::optional<Value> parsePlist(std::string_view text, PlistError* error = nullptr);

// The document for a value: XML declaration, <plist version="1.0">, tab-indented.
std::string writePlist(const Value& value);

} // namespace engine
