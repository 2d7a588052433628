// The panels laid over the story, on the real director with the built content: the choices
// panel, the glossary popup, the transformation scroll and the next-story card. Frames are
// counted, so timings are checked in frames of 1/60 s (a step or two of slack for where an
// action starts).
#include "StagePictureTestSupport.hpp"

#include "engine/input/GestureLayer.hpp"
#include "engine/input/KeyDispatcher.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "stage/AnimationSprite.hpp"
#include "stage/EventNextStoryNode.hpp"
#include "stage/EventSelectionNode.hpp"
#include "stage/EventTransformSelectNode.hpp"
#include "stage/EventYougoNode.hpp"
#include "ui/VNRadioMenu.hpp"

#include "support/InputTestSupport.hpp"

#include <algorithm>

using namespace engine;

namespace {

// Half of the 480 point screen width: sliding answers come to rest centred.
constexpr float kRestX = 240;

// What a story below a panel hears: the touches no panel took.
class StoryBelow : public GestureLayer {
public:
    static RefPtr<StoryBelow> create()
    {
        auto layer = RefPtr<StoryBelow>::adopt(new StoryBelow());
        layer->init();
        return layer;
    }
    void xtTouchesEnded(const Vec2&) override { ++taps; }
    int taps = 0;
};

// Keeps the values passed to the panel's two callbacks apart: changes for a moved selection, picks
// for a confirmed one. animate is the answer the panel gets when it asks whether to fade out.
struct SelectionRecorder : EventSelectionNodeDelegate {
    void eventSelectionDidSelectElement(EventSelectionNode*, EventElement* element) override
    {
        picks.push_back(element->getValue());
    }
    void eventSelectionDidChangeElement(EventSelectionNode*, EventElement* element) override
    {
        changes.push_back(element->getValue());
    }
    bool eventSelectionWillDismissAnimation() override { return animate; }
    std::vector<std::string> picks, changes;
    bool animate = true;
};

// Types and dismissals are kept apart because a scroll opened with showGet is dismissed without a
// type being picked.
struct TransformRecorder : EventTransformSelectNodeDelegate {
    void eventTransformDidSelectType(EventTransformSelectNode*, kTransformType type) override { types.push_back(type); }
    bool eventTransformWillDismissAnimation() override { return true; }
    void eventTransformWillDismiss(EventTransformSelectNode*) override { ++dismissals; }
    std::vector<int> types;
    int dismissals = 0;
};

struct StoryCardRecorder : EventNextStoryNodeDelegate {
    // Called when the card begins to close, while it still has a parent; the fade follows.
    void eventNextStoryDidFinished(EventNextStoryNode*) override { ++finished; }
    int finished = 0;
};

// The headless desktop host, with the interface sounds and channel plays the panels asked for kept.
class RecordingDesktopHost : public host::DesktopHost {
public:
    using DesktopHost::DesktopHost;
    // Records the request and then passes it on, so the host underneath still behaves as it would
    // without the recorder.
    void playEffect(const std::string& path, float volume) override
    {
        effects.push_back(path);
        DesktopHost::playEffect(path, volume);
    }
    void playSound(const host::SoundRequest& request) override
    {
        sounds.push_back(request);
        DesktopHost::playSound(request);
    }
    std::vector<std::string> effects;
    std::vector<host::SoundRequest> sounds;
};

class OverlayPanels : public stagetest::PictureTest {
protected:
    // The raw pointer is taken before ownership goes to the caller; it stays valid as long as the
    // fixture keeps its host.
    std::unique_ptr<host::DesktopHost> makeHost(const host::DesktopHostConfig& config) override
    {
        auto made = std::make_unique<RecordingDesktopHost>(config);
        m_recording = made.get();
        return made;
    }
    RecordingDesktopHost& recorded() { return *m_recording; }

