// JsonList: the voice clock's reader of JSON lists (talk lists, the gallery list): an array of
// objects whose members are read as integers or texts with a default.
// Nothing here throws: text that is not JSON, or not an array, gives an empty list; a member of
// the wrong type (or an item that is not an object) reads as the caller's default. Each such
// fault is logged once per list, item and member, naming the list's source.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <utility>

class JsonList {
public:
    JsonList();
    ~JsonList();
    JsonList(JsonList&&) noexcept;
    JsonList& operator=(JsonList&&) noexcept;

    // `source` names the list in log lines (usually its file name).
    static JsonList parse(const std::string& text, const std::string& source);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const std::string& source() const { return m_source; }

    // Integer member of item `index`; `defaultValue` when the item or member is missing, not an
    // integer, or outside the range of int.
    int getInt(std::size_t index, const char* key, int defaultValue = 0) const;
    // Text member of item `index`; `defaultValue` when missing or not a string.
    std::string getString(std::size_t index, const char* key, const std::string& defaultValue = {}) const;

private:
    // The member's value, or null when the item or the member is missing.
    const nlohmann::json* findMember(std::size_t index, const char* key) const;
    void logWrongType(std::size_t index, const char* key, const char* wanted) const;

    std::unique_ptr<nlohmann::json> m_array;  // always an array
    std::string m_source;
    mutable std::set<std::pair<std::size_t, std::string>> m_reported;
};
