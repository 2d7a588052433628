// The settings screen and the name entry in the real program, played headless by drive files
// in tests/fixtures/shell as a new player would (shots stay with MIRAV_KEEP_TEST_FILES=1); the
// settings are started again by settings-again.drive: what was set is in the file, read by
// Python's plistlib, and on screen.
#include "support/ProgramHarness.hpp"

#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace fs = std::filesystem;
using namespace apptest;

namespace {

std::string drive(const std::string& name) { return (fs::path(MIRAV_TEST_FIXTURES) / "shell" / name).string(); }

// What plistlib reads from the file, as its JSON text.
std::string readWithPlistlib(const fs::path& file)
{
    const std::string command =
        "python3 '" + std::string(MIRAV_SOURCE_DIR) + "/tests/data/plist_reader.py' dump '" + file.string() + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
        EXPECT_EQ(::pclose(pipe), 0);
    }
    return output;
}

// The pixel at design point (x, y) of a 1280 × 720 shot is a lit flower's pink.
bool isLitFlower(const engine::Image& image, float x, float y)
{
    const float scale = static_cast<float>(image.width()) / 480.0f;
    const int px = static_cast<int>(x * scale), row = image.height() - 1 - static_cast<int>(y * scale);
    const auto* p = &image.pixels()[(static_cast<std::size_t>(row) * image.width() + px) * 4];
    return p[0] > 190 && p[1] < 130 && p[2] < 160;
}

} // namespace

TEST(SettingsRun, ANewPlayerSetsTheScreenLeavesAndFindsTheValuesKeptOnTheNextStart)
{
    fs::path dir = scratch("settings");
    ProgramRun run = runMirav(dir, {"--drive", drive("settings.drive")});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    const fs::path file = run.dataDir / "settingdata.plist";
    EXPECT_EQ(run.all("save Success:" + file.string()).size(), 1u) << "one write per visit, on leaving";
    ASSERT_TRUE(run.inOrder({"SettingScene - settings reset to the defaults", "save Success:" + file.string(),
                             "RootScene::nextSene() - request -1, load true", "[Function] -- Text :"}));
    for (const char* shot : {"settings-page1.png", "settings-reset.png", "settings-page3.png", "settings-page2.png",
                             "settings-page4.png", "story-first-line.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;

    const std::string saved = readWithPlistlib(file);
    for (const char* pair : {"\"台詞速度\": \"5\"", "\"既読表示フラグ\": \"0\"", "\"チュートリアル表示禁止フラグ\": \"1\"",
                             "\"BGM音量\": \"125\"", "\"人物別音声フラグ\": \"1111111111110\""})
        EXPECT_NE(saved.find(pair), std::string::npos) << pair << " in " << saved;

    ProgramRun again = runMirav(dir, {"--drive", drive("settings-again.drive")});
    ASSERT_EQ(again.exitStatus, 0) << again.errorOutput;
    auto page1 = engine::Image::fromFile((dir / "again-page1.png").string());
    ASSERT_TRUE(page1);
    EXPECT_TRUE(isLitFlower(*page1, 414, 207)) << "the text speed's fifth flower";
    EXPECT_FALSE(isLitFlower(*page1, 414, 172)) << "the skip speed kept its default 3";
    EXPECT_EQ(readWithPlistlib(file), saved) << "left again unchanged";
}

// tests/fixtures/shell/name-entry.drive: a first start shows the name entry's help over it, which
// a tap ends (and it is kept as seen); a six-character name typed into the text box, done; the
// name is cut to four, kept in the memory data and the prologue starts.
TEST(NameEntryRun, ANewPlayerTypesANameAndThePrologueStarts)
{
    fs::path dir = scratch("name-entry");
    ProgramRun run = runMirav(dir, {"--drive", drive("name-entry.drive")});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_TRUE(run.inOrder({"NameEditScene - entered, name さやね", "[Function] -- Help : 名前入力",
                             "HelpDetailScene - help 27 shown over the screen", "HelpDetailScene - help 27 ended", "get : みさきあいか", "text : みさきあ",
                             "RootScene::nextSene() - request -1, load true", "[Function] -- Text :"}));
    for (const char* shot : {"name-entry-help.png", "name-entry-before.png", "name-entry-after.png", "name-entry-prologue.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    const std::string memory = readWithPlistlib(run.dataDir / "memorydata.plist");
    EXPECT_NE(memory.find("\"想い出用名\": \"みさきあ\""), std::string::npos) << memory;
    // Help 27 is the 28th digit of the help states: 2, seen.
    const std::size_t states = memory.find("\"ヘルプ状態\": \"");
    ASSERT_NE(states, std::string::npos) << memory;
    EXPECT_EQ(memory.at(states + std::string("\"ヘルプ状態\": \"").size() + 27), '2') << memory;
}