    // The answers of the demo prologue's question (their read marks are in the built tables).
    RefPtr<EventSelectionNode> answers(const std::vector<std::string>& texts, bool shown = true)
    {
        // The delegate, the event name and the answers are all in place before show() runs. The
        // event name matters because a read mark is looked up by answer text and event together.
        auto panel = EventSelectionNode::create();
        panel->setDelegate(&selection);
        panel->setEventName("イベント・序章");
        // Text and value are the same string, so a recorded value can be compared with the
        // answer's wording.
        for (const std::string& text : texts) panel->addSelection(EventElement::createWithElement("選択肢", text, text).get());
        scene().addChild(panel.get(), 60, 16);
        if (shown) panel->show();
        return panel;
    }
    static MenuItem* button(EventSelectionNode& panel, int index)
    {
        return dynamic_cast<MenuItem*>(panel.getMenu()->getChildByTag(EventSelectionNode::kTagFirstButton + index));
    }
    static LabelBMFont* caption(EventSelectionNode& panel, int index)
    {
        // Found by type and not by tag, since the caption's tag differs between a read and an
        // unread answer.
        for (const auto& child : button(panel, index)->getChildren())
            if (auto* label = dynamic_cast<LabelBMFont*>(child.get())) return label;
        return nullptr;
    }
    // A full touch followed by one frame. That frame counts in timings: a tap and then frames(11)
    // make 12 frames, or 0.2 s.
    void tap(Vec2 point)
    {
        desktop().touchBegan(point.x, point.y);
        desktop().touchEnded(point.x, point.y);
        frames(1);
    }
    // Counts plays since the fixture began, so a later check in the same test includes the earlier
    // ones. SESY004 is looked up as sound/sesy/SESY004.sg.
    int effectsOf(const std::string& sound) const
    {
        const auto& effects = m_recording->effects;
        return static_cast<int>(std::count(effects.begin(), effects.end(), "sound/sesy/" + sound + ".sg"));
    }
    // Both flags are written as strings. Row 0 stands for the entry none, whose type on the scroll
    // is -1.
    static void setTransformation(int row, const char* obtained, const char* blocked)
    {
        Value* data = GameDataUtil::getTransformationData(row);
        data->set("入手経験フラグ", Value(obtained));
        data->set("使用不可フラグ", Value(blocked));
    }
    // Frames until `done` holds (at most `limit`); -1 when it never does.
    template <typename Done>
    int framesUntil(Done done, int limit = 400)
    {
        // The condition is tested before a frame runs, so 0 means it held already and n means it
        // first held after n frames.
        for (int n = 0; n <= limit; ++n) {
            if (done()) return n;
            frames(1);
        }
        return -1;
    }

    SelectionRecorder selection;

private:
    RecordingDesktopHost* m_recording = nullptr;   // owned by the fixture's host
};

} // namespace

// ---- the choices panel --------------------------------------------------------------------------

TEST_F(OverlayPanels, AnswersRestAtTheirHeightsEachStartingLaterAndTheMenuWaitsForTheLast)
{
    // Four answers are 34 points apart from 236 down; two are spread wider, about 56.67 apart.
    struct Case {
        int offered;
        std::vector<float> heights;
    } cases[] = {
        {2, {213.33f, 156.67f}},
        {4, {236, 202, 168, 134}},
        {5, {236, 202, 168, 134}},   // a fifth answer is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(c.offered));
        for (int i = 0; i < c.offered; ++i) texts.push_back("こたえ" + std::to_string(i));
        auto panel = answers(texts);
        ASSERT_EQ(panel->getChoices().size(), c.heights.size());
        const float start = button(*panel, 0)->getPositionX();
        EXPECT_GT(start, 480) << "beyond the right edge";
        // After 4 frames the first answer is moving, but the second waits until frame 6.
        frames(4);
        EXPECT_LT(button(*panel, 0)->getPositionX(), start);
        EXPECT_EQ(button(*panel, 1)->getPositionX(), start) << "the second starts 0.1 s later";
        const int last = static_cast<int>(c.heights.size()) - 1;
        // For four answers: 6 * 3 + 30 = 48. With the 4 frames already run, the next check falls
        // at frame 46 and the one after it at frame 56.
        const int arrival = 6 * last + 30;   // 0.1 s per answer before it, then 0.5 s
        frames(arrival - 6);
        EXPECT_FALSE(panel->getMenu()->isEnabled()) << "the last answer is still moving";
        frames(10);
        EXPECT_TRUE(panel->getMenu()->isEnabled());
        for (std::size_t i = 0; i < c.heights.size(); ++i) {
            EXPECT_NEAR(button(*panel, static_cast<int>(i))->getPositionX(), kRestX, 0.01f);
            EXPECT_NEAR(button(*panel, static_cast<int>(i))->getPositionY(), c.heights[i], 0.01f);
        }
        EXPECT_EQ(panel->getChildByTag(EventSelectionNode::kTagShade)->getOpacity(), 100);
        // Taken off so that the next case's panel, added under the same tag, is alone in the
        // scene.
        panel->removeFromParent();
    }
}

