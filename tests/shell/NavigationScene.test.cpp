// The navigation frame and the root scene's routing, played in the real program through the
// game's own screens: the first screens, the voice clock, the extras, the scenario select and a
// part of the story.
#include "support/ProgramHarness.hpp"

#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;
using namespace apptest;

namespace {
std::string describe(const ProgramRun& run)
{
    std::string text = "exit " + std::to_string(run.exitStatus) + "\nstderr: " + run.errorOutput + "\nlog:\n";
    for (const LogLine& line : run.log)
        if (line.text.rfind("[Drive]", 0) != 0) text += "#" + std::to_string(line.frame) + " " + line.text + "\n";
    return text;
}

// Lines from index `from` on that start with `prefix`.
std::vector<std::string> linesFrom(const ProgramRun& run, std::size_t from, const std::string& prefix)
{
    std::vector<std::string> out;
    for (std::size_t i = from; i < run.log.size(); ++i)
        if (run.log[i].text.rfind(prefix, 0) == 0) out.push_back(run.log[i].text);
    return out;
}

// The data of a player who has finished the prologue: "start" opens the scenario select.
void writePrologueCleared(const fs::path& dataDir)
{
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "userdefaults.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                     "<plist version=\"1.0\"><dict>"
                                                     "<key>ClearPrologue</key><string>true</string>"
                                                     "</dict></plist>\n";
}

constexpr long kFrame60 = 60;
} // namespace

TEST(NavigationFrame, RootSceneRoutesEveryRequestAndTurnsToPortraitForTheVoiceClock)
{
    fs::path dir = scratch("routes");
    ProgramRun run = runMirav(dir, {"--drive", fixture("routes.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({
        "RootScene::nextSene() - request -1, load false",
        "LogoScene::init() - END",
        "TitleScene::init() - END",
        "RootScene::nextSene() - request -3, load false",
        "RoraziTalkSettingListScreen::init() - END",
        "RoraziBaseScreen::replaceTitleScene() - leaving the voice clock",
        "RootScene::nextSene() - request -4, load false",
        "TitleScene::init() - END",
        "TitleScene - idle for 80 s: back to the logos",
        "RootScene::nextSene() - request -1, load false",
        "LogoScene::init() - END",
        "NameEditScene - entered, name さやね",
        "RootScene::nextSene() - request -1, load true",
        "EventScene::initEvent() - START (load -1)",
    });
    ASSERT_TRUE(at) << describe(run);
    auto frame = [&](std::size_t k) { return run.log[(*at)[k]].frame; };
    // Leaving: 0.5 s until the unwind, then the title only 0.4 s after the turn back.
    EXPECT_GE(frame(6) - frame(5), kFrame60 / 2);
    EXPECT_GE(frame(7) - frame(6), kFrame60 * 4 / 10);

    auto portrait = engine::Image::fromFile((dir / "voice-clock.png").string());
    auto landscape = engine::Image::fromFile((dir / "title.png").string());
    ASSERT_TRUE(portrait && landscape);
    EXPECT_EQ(portrait->width(), 720);
    EXPECT_EQ(portrait->height(), 1280);
    EXPECT_EQ(landscape->width(), 1280);
    EXPECT_EQ(landscape->height(), 720);
}

TEST(NavigationFrame, ReplaceFromThreeDeepUnwindsOnce)
{
    fs::path dir = scratch("deep-replace");
    writePrologueCleared(dir / "data");
    ProgramRun run = runMirav(dir, {"--drive", fixture("deep-replace.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    // The title, the main menu, the scenario select and the profile are on the stack; the profile's
    // first part asks for load 101 (the tap), the story's title button for the title.
    auto at = run.inOrder({"ScenarioSelectScene - entered", "CharaInfoScene - character 2", "tap 115 27",
                           "RootScene::nextSene() - request 101, load true", "EventScene::initEvent() - START (load 101)",
                           "RootScene::nextSene() - request -2, load false", "TitleScene - entered"});
    ASSERT_TRUE(at) << describe(run);
    // Between the request and the root's routing nothing else enters: the stack went down in one go,
    // after the overlay's 0.3 s fade and the root's 0.4 s wait.
    std::vector<std::string> entered;
    for (std::size_t i = (*at)[2] + 1; i < (*at)[3]; ++i)
        if (run.log[i].text.find("entered") != std::string::npos) entered.push_back(run.log[i].text);
    EXPECT_TRUE(entered.empty()) << entered.front();
    EXPECT_GE(run.log[(*at)[3]].frame - run.log[(*at)[2]].frame, kFrame60 * 7 / 10);
    // The story stood on the root alone: its title request builds a new title, and nothing of the
    // old stack enters again on the way.
    EXPECT_EQ(run.all("TitleScene::init() - END").size(), 2u);
    EXPECT_FALSE(run.find("MainMenuScene - banner", (*at)[3]));
    EXPECT_FALSE(run.find("ScenarioSelectScene - entered", (*at)[3]));
}

TEST(NavigationFrame, TheBackKeyDoesNothingOnANavigationScreen)
{
    fs::path dir = scratch("back-key");
    ProgramRun run = runMirav(dir, {"--drive", fixture("back-key.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    // A back key on the main menu, on the extras menu and on the character select: no pop (none
    // of them enters again, the title never does, nothing ends the game), and each screen still
    // answers its buttons.
    auto at = run.inOrder({"MainMenuScene - banner 1 shown", "key back", "OmakeMenuScene - entered", "key back",
                           "OmakeCharaSelectScene - entered", "key back", "OmakeStillScene - character 0:"});
    ASSERT_TRUE(at) << describe(run);
    EXPECT_EQ(run.all("MainMenuScene - banner").size(), 1u);
    EXPECT_EQ(run.all("OmakeMenuScene - entered").size(), 1u);
    EXPECT_EQ(run.all("OmakeCharaSelectScene - entered").size(), 1u);
    EXPECT_TRUE(linesFrom(run, (*at)[0] + 1, "TitleScene").empty());
    EXPECT_FALSE(run.find("the game ends"));
}

TEST(NavigationFrame, ADesksEscapePressesTheBackButtonAScreenShowsAndIsTheBackKeyWhereNoneIs)
{
    fs::path dir = scratch("escape-key");
    ProgramRun run = runMirav(dir, {"--drive", fixture("escape-key.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({"OmakeStillScene - character 0:", "OmakeCharaSelectScene - entered", "OmakeMenuScene - entered",
                           "MainMenuScene - banner 11 shown",
                           "SettingScene::init() - END", "MainMenuScene - banner 2 shown", "TitleScene - entered",
                           "TitleScene - back key: the game ends"});
    ASSERT_TRUE(at) << describe(run);
    EXPECT_LE(run.log.back().frame - run.log[(*at)[7]].frame, 1);   // the drive file's long wait never ran
}
