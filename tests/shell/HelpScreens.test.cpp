// The help list, its rows, and the help page as a page and as an overlay, stepped frame by frame
// over a plain screen: the arrows' ring, sub-categories and back, the title bands, which rows
// open the manual or a page; the page's blocks one per touch from the help script, the commands
// that act and those walked through, the overlay's hold on every touch until its script ends;
// and broken scripts (missing, unparsable, without a case, a jump cycle) that must end the page.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/input/TouchDispatcher.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/HelpDetailScene.hpp"
#include "shell/HelpScene.hpp"
#include "shell/HelpTableViewCell.hpp"
#include "shell/ManualScene.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A screen below a help overlay that counts the touches reaching it.
class ProbeScreen : public NavigationScene {
public:
    // Hands the new screen to adoptIfInit together with its init, so a caller holds a RefPtr and
    // never the raw pointer.
    static RefPtr<ProbeScreen> create() { return adoptIfInit(new ProbeScreen(), &ProbeScreen::init); }
    // Counts on the end of a touch, so one full tap that reaches the screen adds exactly 1 and a
    // tap held by an overlay adds 0.
    void xtTouchesEnded(const Vec2&) override { ++touches; }
    int touches = 0;
};

// Shared ground for the list, page and overlay tests. The open helpers put a known scene at the
// bottom of the stack, so a scene count of 2 means the tested screen is still there and 1 means
// that it has left.
class HelpTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Installed before any test calls showHelp, since the screens get their overlay node from
        // this maker. It is static state and outlives the fixture, which is why TearDown clears
        // it.
        NavigationScene::setHelpOverlayMaker(
            [](int n) -> RefPtr<Node> { return HelpDetailScene::createWithOverlayHelpNumber(n); });
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, so that no later test in the same process
        // inherits this maker.
        NavigationScene::setHelpOverlayMaker(nullptr);
        ShellTest::TearDown();
    }
    // Serves `script` as the help subevent's file.
    void useHelpScript(const std::string& script) { startHost({}, {{"story/help.tg", script}}); }

    // Runs a scene holding one bare layer, which gives a pushed screen something to go back to.
    void runBelow()
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
    }
    // Pushes the scene, steps two frames so that it becomes the running one, and casts its layer.
    // The result is null when the running layer is of another type, so callers check it first.
    template <typename Screen>
    Screen* push(const RefPtr<Scene>& scene)
    {
        Director::shared().pushScene(scene.get());
        frames(2);
        return dynamic_cast<Screen*>(runningLayer());
    }
    // Each call starts again from a fresh plain scene and a new list in category 1, from which the
    // tests count their arrow steps.
    HelpScene& openList()
    {
        runBelow();
        auto* list = push<HelpScene>(HelpScene::scene());
        EXPECT_TRUE(list);
        return *list;
    }
    // A help page pushed over a plain screen, as the list pushes it (no fade).
    HelpDetailScene* openPage(int number)
    {
        runBelow();
        return push<HelpDetailScene>(HelpDetailScene::sceneWithHelpNumber(number));
    }
    // The fixture's m_probe keeps a reference of its own, so the returned screen stays valid even
    // after a test has replaced its scene.
    ProbeScreen& openProbe()
    {
        auto scene = Scene::create();
        m_probe = ProbeScreen::create();
        scene->addChild(m_probe.get());
        run(scene);
        return *m_probe;
    }
    // Looks only at the screen's direct children, where showHelp places the overlay. Null
    // therefore serves the tests as the sign that the overlay has left.
    static HelpDetailScene* overlayOf(Node& screen)
    {
        for (const auto& child : screen.getChildren())
            if (auto* page = dynamic_cast<HelpDetailScene*>(child.get())) return page;
        return nullptr;
    }
    // "(none)" stands for a missing panel or label, which keeps that case apart from a label that
    // exists with an empty string.
    static std::string shownText(const HelpDetailScene& page)
    {
        EventHelpNode* panel = page.getHelpPanel();
        return panel && panel->getTextLabel() ? panel->getTextLabel()->getString() : "(none)";
    }
    static std::string shownTitle(const HelpDetailScene& page)
    {
        EventHelpNode* panel = page.getHelpPanel();
        return panel && panel->getTitleLabel() ? panel->getTitleLabel()->getString() : "(none)";
    }
    // The states are one string with one character per help number, so help 1 is the character at
    // index 1. The number must not lie past the string's end, because substr throws there; a
    // missing record gives an empty string.
    static std::string helpState(int n)
    {
        const Value* memory = GameDataUtil::getCoreDataObject("想い出");
        return memory ? memory->get("ヘルプ状態").asString().substr(n, 1) : "";
    }
    // Returns the texture itself, so two bands can be compared by pointer: the same pointer means
    // that the band did not change.
    static Texture2D* titleBand(HelpScene& list)
    {
        auto* band = dynamic_cast<Sprite*>(list.getChildByTag(HelpScene::kTagCategoryTitle));
        return band ? band->getTexture() : nullptr;
    }
    static bool arrowsShown(HelpScene& list)
    {
        Node* arrows = list.getChildByTag(NavigationScene::kTagArrowMenu);
        return arrows && arrows->isVisible();
    }
    // Calls the table's selection handler directly instead of tapping, so the row need not be
    // scrolled into view.
    void choose(HelpScene& list, int row)
    {
        list.didSelectRowAtIndex(list.getTable(), row);
        frames(30);   // the push's fade
    }

    RefPtr<ProbeScreen> m_probe;
};