TEST_F(OverlayPanels, ReadAnswersAreTintedWhileTheSettingIsOnAndRecolouredWhenItChanges)
{
    // The mark is set before the panel is built, and only the first answer gets one.
    GameDataUtil::setKidokuFlg("お礼を言う", "イベント・序章", true);
    const Color3B read = EventSelectionNode::kReadColor;
    auto panel = answers({"お礼を言う", "黙って頭を下げる"});
    EXPECT_EQ(caption(*panel, 0)->getColor(), read);
    EXPECT_EQ(caption(*panel, 0)->getTag(), EventSelectionNode::kTagReadCaption);
    EXPECT_EQ(caption(*panel, 1)->getColor(), Color3B::white());
    EXPECT_EQ(caption(*panel, 1)->getTag(), EventSelectionNode::kTagUnreadCaption);
    panel->setKidoku(false);   // the setting was turned off on another screen
    EXPECT_EQ(caption(*panel, 0)->getColor(), Color3B::white());
    panel->setKidoku(true);
    EXPECT_EQ(caption(*panel, 0)->getColor(), read);
    panel->removeFromParent();

    // What counts is the setting at the time the panel is shown. Off then, it keeps a later
    // setKidoku(true) from tinting the answer.
    GameDataUtil::getCoreDataObject("環境設定")->set("既読表示フラグ", Value("0"));
    auto plain = answers({"お礼を言う", "黙って頭を下げる"});
    EXPECT_EQ(caption(*plain, 0)->getColor(), Color3B::white());
    plain->setKidoku(true);
    EXPECT_EQ(caption(*plain, 0)->getColor(), Color3B::white()) << "shown with the setting off, it stays white";
}

TEST_F(OverlayPanels, AFirstTapSelectsASecondConfirmsMarksItReadAndThePanelFadesOut)
{
    auto panel = answers({"お礼を言う", "黙って頭を下げる"});
    // Two answers need 36 frames to arrive; before that the menu is disabled and would take no
    // taps.
    frames(50);
    const Vec2 first(kRestX, 213.33f), second(kRestX, 156.67f);
    tap(first);
    tap(second);
    EXPECT_EQ(selection.changes, (std::vector<std::string>{"お礼を言う", "黙って頭を下げる"}));
    EXPECT_EQ(effectsOf("SESY004"), 2);
    EXPECT_TRUE(selection.picks.empty()) << "a tap on another answer only moves the selection";
    EXPECT_TRUE(button(*panel, 1)->isSelected());
    EXPECT_FALSE(GameDataUtil::getKidokuFlg("黙って頭を下げる", "イベント・序章"));

    // A tap on the answer already selected confirms it: the pick, the read mark and the disabled
    // menu all follow within this one tap.
    tap(second);
    EXPECT_EQ(selection.picks, (std::vector<std::string>{"黙って頭を下げる"}));
    EXPECT_EQ(effectsOf("SESY001"), 1);
    EXPECT_TRUE(GameDataUtil::getKidokuFlg("黙って頭を下げる", "イベント・序章"));
    EXPECT_FALSE(panel->getMenu()->isEnabled());
    tap(second);
    EXPECT_EQ(selection.picks.size(), 1u) << "a closing panel takes no more taps";
    // Two taps have each run a frame since the confirmation, so this makes 13, past the shade's 12
    // but short of the answers' 18. The next 8 make 21.
    frames(11);
    EXPECT_EQ(panel->getChildByTag(EventSelectionNode::kTagShade)->getOpacity(), 0) << "the shade goes in 0.2 s";
    EXPECT_TRUE(panel->hasParent());
    frames(8);
    EXPECT_FALSE(panel->hasParent()) << "the answers go in 0.3 s";

    // The panel asks the delegate before closing; on false it detaches during the confirming tap
    // itself, with no further frames.
    selection.animate = false;   // skipping: the panel leaves at once
    auto quick = answers({"お礼を言う", "黙って頭を下げる"});
    frames(50);
    tap(first);
    tap(first);
    EXPECT_FALSE(quick->hasParent());
}

