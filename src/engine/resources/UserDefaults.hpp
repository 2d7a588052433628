// UserDefaults: the small key-value store that outlives a game (routing, prologue, voice clock
// keys), kept as a property list "userdefaults.plist" in the writable directory.
// Values are text like the rest of the game: bools as "true"/"false", numbers as decimal text.
// Setters change memory only; flush() writes the file whole. A corrupt file is moved aside as
// "userdefaults.plist.corrupt" (never overwritten later) and the defaults are used; one that
// cannot be read or moved stays in place and flush() leaves it alone until the next reload.
#pragma once

#include "engine/base/Value.hpp"

#include <string>

namespace engine {

class UserDefaults {
public:
    static UserDefaults& shared();

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInteger(const std::string& key, int defaultValue = 0);
    float getFloat(const std::string& key, float defaultValue = 0.0f);
    std::string getString(const std::string& key, const std::string& defaultValue = {});
    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);
    // Forgets every key (delete-all keeps the file until the next flush).
    void clear();

    // Writes the file atomically; false (logged) when it cannot be written.
    bool flush();
    // Drops what is in memory and reads the file again.
    void reload();
    // Uses another file (tests); empty goes back to the writable directory's "userdefaults.plist".
    void setFilePath(const std::string& path);
    // The file in use; empty when there is neither a set path nor a writable directory.
    std::string filePath() const;

private:
    UserDefaults() = default;
    const Value* lookup(const std::string& key);
    void ensureLoaded();

    Value m_values = Value::makeDictionary();
    std::string m_customPath;
    std::string m_loadedPath;
    bool m_loaded = false;
    bool m_held = false;  // the file could not be read nor moved aside: never written over
};

} // namespace engine
