// PlistFile: property lists in files, read and written through FileUtils (the parsing and the
// writing of the text are engine/base/PropertyList's).
#pragma once

#include "engine/base/PropertyList.hpp"

#include <optional>
#include <string>

namespace engine {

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
//   - no file: no value, quietly;
//   - a directory (or anything else that is not a file) where it should be: no value, held;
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