TEST_F(OverlayPanels, HiddenAnswersTakeNoTapsAndTheFontsAtlasStaysInTheCache)
{
    auto panel = answers({"お礼を言う", "黙って頭を下げる"});
    frames(50);
    // Kept to compare with later: a label built after the panel has gone must get this same
    // texture, not a second copy loaded afresh.
    Texture2D* atlas = caption(*panel, 0)->getConfiguration()->pageTexture(0);
    panel->setVisible(false);   // the player's downward swipe
    EXPECT_FALSE(panel->getMenu()->isEnabled());
    tap({kRestX, 213.33f});
    EXPECT_TRUE(selection.changes.empty());
    // Showing the panel again enables the menu without another slide, so the two taps right after
    // it select and confirm.
    panel->setVisible(true);
    tap({kRestX, 213.33f});
    tap({kRestX, 213.33f});
    // Past the 18 frames of the answers' fade, so the panel is gone and has let go of its
    // pictures.
    frames(30);
    ASSERT_FALSE(panel->hasParent());
    // Its pictures left the cache with it; the atlas every text shares did not.
    EXPECT_FALSE(cached(EventSelectionNode::kButtonPicture));
    EXPECT_FALSE(TextureCache::shared().keyForTexture(atlas).empty());
    auto later = LabelBMFont::create("あ", "testFont.fnt");
    EXPECT_EQ(later->getConfiguration()->pageTexture(0), atlas);
}

TEST_F(OverlayPanels, AtADeskTheArrowsSelectAndEnterConfirms)
{
    auto panel = answers({"お礼を言う", "黙って頭を下げる", "前にも、お会いしましたね"});
    // dispatch returns false when nobody takes the key, so a key pressed too early is left to
    // other handlers.
    EXPECT_FALSE(KeyDispatcher::shared().dispatch(Key::Enter)) << "while the answers slide in, keys go elsewhere";
    frames(60);
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Down));
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Down));
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Up));
    // From the first answer, Up wraps round to the last. With nothing selected, the first Down
    // chose the first answer.
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Up));
    EXPECT_EQ(selection.changes, (std::vector<std::string>{"お礼を言う", "黙って頭を下げる", "お礼を言う",
                                                           "前にも、お会いしましたね"}));
    EXPECT_TRUE(button(*panel, 2)->isSelected()) << "the selected look follows the keys";
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Enter));
    EXPECT_EQ(selection.picks, (std::vector<std::string>{"前にも、お会いしましたね"}));
}

// ---- the glossary popup -------------------------------------------------------------------------

TEST(EventYougoNodeText, EscapesAndLineBreaksAppearInPlace)
{
    EXPECT_EQ(EventYougoNode::explanationText("&lt;筆&gt;と墨。<br/>二行目"), "<筆>と墨。\n二行目");
    // Escapes are decoded before breaks are replaced, so an escaped break first becomes a plain
    // one and then a new line. In the other order its tag would stay in the text.
    EXPECT_EQ(EventYougoNode::explanationText("&lt;br/&gt;で改行"), "\nで改行") << "an escaped break is a break";
    EXPECT_EQ(EventYougoNode::explanationText("そのまま"), "そのまま");
}

TEST_F(OverlayPanels, TheCardShowsTheWordAndItsReadingOnlyWhenThereIsOne)
{
    enginetest::LogCapture guard;
    auto popup = EventYougoNode::createWithYougoId(15);
    ASSERT_TRUE(popup);
    auto* name = dynamic_cast<LabelBMFont*>(popup->getChildByTag(EventYougoNode::kTagName));
    auto* text = dynamic_cast<LabelBMFont*>(popup->getChildByTag(EventYougoNode::kTagText));
    ASSERT_TRUE(name && text);
    EXPECT_EQ(name->getString(), "書記");
    EXPECT_NE(popup->getChildByTag(EventYougoNode::kTagReading), nullptr);
    EXPECT_EQ(text->getString(), "神獣の言葉を\n書き留める役目。\n<筆>と<墨>を預かる。");

    // The row comes back const and is edited in place; the popup built next takes なし as no reading
    // and leaves that label out.
    const_cast<Value*>(GameDataUtil::getYougoData(15))->set("読み方", Value("なし"));
    auto plain = EventYougoNode::createWithYougoId(15);
    EXPECT_EQ(plain->getChildByTag(EventYougoNode::kTagReading), nullptr);

    // An unknown id gives no popup, only an error in the log, which the capture above collects.
    EXPECT_FALSE(EventYougoNode::createWithYougoId(9999));
    EXPECT_TRUE(guard.contains("[Error] -- glossary word 9999 has no row"));
}

