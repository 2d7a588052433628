/*
 * Fixes how a Value reads its text as a number or a truth value, how it copies, and how its array
 * and dictionary forms are edited. A miss is answered with Null, nullptr or false, so callers can
 * probe without checking first.
 */
#include "engine/base/Value.hpp"

#include <gtest/gtest.h>

using engine::Value;

TEST(Value, TextReadingsFollowTheGameRules)
{
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
        bool asBool;
    };
    // The numeric readings take the leading number and ignore the rest: "12abc" is 12. An integer
    // too large for int reads as 0, while asFloat still returns its size. asBool follows its own
    // rule, so "true" is true although asInt gives 0.
    const Case cases[] = {
        {"12", 12, 12.0f, true},     {"-3", -3, -3.0f, true},   {" +7", 7, 7.0f, true},
        {"12abc", 12, 12.0f, true},  {"2.5", 2, 2.5f, true},    {"0", 0, 0.0f, false},
        {"00", 0, 0.0f, false},      {"0.0", 0, 0.0f, false},   {"", 0, 0.0f, false},
        {"false", 0, 0.0f, false},   {"FALSE", 0, 0.0f, false}, {"true", 0, 0.0f, true},
        {"なし", 0, 0.0f, true},     {"99999999999", 0, 99999999999.0f, true},
    };
    for (const Case& c : cases) {
        Value v(c.text);
        EXPECT_EQ(v.asInt(), c.asInt) << c.text;
        EXPECT_FLOAT_EQ(v.asFloat(), c.asFloat) << c.text;
        EXPECT_EQ(v.asBool(), c.asBool) << c.text;
    }
    Value container = Value::makeArray();
    EXPECT_EQ(container.asString(), "");
    EXPECT_EQ(container.asInt(), 0);
    EXPECT_FALSE(container.asBool());
}

TEST(Value, CopiesAreDeep)
{
    Value original = Value::makeDictionary();
    original.set("flags", Value::filledArray(3, Value("0")));
    original.set("name", Value("さやね"));

    Value copy = original;
    // find and atOrNull return pointers into the copy, so the assignment changes the nested
    // element in place. A shallow copy would show the "1" in the original as well.
    copy.find("flags")->atOrNull(1)->operator=(Value("1"));
    copy.set("name", Value("other"));
    EXPECT_EQ(original.get("flags").at(1).asString(), "0");
    EXPECT_EQ(original.get("name").asString(), "さやね");
    EXPECT_EQ(copy.get("flags").at(1).asString(), "1");

    Value moved = std::move(copy);
    EXPECT_EQ(moved.get("name").asString(), "other");
}

TEST(Value, ContainerEditsAndMisses)
{
    Value list;  // a Null becomes an array on its first append
    list.push(Value("b"));
    list.insert(0, Value("a"));
    list.insert(99, Value("c"));  // past the end appends
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0).asString() + list.at(1).asString() + list.at(2).asString(), "abc");
    // The explicit size_t selects erasing by index; the dictionary below erases by key. Removing
    // index 1 leaves two elements, so 5 and 7 are out of range afterwards.
    EXPECT_TRUE(list.erase(std::size_t{1}));
    EXPECT_FALSE(list.erase(std::size_t{5}));
    EXPECT_TRUE(list.at(7).isNull());
    EXPECT_EQ(list.atOrNull(7), nullptr);

    Value dict;
    dict.set("z", Value("1"));
    dict.set("a", Value("2"));
    dict.set("z", Value("3"));  // replaces
    // Keys come back sorted, not in insertion order: "z" went in first. Setting it again adds no
    // second entry.
    EXPECT_EQ(dict.keys(), (std::vector<std::string>{"a", "z"}));
    EXPECT_TRUE(dict.get("missing").isNull());
    EXPECT_TRUE(dict.erase("a"));
    EXPECT_FALSE(dict.contains("a"));

    // A leaf refuses container edits and keeps its text.
    Value leaf("text");
    leaf.set("k", Value("v"));
    leaf.push(Value("v"));
    EXPECT_EQ(leaf, Value("text"));
}
