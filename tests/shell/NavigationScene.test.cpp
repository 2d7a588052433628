// The navigation frame and the root scene's routing, played in the real program from the first
// screens to the main menu's destinations, which are stand-ins for now (button layout in
// PlaceholderDestinationScreen.hpp).
#include "support/ProgramHarness.hpp"

#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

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
    ProgramRun run = runMirav(dir, {"--drive", fixture("deep-replace.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({"[Placeholder] pushed 3 screen entered", "[Placeholder] title (-2)",
                           "RootScene::nextSene() - request -2, load false", "TitleScene - entered"});
    ASSERT_TRUE(at) << describe(run);
    // Between the request and the root's routing nothing else enters: the stack went down in one go,
    // after the overlay's 0.3 s fade and the root's 0.4 s wait.
    std::vector<std::string> entered;
    for (std::size_t i = (*at)[1] + 1; i < (*at)[2]; ++i)
        if (run.log[i].text.find("entered") != std::string::npos) entered.push_back(run.log[i].text);
    EXPECT_TRUE(entered.empty()) << entered.front();
    EXPECT_GE(run.log[(*at)[2]].frame - run.log[(*at)[1]].frame, kFrame60 * 7 / 10);
    // Popped down to the root: the main menu and the title below it went with the stand-ins.
    EXPECT_EQ(run.all("TitleScene::init() - END").size(), 2u);
}

TEST(NavigationFrame, TheBackKeyDoesNothingOnANavigationScreen)
{
    fs::path dir = scratch("back-key");
    ProgramRun run = runMirav(dir, {"--drive", fixture("back-key.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto menu = run.find("MainMenuScene - banner 1 shown");
    ASSERT_TRUE(menu) << describe(run);
    // No pop (the title never enters again, nothing ends the game); each screen still answers.
    EXPECT_EQ(linesFrom(run, *menu + 1, "[Placeholder]"),
              (std::vector<std::string>{"[Placeholder] pushed 1 screen, design 480x270, frame 1280x720",
                                        "[Placeholder] pushed 1 screen entered", "[Placeholder] push a screen",
                                        "[Placeholder] pushed 2 screen, design 480x270, frame 1280x720",
                                        "[Placeholder] pushed 2 screen entered"}));
    EXPECT_TRUE(linesFrom(run, *menu + 1, "TitleScene").empty());
}

TEST(NavigationFrame, ADesksEscapePressesTheBackButtonAScreenShowsAndIsTheBackKeyWhereNoneIs)
{
    fs::path dir = scratch("escape-key");
    ProgramRun run = runMirav(dir, {"--drive", fixture("escape-key.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({"[Placeholder] pushed 1 screen entered", "OmakeMenuScene - entered", "MainMenuScene - banner 11 shown",
                           "SettingScene::init() - END", "MainMenuScene - banner 2 shown", "TitleScene - entered",
                           "TitleScene - back key: the game ends"});
    ASSERT_TRUE(at) << describe(run);
    EXPECT_LE(run.log.back().frame - run.log[(*at)[6]].frame, 1);   // the drive file's long wait never ran
}

TEST(NavigationFrame, AnOverlayShownWithoutFadeLooksUnchangedAndBlocksEveryTouch)
{
    fs::path dir = scratch("overlay");
    ProgramRun run = runMirav(dir, {"--drive", fixture("overlay-blocks.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto covered = run.find("[Placeholder] cover without fade");
    ASSERT_TRUE(covered) << describe(run);
    std::vector<std::string> after = linesFrom(run, *covered + 1, "[Placeholder]");
    EXPECT_TRUE(after.empty()) << after.front();
    EXPECT_FALSE(run.find("RootScene::nextSene", *covered));

    auto before = engine::Image::fromFile((dir / "before-cover.png").string());
    auto now = engine::Image::fromFile((dir / "covered.png").string());
    ASSERT_TRUE(before && now);
    EXPECT_TRUE(before->pixels() == now->pixels());
}