TEST_F(OverlayPanels, TheCardTakesEveryTouchAndClosesOnlyFromBesideItOrItsButton)
{
    auto story = StoryBelow::create();
    scene().addChild(story.get());
    frames(1);
    auto popup = EventYougoNode::createWithYougoId(15);
    scene().addChild(popup.get(), 150, 22);
    popup->show();
    EXPECT_EQ(effectsOf("SESY007"), 1);
    frames(14);
    EXPECT_EQ(popup->getOpacity(), 255);
    EXPECT_EQ(popup->getChildByTag(EventYougoNode::kTagShade)->getOpacity(), 100);

    // A touch on the card is taken but does not close it; 20 frames would be enough for a closing
    // fade to finish.
    tap({240, 135});   // on the card
    frames(20);
    EXPECT_TRUE(popup->hasParent());
    EXPECT_EQ(story->taps, 0) << "no touch reaches the story";
    tap({20, 20});
    EXPECT_EQ(effectsOf("SESY003"), 1);
    tap({20, 20});
    EXPECT_EQ(effectsOf("SESY003"), 1) << "a closing card takes no more touches";
    // With the frame of each of the two taps above, 15 frames have passed since the card began to
    // close.
    frames(13);
    EXPECT_FALSE(popup->hasParent());
    EXPECT_EQ(story->taps, 0);
    tap({20, 20});
    EXPECT_EQ(story->taps, 1) << "with the card gone, touches reach the story again";

    // Shows a fresh card and waits out its fade-in, since each way of closing uses one up.
    const auto shownCard = [&] {
        auto card = EventYougoNode::createWithYougoId(15);
        scene().addChild(card.get(), 150, 22);
        card->show();
        frames(14);
        return card;
    };
    // Its close button sits over the card's corner and is served before the card.
    auto again = shownCard();
    // The button's place is given from the card's centre, which is the middle of the screen at
    // (240, 135).
    tap({240 + EventYougoNode::kCloseFromCentreX, 135 + EventYougoNode::kCloseFromCentreY});
    frames(14);
    EXPECT_FALSE(again->hasParent());

    const std::pair<Key, const char*> closingKeys[] = {{Key::Enter, "Enter closes the card"},
                                                       {Key::Escape, "so does Esc, its way back"}};
    for (const auto& [key, what] : closingKeys) {
        auto card = shownCard();
        EXPECT_TRUE(KeyDispatcher::shared().dispatch(key)) << what;
        frames(14);
        EXPECT_FALSE(card->hasParent()) << what;
    }
}

// A regression: the swallow-all handler was dropped only when the closing fade ended, so a popup
// or card that left with its scene mid-fade kept eating every touch of the next screen.
TEST_F(OverlayPanels, APopupOrCardThatLeavesBeforeItsFadeEndsStopsTakingTouches)
{
    auto story = StoryBelow::create();
    scene().addChild(story.get());
    frames(1);
    auto popup = EventYougoNode::createWithYougoId(15);
    scene().addChild(popup.get(), 150, 22);
    popup->show();
    auto card = EventNextStoryNode::createWithStoryId(1);
    scene().addChild(card.get(), 170, 25);
    card->show();
    frames(5);
    // Neither is dismissed: both are taken off the scene five frames after show(), so their hold
    // on touches must end with the nodes' leaving and not with a closing fade. The tap reaches the
    // story only if both have let go.
    popup->removeFromParent();
    card->removeFromParent();
    tap({240, 135});
    EXPECT_EQ(story->taps, 1);
}

// ---- the transformation scroll ------------------------------------------------------------------

