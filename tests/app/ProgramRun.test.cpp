// Whole runs of the real program, headless, steered by drive files.
#include "ProgramHarness.hpp"

#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace apptest;

namespace {
// Keeps only the texts, so a caller can stream the first one as its failure message.
std::vector<std::string> errors(const ProgramRun& run)
{
    std::vector<std::string> out;
    for (const LogLine& line : run.all("[Error]")) out.push_back(line.text);
    return out;
}

// A screenshot that is not one flat colour (something was drawn).
::testing::AssertionResult showsSomething(const fs::path& png, int width, int height)
{
    auto image = engine::Image::fromFile(png.string());
    if (!image) return ::testing::AssertionFailure() << png << " did not decode";
    if (image->width() != width || image->height() != height)
        return ::testing::AssertionFailure() << png << " is " << image->width() << "x" << image->height();
    const auto& p = image->pixels();
    // Pixels are four bytes each, and the first one is the reference, so the walk starts at byte
    // 4. Only the three colour bytes are compared: a picture that varies in its fourth byte alone
    // still counts as flat.
    for (std::size_t i = 4; i < p.size(); i += 4)
        if (p[i] != p[0] || p[i + 1] != p[1] || p[i + 2] != p[2]) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << png << " is one flat colour";
}

// The built content as links in `copy`, less some files.
std::string contentWithout(const fs::path& copy, const std::vector<std::string>& missing)
{
    // The walk reaches a directory before its contents, so the target directory exists by the time
    // a link is made inside it.
    for (const auto& entry : fs::recursive_directory_iterator(MIRAV_CONTENT_DIR)) {
        fs::path target = copy / fs::relative(entry.path(), MIRAV_CONTENT_DIR);
        if (entry.is_directory()) fs::create_directories(target);
        else fs::create_symlink(entry.path(), target);
    }
    // Removing a symbolic link removes the link and not its target, so the built content stays
    // complete for the other tests.
    for (const std::string& m : missing) fs::remove(copy / m);
    return copy.string();
}

std::string describe(const ProgramRun& run)
{
    std::string text = "exit " + std::to_string(run.exitStatus) + "\nstderr: " + run.errorOutput + "\nlog tail:\n";
    // Starts at the last 25 lines: a log of 30 lines is printed from index 5. The comparison comes
    // first because the sizes are unsigned, and subtracting 25 from a shorter log would wrap
    // round.
    std::size_t from = run.log.size() > 25 ? run.log.size() - 25 : 0;
    for (std::size_t i = from; i < run.log.size(); ++i)
        text += "#" + std::to_string(run.log[i].frame) + " " + run.log[i].text + "\n";
    return text;
}
} // namespace