// Wraps the body in the help subevent and one case block over its number argument. The body is
// pasted in as it is, so it may close the case block, add elements between, and open another one,
// as the jump cycle test does.
std::string script(const std::string& body)
{
    return "<サブイベント 名前=\"イベント・ヘルプ_操作説明\" 引数1=\"番号\">\n<場合別実行 値=\"番号\">\n" + body +
           "\n</場合別実行>\n</サブイベント>\n";
}

} // namespace

// ---- the list ----------------------------------------------------------------------------------

TEST_F(HelpTest, TheArrowsStepTheTopCategoriesRoundBothWays)
{
    // The ring is 1, 2, 4, 5 and has no 3. Four steps make one full round, so the right-hand loop
    // ends on 1 and the left-hand loop starts from there.
    HelpScene& list = openList();
    EXPECT_EQ(list.getCategory(), 1);
    EXPECT_TRUE(arrowsShown(list));
    std::vector<int> right, left;
    for (int i = 0; i < 4; ++i) {
        list.onRight();
        right.push_back(list.getCategory());
    }
    for (int i = 0; i < 4; ++i) {
        list.onLeft();
        left.push_back(list.getCategory());
    }
    EXPECT_EQ(right, (std::vector<int>{2, 4, 5, 1}));
    EXPECT_EQ(left, (std::vector<int>{5, 4, 2, 1}));
}

TEST_F(HelpTest, ACategoryListsItsRowsInTableOrderWithTheirHelpNumbers)
{
    HelpScene& list = openList();
    // One step left from category 1 wraps round to the last category of the ring.
    list.onLeft();   // 5
    std::vector<std::string> rows;
    for (const Value& entry : list.getEntries())
        rows.push_back(entry.get("番号").asString() + " " + entry.get("名前").asString());
    EXPECT_EQ(rows, (std::vector<std::string>{"11 おまけ", "12 ボイスクロック", "17 物語の進め方"}));
    ASSERT_EQ(list.getTable()->getCells().size(), 3u);
    // Row 2 is the third entry, help 17: the cell's row counts within the category, while the help
    // number comes from the table.
    auto* cell = dynamic_cast<HelpTableViewCell*>(list.getTable()->cellForRow(2));
    ASSERT_TRUE(cell);
    auto* name = dynamic_cast<LabelBMFont*>(cell->getChildByTag(HelpTableViewCell::kTagName));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->getString(), "物語の進め方");
    EXPECT_EQ(name->getPosition(), Vec2(20, cell->getContentSize().height / 2));
}