TEST_F(OverlayPanels, TheScrollOffersTheTransformationsTheFlagTableAllows)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::pair<const char*, const char*>>> rows;   // row → (obtained, blocked)
        std::vector<int> offered;
    } cases[] = {
        {"a new game: only none", {}, {-1}},
        {"obtained ones", {{1, {"1", "0"}}, {4, {"1", "0"}}}, {1, 4, -1}},
        {"a blocked one and a blocked none", {{2, {"1", "1"}}, {3, {"1", "0"}}, {0, {"0", "1"}}}, {3}},
        {"blocked but not obtained", {{5, {"0", "1"}}}, {-1}},
        {"nothing at all", {{1, {"1", "1"}}, {0, {"0", "1"}}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows keep their flags from one case to the next, so all six are cleared first.
        for (int row = 0; row <= 5; ++row) setTransformation(row, "0", "0");
        // A row is offered when obtained and not blocked; none needs no obtaining and is out only
        // when blocked. In the third case row 2 is obtained but blocked, row 3 passes and row 0 is
        // blocked, which leaves {3}.
        for (const auto& [row, flags] : c.rows) setTransformation(row, flags.first, flags.second);
        enginetest::LogCapture guard;
        auto panel = EventTransformSelectNode::createWithSize({480, 270});
        // When nothing can be offered, creation gives no panel, so the entries below must not be
        // asked for.
        if (c.offered.empty()) {
            EXPECT_FALSE(panel) << "a scroll nothing can be picked on would hold the story for ever";
            EXPECT_TRUE(guard.contains("[Error] -- transformation scroll: the rows of 変化 offer no entry"));
            continue;
        }
        std::vector<int> offered;
        // The types are tried in the order of the expected lists, with none last.
        for (int type : {1, 2, 3, 4, 5, -1})
            if (panel->getItem(type)) offered.push_back(type);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(panel->getSelectedType(), EventTransformSelectNode::kTypeUnselected);
    }
}

TEST_F(OverlayPanels, APickOnTheScrollPreviewsItAndASecondTapConfirmsIt)
{
    for (int row : {1, 3}) setTransformation(row, "1", "0");
    TransformRecorder recorder;
    auto panel = EventTransformSelectNode::createWithSize({480, 270});
    panel->setDelegate(&recorder);
    scene().addChild(panel.get(), 125, 15);
    panel->show();
    frames(90);   // 0.3 s in, then the entries' backgrounds
    const Vec2 fox = panel->getItem(1)->getPosition(), sparrow = panel->getItem(3)->getPosition();
    tap(fox);
    EXPECT_EQ(effectsOf("SESY004"), 1);
    auto* preview = dynamic_cast<AnimationSprite*>(panel->getChildByTag(EventTransformSelectNode::kTagPreview));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->getImagePath(), "ms/ms_makimono_01.pg");
    EXPECT_EQ(preview->getSprite()->getPosition(), Vec2(170, 170));
    EXPECT_LT(preview->getOpacity(), 255);
    // The tap's own frame and these 13 make 14, two past the 12 of a 0.2 s fade.
    frames(13);
    EXPECT_EQ(preview->getOpacity(), 255) << "it fades in over 0.2 s";

    tap(sparrow);   // the fox's preview now fades out as 9999
    ASSERT_NE(panel->getChildByTag(EventTransformSelectNode::kTagLeavingPreview), nullptr);
    // The sparrow is selected already, so this tap would confirm, but the fox's leaving preview
    // holds it back. Once that node is gone the same tap goes through.
    tap(sparrow);
    EXPECT_TRUE(recorder.types.empty()) << "a confirmation during the fade-out is ignored";
    frames(14);
    EXPECT_EQ(panel->getChildByTag(EventTransformSelectNode::kTagLeavingPreview), nullptr);
    tap(sparrow);
    EXPECT_EQ(recorder.types, (std::vector<int>{3}));
    EXPECT_EQ(recorder.dismissals, 1);
    EXPECT_EQ(effectsOf("SESY000"), 1);
    tap(fox);
    EXPECT_EQ(recorder.types.size(), 1u) << "a closing scroll takes no taps";
    EXPECT_NEAR(framesUntil([&] { return !panel->hasParent(); }), 30, 2) << "0.2 s, then a 0.3 s fade";

    // "None", with the keys.
    TransformRecorder keyed;
    auto none = EventTransformSelectNode::createWithSize({480, 270});
    none->setDelegate(&keyed);
    scene().addChild(none.get(), 125, 15);
    none->show();
    frames(30);
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Right));
    EXPECT_EQ(none->getSelectedType(), 1) << "the first arrow selects the first entry";
    for (Key key : {Key::Right, Key::Down}) EXPECT_TRUE(KeyDispatcher::shared().dispatch(key));
    EXPECT_EQ(none->getSelectedType(), -1) << "right to the sparrow, down to none below it";
    frames(14);   // the sparrow's preview fades out first
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Enter));
    EXPECT_EQ(keyed.types, (std::vector<int>{-1}));
}

