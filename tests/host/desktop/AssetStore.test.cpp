// Packaged assets come from scripts and save files: only paths inside the resource directories
// are read, the main directory before the second one.
#include "host/desktop/AssetStore.hpp"
#include "support/TestAssets.hpp"

#include <gtest/gtest.h>

namespace {

TEST(AssetStore, RefusesPathsThatLeaveTheResourceDirectories)
{
    struct Case {
        std::string path;
        bool accepted;
    };
    // A path is refused when it is empty, absolute, has ".." as a whole component or contains a
    // zero byte. Two dots inside a longer name are fine, as in "a..b.tg". The explicit length 6
    // keeps the zero byte and the "b" after it in the last string.
    const Case cases[] = {{"bg/bg_001.pg", true},       {"story/a..b.tg", true},   {"..hidden/x.pg", true},
                          {"", false},                  {"/etc/passwd", false},    {"../x.pg", false},
                          {"bg/../../x.pg", false},     {"bg/..", false},          {"..", false},
                          {std::string("bg/a\0b", 6), false}};
    for (const Case& c : cases) EXPECT_EQ(host::AssetStore::isAcceptablePath(c.path), c.accepted) << c.path;
}

TEST(AssetStore, ReadsFromTheFirstDirectoryHoldingTheFileAndLogsWhatItRefuses)
{
    hosttest::LogRecorder log;
    hosttest::ScratchDir main, sd, outside;
    hosttest::writeText(main.path() / "other/a.tg", "main");
    hosttest::writeText(sd.path() / "other/a.tg", "sd");
    hosttest::writeText(sd.path() / "other/b.tg", "only sd");
    hosttest::writeText(outside.path() / "secret.tg", "secret");
    host::AssetStore store;
    // The order of the roots is the order of the search: a.tg lies in both and comes from main,
    // while b.tg is found in the second.
    store.setRoots({main.path().string(), sd.str()});

    EXPECT_EQ(store.readText("other/a.tg", "test"), "main");
    EXPECT_EQ(store.readText("other/b.tg", "test"), "only sd");
    EXPECT_EQ(store.readText("other/none.tg", "test"), std::nullopt);
    EXPECT_TRUE(log.has("asset not found: other/none.tg"));

    std::string climb = "../" + outside.path().filename().string() + "/secret.tg";
    EXPECT_EQ(store.readText(climb, "test"), std::nullopt);
    EXPECT_EQ(store.readText((outside.path() / "secret.tg").string(), "test"), std::nullopt);
    // The missing file above logged a different message, so this counts just the climbing path and
    // the absolute one.
    EXPECT_EQ(log.count("asset path refused"), 2);
    // A directory is not an asset.
    EXPECT_EQ(store.readBytes("other", "test"), std::nullopt);
}

} // namespace
