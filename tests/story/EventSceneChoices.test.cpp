// Choices as a script runs them: which answers are offered, which branch runs after the pick,
// the backlog record and the automatic saves of the question, an empty choice, the glossary card
// of a tapped word, and the transformation commands with the scene as the scroll's delegate.
#include "StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/scene/Director.hpp"
#include "stage/EventNovelNode.hpp"
#include "stage/EventSelectionNode.hpp"
#include "stage/EventTransformSelectNode.hpp"
#include "stage/EventYougoNode.hpp"
#include "ui/VNRadioMenu.hpp"

#include <algorithm>

namespace {

const char* const kEvent = "イベント・序章";

class EventSceneChoices : public storytest::StoryTest {
protected:
    // "イベント・序章": a first line, a choice of `branches` (場合 blocks), a last line; every
    // text has a read mark, so the question can be saved.
    EventScene& play(const std::string& branches, const std::function<void()>& beforeQuestion = nullptr)
    {
        const std::string script = std::string("<サブイベント 名前=\"イベント・序章\"><話者>-1</話者>はじまり■") +
                                   "<選択肢実行><質問 表情=\"50000002\">どうする？</質問>" + branches +
                                   "</選択肢実行><話者>-1</話者>おわり■</サブイベント>";
        std::vector<storytest::Mark> marks;
        int n = 1;
        for (const char* text : {"はじまり", "どうする？", "右へ", "左へ", "隠し道", "右の道", "左の道", "隠れた道", "おわり"})
            marks.push_back({kEvent, text, n++});
        writePack(script, marks);
        EventScene& s = start();
        EXPECT_EQ(shownText(), "はじまり");
        if (beforeQuestion) beforeQuestion();
        advanceLine();
        return s;
    }
    EventSelectionNode* panel() { return dynamic_cast<EventSelectionNode*>(story().getChildByTag(EventScene::kSelectionTag)); }
    std::vector<std::string> offered()
    {
        std::vector<std::string> texts;
        if (EventSelectionNode* p = panel())
            for (const auto& choice : p->getChoices()) texts.push_back(choice->getValue());
        return texts;
    }
    // Answer `index` of `count`, at rest: once to select, once to confirm.
    void pick(int index, std::size_t count, bool confirm = true)
    {
        frames(60);
        const float step = 170.0f / static_cast<float>(count + 1);
        const engine::Vec2 at(240, 270 - step * static_cast<float>(index + 1));
        tap(at);
        if (confirm) tap(at);
    }
    static constexpr const char* kRightThenLeft =
        "<場合><選択肢 表情=\"50000003\">右へ</選択肢><話者>-1</話者>右の道■</場合>"
        "<場合><選択肢>左へ</選択肢><話者>-1</話者>左の道■</場合>";
};

} // namespace

TEST_F(EventSceneChoices, OnlyThePickedAnswersBranchRuns)
{
    struct Case {
        const char* name;
        std::string branches;
        std::vector<std::string> offered;
        int picked;
        const char* runs;
        std::vector<const char*> neverShown;
    } cases[] = {
        {"the first answer", kRightThenLeft, {"右へ", "左へ"}, 0, "右の道", {"左の道"}},
        {"the second answer", kRightThenLeft, {"右へ", "左へ"}, 1, "左の道", {"右の道"}},
        // The mend: a false condition before the plain answers passes over its own branch only.
        {"a false conditional answer placed first",
         std::string("<場合><条件><調査>1 == 0</調査></条件><選択肢>隠し道</選択肢><話者>-1</話者>隠れた道■</場合>") +
             kRightThenLeft,
         {"右へ", "左へ"}, 1, "左の道", {"右の道", "隠れた道"}},
        {"a true conditional answer placed last",
         std::string(kRightThenLeft) +
             "<場合><条件><調査>1 == 1</調査></条件><選択肢>隠し道</選択肢><話者>-1</話者>隠れた道■</場合>",
         {"右へ", "左へ", "隠し道"}, 2, "隠れた道", {"右の道", "左の道"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EventScene& s = play(c.branches);
        EXPECT_EQ(offered(), c.offered);
        EXPECT_EQ(shownText(), "どうする？");
        EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Selection);
        pick(c.picked, c.offered.size());
        ASSERT_TRUE(runUntil([&] { return shownText() == c.runs; }, 60));
        EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Normal);
        advanceLine();
        EXPECT_EQ(shownText(), "おわり") << "the walk leaves the choice after its last 場合";
        for (const char* line : c.neverShown) EXPECT_FALSE(logged(std::string("Text : ") + line)) << line;
        EXPECT_TRUE(logged("selected = " + c.offered[static_cast<std::size_t>(c.picked)]));
    }
}

