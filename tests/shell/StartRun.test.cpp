// A player who has played the prologue to its end starts again (tests/fixtures/shell/
// scenario-select.drive): the scenario select with its locked routes, a profile and its voices,
// a swipe to the next profile and a first part, in the real program headless.
#include "support/ProgramHarness.hpp"

#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace apptest;

namespace {

// The pixel at design point (x, y) of a 1280 × 720 shot.
const std::uint8_t* pixelAt(const engine::Image& image, float x, float y)
{
    const float scale = static_cast<float>(image.width()) / 480.0f;
    const int px = static_cast<int>(x * scale), row = image.height() - 1 - static_cast<int>(y * scale);
    return &image.pixels()[(static_cast<std::size_t>(row) * image.width() + px) * 4];
}

} // namespace

TEST(StartRun, AfterThePrologueStartLeadsThroughTheScenarioSelectAndAProfileIntoAFirstPart)
{
    fs::path dir = scratch("scenario-select");
    ProgramRun prologue =
        runMirav(dir, {"--load", "-1", "--drive", std::string(MIRAV_TEST_FIXTURES) + "/story/prologue.drive"});
    ASSERT_EQ(prologue.exitStatus, 0) << prologue.errorOutput;

    ProgramRun run = runMirav(dir, {"--drive", std::string(MIRAV_TEST_FIXTURES) + "/shell/scenario-select.drive"});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_TRUE(run.inOrder({"ScenarioSelectScene - entered, name さやね", "CharaInfoScene - character 2",
                             "CharaInfoView - plays voice/0021686.sg", "CharaInfoView - plays voice/0021687.sg",
                             "CharaInfoView - plays voice/0021685.sg", "CharaInfoScene - character 1",
                             "CharaInfoView - plays voice/0011359.sg", "RootScene::nextSene() - request 100, load true",
                             "EventScene::initEvent() - START (load 100)", "[Function] -- Text :"}));
    EXPECT_TRUE(run.all("Voice Get From File Failed").empty());
    EXPECT_TRUE(run.all("NameEditScene").empty()) << "the prologue was cleared: no name entry";

    // Suzaku's button shows its red; houou's and hakuja's stand locked, in grey.
    auto select = engine::Image::fromFile((dir / "scenario-select.png").string());
    ASSERT_TRUE(select);
    const std::uint8_t* suzaku = pixelAt(*select, 35, 200);
    EXPECT_GT(suzaku[0], suzaku[2] + 60);
    for (float x : {370.5f, 437.5f}) {
        const std::uint8_t* locked = pixelAt(*select, x, 200);
        EXPECT_LT(std::abs(locked[0] - locked[2]), 20) << x;
        EXPECT_LT(locked[0], 90) << x;
    }
    for (const char* shot : {"profile-byakko.png", "profile-suzaku.png", "scenario-select-first-part.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;
}
