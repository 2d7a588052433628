/*
 * Implements the readings, lookups and edits of the value tree over one variant. Each accessor
 * probes the variant with get_if, so a value of the wrong kind yields a default, a null pointer or
 * false rather than an exception. Edits that add an item first turn a Null into the container they
 * need, then refuse with a log line if another kind is held. Lookups that return references fall
 * back on static empties, so the result of a miss stays valid.
 */
#include "engine/base/Value.hpp"

#include "engine/base/Log.hpp"

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace engine {
namespace {
const char* typeName(Value::Type type)
{
    switch (type) {
    case Value::Type::Null: return "null";
    case Value::Type::String: return "string";
    case Value::Type::Array: return "array";
    case Value::Type::Dictionary: return "dictionary";
    }
    return "?";
}

// True when the whole text (blanks around allowed) is one decimal number.
bool parsesAsNumber(const std::string& text, double& number)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    number = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number, so text of blanks alone is not taken for
    // zero.
    if (end == begin) return false;
    while (*end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0';
}
} // namespace

Value::Value(const Value& other) = default;
// Moving a variant leaves the source on its old alternative, so a moved-from Value does not become
// Null.
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

// Every missed lookup shares this one instance, hence the const: a caller that wants to create an
// entry must go through set() or push().
const Value& Value::null()
{
    static const Value instance;
    return instance;
}

Value Value::filledArray(std::size_t count, const Value& filler)
{
    return Value(Array(count, filler));
}

const std::string& Value::asString() const
{
    static const std::string empty;
    const std::string* text = std::get_if<std::string>(&m_data);
    return text ? *text : empty;
}

long long Value::asLongLong() const
{
    const std::string* text = std::get_if<std::string>(&m_data);
    if (!text) return 0;
    // strtoll reports overflow through errno, which must be cleared first or a stale ERANGE would
    // turn a valid number into 0.
    errno = 0;
    long long number = std::strtoll(text->c_str(), nullptr, 10);
    return errno == ERANGE ? 0 : number;
}

int Value::asInt() const
{
    // Out of int range gives 0 rather than a truncated value: "4294967297" would otherwise become
    // 1.
    long long number = asLongLong();
    if (number > INT32_MAX || number < INT32_MIN) return 0;
    return static_cast<int>(number);
}

double Value::asDouble() const
{
    const std::string* text = std::get_if<std::string>(&m_data);
    if (!text) return 0;
    return std::strtod(text->c_str(), nullptr);
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

bool Value::asBool() const
{
    const std::string* text = std::get_if<std::string>(&m_data);
    if (!text || text->empty()) return false;
    if (text->size() == 5) {
        std::string lower;
        for (char c : *text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        if (lower == "false") return false;
    }
    double number = 0;
    // The whole text must be a number to count as zero: "0.0" and " 0 " are false, while "0abc"
    // fails the parse and is true.
    if (parsesAsNumber(*text, number)) return number != 0;
    return true;
}

std::size_t Value::size() const
{
    if (auto* items = std::get_if<Array>(&m_data)) return items->size();
    if (auto* entries = std::get_if<Dictionary>(&m_data)) return entries->size();
    return 0;
}

const Value& Value::at(std::size_t index) const
{
    const Value* item = atOrNull(index);
    return item ? *item : null();
}

// The pointer goes into the vector's storage, so a later push, insert or erase may leave it
// dangling.
Value* Value::atOrNull(std::size_t index)
{
    auto* items = std::get_if<Array>(&m_data);
    return items && index < items->size() ? &(*items)[index] : nullptr;
}

const Value* Value::atOrNull(std::size_t index) const
{
    auto* items = std::get_if<Array>(&m_data);
    return items && index < items->size() ? &(*items)[index] : nullptr;
}

// Taking the item by value lets an element of this same array be passed: it is copied before the
// vector grows.
void Value::push(Value item)
{
    if (isNull()) m_data = Array{};
    auto* items = std::get_if<Array>(&m_data);
    if (!items) {
        log("[Error] -- cannot append to a %s value, left unchanged", typeName(type()));
        return;
    }
    items->push_back(std::move(item));
}

void Value::insert(std::size_t index, Value item)
{
    if (isNull()) m_data = Array{};
    auto* items = std::get_if<Array>(&m_data);
    if (!items) {
        log("[Error] -- cannot insert into a %s value, left unchanged", typeName(type()));
        return;
    }
    if (index > items->size()) index = items->size();
    items->insert(items->begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
}

bool Value::erase(std::size_t index)
{
    auto* items = std::get_if<Array>(&m_data);
    if (!items || index >= items->size()) return false;
    items->erase(items->begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void Value::set(std::string_view key, Value item)
{
    if (isNull()) m_data = Dictionary{};
    auto* entries = std::get_if<Dictionary>(&m_data);
    if (!entries) {
        log("[Error] -- cannot set key \"%.*s\" on a %s value, left unchanged", static_cast<int>(key.size()),
            key.data(), typeName(type()));
        return;
    }
    // The map's std::less<> allows a search by string_view, so a std::string is built only for a
    // new key; an existing entry keeps its key and has its value replaced.
    auto found = entries->find(key);
    if (found != entries->end()) found->second = std::move(item);
    else entries->emplace(std::string(key), std::move(item));
}

const Value& Value::get(std::string_view key) const
{
    const Value* item = find(key);
    return item ? *item : null();
}

// Map nodes do not move, so the pointer survives insertions of other keys, until this entry is
// erased or the whole value is replaced.
Value* Value::find(std::string_view key)
{
    auto* entries = std::get_if<Dictionary>(&m_data);
    if (!entries) return nullptr;
    auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

const Value* Value::find(std::string_view key) const
{
    auto* entries = std::get_if<Dictionary>(&m_data);
    if (!entries) return nullptr;
    auto found = entries->find(key);
    return found == entries->end() ? nullptr : &found->second;
}

bool Value::erase(std::string_view key)
{
    auto* entries = std::get_if<Dictionary>(&m_data);
    if (!entries) return false;
    auto found = entries->find(key);
    if (found == entries->end()) return false;
    entries->erase(found);
    return true;
}

// The keys are copied in map order, so the caller may set or erase entries while walking the list.
std::vector<std::string> Value::keys() const
{
    std::vector<std::string> result;
    if (auto* entries = std::get_if<Dictionary>(&m_data)) {
        result.reserve(entries->size());
        for (const auto& entry : *entries) result.push_back(entry.first);
    }
    return result;
}

const Value::Array& Value::arrayItems() const
{
    static const Array empty;
    auto* items = std::get_if<Array>(&m_data);
    return items ? *items : empty;
}

const Value::Dictionary& Value::dictionaryEntries() const
{
    static const Dictionary empty;
    auto* entries = std::get_if<Dictionary>(&m_data);
    return entries ? *entries : empty;
}

} // namespace engine
