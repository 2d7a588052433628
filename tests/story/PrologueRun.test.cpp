// The program itself plays the demo prologue to its end from a drive file, as a player tapping
// through it would; its shots show a coloured glossary word with its reading and a ruby word above
// the heroine's line, both inside the text window, and the two answers of its question. Its end
// leads to the scenario select.
#include "../app/ProgramHarness.hpp"

#include "engine/base/Geometry.hpp"
#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using apptest::ProgramRun;

namespace {

// Pixels of a screen rectangle (design points, origin bottom left, 1280 × 720 frame) that pass.
template <typename Test>
int countPixels(const engine::Image& image, engine::Rect design, Test test)
{
    const float scale = static_cast<float>(image.width()) / 480.0f;
    int found = 0;
    const auto& p = image.pixels();
    for (int y = static_cast<int>(design.minY() * scale); y < static_cast<int>(design.maxY() * scale); ++y) {
        const int row = image.height() - 1 - y;
        for (int x = static_cast<int>(design.minX() * scale); x < static_cast<int>(design.maxX() * scale); ++x) {
            const std::size_t i = (static_cast<std::size_t>(row) * image.width() + x) * 4;
            if (test(p[i], p[i + 1], p[i + 2])) ++found;
        }
    }
    return found;
}

bool isGlossaryYellow(int r, int g, int b) { return r > 200 && g > 200 && b < 110; }
bool isLightText(int r, int g, int b) { return r > 160 && g > 160 && b > 160; }
bool isAnswerPlate(int r, int g, int b) { return r < 70 && g < 80 && b > 40 && b > r + 15; }

} // namespace

TEST(PrologueRun, TheDemoProloguePlaysToItsEndWithRubyAndGlossaryWordsOnScreen)
{
    fs::path dir = apptest::scratch("prologue");
    ProgramRun run = apptest::runMirav(dir, {"--load", "-1", "--drive", std::string(MIRAV_TEST_FIXTURES) + "/story/prologue.drive"});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_TRUE(run.inOrder({"EventScene::initEvent() - START (load -1)", "path:movie/movie_001.mg",
                             "[Function] -- Text : 春の朝", "[Function] -- Selection : お礼を言う",
                             "selected = お礼を言う", "[Function] -- Text : お迎え、ありがとうございます",
                             "[Function] -- Text : 明日からは", "[Function] -- the event stack is exhausted",
                             "-------end event-------", "[Placeholder] scenario select screen entered"}));
    EXPECT_TRUE(run.all("[Function] -- Text : ……緊張しているのか").empty()) << "only the picked branch runs";
    // The script, its tables and its sounds agree: no line, subevent, check or sound goes missing.
    // (Pictures belong to the stage pieces and their recipes.)
    for (const char* fault : {"ﾅﾝﾃｺｯﾀｲ", "not in the subevent table", "unknown command", "Check ComponentsList",
                              "Check Not Values", "Kidoku Get Number Not Found", "Voice Get From File Failed",
                              "Loop Sound Get From File Failed", "Single Sound Get From File Failed", "movie file missing"})
        EXPECT_TRUE(run.all(fault).empty()) << run.all(fault).front().text;
    EXPECT_GE(run.all("playSoundJNI - pType:2").size(), 5u) << "the route characters' lines are voiced";

    // The glossary word 神獣 at the start of the window's first line, its reading above it.
    auto glossary = engine::Image::fromFile((dir / "prologue-glossary.png").string());
    ASSERT_TRUE(glossary);
    EXPECT_GT(countPixels(*glossary, engine::Rect(105, 52, 40, 25), isGlossaryYellow), 100);
    EXPECT_GT(countPixels(*glossary, engine::Rect(105, 70, 45, 14), isGlossaryYellow), 10) << "its reading";
    // The window's first line ends at 77 points; its readings reach up to there and are not cut.
    EXPECT_GT(countPixels(*glossary, engine::Rect(105, 74, 45, 3), isGlossaryYellow), 5) << "the top of its reading";
    EXPECT_EQ(countPixels(*glossary, engine::Rect(105, 77.5f, 45, 4), isGlossaryYellow), 0) << "above the line";
    EXPECT_EQ(countPixels(*glossary, engine::Rect(160, 52, 180, 25), isGlossaryYellow), 0) << "the rest is plain";

    // 朱雀門 in the heroine's line, with its reading above it and her name on the plate.
    auto ruby = engine::Image::fromFile((dir / "prologue-ruby.png").string());
    ASSERT_TRUE(ruby);
    EXPECT_GT(countPixels(*ruby, engine::Rect(163, 74, 45, 3), isLightText), 5) << "the reading of 朱雀門";
    EXPECT_EQ(countPixels(*ruby, engine::Rect(240, 74, 150, 3), isLightText), 0) << "no reading elsewhere";
    EXPECT_GT(countPixels(*ruby, engine::Rect(40, 82, 65, 20), isLightText), 50) << "the name plate";

    // Two answers at rest, at 213.33 and 156.67 (plates 31.5 points high), none above them.
    auto answers = engine::Image::fromFile((dir / "prologue-answers.png").string());
    ASSERT_TRUE(answers);
    const int plate = countPixels(*answers, engine::Rect(260, 208, 100, 10), [](int, int, int) { return true; });
    EXPECT_GT(countPixels(*answers, engine::Rect(260, 208, 100, 10), isAnswerPlate), plate * 9 / 10) << "the first answer";
    EXPECT_GT(countPixels(*answers, engine::Rect(260, 152, 100, 10), isAnswerPlate), plate * 9 / 10) << "the second";
    EXPECT_LT(countPixels(*answers, engine::Rect(260, 233, 100, 10), isAnswerPlate), plate / 10) << "nothing above";
}
