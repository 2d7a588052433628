/*
 * Runs the shared defaults store against real files in fresh directories: values written by flush
 * come back after reload, a file that does not parse is set aside, and a path that is not a file
 * is not written over. The store is one object for the whole process, so each test starts by
 * giving it its own path and ends by setting the path to an empty string. In the failure tests a
 * log listener is attached before setFilePath, so lines logged while loading are caught.
 */
#include "engine/resources/UserDefaults.hpp"

#include "engine/base/Log.hpp"
#include "support/ProcessDirectory.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {
fs::path freshFile(const char* name)
{
    return miravtest::freshDirectory(name) / "userdefaults.plist";
}

std::string readAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
} // namespace

TEST(UserDefaults, ValuesSurviveFlushAndReload)
{
    auto& defaults = engine::UserDefaults::shared();
    fs::path file = freshFile("defaults-roundtrip");
    defaults.setFilePath(file.string());

    // There is no file at the fresh path yet, so each getter returns its fallback; 7 and "NON"
    // could not be mistaken for a zero or empty result.
    EXPECT_FALSE(defaults.getBool("ClearPrologue", false));
    EXPECT_EQ(defaults.getInteger("TalkMainCharacter", 7), 7);
    EXPECT_EQ(defaults.getString("TalkPlayCountDaylyKey", "NON"), "NON");
    EXPECT_FLOAT_EQ(defaults.getFloat("VoicFriendPointKey00", 0.0f), 0.0f);

    defaults.setBool("ClearPrologue", true);
    defaults.setInteger("TalkMainCharacter", 3);
    defaults.setFloat("VoicFriendPointKey00", 5.8f);
    defaults.setString("VoicLastLoginKey00", "2026/01/02 03:04:05");
    // Set and removed before the flush, so the key must be missing after the reload as well.
    defaults.setString("gone", "x");
    defaults.removeKey("gone");
    ASSERT_TRUE(defaults.flush());

    defaults.reload();
    EXPECT_TRUE(defaults.getBool("ClearPrologue", false));
    EXPECT_EQ(defaults.getInteger("TalkMainCharacter", 7), 3);
    // 5.8 has no exact binary form, so the stored value must keep enough digits to come back as
    // the same float.
    EXPECT_EQ(defaults.getFloat("VoicFriendPointKey00", 0.0f), 5.8f);  // exact, not merely close
    EXPECT_EQ(defaults.getString("VoicLastLoginKey00"), "2026/01/02 03:04:05");
    EXPECT_FALSE(defaults.hasKey("gone"));

    // Unflushed changes are not on disk.
    defaults.setInteger("TalkMainCharacter", 5);
    defaults.reload();
    EXPECT_EQ(defaults.getInteger("TalkMainCharacter", 7), 3);
    defaults.setFilePath("");
}

TEST(UserDefaults, CorruptFileIsKeptAsideAndDefaultsAreUsed)
{
    auto& defaults = engine::UserDefaults::shared();
    fs::path file = freshFile("defaults-corrupt");
    // Cut inside a closing tag, after a readable key and value: getBool must still give the
    // fallback false, not the "true" before the cut.
    const std::string broken = "<plist><dict><key>ClearPrologue</key><string>true</str";
    std::ofstream(file) << broken;

    std::vector<std::string> lines;
    int listener = engine::logging::addListener([&](const std::string& line) { lines.push_back(line); });
    defaults.setFilePath(file.string());
    EXPECT_FALSE(defaults.getBool("ClearPrologue", false));
    engine::logging::removeListener(listener);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("userdefaults.plist.corrupt"), std::string::npos) << lines[0];
    fs::path kept = file.string() + ".corrupt";
    EXPECT_EQ(readAll(kept), broken);

    defaults.setInteger("TalkMainCharacter", 2);
    ASSERT_TRUE(defaults.flush());
    EXPECT_EQ(readAll(kept), broken);  // the next flush leaves the kept copy alone
    defaults.reload();
    EXPECT_EQ(defaults.getInteger("TalkMainCharacter", 7), 2);
    defaults.setFilePath("");
}

TEST(UserDefaults, AFileThatCannotBeReadNorMovedIsNeverFlushedOver)
{
    auto& defaults = engine::UserDefaults::shared();
    fs::path file = freshFile("defaults-held");
    fs::create_directories(file);  // a directory where the file should be

    std::vector<std::string> lines;
    int listener = engine::logging::addListener([&](const std::string& line) { lines.push_back(line); });
    defaults.setFilePath(file.string());
    defaults.setInteger("TalkMainCharacter", 2);
    EXPECT_FALSE(defaults.flush());
    engine::logging::removeListener(listener);

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Error] -- user defaults " + file.string() + " is not a file"), std::string::npos)
        << lines[0];
    EXPECT_TRUE(fs::is_directory(file));
    // Deletes a directory only when it is empty, so it would throw if flush had left something
    // inside.
    fs::remove(file);
    defaults.reload();  // gone: the next start writes a new file
    defaults.setInteger("TalkMainCharacter", 2);
    EXPECT_TRUE(defaults.flush());
    defaults.setFilePath("");
}