TEST_F(EventSceneChoices, TheQuestionIsSavedAndThePickGoesToTheBacklogWithTheQuestion)
{
    EventScene& s = play(kRightThenLeft);
    const std::vector<std::string> lines = logLines();
    auto last = [&](const char* part) {
        return std::find_if(lines.rbegin(), lines.rend(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_GT(last("savedata099.plist"), last("savedata098.plist")) << "at the question: slot 99, then 98";
    EXPECT_EQ(s.getAutoSaveCount(99), 1);
    EXPECT_TRUE(std::filesystem::exists(writable() / "savedata099.plist"));
    EXPECT_EQ(story().getFaceNode()->getFacePath(), "wu/wu_50000002.pg") << "the question's face";
    const std::size_t before = s.getHistory().size();

    pick(0, 2, false);
    EXPECT_EQ(story().getFaceNode()->getFacePath(), "wu/wu_50000003.pg") << "the selected answer's face";
    EXPECT_EQ(desktop().effectCount(4), 1);
    tap({240, 213.33f});
    EXPECT_EQ(desktop().effectCount(1), 1);
    ASSERT_EQ(s.getHistory().size(), before + 1);
    const EventHistory& record = *s.getHistory().back();
    EXPECT_EQ(record.getName(), "＊＊＊");
    EXPECT_EQ(record.getText(), "どうする？\n右へ");
    EXPECT_EQ(record.getVoiceId(), -1);
    EXPECT_TRUE(GameDataUtil::getKidokuFlg("右へ", kEvent));
}

TEST_F(EventSceneChoices, AChoiceWithEveryConditionFalseIsPassedOver)
{
    EventScene& s = play("<場合><条件><調査>1 == 0</調査></条件><選択肢>右へ</選択肢><話者>-1</話者>右の道■</場合>"
                         "<場合><条件><調査>2 == 0</調査></条件><選択肢>左へ</選択肢><話者>-1</話者>左の道■</場合>");
    EXPECT_TRUE(logged("[Error] -- Selection Empty"));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Normal);
    EXPECT_EQ(shownText(), "おわり") << "the story goes on after the block";
}

TEST_F(EventSceneChoices, TheMenuAndTheReturnFromAnotherScreenReachTheAnswers)
{
    EventScene& s = play(kRightThenLeft, [] { GameDataUtil::setKidokuFlg("右へ", kEvent, true); });
    frames(60);
    s.eventMenuWillShow(nullptr, false);
    EXPECT_FALSE(panel()->getMenu()->isEnabled()) << "while the menu is out";
    s.eventMenuDidDismiss(nullptr);
    EXPECT_TRUE(panel()->getMenu()->isEnabled());

    auto cover = engine::Scene::create();
    s.pushScene(cover.get());
    frames(40);
    setSetting("既読表示フラグ", "0");
    engine::Director::shared().popScene();
    frames(40);
    auto* caption = panel()->getMenu()->getChildByTag(EventSelectionNode::kTagFirstButton)->getChildByTag(
        EventSelectionNode::kTagReadCaption);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getColor(), engine::Color3B::white()) << "the changed setting recolours the read answer";
}

TEST_F(EventSceneChoices, AQuestionOutsideAChoiceDoesNotWait)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><質問>だれ？</質問><話者>-1</話者>つぎ■</サブイベント>)");
    start();
    EXPECT_TRUE(logged("[Error] -- 質問 \"だれ？\" has no answers to wait for"));
    EXPECT_EQ(shownText(), "つぎ");
}

TEST_F(EventSceneChoices, ATappedGlossaryWordOpensItsCardWhichTakesTheTapsUntilItCloses)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者><用語>用語・書記</用語>の話■<話者>-1</話者>つぎ■</サブイベント>)");
    EventScene& s = start();
    tap();   // finishes the reveal
    frames(1);
    RubyLabel* line = s.getNovelNode()->getNovelLabel()->getLine(0);
    tap(line->getBaseLabel()->convertToWorldSpace(line->getBaseLabel()->getGlyphAt(0)->getPosition()));
    frames(2);
    auto* popup = dynamic_cast<EventYougoNode*>(s.getChildByTag(EventScene::kYougoPopupTag));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getYougoId(), 15);
    EXPECT_EQ(popup->getZOrder(), EventScene::kYougoPopupZ);
    EXPECT_EQ(desktop().effectCount(7), 1);
    tap();   // on the card: nothing below hears it
    frames(20);
    EXPECT_EQ(shownText(), "書記の話");
    tap({20, 20});
    frames(20);
    EXPECT_EQ(s.getChildByTag(EventScene::kYougoPopupTag), nullptr);
    EXPECT_EQ(shownText(), "書記の話");
    tap();
    frames(2);
    EXPECT_EQ(shownText(), "つぎ");
}

// ---- transformations ---------------------------------------------------------------------------

