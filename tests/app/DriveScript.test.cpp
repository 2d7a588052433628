/*
 * Feeds script text to parseDriveScript and checks both outcomes: a command list whose entries
 * carry their arguments and source line, or no script and an error that starts with file and line.
 * Blank lines and comments yield no command but still count as lines, so a command's index and its
 * line number drift apart.
 */
#include "main/DriveScript.hpp"

#include <gtest/gtest.h>

TEST(DriveScript, ParsesEveryCommandWithItsLineNumber)
{
    // The 24 lines hold one comment and one blank line, which leaves 22 commands. The indented tap
    // and the carriage return after "swipe left" check that stray white space around a command
    // does no harm.
    const char* text =
        "# start the game\n"
        "wait 30\n"
        "\n"
        "  tap 240 135.5\n"
        "swipe left\r\n"
        "key back\n"
        "key menu\n"
        "type 山吹 さやね\n"
        "shot out/first screen.png\n"
        "until [Load] End\n"
        "until RootScene 120\n"
        "until wait for 3 things\n"
        "type\n"
        "background\n"
        "foreground\n"
        "quit\n"
        "hover 12.5 300\n"
        "key up\n"
        "key down\n"
        "key left\n"
        "key right\n"
        "key enter\n"
        "alarm stop\n"
        "alarm snooze\n";
    auto r = parseDriveScript(text, "t.drive");
    ASSERT_TRUE(r.script) << r.error;
    const auto& c = r.script->commands;
    ASSERT_EQ(c.size(), 22u);
    EXPECT_EQ(c[20].kind, DriveCommandKind::Alarm);
    EXPECT_FALSE(c[20].snooze);
    EXPECT_TRUE(c[21].snooze);

    EXPECT_EQ(c[0].kind, DriveCommandKind::Wait);
    EXPECT_EQ(c[0].frames, 30);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, DriveCommandKind::Tap);
    EXPECT_FLOAT_EQ(c[1].x, 240);
    EXPECT_FLOAT_EQ(c[1].y, 135.5f);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].swipe, DriveSwipe::Left);
    EXPECT_EQ(c[3].key, DriveKey::Back);
    EXPECT_EQ(c[4].key, DriveKey::Menu);
    EXPECT_EQ(c[5].text, "山吹 さやね");
    EXPECT_EQ(c[6].text, "out/first screen.png");
    EXPECT_EQ(c[7].text, "[Load] End");
    // Without a trailing number the default limit applies; the next until gives its own, 120,
    // which is taken off the text.
    EXPECT_EQ(c[7].frames, kDriveUntilDefaultFrames);
    EXPECT_EQ(c[8].text, "RootScene");
    EXPECT_EQ(c[8].frames, 120);
    // Only a trailing whole number is a limit; a number inside the text stays text.
    EXPECT_EQ(c[9].text, "wait for 3 things");
    EXPECT_EQ(c[10].kind, DriveCommandKind::Type);
    // A bare "type" is valid and enters an empty text, whereas a bare "shot" or "until" is an
    // error in the test below.
    EXPECT_EQ(c[10].text, "");
    EXPECT_EQ(c[11].kind, DriveCommandKind::Background);
    EXPECT_EQ(c[12].kind, DriveCommandKind::Foreground);
    EXPECT_EQ(c[13].kind, DriveCommandKind::Quit);
    EXPECT_EQ(c[13].line, 16);
    EXPECT_EQ(c[14].kind, DriveCommandKind::Hover);
    EXPECT_FLOAT_EQ(c[14].x, 12.5f);
    EXPECT_FLOAT_EQ(c[14].y, 300);
    const DriveKey keys[] = {DriveKey::Up, DriveKey::Down, DriveKey::Left, DriveKey::Right, DriveKey::Enter};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(c[15 + i].kind, DriveCommandKind::Key);
        EXPECT_EQ(c[15 + i].key, keys[i]);
    }
}

TEST(DriveScript, MalformedLineIsReportedWithFileAndLine)
{
    // Covers missing and surplus arguments, negative, non-numeric and "nan" values, zero frame
    // counts for hold and drag, unknown words and wrong letter case, since commands and key names
    // are case-sensitive.
    const char* cases[] = {
        "wait",        "wait -1",     "wait ten",   "wait 1 2",    "tap 10",   "tap 10 y",
        "tap 1 2 3",   "tap nan 3",   "swipe",      "swipe sideways", "key home", "key",
        "shot",        "until",       "until   ",   "quit now",    "tapp 1 2", "Wait 3",     "background 2",
        "hover 10",    "hover x 2",   "key Enter",  "key up down", "rightclick 5", "rightclick a b",
        "hold 1 2",    "hold 1 2 0",  "hold 1 2 x", "hold 1 2 3 4", "drag 1 2 3 4", "drag 1 2 3 4 0",
        "drag 1 2 3 y 5", "drag 1 2 3 4 5 6", "alarm", "alarm ring", "alarm stop now",
    };
    for (const char* bad : cases) {
        std::string text = std::string("wait 1\n# fine so far\n") + bad + "\nquit\n";
        auto r = parseDriveScript(text, "bad.drive");
        EXPECT_FALSE(r.script) << bad;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.error.rfind("bad.drive:3: ", 0), 0u) << bad << " -> " << r.error;
    }
}

TEST(DriveScript, EmptyAndCommentOnlyFilesHaveNoCommands)
{
    for (const char* text : {"", "\n\n", "# nothing\n   # still nothing"}) {
        auto r = parseDriveScript(text, "e.drive");
        // A file without commands is a valid empty script, not a parse failure.
        ASSERT_TRUE(r.script);
        EXPECT_TRUE(r.script->commands.empty());
    }
}
