/*
 * Holds one JSON array and answers typed lookups by item index and member name. parse puts the
 * parsed value in only once it has proved to be an array, so a failed parse returns the empty list
 * the constructor made. Both getters go through findMember, which deals with missing items and
 * members, and then check the value's type themselves. m_reported remembers the faults already
 * logged.
 */
#include "voiceclock/JsonList.hpp"

#include "engine/base/Log.hpp"

#include <limits>
#include <nlohmann/json.hpp>

JsonList::JsonList() : m_array(std::make_unique<nlohmann::json>(nlohmann::json::array())) {}
// Defined here because the header only forward-declares the JSON type, and unique_ptr needs the
// complete type to delete it.
JsonList::~JsonList() = default;
JsonList::JsonList(JsonList&&) noexcept = default;
JsonList& JsonList::operator=(JsonList&&) noexcept = default;

JsonList JsonList::parse(const std::string& text, const std::string& source)
{
    JsonList list;
    list.m_source = source;
    // allow_exceptions = false: a syntax error yields a "discarded" value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        engine::log("[Error] -- JSON list unreadable: %s is not valid JSON, empty list taken", source.c_str());
        return list;
    }
    if (!parsed.is_array()) {
        engine::log("[Error] -- JSON list unreadable: %s is not an array, empty list taken", source.c_str());
        return list;
    }
    *list.m_array = std::move(parsed);
    return list;
}

// A moved-from list has no array and counts as empty, which also makes findMember return before it
// dereferences m_array.
std::size_t JsonList::size() const { return m_array ? m_array->size() : 0; }

void JsonList::logWrongType(std::size_t index, const char* key, const char* wanted) const
{
    if (!m_reported.emplace(index, key).second) return;
    engine::log("[Error] -- JSON list %s item %zu: \"%s\" is not %s, default taken", m_source.c_str(), index, key,
                wanted);
}

const nlohmann::json* JsonList::findMember(std::size_t index, const char* key) const
{
    if (index >= size()) return nullptr;
    const nlohmann::json& array = *m_array;
    const nlohmann::json& item = array[index];
    if (!item.is_object()) {
        // The empty member name stands for the item itself, so a bad item is logged once whichever
        // members are asked for.
        if (m_reported.emplace(index, std::string()).second)
            engine::log("[Error] -- JSON list %s item %zu is not an object, its members take their defaults",
                        m_source.c_str(), index);
        return nullptr;
    }
    auto member = item.find(key);
    return member == item.end() ? nullptr : &*member;
}

int JsonList::getInt(std::size_t index, const char* key, int defaultValue) const
{
    const nlohmann::json* member = findMember(index, key);
    if (!member) return defaultValue;
    // The library parses non-negative integers as unsigned and calls those integers too, so this
    // test comes first. 3000000000 exceeds int and falls through to the log and the default; so
    // does 3.0, which is a floating-point value.
    if (member->is_number_unsigned()) {
        auto value = member->get<std::uint64_t>();
        if (value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(value);
    } else if (member->is_number_integer()) {
        auto value = member->get<std::int64_t>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    logWrongType(index, key, "an integer");
    return defaultValue;
}

std::string JsonList::getString(std::size_t index, const char* key, const std::string& defaultValue) const
{
    const nlohmann::json* member = findMember(index, key);
    if (!member) return defaultValue;
    if (member->is_string()) return member->get<std::string>();
    logWrongType(index, key, "a string");
    return defaultValue;
}