TEST_F(EventSceneChoices, TheScrollHoldsTheStoryUntilItClosesAndNoneStoresMinusOne)
{
    writePack(R"(<サブイベント 名前="イベント・序章">)"
              R"(<代入 変数名="変化[2].入手経験フラグ">1</代入><変化選択/><話者>-1</話者>つぎ■</サブイベント>)",
              {{kEvent, "つぎ", 1}});
    EventScene& s = start();
    auto* scroll = dynamic_cast<EventTransformSelectNode*>(s.getChildByTag(EventScene::kTransformationTag));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getZOrder(), EventScene::kTransformationZ);
    EXPECT_NE(scroll->getItem(2), nullptr);
    EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Transformation);
    EXPECT_TRUE(logged("savedata099.plist")) << "the transformation choice is a previous choice too";
    frames(120);
    tap();
    EXPECT_EQ(s.getState(), EventScene::State::Hold) << "a tap beside the entries does not move the story";
    const engine::Vec2 none = scroll->getItem(EventTransformSelectNode::kTypeNone)->getPosition();
    tap(none);
    tap(none);
    EXPECT_EQ(var("変化・現在"), "-1");
    ASSERT_TRUE(runUntil([&] { return shownText() == "つぎ"; }, 10)) << "the story goes on while the scroll fades";
    EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Normal);
}

TEST_F(EventSceneChoices, AnAddedTransformationCountsAndIsShownUnlessSkipping)
{
    struct Case {
        const char* name;
        bool skipping;
        const char* target;
        const char* count2;   // 変化[2].変身可能回数 afterwards
        bool shown;
    } cases[] = {
        {"playing", false, "2", "3", true},
        {"skipping: only the count changes", true, "2", "3", false},
        {"no transformation 9: nothing is written", false, "9", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        writePack(std::string(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>まえ■)"
                              R"(<代入 変数名="変化[2].入手経験フラグ">1</代入><変化加算 対象=")") +
                      c.target + R"(">3</変化加算><話者>-1</話者>つぎ■</サブイベント>)",
                  {{kEvent, "まえ", 1}, {kEvent, "つぎ", 2}});
        EventScene& s = start();
        GameDataUtil::setKidokuFlg(1, true);
        if (c.skipping) s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
        else advanceLine();
        ASSERT_TRUE(runUntil([&] { return logged("] 変化加算"); }, 60));
        frames(1);
        EXPECT_EQ(var("変化[2].変身可能回数"), c.count2);
        const bool panelShown = s.getChildByTag(EventScene::kTransformationTag) != nullptr;
        EXPECT_EQ(panelShown, c.shown);
        if (c.shown) {
            EXPECT_EQ(s.getState(), EventScene::State::Hold);
            EXPECT_NE(shownText(), "つぎ");
            ASSERT_TRUE(runUntil([&] { return shownText() == "つぎ"; }, 200)) << "the scroll lets the story go on";
        } else {
            ASSERT_TRUE(runUntil([&] { return logged("Text : つぎ"); }, 60));
        }
    }
    EXPECT_TRUE(logged("[Error] -- 変化加算 対象 \"9\" is no transformation 1-5, nothing added"));
}

TEST_F(EventSceneChoices, AScrollWithNothingToPickIsPassedOver)
{
    writePack(R"(<サブイベント 名前="イベント・序章">)"
              R"(<代入 変数名="変化[0].使用不可フラグ">1</代入><変化選択/><話者>-1</話者>つぎ■</サブイベント>)");
    EventScene& s = start();
    EXPECT_TRUE(logged("[Error] -- 変化選択 has no panel to show, passed over"));
    EXPECT_EQ(s.getSceneMode(), EventScene::SceneMode::Normal);
    EXPECT_EQ(shownText(), "つぎ");
}

TEST_F(EventSceneChoices, ADownwardSwipeHidesTheAnswersUntilTheNextTap)
{
    EventScene& s = play(kRightThenLeft);
    frames(60);
    swipe(engine::GestureLayer::kSwipeDown);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(panel()->getMenu()->isEnabled());
    tap({240, 213.33f});   // where an answer stands: it only brings the windows back
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->getMenu()->isEnabled());
    EXPECT_TRUE(s.getNovelNode()->isVisible());
    EXPECT_FALSE(logged("selected ="));
}

TEST_F(EventSceneChoices, AChoiceRightAfterAnotherGetsItsOwnPanelWhileTheFirstFades)
{
    // The first choice's branch is empty, so the second panel comes while the first still fades.
    EventScene& s = play("<場合><選択肢>右へ</選択肢></場合><場合><選択肢>左へ</選択肢></場合></選択肢実行>"
                         "<選択肢実行><質問>つぎは？</質問><場合><選択肢>右の道</選択肢></場合>"
                         "<場合><選択肢>左の道</選択肢></場合>");
    pick(0, 2);
    ASSERT_TRUE(runUntil([&] { return shownText() == "つぎは？"; }, 10));
    EXPECT_EQ(offered(), (std::vector<std::string>{"右の道", "左の道"})) << "the panel found by its tag is the new one";
    pick(1, 2);
    ASSERT_TRUE(runUntil([&] { return shownText() == "おわり"; }, 60));
    EXPECT_TRUE(logged("selected = 左の道"));
    (void)s;
}
