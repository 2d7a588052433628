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

// Reads a file through FileUtils (absolute path, or a name on the search paths: unlike writing,
// a relative name does not mean the writable directory). Missing files and
// parse errors both give nullopt; `error` tells which (line 0 and "missing" for a missing file,
// "not a file", or the system's reason why an existing one could not be read).
[[nodiscard]] std::optional<Value> readPlistFile(const std::string& path, PlistError* error = nullptr);

// Writes whole or not at all through FileUtils::writeFileAtomically (absolute path or a name in
// the writable directory).
[[nodiscard]] bool writePlistFile(const std::string& path, const Value& value);

// Moves an unreadable file aside so the next write cannot destroy what a player may want back:
// "NAME.corrupt", or "NAME.corrupt.2", ".3"... when earlier copies are kept. Returns the new
// path, or empty when the file could not be moved (absolute paths).
std::string keepUnreadableFile(const std::string& path);

// A dictionary file of the writable directory (settings, memory data, user defaults) as it was
// found, after one log line naming `what` and the path for anything but a good or an absent file:
//   - no file, or a directory (or anything else that is not a file) where it should be: no value;
//   - a file that cannot be opened (no permission): no value, left in place and held;
//   - a file that does not read as a dictionary: moved aside (keepUnreadableFile), or held when
//     it cannot be moved.
// A held file keeps what a player may want back: nothing may be written over it in this run.
struct StoredDictionary {
    std::optional<Value> value;
    bool held = false;
};
[[nodiscard]] StoredDictionary readStoredDictionary(const std::string& path, const char* what);

} // namespace engine
