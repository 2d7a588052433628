// Value: the tree every piece of game state is kept in: Null, String, Array or Dictionary. Leaves
// are always text; numbers and flags are read from the text on demand (asInt, asFloat, asBool).
// Copying a Value copies the whole tree (saves and snapshots rely on that); moves are cheap.
// Dictionary keys are kept sorted (byte order), so iteration and written files are stable.
// Reading a missing key or index gives a shared Null value, never an error.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Value {
public:
    enum class Type { Null, String, Array, Dictionary };
    using Array = std::vector<Value>;
    using Dictionary = std::map<std::string, Value, std::less<>>;

    Value() = default;
    // Out of line: inlined variant moves trip GCC 12's maybe-uninitialized warning in callers.
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();
    Value(std::string text) : m_data(std::move(text)) {}
    Value(std::string_view text) : m_data(std::string(text)) {}
    Value(const char* text) : m_data(std::string(text ? text : "")) {}
    Value(Array items) : m_data(std::move(items)) {}
    Value(Dictionary entries) : m_data(std::move(entries)) {}
    // Numbers are stored as their decimal text, as the game keeps everything.
    static Value fromInt(long long number) { return Value(std::to_string(number)); }
    static Value makeArray() { return Value(Array{}); }
    static Value makeDictionary() { return Value(Dictionary{}); }
    // An array of `count` copies of `filler`.
    static Value filledArray(std::size_t count, const Value& filler);

    Type type() const { return static_cast<Type>(m_data.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isDictionary() const { return type() == Type::Dictionary; }

    // Text readings. A non-string reads as "" / 0 / false.
    const std::string& asString() const;
    // Leading decimal integer after optional blanks and sign ("12abc" -> 12); anything else 0.
    int asInt() const;
    long long asLongLong() const;
    float asFloat() const;
    double asDouble() const;
    // False for "", "false" (any case) and numbers equal to zero ("0", "00", "0.0"); true otherwise.
    bool asBool() const;

    // Elements of an array or entries of a dictionary; 0 for the others.
    std::size_t size() const;
    bool empty() const { return size() == 0; }

    // Array access. at() out of range gives Null; atOrNull() gives nullptr.
    const Value& at(std::size_t index) const;
    Value* atOrNull(std::size_t index);
    const Value* atOrNull(std::size_t index) const;
    // push/insert turn a Null into an array; on a string or dictionary they are refused (logged).
    void push(Value item);
    // An index past the end appends.
    void insert(std::size_t index, Value item);
    bool erase(std::size_t index);

    // Dictionary access. set() turns a Null into a dictionary; on other types it is refused (logged).
    void set(std::string_view key, Value item);
    const Value& get(std::string_view key) const;
    Value* find(std::string_view key);
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    bool erase(std::string_view key);
    std::vector<std::string> keys() const;

    // Direct container access; empty containers for the other types (const), or nullptr (mutable).
    const Array& arrayItems() const;
    const Dictionary& dictionaryEntries() const;
    std::string* mutableString() { return std::get_if<std::string>(&m_data); }
    Array* mutableArray() { return std::get_if<Array>(&m_data); }
    Dictionary* mutableDictionary() { return std::get_if<Dictionary>(&m_data); }

    friend bool operator==(const Value& a, const Value& b) { return a.m_data == b.m_data; }

    // A shared Null, for lookups that miss.
    static const Value& null();

private:
    std::variant<std::monostate, std::string, Array, Dictionary> m_data;
};

} // namespace engine
