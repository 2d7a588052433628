// The program plays the demo's ways through the story from drive files, as a player would: a
// route from its first part to the title, a game over answered "はい", and the transformations.
// Their shots show every overlay panel, the game over and the after-ending pictures.
#include "support/ProgramHarness.hpp"

#include "engine/base/Geometry.hpp"
#include "engine/render/Image.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using apptest::ProgramRun;

namespace {

// The share of a screen rectangle's pixels (design points, origin bottom left) that pass.
template <typename Test>
float share(const engine::Image& image, engine::Rect design, Test test)
{
    const float scale = static_cast<float>(image.width()) / 480.0f;
    int found = 0, all = 0;
    const auto& p = image.pixels();
    for (int y = static_cast<int>(design.minY() * scale); y < static_cast<int>(design.maxY() * scale); ++y) {
        const int row = image.height() - 1 - y;
        for (int x = static_cast<int>(design.minX() * scale); x < static_cast<int>(design.maxX() * scale); ++x) {
            const std::size_t i = (static_cast<std::size_t>(row) * image.width() + x) * 4;
            if (test(p[i], p[i + 1], p[i + 2])) ++found;
            ++all;
        }
    }
    return all ? static_cast<float>(found) / static_cast<float>(all) : 0;
}

engine::Image shot(const fs::path& dir, const char* name)
{
    auto image = engine::Image::fromFile((dir / name).string());
    EXPECT_TRUE(image) << name;
    return image ? std::move(*image) : engine::Image(1, 1, std::vector<std::uint8_t>(4, 0));
}

bool isDark(int r, int g, int b) { return r < 60 && g < 60 && b < 60; }
bool isPale(int r, int g, int b) { return r > 200 && g > 190 && b > 150; }
bool isAnswerPlate(int r, int g, int b) { return r < 70 && g < 80 && b > 40 && b > r + 15; }
bool isSelectedPlate(int r, int g, int b) { return r > 80 && r > b + 20 && g < 90; }

ProgramRun play(const fs::path& dir, const char* load, const char* drive)
{
    // Its coverage goes to the build tree's report of what the drive files reach.
    const std::string coverage = std::string(MIRAV_COVERAGE_DIR) + "/" + fs::path(drive).stem().string() + ".coverage";
    return apptest::runMirav(dir, {"--load", load, "--drive", std::string(MIRAV_TEST_FIXTURES) + "/story/" + drive,
                                   "--coverage", coverage});
}

// What a demo run must never log: its scripts, tables, pictures and sounds agree.
void expectNoFaults(const ProgramRun& run)
{
    for (const char* fault : {"ﾅﾝﾃｺｯﾀｲ", "not in the subevent table", "unknown command", "Check ComponentsList",
                              "Check Not Values", "Selection Empty", "Picture Get From File Failed", "picture missing",
                              "Face Get From File Failed", "no screen to leave", "has no title card"})
        EXPECT_TRUE(run.all(fault).empty()) << run.all(fault).front().text;
}

} // namespace

TEST(StoryWayRun, ARouteGoesFromItsFirstPartThroughTheCharacterPageToAnEndingAndTheTitle)
{
    fs::path dir = apptest::scratch("route-suzaku");
    ProgramRun run = play(dir, "100", "route-suzaku.drive");
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_TRUE(run.inOrder({"Selection : お供します", "Selection : 門番さんに任せては？", "selected = お供します",
                             "Text : よし、頼もしいな", "Add Subevent {イベント・システム_進行_ストーリー開始",
                             "Add Subevent {イベント・朱雀ルート前編_夕刻", "Add Subevent {イベント・チュートリアル_前編終了",
                             "savedata200.plist", "CharaInfoScene - character 1, after a story",
                             "EventScene::initEvent() - START (load 200)", "selected = そっと握り返す",
                             "想い出.エンディング鑑賞済フラグ[0] = 1", "End Picture : bg/bg_talk_493.pg",
                             "End Picture : bg/bg_talk_498.pg", "Add Subevent {イベント・システム_プレイ終了後",
                             "-------end event-------", "TitleScene - entered"}));
    EXPECT_TRUE(run.all("Text : はは、耳が痛い").empty()) << "only the picked branch runs";
    EXPECT_TRUE(run.all("エンディング鑑賞済フラグ[1] = 1").empty()) << "the other answer's ending is not reached";
    expectNoFaults(run);

    engine::Image answers = shot(dir, "suzaku-answers.png");
    EXPECT_GT(share(answers, engine::Rect(260, 208, 100, 10), isAnswerPlate), 0.9f);
    EXPECT_GT(share(answers, engine::Rect(260, 152, 100, 10), isAnswerPlate), 0.9f);
    engine::Image selected = shot(dir, "suzaku-answer-selected.png");
    EXPECT_GT(share(selected, engine::Rect(260, 208, 100, 10), isSelectedPlate), 0.9f) << "the first tap lights it";
    EXPECT_GT(share(selected, engine::Rect(260, 152, 100, 10), isAnswerPlate), 0.9f);

    // The title card: its black title in the middle of a pale sheet.
    engine::Image card = shot(dir, "suzaku-next-story.png");
    EXPECT_GT(share(card, engine::Rect(140, 128, 200, 14), isDark), 0.05f);
    EXPECT_GT(share(card, engine::Rect(40, 200, 400, 40), isPale), 0.9f);
    // 493, then 498 over it: dark, then pale.
    EXPECT_GT(share(shot(dir, "suzaku-after-ending-1.png"), engine::Rect(0, 0, 480, 100), isDark), 0.9f);
    EXPECT_GT(share(shot(dir, "suzaku-after-ending-2.png"), engine::Rect(0, 200, 480, 70), isPale), 0.9f);
}