TEST_F(HelpTest, ASubCategoryHidesTheArrowsAndBackReturnsToItsCategoryThenLeaves)
{
    HelpScene& list = openList();
    list.onLeft();   // 5
    // Kept for the comparison after the row is chosen: a sub-category without a band must leave
    // its parent's band in place.
    Texture2D* sonota = titleBand(list);
    ASSERT_TRUE(sonota);

    choose(list, 2);   // 物語の進め方 → 14, which has no band of its own
    EXPECT_EQ(list.getCategory(), 14);
    EXPECT_EQ(list.getPreviousCategory(), 5);
    EXPECT_TRUE(list.isSubCategory());
    EXPECT_FALSE(arrowsShown(list));
    EXPECT_EQ(titleBand(list), sonota);
    // The arrows do nothing there even when called.
    list.onRight();
    EXPECT_EQ(list.getCategory(), 14);

    EXPECT_TRUE(list.keyNavigationClicked(Key::Escape));   // the back button, as a desk presses it
    EXPECT_EQ(list.getCategory(), 5);
    EXPECT_EQ(list.getPreviousCategory(), -1);
    EXPECT_TRUE(arrowsShown(list));
    // Back inside a sub-category only changes the list's contents. The scene stays pushed, so the
    // count is still 2, and it takes a second back, now from a top category, to pop it.
    EXPECT_EQ(Director::shared().getSceneCount(), 2u);

    list.onBack();
    frames(30);
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
    EXPECT_FALSE(dynamic_cast<HelpScene*>(runningLayer()));
}

TEST_F(HelpTest, ASubCategoryWithABandShowsIt)
{
    HelpScene& list = openList();
    list.onRight();
    list.onRight();   // 4
    // The band of category 4, taken before the step down, so that the sub-category's own band can
    // be told from it.
    Texture2D* menu = titleBand(list);
    choose(list, 3);   // 環境設定 → 12
    EXPECT_EQ(list.getCategory(), 12);
    ASSERT_TRUE(titleBand(list));
    EXPECT_NE(titleBand(list), menu);
}

TEST_F(HelpTest, TwoRowsOpenTheManualAndTheOthersTheirHelpPage)
{
    // The steps follow the ring 1, 2, 4, so one step reaches category 2 and two steps reach
    // category 4. The help number is -1 for the manual rows, where it is not compared.
    const struct {
        int rightSteps;   // from category 1
        int row;
        bool manual;
        int helpNumber;
    } cases[] = {
        {1, 0, true, -1},  // category 2, row 0 (操作方法)
        {2, 4, true, -1},  // category 4, row 4 (操作方法（詳しく）)
        {1, 1, false, 4},  // category 2, row 1
        {0, 2, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        HelpScene& list = openList();
        for (int i = 0; i < c.rightSteps; ++i) list.onRight();
        // The request log keeps growing over the cases, so the count is taken just before the
        // choice and must rise by exactly one.
        const auto effects = requestsLike("effect 0").size();
        choose(list, c.row);
        EXPECT_EQ(requestsLike("effect 0").size(), effects + 1);
        if (c.manual) {
            EXPECT_TRUE(dynamic_cast<ManualScene*>(runningLayer()));
        } else {
            auto* page = dynamic_cast<HelpDetailScene*>(runningLayer());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->getHelpNumber(), c.helpNumber);
            EXPECT_FALSE(page->isOverlayMode());
        }
        // Empties the scene stack, so the next case's list does not start on top of this one's
        // screens.
        Director::shared().reset();
    }
}

