// The floating text, the box and the help page as story commands: the floating text is story
// narration (no face, no speaker, a backlog entry, read marks, its glossary words open on a tap),
// the box and the help page are passed over while skipping; each waits for a tap or the auto
// timer; a command without text, an unknown mode and a picture number that is no number do no harm.
#include "support/StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "stage/EventNovelNode.hpp"

namespace {

// Each test writes a small script with writePack, starts the event scene on it, drives it by taps,
// counted frames or a skip mode, and then reads the result back from the scene, its novel window,
// the game variables, the backlog or the log. Read marks and settings that must hold from the
// first command are put in after loadData and before start. The helpers look the nodes up through
// the current story, so they need a started scene whose novel node exists.
class EventSceneTextPanels : public storytest::StoryTest {
protected:
    EventNovelNode& window() { return *story().getNovelNode(); }
    // The world position of glyph `index` of line `line` of the floating text.
    engine::Vec2 fudoGlyph(int line, int index)
    {
        // Glyph positions are relative to their own line's label, while a tap needs world space,
        // so the same label does the conversion.
        engine::LabelBMFont* label = window().getFudoNode()->getLabel()->getLine(line)->getBaseLabel();
        return label->convertToWorldSpace(label->getGlyphAt(index)->getPosition());
    }
};

const char* const kFudoAfterAFace = R"(<サブイベント 名前="イベント・序章">
<顔表示>50000001</顔表示><話者>0</話者>こんにちは■
<浮動>ふわりと<用語>用語・神獣</用語>の<改行/>話が浮かぶ■</浮動>
<話者>-1</話者>おわり■
</サブイベント>)";

} // namespace

TEST_F(EventSceneTextPanels, FudoIsNarrationWithoutFaceOrSpeakerAndEntersTheBacklog)
{
    writePack(kFudoAfterAFace);
    EventScene& s = start();
    // Without this check the later one, that the face is gone, would also pass if it had never
    // come up.
    ASSERT_TRUE(s.getFaceNode()->getEnableFace());
    advanceLine();
    ASSERT_EQ(s.getFunctionId(), kEventFunctionID::Fudo);
    ASSERT_TRUE(window().getFudoNode());
    EXPECT_FALSE(window().getWindowSprite()->isVisible());
    EXPECT_EQ(window().getFudoNode()->getLabel()->getTextLines(), 2);
    EXPECT_FALSE(s.getFaceNode()->getEnableFace()) << "the face goes";
    EXPECT_EQ(var("進行状況.話者"), "なし");
    EXPECT_EQ(var("想い出.用語辞典フラグ[0]"), "1") << "a shown word counts as seen";
    const EventHistory& entry = *s.getHistory().back();
    EXPECT_EQ(entry.getName(), "＊＊＊");
    // The entry holds the text as shown: the glossary reference has become 神獣, the 改行 element a
    // newline, and the closing ■ is left out.
    EXPECT_EQ(entry.getText(), "ふわりと神獣の\n話が浮かぶ");
    EXPECT_TRUE(entry.getWordList().empty());
    EXPECT_EQ(entry.getVoiceId(), -1);
}

TEST_F(EventSceneTextPanels, TheBacklogKeepsThirtyEntriesWithFudoTexts)
{
    std::string script = R"(<サブイベント 名前="イベント・序章">)";
    for (int i = 0; i < 32; ++i) script += "<浮動>うかぶ" + std::to_string(i) + "■</浮動>";
    script += "<話者>-1</話者>おわり■</サブイベント>";
    writePack(script);
    EventScene& s = start();
    // The scene already shows うかぶ0 after start, so 31 taps lead to うかぶ31 and the last one to おわり:
    // 33 entries in all, of which 0, 1 and 2 are dropped.
    for (int i = 0; i < 32; ++i) {
        tap();
        frames(2);
    }
    ASSERT_EQ(s.getHistory().size(), 30u);
    EXPECT_EQ(s.getHistory().front()->getText(), "うかぶ3") << "32 floating texts and the last line: the oldest three go";
    EXPECT_EQ(s.getHistory().back()->getText(), "おわり");
}

