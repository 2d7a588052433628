/*
 * Exercises name lookup over search paths and whole-file replacement, each test in a directory of
 * its own. Lookup tests place files with telling contents, so the text read back shows which file
 * was chosen. Write tests check three things afterwards: the target's contents, its neighbours,
 * and that no temporary file is left. The FileUtils object is shared, so each test first sets the
 * paths it relies on.
 */
#include "engine/resources/FileUtils.hpp"
#include "support/FileLimits.hpp"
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
    // The same name exists in both directories with different text, while y.tg exists only in the
    // second. The unnamed streams close at the end of each statement, so the contents are on disk
    // before the first read.
    std::ofstream(root / "a/story/x.tg") << "first";
    std::ofstream(root / "b/story/x.tg") << "second";
    std::ofstream(root / "b/story/y.tg") << "only b";
    // Lies one level above both search directories, exactly where the two climbing names below
    // would lead.
    std::ofstream(root / "secret.txt") << "outside";

    auto& files = engine::FileUtils::shared();
    files.setSearchPaths({(root / "a").string(), (root / "b").string()});
    EXPECT_EQ(files.readText("story/x.tg").value_or(""), "first");
    EXPECT_EQ(files.readText("story/y.tg").value_or(""), "only b");
    EXPECT_FALSE(files.readText("story/none.tg"));
    EXPECT_FALSE(files.readText("../secret.txt"));
    // Starts with a directory that exists, so checking only the beginning of a name would not be
    // enough.
    EXPECT_FALSE(files.readText("story/../../secret.txt"));
    EXPECT_TRUE(files.isFileExist((root / "secret.txt").string()));  // absolute names are the caller's

    // A relative resource directory: the path a lookup returns reads as it is.
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before any check can
    // fail.
    fs::current_path(root);
    files.setSearchPaths({"b"});
    const std::string found = files.fullPathForFilename("story/y.tg");
    fs::current_path(before);
    // Read from a different working directory than the lookup ran in. A result such as
    // "b/story/y.tg" would no longer be found, so the lookup has to return a full path.
    EXPECT_EQ(files.readText(found).value_or(""), "only b") << found;
}

TEST(FileUtils, FailedAtomicWriteKeepsTheOldFile)
{
    fs::path root = miravtest::freshDirectory("atomic");
    auto& files = engine::FileUtils::shared();
    files.setWritablePath(root.string());
    ASSERT_TRUE(files.writeFileAtomically("save.plist", "old"));
    EXPECT_EQ(files.readText((root / "save.plist").string()).value_or(""), "old");
    {
        // The new text has 16 characters, so a limit of 4 bytes fails the write after it has
        // begun. The inner block confines the limit to this one write.
        miravtest::FileSizeLimit limit(4);  // the write stops halfway
        EXPECT_FALSE(files.writeFileAtomically("save.plist", "the new contents"));
    }
    // The old text survives only if the new one is written elsewhere and takes the target's name
    // once complete.
    EXPECT_EQ(files.readText((root / "save.plist").string()).value_or(""), "old");
    // A failed write must also clear away its own partial file.
    EXPECT_TRUE(miravtest::temporariesOf(root / "save.plist").empty());
}

// Regression: the temporary name was fixed ("NAME.tmp") and opened with truncation, so a link
// planted there made the next save overwrite whatever it pointed to.
TEST(FileUtils, AtomicWriteNeverFollowsALinkBesideTheTarget)
{
    fs::path root = miravtest::freshDirectory("planted");
    fs::create_directories(root / "data");
    std::ofstream(root / "victim") << "precious";
    fs::create_symlink(root / "victim", root / "data" / "savedata098.plist.tmp");
    auto& files = engine::FileUtils::shared();
    files.setWritablePath((root / "data").string());

    // The save has to succeed although the plain temporary name is already taken.
    ASSERT_TRUE(files.writeFileAtomically("savedata098.plist", "the save"));
    EXPECT_EQ(files.readText((root / "victim").string()).value_or(""), "precious");
    EXPECT_EQ(files.readText((root / "data" / "savedata098.plist").string()).value_or(""), "the save");
    // The link is still a link, so the write neither went through it nor replaced it.
    EXPECT_TRUE(fs::is_symlink(root / "data" / "savedata098.plist.tmp"));
    EXPECT_TRUE(miravtest::temporariesOf(root / "data" / "savedata098.plist").empty());
}