TEST_F(HelpTest, ASubCategoryRowOpensAPageEvenWhenItNamesACategory)
{
    // Changes the loaded table itself, before the list is made. Row 13 now names category 13,
    // which in a top category would open another list; inside sub-category 12 it must open the
    // page instead.
    Value* table = GameDataUtil::getCoreDataObject("ヘルプ");
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->mutableArray());
    (*table->mutableArray())[13].set("呼び出しカテゴリ", Value("13"));
    HelpScene& list = openList();
    list.onRight();
    list.onRight();
    choose(list, 3);   // → 12
    ASSERT_EQ(list.getCategory(), 12);
    // Row 0 of sub-category 12 is entry 13 of the whole table, hence help number 13 below.
    choose(list, 0);   // row 13, naming 13
    auto* page = dynamic_cast<HelpDetailScene*>(runningLayer());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getHelpNumber(), 13);
}

TEST_F(HelpTest, ARowNamingNoNumberOpensItsPage)
{
    // Entry 1 gets a word where a category number belongs. The list must neither fail nor change
    // category: it logs the word and opens the entry's own page.
    Value* table = GameDataUtil::getCoreDataObject("ヘルプ");
    ASSERT_TRUE(table && table->mutableArray());
    (*table->mutableArray())[1].set("呼び出しカテゴリ", Value("設定"));
    HelpScene& list = openList();
    choose(list, 1);
    auto* page = dynamic_cast<HelpDetailScene*>(runningLayer());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getHelpNumber(), 1);
    EXPECT_EQ(logCount("help row 1: 呼び出しカテゴリ \"設定\" is no category, its page opens"), 1);
}

TEST_F(HelpTest, ARowsPlateShowsWhileSelectedOrHighlighted)
{
    auto cell = HelpTableViewCell::create();
    ASSERT_TRUE(cell);
    cell->setName("音量");
    cell->setContentSize({210, 29});
    Node* plate = cell->getChildByTag(HelpTableViewCell::kTagPlate);
    ASSERT_TRUE(plate);
    // The plate sits at the middle of the 210 by 29 cell: 210 / 2 = 105 and 29 / 2 = 14.5.
    EXPECT_EQ(plate->getPosition(), Vec2(105, 14.5f));
    // The plate is 6 narrower than the cell, 210 - 6 = 204, and its content size is that divided
    // by 0.375, which gives 544.
    EXPECT_NEAR(plate->getContentSize().width, 204 / 0.375f, 0.01f);
    EXPECT_NEAR(plate->getContentSize().height, 29 / 0.375f, 0.01f);

    const struct {
        bool selected, highlighted, shown;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        // Both flags are cleared first, so each row of the table is tried from the same state and
        // not from what the row before left behind.
        cell->setSelected(false);
        cell->setHighlighted(false);
        cell->setSelected(c.selected);
        cell->setHighlighted(c.highlighted);
        EXPECT_EQ(plate->isVisible(), c.shown) << c.selected << c.highlighted;
    }
    // A highlight that ends while selected leaves the plate on.
    cell->setSelected(true);
    cell->setHighlighted(true);
    cell->setHighlighted(false);
    EXPECT_TRUE(plate->isVisible());
}

// ---- the page ----------------------------------------------------------------------------------

