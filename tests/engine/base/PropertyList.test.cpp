/*
 * Checks the property list reader and writer against each other and against hand-written XML. A
 * tree with awkward strings and empty containers must come back equal, both from memory and
 * through a file. Other element types must be readable as text or converted on request. Broken
 * input must give no value, along with a message and the line to look at.
 */
#include "engine/base/PropertyList.hpp"
#include "engine/resources/PlistFile.hpp"
#include "support/ProcessDirectory.hpp"

#include <filesystem>
#include <gtest/gtest.h>

using engine::PlistError;
using engine::Value;

namespace {
Value sampleTree()
{
    Value root = Value::makeDictionary();
    root.set("名前", Value("  さやね  "));  // blanks around a value are data
    // Covers the characters that XML reserves. It also holds a carriage return: under XML's
    // line-end rules a raw \r\n is read as \n, so the pair survives only if the writer protects
    // the \r.
    root.set("escapes", Value("a<b>&c \"q\" 'a'\ttab\nline\r\nend"));
    // An empty string, list and dictionary must stay three different things after the round trip.
    root.set("empty", Value(""));
    root.set("emptyList", Value::makeArray());
    root.set("emptyDict", Value::makeDictionary());
    Value nested = Value::makeArray();
    nested.push(Value::filledArray(2, Value("0")));
    Value inner = Value::makeDictionary();
    // Keys need escaping as much as values do.
    inner.set("k<&>", Value("v"));
    nested.push(inner);
    root.set("nested", nested);
    return root;
}
} // namespace

TEST(PropertyList, WrittenTreeReadsBackEqual)
{
    Value tree = sampleTree();
    std::string xml = engine::writePlist(tree);
    // Looks at the raw text, because a reader and writer sharing the same mistake would still
    // agree with each other.
    EXPECT_NE(xml.find("a&lt;b&gt;&amp;c"), std::string::npos);
    auto back = engine::parsePlist(xml);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, tree);

    auto dir = miravtest::freshDirectory("plist");
    std::string path = (dir / "tree.plist").string();
    ASSERT_TRUE(engine::writePlistFile(path, tree));
    auto fromFile = engine::readPlistFile(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(*fromFile, tree);

    PlistError error;
    EXPECT_FALSE(engine::readPlistFile((dir / "none.plist").string(), &error));
    // Callers can tell an absent file from a corrupt one by this message.
    EXPECT_EQ(error.message, "missing");
}

TEST(PropertyList, DescriptionTypesReadAsText)
{
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>120</integer>
  <key>angle</key><real>90.5</real>
  <key>rotated</key><true/>
  <key>trimmed</key><false/>
  <key>textureImageData</key><data>H4sIAAAA</data>
  <key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict></dict>
</dict></plist>)";
    // Numbers and booleans are converted by the accessor that is called, so the caller has to know
    // which type a key holds. The data element comes back as the text it contained, and the braces
    // of the frame string are left unparsed.
    auto value = engine::parsePlist(xml);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->get("maxParticles").asInt(), 120);
    EXPECT_FLOAT_EQ(value->get("angle").asFloat(), 90.5f);
    EXPECT_TRUE(value->get("rotated").asBool());
    EXPECT_FALSE(value->get("trimmed").asBool());
    EXPECT_EQ(value->get("textureImageData").asString(), "H4sIAAAA");
    EXPECT_EQ(value->get("frames").get("a.png").get("frame").asString(), "{{0,0},{8,8}}");
}

TEST(PropertyList, CorruptInputReportsItsLine)
{
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"<plist>\n<dict>\n<key>a</key>\n<string>x</dict>\n</plist>", 4},   // mismatched close
        {"<plist>\n<dict>\n<key>a</key>\n<string>x</string>\n", 2},          // truncated file
        {"<plist>\n<dict>\n<key>a</key>\n<widget/>\n</dict></plist>", 4},    // unknown element
        {"<plist>\n<dict>\n<string>x</string>\n</dict></plist>", 3},         // value without key
        {"<plist>\n<dict>\n<key>a</key>\n</dict></plist>", 3},               // key without value
        {"<plist>\n<array>\n<string>a<b/></string>\n</array></plist>", 3},   // element inside a leaf
        {"<plist>\n</plist>", 1},                                            // nothing inside
        {"", 0},
    };
    for (const Case& c : cases) {
        // A fresh error for each case, so that a line or message from the one before cannot pass
        // for a new report.
        PlistError error;
        EXPECT_FALSE(engine::parsePlist(c.text, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty()) << c.text;
    }
}

TEST(PropertyList, CharactersXmlCannotCarryAreDroppedSoTheFileStillReads)
{
    Value value = Value::makeDictionary();
    // The literal is split because a hex escape swallows all hex digits that follow, and b and c
    // are such digits. The length of 5 covers a, 0x01, b, 0xff and c; XML 1.0 forbids the control
    // character, and 0xff never occurs in UTF-8.
    value.set("name", Value(std::string("a\x01" "b\xff" "c", 5)));
    auto back = engine::parsePlist(engine::writePlist(value));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->get("name").asString(), "abc");
}
