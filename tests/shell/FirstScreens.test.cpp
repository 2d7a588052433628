// The first screens in the real program, played headless by the drive files of
// tests/fixtures/shell/ (their shots stay in the test's directory with MIRAV_KEEP_TEST_FILES=1):
// the untouched way from the start to the main menu, the title's way back to the logos, and the
// same way by the keyboard and by the mouse's hover.
#include "support/ProgramHarness.hpp"

#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;
using namespace apptest;

namespace {

std::string drive(const std::string& name) { return (fs::path(MIRAV_TEST_FIXTURES) / "shell" / name).string(); }

std::string describe(const ProgramRun& run)
{
    std::string text = "exit " + std::to_string(run.exitStatus) + "\nstderr: " + run.errorOutput + "\nlog tail:\n";
    std::size_t from = run.log.size() > 30 ? run.log.size() - 30 : 0;
    for (std::size_t i = from; i < run.log.size(); ++i)
        text += "#" + std::to_string(run.log[i].frame) + " " + run.log[i].text + "\n";
    return text;
}

long frameAt(const ProgramRun& run, const std::optional<std::vector<std::size_t>>& at, std::size_t k)
{
    return run.log[(*at)[k]].frame;
}

// The share of a shot's pixels, in a design rectangle of a 1280 × 720 frame, that pass `test`.
template <typename Test>
double share(const fs::path& png, float x, float y, float w, float h, Test test)
{
    auto image = engine::Image::fromFile(png.string());
    if (!image) return -1;
    const float scale = static_cast<float>(image->width()) / 480.0f;
    int passed = 0, all = 0;
    for (int py = static_cast<int>(y * scale); py < static_cast<int>((y + h) * scale); ++py) {
        const int row = image->height() - 1 - py;
        for (int px = static_cast<int>(x * scale); px < static_cast<int>((x + w) * scale); ++px, ++all) {
            const auto* p = &image->pixels()[(static_cast<std::size_t>(row) * image->width() + px) * 4];
            passed += test(p[0], p[1], p[2]);
        }
    }
    return all ? static_cast<double>(passed) / all : 0;
}

bool isDark(int r, int g, int b) { return r + g + b < 60; }

} // namespace