TEST_F(OverlayPanels, AnObtainedTransformationIsShownWithoutInputAndTheScrollClosesByItself)
{
    setTransformation(2, "1", "0");
    TransformRecorder recorder;
    auto panel = EventTransformSelectNode::createWithSize({480, 270});
    panel->setDelegate(&recorder);
    scene().addChild(panel.get(), 125, 15);
    panel->showGet(2);
    EXPECT_TRUE(panel->isGetTransfrom());
    EXPECT_FALSE(panel->getItem(-1)->isVisible()) << "no entry for none";
    EXPECT_FALSE(panel->getMenu()->isEnabled());
    // 18 frames for the scroll to come in and 36 for the wait make 54.
    const int preview = framesUntil([&] { return panel->getChildByTag(EventTransformSelectNode::kTagPreview) != nullptr; });
    EXPECT_NEAR(preview, 54, 2) << "0.3 s in, then 0.6 s";
    EXPECT_EQ(effectsOf("SESY019"), 1);
    EXPECT_TRUE(std::any_of(panel->getChildren().begin(), panel->getChildren().end(),
                            [](const RefPtr<Node>& child) { return child->getZOrder() == EventTransformSelectNode::kZEffect; }))
        << "effect 150 plays at its centre";
    tap(panel->getItem(2)->getPosition());
    EXPECT_TRUE(recorder.types.empty()) << "no input is taken";
    // Counting starts one frame after the preview because of the tap above, which the slack of 2
    // absorbs.
    const int closing = framesUntil([&] { return recorder.dismissals > 0; });
    EXPECT_NEAR(closing, 120, 2) << "2.0 s after the preview";
    EXPECT_TRUE(recorder.types.empty()) << "nothing is picked in this mode";
    // The dismissal callback comes first; the panel keeps its parent for the 0.3 s fade, 18
    // frames.
    EXPECT_NEAR(framesUntil([&] { return !panel->hasParent(); }), 18, 2);

    // A transformation whose entry is not on the scroll still shows and closes.
    enginetest::LogCapture guard;
    TransformRecorder missing;
    auto absent = EventTransformSelectNode::createWithSize({480, 270});
    absent->setDelegate(&missing);
    scene().addChild(absent.get(), 125, 15);
    // Type 5 was not made available here, so it has no entry. The error is logged, yet the scroll
    // runs on to its dismissal, and a story waiting for that call is not held up.
    absent->showGet(5);
    EXPECT_TRUE(guard.contains("[Error] -- transformation 5 is not on the scroll"));
    // Greater than 0 rules out both -1, never dismissed, and 0, dismissed at once.
    EXPECT_GT(framesUntil([&] { return missing.dismissals > 0; }), 0);
}

// ---- the next-story card ------------------------------------------------------------------------

TEST_F(OverlayPanels, TheStoryCardPlaysItsMusicAndClosesAfterFiveSecondsOrATap)
{
    StoryCardRecorder recorder;
    auto card = EventNextStoryNode::createWithStoryId(1);
    ASSERT_TRUE(card);
    EXPECT_EQ(dynamic_cast<LabelBMFont*>(card->getChildByTag(EventNextStoryNode::kTagTitle))->getString(),
              "第一話 朱雀門の約束");
    card->setDelegate(&recorder);
    scene().addChild(card.get(), 170, 25);
    card->show();
    ASSERT_FALSE(recorded().sounds.empty());
    // The music is the last channel play asked for by the time show() returns.
    EXPECT_EQ(recorded().sounds.back().path, "sound/bgm/bgm29.sg");
    EXPECT_NEAR(framesUntil([&] { return recorder.finished > 0; }), 300, 2);
    tap({240, 135});
    EXPECT_EQ(recorder.finished, 1) << "a tap during the fade does nothing more";
    // 11 frames here and the one of the tap before make 12, a 0.2 s fade.
    EXPECT_NEAR(framesUntil([&] { return !card->hasParent(); }), 11, 2);

    StoryCardRecorder tapped;
    auto early = EventNextStoryNode::createWithStoryId(2);
    early->setDelegate(&tapped);
    scene().addChild(early.get(), 170, 25);
    early->show();
    frames(30);
    // A touch away from the centre ends the card as well, long before frame 300, and the delegate
    // hears of it within the tap.
    tap({400, 50});
    EXPECT_EQ(tapped.finished, 1);
    EXPECT_TRUE(early->isDismissing());

    enginetest::LogCapture guard;
    EXPECT_FALSE(EventNextStoryNode::createWithStoryId(99));
    EXPECT_TRUE(guard.contains("[Error] -- story 99 has no row"));
}