TEST_F(EventSceneTextPanels, ATapOnAFudoWordOpensItAndATapElsewhereAdvances)
{
    writePack(kFudoAfterAFace);
    EventScene& s = start();
    advanceLine();
    ASSERT_EQ(s.getFunctionId(), kEventFunctionID::Fudo);
    // ふわりと fills glyphs 0 to 3, so glyph 4 is 神, the first of the glossary word.
    tap(fudoGlyph(0, 4));
    frames(2);
    EXPECT_TRUE(logged("mask num : 0"));
    EXPECT_EQ(s.getMaskIndex(), 0);
    EXPECT_EQ(s.getFunctionId(), kEventFunctionID::Fudo) << "the word opened; the text stays";
    EXPECT_TRUE(s.getChildByTag(EventScene::kYougoPopupTag)) << "its card is up";
    tap({240, 20});   // beside the card: closes it
    frames(30);
    EXPECT_FALSE(s.getChildByTag(EventScene::kYougoPopupTag));
    EXPECT_EQ(s.getFunctionId(), kEventFunctionID::Fudo);
    tap({240, 20});
    frames(2);
    EXPECT_EQ(shownText(), "おわり");
}

TEST_F(EventSceneTextPanels, BoxColoursItsWordsButAnyTapAdvances)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><ボックス>心得<改行/><用語>用語・神獣</用語>の名■</ボックス>
<話者>-1</話者>おわり■</サブイベント>)");
    EventScene& s = start();
    ASSERT_EQ(s.getFunctionId(), kEventFunctionID::Box);
    EventBoxNode* box = window().getBoxNode();
    ASSERT_TRUE(box);
    engine::LabelBMFont* label = box->getLabel();
    // Two characters and a line break come before the word, so index 3 falls within 神獣 whether or
    // not the break takes an index of its own.
    EXPECT_EQ(label->getGlyphAt(3)->getColor(), EventTextLabel::kMaskColor);
    tap(label->convertToWorldSpace(label->getGlyphAt(3)->getPosition()));
    frames(2);
    EXPECT_FALSE(logged("mask num"));
    EXPECT_EQ(shownText(), "おわり");
}

TEST_F(EventSceneTextPanels, HelpTakesItsTitleModeAndPicture)
{
    struct Case {
        const char* attributes;
        const char* title;
        kHelpShowMode mode;
        bool hasPicture;
        // Only a value that is no number, まる, is logged; 99 is a number without a picture and
        // stays silent.
        bool complains;
    };
    // ms_help 1 is in the demo content; 99 is not.
    const Case cases[] = {
        {R"(タイトル="題" 表示モード="縦画像" 画像="1")", "題", kHelpShowModeUpright, true, false},
        {R"(表示モード="横画像" 画像="1")", "", kHelpShowModeWide, true, false},
        {R"(表示モード="斜め画像" 画像="1")", "", kHelpShowModeDefault, true, false},
        {R"(画像="99")", "", kHelpShowModeDefault, false, false},
        {R"(画像="まる")", "", kHelpShowModeDefault, false, true},
        {R"(タイトル="題")", "題", kHelpShowModeDefault, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The cases share one test body, so each gets a fresh fixture by hand; otherwise the
        // complaint logged for まる could still be found in the case after it, which expects none.
        TearDown();
        SetUp();
        writePack(std::string(R"(<サブイベント 名前="イベント・序章"><ヘルプ )") + c.attributes +
                  ">せつめい■</ヘルプ><話者>-1</話者>おわり■</サブイベント>");
        EventScene& s = start();
        ASSERT_EQ(s.getFunctionId(), kEventFunctionID::Help);
        EventHelpNode* help = window().getHelpNode();
        ASSERT_TRUE(help);
        EXPECT_EQ(help->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(help->getShowMode(), c.mode);
        EXPECT_EQ(help->getPicture() != nullptr, c.hasPicture);
        EXPECT_EQ(logged("is not a picture number"), c.complains);
        tap();
        frames(2);
        EXPECT_EQ(shownText(), "おわり");
    }
}

TEST_F(EventSceneTextPanels, SkippingPassesBoxAndHelpButShowsFudoAndReadSkipStopsAtAnUnreadOne)
{
    const char* script = R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>はじめ■
<ボックス>はこ■</ボックス><ヘルプ>へるぷ■</ヘルプ><浮動>よんだ■</浮動><浮動>まだ■</浮動>
<話者>-1</話者>おわり■</サブイベント>)";
    // The last number in each row is the read mark's; marks 1 and 2 are set as read below, 3 stays
    // unread.
    writePack(script, {{"イベント・序章", "はじめ", 1}, {"イベント・序章", "よんだ", 2}, {"イベント・序章", "まだ", 3}});
    loadData();
    setSetting("スキップ速度", "5");
    GameDataUtil::setKidokuFlg(1, true);
    GameDataUtil::setKidokuFlg(2, true);
    EventScene& s = start();
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeKidoku);
    bool fadedFudo = false;
    // Opacity is sampled every frame until the scene drops the skip mode by itself; one frame
    // below 255 is enough to count as a fade. The node is checked first because no floating text
    // is up at the start.
    ASSERT_TRUE(runUntil([&] {
        if (EventFudoNode* fudo = window().getFudoNode()) fadedFudo |= fudo->getOpacity() < 255;
        return s.getSkipMode() == kEventSkipModeNone;
    }));
    EXPECT_FALSE(logged("Box : はこ"));
    EXPECT_FALSE(logged("Help : "));
    EXPECT_TRUE(logged("Fudo : よんだ")) << "a read floating text is shown while skipping";
    EXPECT_FALSE(fadedFudo) << "without a fade";
    EXPECT_EQ(s.getFunctionId(), kEventFunctionID::Fudo);
    EXPECT_TRUE(logged("Fudo : まだ")) << "read skip stops at the unread one";
    EXPECT_FALSE(logged("Text : おわり"));
}

