/*
 * Keeps settings as a dictionary in memory and moves it to and from a property list file. Calls
 * that read or change a value first go through ensureLoaded(), which loads on first use and again
 * when filePath() no longer gives the path last loaded. Getters then convert text found in
 * m_values, setters put text in, and flush() is the step that saves it.
 */
#include "engine/resources/UserDefaults.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/PlistFile.hpp"

#include <cstdio>
#include <filesystem>

namespace engine {
namespace {
const char* const kFileName = "userdefaults.plist";

std::string absolute(const std::string& path)
{
    // An empty path has to stay empty, because callers read it as "no file".
    if (path.empty() || FileUtils::isAbsolutePath(path)) return path;
    std::error_code error;
    auto full = std::filesystem::absolute(path, error);
    return error ? path : full.string();
}
} // namespace

UserDefaults& UserDefaults::shared()
{
    static UserDefaults instance;
    return instance;
}

std::string UserDefaults::filePath() const
{
    if (!m_customPath.empty()) return absolute(m_customPath);
    const std::string& writable = FileUtils::shared().writablePath();
    return writable.empty() ? std::string() : absolute(writable + kFileName);
}

void UserDefaults::setFilePath(const std::string& path)
{
    m_customPath = path;
    reload();
}

// reload() replaces m_values, so settings not flushed under the old path do not carry over to the
// new one.
void UserDefaults::ensureLoaded()
{
    // The writable directory may be set after the first read (start-up order, tests).
    if (!m_loaded || m_loadedPath != filePath()) reload();
}

void UserDefaults::reload()
{
    // Set even when there is no path, so that an empty path counts as loaded and is not tried
    // again on every call.
    m_loaded = true;
    m_loadedPath = filePath();
    m_values = Value::makeDictionary();
    m_held = false;
    if (m_loadedPath.empty()) return;
    StoredDictionary stored = readStoredDictionary(m_loadedPath, "user defaults");
    m_held = stored.held;
    if (stored.value) m_values = std::move(*stored.value);
}

// Only text counts as a value: a key holding a dictionary yields the default, though hasKey()
// reports it. The pointer leads into m_values, so use it before the next change.
const Value* UserDefaults::lookup(const std::string& key)
{
    ensureLoaded();
    const Value* value = m_values.find(key);
    return value && value->isString() ? value : nullptr;
}

bool UserDefaults::getBool(const std::string& key, bool defaultValue)
{
    const Value* value = lookup(key);
    return value ? value->asBool() : defaultValue;
}

int UserDefaults::getInteger(const std::string& key, int defaultValue)
{
    const Value* value = lookup(key);
    return value ? value->asInt() : defaultValue;
}

float UserDefaults::getFloat(const std::string& key, float defaultValue)
{
    const Value* value = lookup(key);
    return value ? value->asFloat() : defaultValue;
}

std::string UserDefaults::getString(const std::string& key, const std::string& defaultValue)
{
    const Value* value = lookup(key);
    return value ? value->asString() : defaultValue;
}

void UserDefaults::setBool(const std::string& key, bool value)
{
    ensureLoaded();
    m_values.set(key, Value(value ? "true" : "false"));
}

void UserDefaults::setInteger(const std::string& key, int value)
{
    ensureLoaded();
    m_values.set(key, Value::fromInt(value));
}

void UserDefaults::setFloat(const std::string& key, float value)
{
    ensureLoaded();
    // The longest results, such as "-1.17549435e-38", take 15 characters and the terminator, well
    // inside 32; 0.1f is stored as "0.100000001".
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // enough digits to read back exactly
    m_values.set(key, Value(text));
}

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    ensureLoaded();
    m_values.set(key, Value(value));
}

bool UserDefaults::hasKey(const std::string& key)
{
    ensureLoaded();
    return m_values.contains(key);
}

void UserDefaults::removeKey(const std::string& key)
{
    ensureLoaded();
    m_values.erase(key);
}

void UserDefaults::clear()
{
    ensureLoaded();
    // m_held stays as it was, so clearing does not lift the ban on writing over an unreadable
    // file.
    m_values = Value::makeDictionary();
}

bool UserDefaults::flush()
{
    // Fills m_loadedPath and m_values when flush() is the first call made; without it the path
    // would still be empty and the write refused.
    ensureLoaded();
    if (m_loadedPath.empty()) {
        log("[Error] -- cannot write user defaults: no writable directory, kept in memory");
        return false;
    }
    if (m_held) return false;  // said once, when it was read
    return writePlistFile(m_loadedPath, m_values);
}

} // namespace engine