TEST(ProgramStart, LoadingStepsLogInOrderEachInItsOwnFrameThenTheLogoRouteOpens)
{
    fs::path dir = scratch("startup");
    ProgramRun run = runMirav(dir, {"--drive", fixture("startup.drive"), "--screenshot", "last.png"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);

    // inOrder gives one index into run.log for each text, in the order listed here, so position k
    // in this list is also the k used below. The texts must match what the program logs, odd
    // spellings included.
    auto at = run.inOrder({"NativeLauncher::getResourceDirectory() = " + std::string(MIRAV_CONTENT_DIR) + "/",
                           "[Load] Start", "[Load] GameData", "[Load] RederErave DB", "[Load] Shader",
                           "[Load] Font", "[Load] End", "RootScene::nextSene() - request -1, load false",
                           "LogoScene::init() - END", "LogoScene - logo 1: in/logo/orv_logo.pg"});
    ASSERT_TRUE(at) << describe(run);
    auto frame = [&](std::size_t k) { return run.log[(*at)[k]].frame; };
    EXPECT_EQ(frame(1), frame(2));   // "Start" and "GameData" belong to step 0
    // k runs from 2 to 5 and compares neighbours: GameData before RederErave DB, then Shader, Font
    // and End, each in a later frame than the one before.
    for (std::size_t k = 2; k < 6; ++k) EXPECT_LT(frame(k), frame(k + 1)) << run.log[(*at)[k + 1]].text;
    // No SD card on the desktop: one search directory.
    EXPECT_FALSE(run.find("getResourceDirectoryForSD"));
    // The streamed front() is evaluated only when the expectation fails, which means the list has
    // an entry, so it is not called on an empty vector.
    EXPECT_TRUE(errors(run).empty()) << errors(run).front();

    EXPECT_TRUE(showsSomething(dir / "first-screen.png", 1280, 720));
    EXPECT_TRUE(showsSomething(dir / "last.png", 1280, 720));
    EXPECT_NE(run.output.find("screenshot: " + (dir / "last.png").string()), std::string::npos) << run.output;
}

TEST(ProgramStart, FirstRequestOptionsSkipTheLogos)
{
    struct Case {
        std::vector<std::string> args;
        const char* screen;
    };
    const Case cases[] = {
        {{"--load", "-1"}, "EventScene::initEvent() - START (load -1)"},
        {{"--load", "12"}, "EventScene::initEvent() - START (load 12)"},
        {{"--load", "300"}, "EventScene::initEvent() - START (load 300)"},
        {{"--voice-clock"}, "RoraziTalkSettingListScreen::init() - END"},
    };
    for (const Case& c : cases) {
        fs::path dir = scratch("first-request");
        // The drive file waits for the expected screen's log line before it quits. If that screen
        // does not open, the run ends with a failing exit status instead of quitting normally.
        std::string drive = writeDrive(dir, "until " + std::string(c.screen) + "\nwait 40\nquit\n");
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--drive", drive});
        ProgramRun run = runMirav(dir, args);
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        EXPECT_TRUE(run.find(c.screen)) << c.screen << "\n" << describe(run);
        EXPECT_FALSE(run.find("LogoScene::init()")) << c.screen;
    }
}

TEST(ProgramStart, ContextLossRebuildsBothProgramsAndPostsTheForegroundEvent)
{
    fs::path dir = scratch("context-loss");
    ProgramRun run = runMirav(dir, {"--drive", fixture("startup.drive"), "--context-loss-at", "45",
                                    "--screenshot", "after.png"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({"[Load] Shader", "[Host] GL context lost at frame 45", "nativeInit: GL context recreated",
                           "sepia added", "normal added", "[Host] event_come_to_foreground",
                           "LogoScene - logo 1:"});
    ASSERT_TRUE(at) << describe(run);
    // Position 3 is "sepia added" and position 5 the foreground event. Equal frame numbers mean
    // that the rebuild and the event fall within one frame.
    EXPECT_EQ(run.log[(*at)[3]].frame, run.log[(*at)[5]].frame);   // all before the next frame draws
    EXPECT_TRUE(errors(run).empty()) << errors(run).front();
    EXPECT_TRUE(showsSomething(dir / "after.png", 1280, 720));
}

TEST(ProgramStart, BackgroundAndForegroundStopAndRestartTheLoop)
{
    fs::path dir = scratch("background");
    ProgramRun run = runMirav(dir, {"--drive", fixture("background.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({"enter background", "enter foreground", "LogoScene - logo 3:"});
    ASSERT_TRUE(at) << describe(run);
    // While in the background the director runs no frame.
    EXPECT_EQ(run.log[(*at)[0]].frame, run.log[(*at)[1]].frame);
}

TEST(ProgramStart, BadInputStopsWithAMessageAndAnExitStatusNeverACrash)
{
    fs::path base = scratch("bad-input");
    // Each copy lacks one file, so each run can fail for one reason only. They sit in separate
    // directories because contentWithout links the whole content into its target.
    std::string noFont = contentWithout(base / "no-font", {"testFont.fnt"});
    std::string noShader = contentWithout(base / "no-shader", {"shaders/sepia.fsh"});
    std::string noFontPage = contentWithout(base / "no-font-page", {"testFont.png"});
    fs::create_directories(base / "drives");
    std::string malformed = writeDrive(base / "drives", "wait 3\ntapp 10 10\n");
    // writeDrive is given a directory but no file name, so the first file is moved to its own name
    // before the second call writes to the same directory.
    fs::rename(malformed, base / "drives/malformed.drive");
    std::string timeout = writeDrive(base / "drives", "# nothing will say this\n\nuntil no such line 30\n");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"--content", "/nonexistent/mirav-content"}, 1, "cannot read the resource directory /nonexistent/mirav-content"},
        {{"--content", noFont}, 1, "has no readable testFont.fnt"},
        {{"--content", noShader}, 1, "has no readable shaders/sepia.fsh"},
        {{"--content", noFontPage}, 1, "testFont.png is missing"},
        {{"--drive", (base / "drives/malformed.drive").string()}, 3,
         (base / "drives/malformed.drive").string() + ":2: unknown command 'tapp'"},
        {{"--drive", timeout}, 3, timeout + ":3: until \"no such line\": no log line contained it within 30 frames"},
        {{"--drive", (base / "drives/missing.drive").string()}, 3, "cannot read the drive file"},
        {{"--frames", "lots"}, 2, "option --frames: 'lots'"},
        {{"--clock", "tomorrow"}, 2, "option --clock"},
    };
    for (const Case& c : cases) {
        ProgramRun run = runMirav(base, c.args);
        // A crash is checked apart from the status, so that a run ended by a signal is reported as
        // such and not just as a wrong number.
        EXPECT_FALSE(run.crashed) << c.message;
        EXPECT_EQ(run.exitStatus, c.status) << c.message << "\n" << describe(run);
        EXPECT_NE(run.errorOutput.find(c.message), std::string::npos) << c.message << "\n" << run.errorOutput;
    }
}

TEST(ProgramStart, TheConsoleShowsOnlyErrorsUnlessVerboseWhileTheLogFileAndUntilSeeEveryLine)
{
    fs::path base = scratch("console");
    // A missing loading background is an error the game goes on after.
    std::string content = contentWithout(base / "content", {"bg/bg_pt00.pg"});
    std::string drive = writeDrive(base, "until [Load] Start\nuntil [Load] End\nquit\n");
    // The same content and drive file run twice, so the flag is the only difference between the
    // two consoles.
    for (bool verbose : {false, true}) {
        std::vector<std::string> args = {"--content", content, "--drive", drive};
        if (verbose) args.push_back("--verbose");
        ProgramRun run = runMirav(base, args);
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        EXPECT_TRUE(run.find("[Load] Start") && run.find("[Drive] ")) << describe(run);
        EXPECT_NE(run.errorOutput.find("[Error] -- loading background not loaded"), std::string::npos)
            << run.errorOutput;
        // Comparing "was found" with the flag covers both directions in one line: the text must be
        // absent in the quiet run and present in the verbose one.
        EXPECT_EQ(run.errorOutput.find("[Load] Start") != std::string::npos, verbose) << run.errorOutput;
        EXPECT_EQ(run.errorOutput.find("[Drive] ") != std::string::npos, verbose) << run.errorOutput;
    }
}

TEST(ProgramStart, AProgramMessageReachesTheConsoleOnceAndTheLogAsAnError)
{
    fs::path dir = scratch("message-once");
    std::string drive = writeDrive(dir, "until no such line 5\n");
    ProgramRun run = runMirav(dir, {"--drive", drive});
    ASSERT_EQ(run.exitStatus, 3) << describe(run);
    const std::string message = drive + ":1: until \"no such line\": no log line contained it within 5 frames";
    // The whole error output is compared, not searched, because a search would also pass if the
    // message were printed twice or followed by other lines.
    EXPECT_EQ(run.errorOutput, "mirav: drive file stopped: " + message + "\n");
    EXPECT_TRUE(run.find("[Error] -- drive file stopped: " + message)) << describe(run);
}