TEST_F(EventSceneTextPanels, FudoShowsTheReadColourTheSettingsAskAfterAReturn)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><浮動>よんだ■</浮動><話者>-1</話者>おわり■</サブイベント>)",
              {{"イベント・序章", "よんだ", 1}});
    loadData();
    GameDataUtil::setKidokuFlg(1, true);
    setSetting("既読表示フラグ", "0");
    EventScene& s = start();
    auto colour = [&] { return window().getFudoNode()->getLabel()->getLine(0)->getBaseLabel()->getGlyphAt(0)->getColor(); };
    ASSERT_EQ(s.getFunctionId(), kEventFunctionID::Fudo);
    EXPECT_EQ(colour(), engine::Color3B::white());
    setSetting("既読表示フラグ", "1");
    // Leaving and entering by hand stands for a return to the scene. The colour is looked up anew
    // afterwards, so the check does not rely on the old glyph surviving.
    s.onExit();
    s.onEnter();
    EXPECT_EQ(colour(), NovelLabel::kReadColor);
}

TEST_F(EventSceneTextPanels, InAutoModeAFudoOfTwoLinesWaitsSixSeconds)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><話者>-1</話者>はじめ■<浮動>いち<改行/>に■</浮動>
<話者>-1</話者>おわり■</サブイベント>)");
    EventScene& s = start();
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAuto);
    ASSERT_TRUE(runUntil([&] { return s.getFunctionId() == kEventFunctionID::Fudo; }));
    EXPECT_FLOAT_EQ(window().getAutoDelaySeconds(), 6.0f);
    EXPECT_TRUE(window().getFudoNode()->getAutoEndMarker()->isVisible());
    // Six seconds are 360 frames at 60 a second: after 350 the text must still stand, and 20 more
    // pass the limit.
    frames(350);
    EXPECT_EQ(s.getFunctionId(), kEventFunctionID::Fudo);
    frames(20);
    EXPECT_EQ(shownText(), "おわり");
}

TEST_F(EventSceneTextPanels, PanelCommandsWithoutTextArePassedOver)
{
    // A heading change follows each empty command, so reaching 三 without a single tap shows that
    // none of the three stopped the script.
    writePack(R"(<サブイベント 名前="イベント・序章"><浮動>■</浮動><見出し変更>一</見出し変更><ボックス>■</ボックス><見出し変更>二</見出し変更>
<ヘルプ タイトル="題">■</ヘルプ><見出し変更>三</見出し変更><話者>-1</話者>おわり■</サブイベント>)");
    EventScene& s = start();
    EXPECT_EQ(var("進行状況.イベント見出し"), "三");
    EXPECT_EQ(shownText(), "おわり");
    EXPECT_FALSE(window().getFudoNode());
    EXPECT_FALSE(window().getBoxNode());
    EXPECT_FALSE(window().getHelpNode());
    EXPECT_EQ(s.getFunctionId(), kEventFunctionID::OutputDaihon);
}