TEST_F(HelpTest, APageShowsOneBlockPerTouchAndGoesBackAfterTheLast)
{
    HelpDetailScene* page = openPage(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(logCount("[Function] -- Add Subevent {イベント・ヘルプ_操作説明 - story/help.tg}"), 1);
    EXPECT_EQ(shownTitle(*page), "ゲームの始め方");
    EXPECT_EQ(shownText(*page), "タイトル画面の「はじめから」で、\n序章が始まります");
    EXPECT_EQ(page->getHelpPanel()->getShowMode(), kHelpShowModeWide);
    frames(30);
    tap({240, 135});
    EXPECT_EQ(shownText(*page), "続きから読むときは、\n「つづきから」を選びます");
    // The first touch only moved on to the second block, so the page is still on the stack. The
    // next touch finds no block left and ends it.
    EXPECT_EQ(Director::shared().getSceneCount(), 2u);
    tap({240, 135});
    frames(30);
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
    EXPECT_EQ(logCount("HelpDetailScene - help 0 ended"), 1);
}

TEST_F(HelpTest, BackLeavesAPageAtAnyBlock)
{
    HelpDetailScene* page = openPage(0);
    ASSERT_TRUE(page);
    frames(30);
    tap({462, 258});
    frames(30);
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
    // Leaving by the back button is not the same as reaching the script's end, so the ending is
    // not logged here.
    EXPECT_EQ(logCount("HelpDetailScene - help 0 ended"), 0);
}

TEST_F(HelpTest, OnlyHelpJumpAndCasesActTheRestIsWalkedThroughWithItsChildren)
{
    useHelpScript(script(
        "<場合 値=\"0\"><ヘルプ タイトル=\"縦\" 表示モード=\"縦画像\" 画像=\"1\">一■</ヘルプ>"
        "<ヘルプ タイトル=\"横\" 表示モード=\"横画像\">二■</ヘルプ>"
        "<ヘルプ タイトル=\"無\" 表示モード=\"斜め\">三■</ヘルプ><ヘルプ>四■</ヘルプ></場合>\n"
        // A substitution does nothing here; a condition that fails is entered all the same.
        "<場合 値=\"1\"><代入 変数名=\"想い出.汎用フラグ[3]\">1</代入>"
        "<条件実行><条件><調査>想い出.汎用フラグ[0] == 7</調査></条件><ヘルプ タイトル=\"中\">条件の中■</ヘルプ></条件実行></場合>\n"
        // A jump takes its argument from the store: help 27 of the definitions.
        "<場合 値=\"2\"><サブイベントジャンプ 引数1=\"ヘルプ・システム_名前入力\">イベント・ヘルプ_操作説明</サブイベントジャンプ>"
        "<ヘルプ>跳んだ後■</ヘルプ></場合>\n"
        "<場合 値=\"27\"><ヘルプ タイトル=\"跳び先\">二十七■</ヘルプ></場合>\n"
        "<場合外><ヘルプ タイトル=\"外\">その他■</ヘルプ></場合外>"));

    HelpDetailScene* page = openPage(0);
    ASSERT_TRUE(page);
    std::vector<std::pair<std::string, int>> shown;
    // Calls advance directly, without taps or frames between. Title and mode are read before each
    // call, so the fourth call comes after the last block and is the one that ends the page.
    for (int i = 0; i < 4; ++i) {
        shown.emplace_back(shownTitle(*page), static_cast<int>(page->getHelpPanel()->getShowMode()));
        page->advance();
    }
    // The two picture modes give 1 and 2. An unknown mode and a missing one both fall back to 0,
    // and a block without a title shows an empty one.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{"縦", 1}, {"横", 2}, {"無", 0}, {"", 0}}));
    EXPECT_TRUE(page->isEnded());
    Director::shared().reset();

    page = openPage(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(shownText(*page), "条件の中");
    // Still "0" although the script assigns 1: the page passes over the substitution, so reading
    // help cannot change the game's flags.
    EXPECT_EQ(GameDataUtil::getGameDataObject("想い出.汎用フラグ[3]").asString(), "0");
    EXPECT_EQ(logCount("[Function] -- CaseExe Keep 1"), 1);
    EXPECT_EQ(logCount("[Function] -- CaseExe 1 == 1"), 1);
    Director::shared().reset();

    page = openPage(2);
    ASSERT_TRUE(page);
    EXPECT_EQ(shownTitle(*page), "跳び先");
    // One entry on the stack shows that the jump took the place of the running subevent instead of
    // nesting in it. The block written after the jump is therefore never reached, and one advance
    // ends the page.
    EXPECT_EQ(page->getEventStack().size(), 1u);
    EXPECT_EQ(logCount("[Function] -- CaseExe Keep 27"), 1);
    page->advance();
    EXPECT_TRUE(page->isEnded()) << "the jump left the first subevent for good";
    Director::shared().reset();

    page = openPage(200);   // past the cases: the default block
    ASSERT_TRUE(page);
    EXPECT_EQ(shownTitle(*page), "外");
}

TEST_F(HelpTest, APictureNameWithoutANumberShowsNoPicture)
{
    useHelpScript(script("<場合 値=\"0\"><ヘルプ 表示モード=\"縦画像\" 画像=\"想い出.存在しない\">絵なし■</ヘルプ></場合>"));
    HelpDetailScene* page = openPage(0);
    ASSERT_TRUE(page);
    // Only the picture is dropped; the block's text must still be shown.
    EXPECT_EQ(shownText(*page), "絵なし");
    EXPECT_FALSE(page->getHelpPanel()->getPicture());
    EXPECT_EQ(logCount("is not a picture number, no picture shown"), 1);
}

TEST_F(HelpTest, BrokenScriptsEndThePageOnItsFirstFrame)
{
    // The last two scripts never reach a help block. In the final one, number 0 misses case 9 and
    // jumps with 1, which misses it too and jumps again; only a limit on elements run without a
    // block stops that.
    const struct {
        const char* name;
        std::optional<std::string> script;   // none: the file is missing
        const char* logged;
    } cases[] = {
        {"missing", std::nullopt, "could not be loaded from story/help.tg"},
        {"not parsing", std::string("<サブイベント 名前=\"イベント・ヘルプ_操作説明\"><場合別実行>"), "could not be loaded"},
        {"no case", script("<場合 値=\"5\"><ヘルプ>五■</ヘルプ></場合>"), "HelpDetailScene - help 0 ended"},
        {"a jump that fails", script("<場合 値=\"0\"><サブイベントジャンプ>イベント・無い</サブイベントジャンプ></場合>"),
         "イベント・無い is not in the subevent table"},
        // Each would run without end inside one frame.
        {"a jump to itself",
         script("<場合 値=\"0\"><サブイベントジャンプ 引数1=\"0\">イベント・ヘルプ_操作説明</サブイベントジャンプ></場合>"),
         "script elements without a help block"},
        {"cases that skip every block, then a jump back",
         script("<場合 値=\"9\"><ヘルプ>九■</ヘルプ></場合></場合別実行><サブイベントジャンプ 引数1=\"1\">"
                "イベント・ヘルプ_操作説明</サブイベントジャンプ><場合別実行>"),
         "script elements without a help block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A given script replaces the help file, while no script starts the host with that file
        // missing.
        if (c.script) useHelpScript(*c.script);
        else startHost({"story/help.tg"});
        runBelow();
        // Made directly and not through openPage, which would step frames: the page has to be
        // ended already when it is created, before any frame runs.
        auto page = HelpDetailScene::createWithHelpNumber(0);
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->isEnded());
        EXPECT_TRUE(page->getEventStack().empty());
        EXPECT_GE(logCount(c.logged), 1) << dumpLog();
        auto scene = Scene::create();
        scene->addChild(page.get());
        Director::shared().pushScene(scene.get());
        // The ended page leaves by itself in these frames, with no touch or key.
        frames(3);
        EXPECT_EQ(Director::shared().getSceneCount(), 1u) << "the page went back";
    }
}

// ---- the overlay -------------------------------------------------------------------------------

TEST_F(HelpTest, AnOverlayHoldsEveryTouchUntilItsScriptEndsAndIsKeptAsSeen)
{
    ProbeScreen& screen = openProbe();
    screen.showHelp(1);   // two blocks
    HelpDetailScene* overlay = overlayOf(screen);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isOverlayMode());
    EXPECT_EQ(overlay->getZOrder(), NavigationScene::kZHelp);
    EXPECT_FALSE(overlay->getChildByTag(NavigationScene::kTagBackMenu)->isVisible());
    EXPECT_TRUE(overlay->isOverlayTouchClaimed());
    // The state turns to "2" as soon as the overlay is shown, not when its script ends.
    EXPECT_EQ(helpState(1), "2");

    tap({240, 135});
    EXPECT_EQ(shownText(*overlay), "「ロード」で、\n記録した場面から読み直せます");
    // The hidden back button must not take this tap. It counts as the second touch, which ends the
    // two-block script.
    tap({462, 258});   // where a back button would be
    frames(1);
    // Neither tap may reach the screen, not even the one that ended the overlay.
    EXPECT_EQ(screen.touches, 0);
    EXPECT_FALSE(overlayOf(screen));
    // The overlay is a child of the screen and not a scene, so the stack held one scene
    // throughout.
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);

    tap({240, 135});
    EXPECT_EQ(screen.touches, 1) << "the screen works again";
}

