#include "engine/resources/FileUtils.hpp"
#include "support/ProcessDirectory.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(FileUtils, SearchPathsResolveInOrderAndRefuseClimbingNames)
{
    fs::path root = miravtest::freshDirectory("search");
    fs::create_directories(root / "a/story");
    fs::create_directories(root / "b/story");
    std::ofstream(root / "a/story/x.tg") << "first";
    std::ofstream(root / "b/story/x.tg") << "second";
    std::ofstream(root / "b/story/y.tg") << "only b";
    std::ofstream(root / "secret.txt") << "outside";

    auto& files = engine::FileUtils::shared();
    files.setSearchPaths({(root / "a").string(), (root / "b").string()});
    EXPECT_EQ(files.readText("story/x.tg").value_or(""), "first");
    EXPECT_EQ(files.readText("story/y.tg").value_or(""), "only b");
    EXPECT_FALSE(files.readText("story/none.tg"));
    EXPECT_FALSE(files.readText("../secret.txt"));
    EXPECT_FALSE(files.readText("story/../../secret.txt"));
    EXPECT_TRUE(files.isFileExist((root / "secret.txt").string()));  // absolute names are the caller's
}

TEST(FileUtils, FailedAtomicWriteKeepsTheOldFile)
{
    fs::path root = miravtest::freshDirectory("atomic");
    auto& files = engine::FileUtils::shared();
    files.setWritablePath(root.string());
    ASSERT_TRUE(files.writeFileAtomically("save.plist", "old"));
    EXPECT_EQ(files.readText((root / "save.plist").string()).value_or(""), "old");
    // The temporary name is taken by a directory, so the write cannot even start.
    fs::create_directories(root / "save.plist.tmp");
    EXPECT_FALSE(files.writeFileAtomically("save.plist", "new"));
    EXPECT_EQ(files.readText((root / "save.plist").string()).value_or(""), "old");
}
