/*
 * Checks how a command line becomes program options. Each test hands an argument list to
 * parseProgramOptions, mostly through a small wrapper that adds fixed defaults, and then looks at
 * the filled options or at the error text. A refused command line leaves r.options empty and puts
 * the reason in r.error, so tests assert on r.options before reading fields.
 */
#include "main/Options.hpp"

#include <gtest/gtest.h>

namespace {
const OptionDefaults kDefaults{"/built/content", "/home/p/.local/share/mirav"};

OptionsResult parse(const std::vector<std::string>& args) { return parseProgramOptions(args, kDefaults); }
} // namespace

TEST(ProgramOptions, EveryOptionReachesItsField)
{
    // Both ways to give a value appear here: joined with "=" and as the following argument. The
    // seed is 2^32 - 1, the largest 32-bit unsigned number, which a signed int could not hold.
    auto r = parse({"--content", "/c", "--data-dir=/d", "--headless", "--frames", "120",
                    "--screenshot", "out.png", "--drive", "a.drive", "--seed", "4294967295",
                    "--log", "run.log", "--size", "640x360", "--context-loss-at", "30",
                    "--load", "300", "--clock", "2026-04-01 07:30", "--verbose"});
    ASSERT_TRUE(r.options) << r.error;
    const ProgramOptions& o = *r.options;
    EXPECT_EQ(o.contentDir, "/c");
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_EQ(o.drivePath, "a.drive");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.logPath, "run.log");
    EXPECT_EQ(o.width, 640);
    EXPECT_EQ(o.height, 360);
    EXPECT_EQ(o.contextLossAt, 30);
    EXPECT_EQ(o.loadNumber, 300);
    EXPECT_EQ(o.clock, "2026-04-01 07:30");
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(o.voiceClock);
    EXPECT_FALSE(o.showHelp);
    EXPECT_TRUE(parse({"-h"}).options->showHelp);
    EXPECT_TRUE(parse({"--help"}).options->showHelp);
}

TEST(ProgramOptions, DefaultsComeFromTheCallerAndTheEnvironment)
{
    auto r = parse({});
    ASSERT_TRUE(r.options);
    EXPECT_EQ(r.options->contentDir, "/built/content");
    EXPECT_EQ(r.options->dataDir, "/home/p/.local/share/mirav");
    EXPECT_EQ(r.options->width, 1280);
    EXPECT_EQ(r.options->height, 720);
    EXPECT_FALSE(r.options->headless);
    EXPECT_FALSE(r.options->loadNumber);

    EXPECT_EQ(defaultDataDirectory("/x/data", "/home/p"), "/x/data/mirav");
    EXPECT_EQ(defaultDataDirectory(nullptr, "/home/p"), "/home/p/.local/share/mirav");
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    EXPECT_EQ(defaultDataDirectory("rel", "/home/p"), "/home/p/.local/share/mirav");
    // With neither variable there is no directory to offer. The line below shows the result: an
    // empty data directory with no --data-dir to replace it makes the parse fail.
    EXPECT_EQ(defaultDataDirectory(nullptr, nullptr), "");
    EXPECT_FALSE(parseProgramOptions({}, {"/c", ""}).options);
}

TEST(ProgramOptions, LoadNumberCoversNewGameSlotsAndReplays)
{
    // -1 starts with a dash, yet it must be taken as the value of --load and not as another
    // option.
    for (int n : {-1, 0, 49, 98, 99, 100, 206, 300, 389}) {
        auto r = parse({"--load", std::to_string(n)});
        ASSERT_TRUE(r.options) << n << ": " << r.error;
        EXPECT_EQ(r.options->loadNumber, n);
    }
}

TEST(ProgramOptions, MalformedInputIsRefusedWithTheOptionNamed)
{
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // The seed 4294967296 is one past the largest accepted value. "0x720" splits at the x into
    // width 0 and height 720, so it fails for its zero width. In the last case each option is
    // valid alone and only the pair is refused, with the error naming the second.
    const Case cases[] = {
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--size", "1280"}, "--size"},
        {{"--size", "0x720"}, "--size"},
        {{"--size", "1280x"}, "--size"},
        {{"--size", "axb"}, "--size"},
        {{"--load", "-2"}, "--load"},
        {{"--load", "x"}, "--load"},
        {{"--context-loss-at", "0"}, "--context-loss-at"},
        {{"--content", ""}, "--content"},
        {{"--headless=yes"}, "--headless"},
        {{"--verbose=1"}, "--verbose"},
        {{"--bogus"}, "--bogus"},
        {{"--load", "5", "--voice-clock"}, "--voice-clock"},
    };
    for (const Case& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.options) << c.args[0];
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}