TEST_F(HelpTest, AnOverlayPastTheHelpTableShowsTheGeneralPageAndKeepsNoState)
{
    ProbeScreen& screen = openProbe();
    // 300 matches no case and has no place in the state string, so the script's default block is
    // shown and the failed state change is only logged.
    screen.showHelp(300);
    HelpDetailScene* overlay = overlayOf(screen);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(shownTitle(*overlay), "操作説明");   // the script's 場合外
    EXPECT_EQ(logCount("help state 300 not found"), 1);
    tap({240, 135});
    EXPECT_FALSE(overlayOf(screen));
}

TEST_F(HelpTest, AnOverlayWithNothingToShowLeavesAtOnceAndIsStillSeen)
{
    useHelpScript(script("<場合 値=\"5\"><ヘルプ>五■</ヘルプ></場合>"));
    ProbeScreen& screen = openProbe();
    screen.showHelp(3);
    // Checked before any frame runs: the help counts as seen although it had no block to show.
    EXPECT_EQ(helpState(3), "2");
    frames(2);
    EXPECT_FALSE(overlayOf(screen));
    tap({240, 135});
    EXPECT_EQ(screen.touches, 1);
}

TEST_F(HelpTest, AnOverlayLeavingWithItsScreenLetsGoOfTheTouches)
{
    ProbeScreen& screen = openProbe();
    screen.showHelp(1);
    // This reference keeps the overlay alive after its screen has gone. The claim must thus be
    // released when the overlay leaves the scene; waiting for its destruction would leave the
    // touches held here.
    RefPtr<HelpDetailScene> overlay(overlayOf(screen));
    ASSERT_TRUE(overlay);
    // The screen is replaced under the overlay (a key, an unwind): the overlay goes with it.
    auto next = Scene::create();
    auto after = ProbeScreen::create();
    next->addChild(after.get());
    Director::shared().replaceScene(next.get());
    frames(2);
    EXPECT_FALSE(overlay->isOverlayTouchClaimed());
    tap({240, 135});
    EXPECT_EQ(after->touches, 1);
}

TEST_F(HelpTest, EscapeIsHeldUnderAnOverlayAndLeavesAPage)
{
    ProbeScreen& screen = openProbe();
    screen.showHelp(1);
    HelpDetailScene* overlay = overlayOf(screen);
    ASSERT_TRUE(overlay);
    // True means that the key was used up: the overlay takes Escape without leaving, and no other
    // handler acts on it.
    EXPECT_TRUE(overlay->keyNavigationClicked(Key::Escape));
    frames(30);
    // The same overlay as before, not merely some overlay, is still on the screen half a second's
    // worth of frames later.
    EXPECT_EQ(overlayOf(screen), overlay);
    EXPECT_FALSE(overlay->keyNavigationClicked(Key::Enter)) << "Enter is the desk's tap, which the overlay takes";

    HelpDetailScene* page = openPage(0);
    ASSERT_TRUE(page);
    frames(30);
    // The same key on a page that is not an overlay is also used up, but here it goes back to the
    // plain screen below.
    EXPECT_TRUE(page->keyNavigationClicked(Key::Escape));
    frames(30);
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
}