TEST(FirstScreens, UntouchedLogosThenTheMovieThenTheTitleAndTheMainMenusBanners)
{
    fs::path dir = scratch("first-screens");
    ProgramRun run = runMirav(dir, {"--seed", "7", "--drive", drive("first-screens.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({"LogoScene::init() - END", "LogoScene - logo 1:", "LogoScene - logo 2:", "LogoScene - logo 3:",
                           "LogoScene - logo 4:", "OP Movie Start", "MovieEngine::movieDidFinishPlaying()",
                           "TitleScene - entered", "playSoundJNI - pType:0", "MainMenuScene - banner 1 shown"});
    ASSERT_TRUE(at) << describe(run);
    EXPECT_NEAR(frameAt(run, at, 1) - frameAt(run, at, 0), 60, 1);
    for (std::size_t k = 1; k < 5; ++k) EXPECT_NEAR(frameAt(run, at, k + 1) - frameAt(run, at, k), 240, 1) << k;
    EXPECT_NEAR(frameAt(run, at, 8) - frameAt(run, at, 7), 30, 1) << "the title music half a second in";
    EXPECT_EQ(run.all("OP Movie Start").size(), 1u);
    // A title call greeted the player on the way to the main menu.
    ASSERT_TRUE(run.find("playSoundJNI - pType:2", (*at)[8]));
    EXPECT_FALSE(run.find("Voice Get From File Failed"));

    // "No" opens nothing; "yes" on banner 1 and on banner 11 open two different pages.
    auto pages = run.all("[Host] web page (no display): ");
    ASSERT_EQ(pages.size(), 2u) << describe(run);
    EXPECT_NE(pages[0].text, pages[1].text);
    std::vector<std::string> banners;
    for (const LogLine& line : run.all("MainMenuScene - banner ")) {
        if (line.text.find(" shown") == std::string::npos) continue;
        banners.push_back(line.text.substr(std::string("MainMenuScene - banner ").size()));
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"1 shown", "11 shown", "2 shown", "11 shown", "3 shown", "11 shown",
                                                 "4 shown", "11 shown", "1 shown"}));

    // The shots: a logo in the middle of black, the title, the menu, the question over it.
    for (const char* shot : {"logo-1.png", "logo-3.png", "movie.png", "title.png", "menu.png", "alert.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    EXPECT_GT(share(dir / "logo-1.png", 0, 0, 60, 270, isDark), 0.99) << "black beside the first logo";
    EXPECT_LT(share(dir / "logo-1.png", 180, 120, 120, 30, isDark), 0.9) << "the logo itself";
    EXPECT_LT(share(dir / "logo-3.png", 0, 0, 60, 270, isDark), 0.01) << "the publisher's backdrop";
    // The alert's shade darkens the whole menu outside its dialog.
    const double menuDark = share(dir / "menu.png", 20, 20, 60, 230, isDark);
    const double alertDark = share(dir / "alert.png", 20, 20, 60, 230, [](int r, int g, int b) { return r + g + b < 150; });
    EXPECT_GT(alertDark, menuDark + 0.3);
}

TEST(FirstScreens, AnUntouchedTitleGoesBackToTheLogosAndTheMovie)
{
    fs::path dir = scratch("idle-loop");
    ProgramRun run = runMirav(dir, {"--drive", drive("idle-loop.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto at = run.inOrder({"TitleScene - entered", "idle for 80 s: back to the logos", "RootScene::nextSene() - request -1",
                           "LogoScene - logo 1:", "OP Movie Start", "TitleScene - entered"});
    ASSERT_TRUE(at) << describe(run);
    EXPECT_NEAR(frameAt(run, at, 1) - frameAt(run, at, 0), 80 * 60, 1);
    EXPECT_EQ(run.all("OP Movie Start").size(), 2u);
    EXPECT_TRUE(fs::exists(dir / "logos-again.png"));
    EXPECT_TRUE(fs::exists(dir / "title-again.png"));
}

TEST(FirstScreens, TheSameWayByArrowsAndEnterAndByTheMouse)
{
    std::map<std::string, fs::path> dirs;
    for (const char* name : {"keys", "hover"}) {
        SCOPED_TRACE(name);
        fs::path dir = dirs[name] = scratch(name);
        ProgramRun run = runMirav(dir, {"--drive", drive(std::string(name) + ".drive")});
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        auto at = run.inOrder({"LogoScene - logo 4:", "OP Movie Start", "TitleScene - entered",
                               "MainMenuScene - banner 1 shown", "SettingScene::init() - END"});
        ASSERT_TRUE(at) << describe(run);
        EXPECT_LT(frameAt(run, at, 1) - frameAt(run, at, 0), 60) << "the fourth logo was skipped";
        EXPECT_EQ(run.all("[Host] web page").size(), std::string(name) == "keys" ? 1u : 0u);
    }
    // The focused button shows its pressed look: start lit up, the banner tinted darker.
    auto brightRed = [](int r, int g, int b) { return r > 150 && g < 110 && b < 120; };
    EXPECT_GT(share(dirs["keys"] / "menu-focus.png", 270, 205, 120, 30, brightRed), 0.3);
    EXPECT_LT(share(dirs["keys"] / "banner-focus.png", 270, 205, 120, 30, brightRed), 0.05) << "start let go";
    const double bannerLit = share(dirs["keys"] / "menu-focus.png", 100, 35, 280, 30, brightRed);
    EXPECT_GT(bannerLit, 0.2);
    EXPECT_LT(share(dirs["hover"] / "banner-hover.png", 100, 35, 280, 30, brightRed), bannerLit / 4);
    EXPECT_LT(share(dirs["keys"] / "banner-focus.png", 100, 35, 280, 30, brightRed), bannerLit / 4);
}

TEST(FirstScreens, TheBackKeyOnTheTitleEndsTheGame)
{
    fs::path dir = scratch("title-back-key");
    ProgramRun run = runMirav(dir, {"--drive", drive("title-back-key.drive")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    auto quit = run.find("TitleScene - back key: the game ends");
    ASSERT_TRUE(quit) << describe(run);
    EXPECT_LE(run.log.back().frame - run.log[*quit].frame, 1);   // the drive file's long wait never ran
}