TEST(StoryWayRun, AGameOverAnsweredYesLoadsThePreviousChoice)
{
    fs::path dir = apptest::scratch("game-over");
    ProgramRun run = play(dir, "101", "game-over.drive");
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_TRUE(run.inOrder({"mask num : 0", "Check 0 == 1", "Selection : 白梅の木の下へ", "Selection : 奥の虎の檻へ",
                             "savedata099.plist", "selected = 奥の虎の檻へ", "Text : 待て、そこは",
                             "End Picture : bg/bg_talk_497.pg", "EventScene::initEvent() - START (load 99)",
                             "load scene : 2", "[Load] -- Last イベント・白虎ルート前編",
                             "Selection Question : 庭のどこへ行く？"}));
    EXPECT_TRUE(run.all("restored at").empty()) << "the saved question itself is found";
    EXPECT_TRUE(run.all("Selection : いつかの白梅の下へ").empty()) << "its condition does not hold";
    EXPECT_TRUE(run.all("Text : が、がんばります").size() == 1u) << "the card took the touches while it was open";
    expectNoFaults(run);

    // The card in the middle, with the story dimmed around it.
    engine::Image card = shot(dir, "byakko-glossary.png");
    EXPECT_GT(share(card, engine::Rect(180, 60, 120, 30), isPale), 0.8f);
    EXPECT_GT(share(card, engine::Rect(130, 165, 40, 25), isDark), 0.1f) << "the word's name";
    EXPECT_GT(share(shot(dir, "byakko-game-over.png"), engine::Rect(0, 0, 480, 60), isDark), 0.9f);
    // The alert's dialog over the picture.
    EXPECT_GT(share(shot(dir, "byakko-game-over-alert.png"), engine::Rect(150, 100, 40, 20), isAnswerPlate), 0.5f);
    // The previous choice again, with both answers.
    engine::Image again = shot(dir, "byakko-answers-again.png");
    for (float y : {213.3f, 156.7f})
        EXPECT_GT(share(again, engine::Rect(260, y - 5, 100, 10), isAnswerPlate), 0.9f) << y;
}

TEST(StoryWayRun, AnObtainedTransformationIsShownAndThePickedOneOpensAnAnswer)
{
    fs::path dir = apptest::scratch("transformation");
    ProgramRun run = play(dir, "102", "transformation.drive");
    ASSERT_EQ(run.exitStatus, 0) << run.errorOutput;
    ASSERT_TRUE(run.inOrder({"変化[1].変身可能回数 = 1", "Text : どの姿で奥へ行くか", "変化選択", "savedata099.plist",
                             "Substitute 主人公.変化対象 = 1", "Selection : 狐の姿で忍び込む", "selected = 狐の姿で忍び込む",
                             "Text : ……見事だ", "CharaInfoScene - character 3, after a story"}));
    expectNoFaults(run);

    // The scroll covers the story; the selected entry's preview stands at (170, 170).
    engine::Image scroll = shot(dir, "genbu-scroll.png");
    EXPECT_GT(share(scroll, engine::Rect(30, 20, 40, 60), isPale), 0.9f);
    // The fox's preview: the left of its orange disc, beside its name.
    auto isFox = [](int r, int g, int b) { return r > 180 && g > 100 && g < 180 && b < 120; };
    EXPECT_LT(share(scroll, engine::Rect(130, 165, 10, 20), isFox), 0.05f) << "no preview before a selection";
    engine::Image selected = shot(dir, "genbu-scroll-selected.png");
    EXPECT_GT(share(selected, engine::Rect(130, 165, 10, 20), isFox), 0.9f) << "the fox's preview";
    engine::Image answers = shot(dir, "genbu-answers.png");
    for (float y : {227.5f, 185.0f, 142.5f})
        EXPECT_GT(share(answers, engine::Rect(260, y - 5, 100, 10), isAnswerPlate), 0.9f) << y;
}
