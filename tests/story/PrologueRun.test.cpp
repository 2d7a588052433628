// The program itself plays the demo prologue to its end from a drive file, as a player tapping
// through it would; its shots show a coloured glossary word with its reading and a ruby word above
// the heroine's line, both inside the text window, and the two answers of its question. Its end
// leads to the scenario select.
#include "support/ProgramHarness.hpp"

#include "CoverageReport.hpp"
#include "PackTables.hpp"
#include "engine/base/Geometry.hpp"
#include "engine/base/Log.hpp"
#include "engine/render/Image.hpp"
#include "story/script/StoryCoverage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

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
    // Its coverage goes to the build tree's report of what the drive files reach.
    ProgramRun run = apptest::runMirav(dir, {"--load", "-1", "--drive", std::string(MIRAV_TEST_FIXTURES) + "/story/prologue.drive",
                                             "--coverage", MIRAV_COVERAGE_DIR "/prologue.coverage"});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_TRUE(run.inOrder({"EventScene::initEvent() - START (load -1)", "path:movie/movie_001.mg",
                             "[Function] -- Text : 春の朝", "[Function] -- Selection : お礼を言う",
                             "selected = お礼を言う", "[Function] -- Text : お迎え、ありがとうございます",
                             "[Function] -- Text : 明日からは", "[Function] -- the event stack is exhausted",
                             "-------end event-------", "ScenarioSelectScene - entered"}));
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

// 目半開 and 目閉じ showed nothing: written with the speaker's number before <話者>, the line's
// own start set the speaker blinking again. Written after <話者> without a number, they hold for
// the line; the shots are taken in the middle of each line.
TEST(PrologueRun, TheSpeakersCommandedEyesStayForTheLine)
{
    fs::path dir = apptest::scratch("prologue-eyes");
    ProgramRun run =
        apptest::runMirav(dir, {"--load", "-1", "--drive", std::string(MIRAV_TEST_FIXTURES) + "/story/prologue-eyes.drive",
                                "--coverage", MIRAV_COVERAGE_DIR "/prologue-eyes.coverage"});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    // The eye whites and pupils of the figure in the middle: one picture pixel is one screen pixel,
    // both eyes are 20 pixels wide and open 19 high, half open 9, closed 2.
    auto eyePixels = [&](const char* shot) {
        auto image = engine::Image::fromFile((dir / shot).string());
        EXPECT_TRUE(image) << shot;
        if (!image) return -1;
        return countPixels(*image, engine::Rect(216, 182, 48, 20), [](int r, int g, int b) {
            return (r > 235 && g > 235 && b > 235) || (r < 60 && g < 60 && b < 60);
        });
    };
    const int halfOpen = eyePixels("prologue-eyes-half-open.png");
    EXPECT_GT(halfOpen, 700) << "Suzaku's eyes half open";
    EXPECT_LT(halfOpen, 1700) << "Suzaku's eyes half open, not open";
    EXPECT_LT(eyePixels("prologue-eyes-closed.png"), 500) << "the master's eyes closed";
}

// An author's check of what a drive file reaches: the play writes the script lines it ran, and
// the report over them names, per subevent, the story lines never shown. A line planted where no
// play can reach it is among them; the prologue's own lines are not.
TEST(PrologueRun, TheCoverageOfThePrologueRunListsItsLinesAndNotAnUnreachableOne)
{
    fs::path dir = apptest::scratch("prologue-coverage");
    // The built content as links, with a prologue that holds one line behind a condition never true.
    const fs::path pack = dir / "content";
    for (const auto& entry : fs::recursive_directory_iterator(MIRAV_CONTENT_DIR)) {
        const fs::path target = pack / fs::relative(entry.path(), MIRAV_CONTENT_DIR);
        if (entry.is_directory()) fs::create_directories(target);
        else if (target != pack / "story/prologue.tg") fs::create_symlink(entry.path(), target);
    }
    std::ifstream in(std::string(MIRAV_CONTENT_DIR) + "/story/prologue.tg");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const auto opening = std::find(lines.begin(), lines.end(), "<サブイベント 名前=\"イベント・序章\">");
    ASSERT_NE(opening, lines.end());
    const int planted = static_cast<int>(opening - lines.begin()) + 3;
    // A line counts when anything on it ran: the page has a line of its own, as pages do.
    lines.insert(opening + 1, "  ここへは誰も来ない■</条件実行>");
    lines.insert(opening + 1, "  <条件実行><条件><調査>進行状況.フェイズ == 99</調査></条件><話者>-1</話者>");
    std::ofstream out(pack / "story/prologue.tg");
    for (const std::string& line : lines) out << line << "\n";
    out.close();
    auto lineOf = [&](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<int>(i) + 1;
        return 0;
    };

    ProgramRun run = apptest::runMirav(dir, {"--content", pack.string(), "--load", "-1", "--drive",
                                             std::string(MIRAV_TEST_FIXTURES) + "/story/prologue.drive",
                                             "--coverage", "run.coverage"});
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    std::ifstream file(dir / "run.coverage");
    std::stringstream text;
    text << file.rdbuf();
    StoryCoverage::Counts counts;
    ASSERT_TRUE(StoryCoverage::read(text.str(), counts));
    for (const char* reached : {"春の朝", "門を開けるから", "明日からは"})
        EXPECT_GE(counts[std::make_pair(std::string("story/prologue.tg"), lineOf(reached))], 1) << reached;
    EXPECT_EQ(counts.count(std::make_pair(std::string("story/prologue.tg"), planted)), 0u);

    engine::logging::setQuiet(true);
    PackTables tables;
    tables.load(pack.string());
    CoverageReport report(tables, counts);
    engine::logging::setQuiet(false);
    const auto prologue = std::find_if(report.subEvents().begin(), report.subEvents().end(),
                                       [](const CoverageReport::SubEvent& s) { return s.name == "イベント・序章"; });
    ASSERT_NE(prologue, report.subEvents().end());
    std::vector<int> unseen;
    for (const CoverageReport::Line& line : prologue->lines)
        if (!line.shown) unseen.push_back(line.line);
    EXPECT_NE(std::find(unseen.begin(), unseen.end(), planted), unseen.end()) << "the planted line is never shown";
    for (const char* reached : {"春の朝", "門を開けるから", "明日からは"})
        EXPECT_EQ(std::find(unseen.begin(), unseen.end(), lineOf(reached)), unseen.end()) << reached;
    EXPECT_NE(report.format().find("story/prologue.tg:" + std::to_string(planted) + ": never shown: ここへは誰も来ない"),
              std::string::npos)
        << report.format();
}
