// The JSON list reader: good lists read member by member; bad text and bad members give the
// neutral result with one log line each, never an exception.
#include "voiceclock/JsonList.hpp"

#include "engine/base/Log.hpp"
#include "voiceclock/RoraziTalkEntry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects the log lines written during its lifetime and keeps the log quiet meanwhile. The
// listener holds a pointer to this object, so the object must stay where it was made and take the
// listener out before it goes.
struct LogCapture {
    LogCapture()
    {
        engine::logging::setQuiet(true);
        id = engine::logging::addListener([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture()
    {
        engine::logging::removeListener(id);
        engine::logging::setQuiet(false);
    }
    std::vector<std::string> lines;
    int id = 0;
};

TEST(JsonList, ReadsEveryMemberOfATalkEntry)
{
    JsonList list = JsonList::parse(R"([
        {"id": 205, "alarm": 1, "friendPoint": 3, "time": 4, "season": 11225, "series": 1, "seriesId": 206,
         "open": 12, "wu_id": "wu_00030010", "fileName": "rz_205.sg", "title": "夜の声", "voiceLength": 4,
         "talkString": "夜も更けてきた。"},
        {}
    ])", "list");
    // An empty object still counts as an item.
    ASSERT_EQ(list.size(), 2u);
    RoraziTalkEntry entry = RoraziTalkEntry::fromList(list, 0);
    EXPECT_EQ(entry.id, 205);
    EXPECT_EQ(entry.alarm, 1);
    EXPECT_EQ(entry.friendPoint, 3);
    EXPECT_EQ(entry.time, 4);
    EXPECT_EQ(entry.season, 11225);
    EXPECT_EQ(entry.series, 1);
    EXPECT_EQ(entry.seriesId, 206);
    EXPECT_EQ(entry.open, 12);
    EXPECT_EQ(entry.wuId, "wu_00030010");
    EXPECT_EQ(entry.fileName, "rz_205.sg");
    EXPECT_EQ(entry.title, "夜の声");
    EXPECT_EQ(entry.voiceLength, 4);
    EXPECT_EQ(entry.talkString, "夜も更けてきた。");

    RoraziTalkEntry empty = RoraziTalkEntry::fromList(list, 1);
    EXPECT_EQ(empty.id, 0);
    EXPECT_EQ(empty.fileName, "");
    // The list has two items, so index 5 gives back the caller's default of -1 instead of failing.
    EXPECT_EQ(list.getInt(5, "id", -1), -1);  // past the end
}

TEST(JsonList, TextThatIsNotAListGivesAnEmptyList)
{
    // The cases are no text, no JSON, a list cut short, three valid JSON values that are not lists
    // (one a string that looks like a list), and a list followed by more text.
    for (const char* text : {"", "not json", "[{\"id\": 1},", "{\"id\": 1}", "42", "\"[]\"", "[1, 2] trailing"}) {
        // A fresh capture for each text, so that the count of one line belongs to that text alone.
        LogCapture log;
        JsonList list = JsonList::parse(text, "crono/rorazi_talk_03.json");
        EXPECT_TRUE(list.empty()) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].find("[Error] -- JSON list unreadable: crono/rorazi_talk_03.json"), std::string::npos);
    }
}

TEST(JsonList, MembersOfTheWrongTypeReadAsTheirDefaultAndAreReportedOnce)
{
    LogCapture log;
    JsonList list = JsonList::parse(R"([
        {"id": "7", "time": 2.5, "season": true, "open": null, "alarm": 4294967296, "series": -3,
         "fileName": 12, "title": ["a"], "talkString": "ok"},
        "not an object",
        7
    ])", "bad.json");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.getInt(0, "id"), 0);
    // The default belongs to the call, not to the member: the same bad "id" gave 0 above and gives
    // 9 here.
    EXPECT_EQ(list.getInt(0, "id", 9), 9);
    EXPECT_EQ(list.getInt(0, "time"), 0);
    EXPECT_EQ(list.getInt(0, "season"), 0);
    EXPECT_EQ(list.getInt(0, "open"), 0);
    // 4294967296 is 2 to the power 32, which cut down to 32 bits would be 0 as well. The value
    // alone cannot tell a refusal from a wrap; the count of log lines below does.
    EXPECT_EQ(list.getInt(0, "alarm"), 0);   // outside int
    EXPECT_EQ(list.getInt(0, "series"), -3);  // negative integers are integers
    EXPECT_EQ(list.getString(0, "fileName"), "");
    EXPECT_EQ(list.getString(0, "title", "x"), "x");
    EXPECT_EQ(list.getString(0, "talkString"), "ok");
    EXPECT_EQ(list.getInt(1, "id"), 0);
    EXPECT_EQ(list.getString(2, "fileName"), "");
    size_t afterFirstRead = log.lines.size();
    // Seven members and two items make nine. "id" was read twice but counts once, and "series" and
    // "talkString" are good.
    EXPECT_EQ(afterFirstRead, 9u);  // id, time, season, open, alarm, fileName, title, and two non-objects

    EXPECT_EQ(list.getInt(0, "id"), 0);
    // Item 1 was already reported when its "id" was read, so asking it for another member adds no
    // line: an item that is no object is reported once as a whole.
    EXPECT_EQ(list.getInt(1, "time"), 0);
    EXPECT_EQ(log.lines.size(), afterFirstRead);
    EXPECT_NE(log.lines[0].find("bad.json item 0: \"id\" is not an integer"), std::string::npos);
}

} // namespace
