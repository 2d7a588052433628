#include "main/DriveRunner.hpp"

#include "engine/base/Log.hpp"

#include <gtest/gtest.h>

namespace {

// Records what the runner asked for, stamped with the frame it happened in.
struct Recorder : DriveActions {
    long frame = 0;
    std::vector<std::string> events;
    bool textEntryOpen = true;
    bool canWrite = true;

    void add(const std::string& what) { events.push_back(std::to_string(frame) + " " + what); }
    static std::string at(engine::Vec2 p)
    {
        char b[48];
        std::snprintf(b, sizeof b, "%.0f,%.0f", p.x, p.y);
        return b;
    }
    void touchBegan(engine::Vec2 p) override { add("down " + at(p)); }
    void touchMoved(engine::Vec2 p) override { add("move " + at(p)); }
    void touchEnded(engine::Vec2 p) override { add("up " + at(p)); }
    void hover(engine::Vec2 p) override { add("hover " + at(p)); }
    void rightClick(engine::Vec2 p) override { add("rightclick " + at(p)); }
    void key(DriveKey k) override { add(driveKeyName(k)); }
    void background(bool entering) override { add(entering ? "background" : "foreground"); }
    void alarm(bool snooze) override { add(snooze ? "alarm snooze" : "alarm stop"); }
    bool typeText(const std::string& text, std::string& whyNot) override
    {
        if (!textEntryOpen) {
            whyNot = "no text entry is open";
            return false;
        }
        add("type " + text);
        return true;
    }
    bool screenshot(const std::string& path, std::string& whyNot) override
    {
        if (!canWrite) {
            whyNot = "cannot write";
            return false;
        }
        add("shot " + path);
        return true;
    }
    engine::Size visibleSize() const override { return {480, 270}; }
};

DriveScript script(const char* text)
{
    auto r = parseDriveScript(text, "t.drive");
    EXPECT_TRUE(r.script) << r.error;
    return r.script ? *r.script : DriveScript{};
}

// Runs frames until the runner stops (or a bound), calling `each` after every frame as the
// program's frame would run.
DriveStatus run(DriveRunner& runner, Recorder& rec, long maxFrames,
                const std::function<void(long)>& each = {})
{
    DriveStatus status = DriveStatus::Running;
    for (rec.frame = 0; rec.frame < maxFrames; ++rec.frame) {
        status = runner.beginFrame(rec);
        if (status != DriveStatus::Running) break;
        if (each) each(rec.frame);
    }
    return status;
}

struct QuietLog : ::testing::Test {
    void SetUp() override { engine::logging::setQuiet(true); }
    void TearDown() override { engine::logging::setQuiet(false); }
};
using DriveRunnerTest = QuietLog;

} // namespace

TEST_F(DriveRunnerTest, CommandsTakeTheirFramesInOrder)
{
    DriveRunner runner(script("wait 3\ntap 10 20\nshot a.png\nkey back\nswipe left\nwait 0\n"
                              "type hi\nshot b.png\nkey menu\nbackground\nforeground\nhover 30 40\nkey enter\n"
                              "rightclick 50 60\n"));
    Recorder rec;
    EXPECT_EQ(run(runner, rec, 100), DriveStatus::Finished);
    const std::vector<std::string> expected = {
        "3 down 10,20", "4 up 10,20",
        // the shot takes no frame: it sees what frame 4 drew, before the next input
        "5 shot a.png", "5 back",
        // swipe left across 40% of the width through the centre, six frames
        "6 down 336,135", "7 move 298,135", "8 move 259,135", "9 move 221,135",
        "10 move 182,135", "11 move 144,135", "11 up 144,135",
        "12 type hi", "13 shot b.png", "13 menu", "14 background", "15 foreground", "16 hover 30,40",
        "17 enter", "18 rightclick 50,60"};
    EXPECT_EQ(rec.events, expected);
    EXPECT_EQ(rec.frame, 19);   // the frame on which the runner found nothing left
}

TEST_F(DriveRunnerTest, AHeldFingerStaysStillAndADragMovesEvenlyThenLifts)
{
    DriveRunner runner(script("hold 100 50 3\ndrag 10 20 40 80 3\nwait 1\n"));
    Recorder rec;
    EXPECT_EQ(run(runner, rec, 100), DriveStatus::Finished);
    const std::vector<std::string> expected = {
        // three frames of a finger that does not move, lifted on the fourth
        "0 down 100,50", "3 up 100,50",
        // three even steps to the end point, lifted there on the frame after the last
        "4 down 10,20", "5 move 20,40", "6 move 30,60", "7 move 40,80", "8 up 40,80"};
    EXPECT_EQ(rec.events, expected);
    EXPECT_EQ(rec.frame, 10);
}

TEST_F(DriveRunnerTest, UntilSeesLinesLoggedSinceThePreviousMatchAndConsumesThem)
{
    DriveRunner runner(script("until Alpha\nwait 5\nuntil Alpha\ntap 1 1\nuntil Beta\nquit\n"));
    Recorder rec;
    engine::log("before any frame: Alpha");   // start-up lines count for the first until
    auto status = run(runner, rec, 100, [&](long frame) {
        if (frame == 2) engine::log("Alpha again, logged during the wait");
        if (frame == 12) engine::log("Beta");
    });
    EXPECT_EQ(status, DriveStatus::Quit);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"5 down 1,1", "6 up 1,1"}));
    EXPECT_EQ(rec.frame, 13);   // Beta logged during frame 12 is seen at the start of 13
}

TEST_F(DriveRunnerTest, FailuresStopTheRunAndNameTheLine)
{
    struct Case {
        const char* text;
        bool entryOpen, canWrite;
        const char* failure;
        long stopFrame;
    };
    const Case cases[] = {
        // until N allows N frames to pass, then fails
        {"wait 1\n\nuntil Gamma 4\nquit\n", true, true,
         "t.drive:3: until \"Gamma\": no log line contained it within 4 frames", 5},
        {"type abc\n", false, true, "t.drive:1: type: no text entry is open", 0},
        {"wait 2\nshot x.png\n", true, false, "t.drive:2: shot x.png: cannot write", 2},
    };
    for (const Case& c : cases) {
        DriveRunner runner(script(c.text));
        Recorder rec;
        rec.textEntryOpen = c.entryOpen;
        rec.canWrite = c.canWrite;
        engine::log("Gamm, gamma");   // a part of the text, or another case, is no match
        EXPECT_EQ(run(runner, rec, 100), DriveStatus::Failed) << c.text;
        EXPECT_EQ(runner.failure(), c.failure);
        EXPECT_EQ(rec.frame, c.stopFrame) << c.text;
        // once stopped it stays stopped and does nothing more
        EXPECT_EQ(runner.beginFrame(rec), DriveStatus::Failed);
    }
}
