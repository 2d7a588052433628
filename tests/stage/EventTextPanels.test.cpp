// The panels in the text window's place: where the floating text, the box and the help page put
// their pieces for texts of one and two lines, titles and pictures of each mode; the window
// keeping one of them at a time and dropping the textures of the others; the fades, the auto
// delays and the markers of the auto mode.
#include "StagePictureTestSupport.hpp"

#include <functional>
#include "engine/text/LabelBMFont.hpp"
#include "stage/EventNovelNode.hpp"
#include "story/script/EventWord.hpp"

using engine::RefPtr;

namespace {

constexpr float kScale = 0.375f;
// The inverse of kScale, 1 / 0.375. A base sprite is sized in its own units before scaling, so the
// 480 points of the screen's width are 1280 units.
constexpr float kUnits = 2.6666667f;

class EventTextPanelsTest : public stagetest::PictureTest {
protected:
    // The unscaled size a centre-aligned label of the font gives the text.
    static engine::Size measured(const std::string& text)
    {
        return engine::LabelBMFont::create(text, "testFont.fnt", engine::LabelBMFont::Alignment::Center)
            ->getContentSize();
    }
    // Half of the marker's width as drawn: a picture 64 units wide reaches 12 points to either
    // side of its position.
    static float markerHalfWidth(const engine::Sprite& marker)
    {
        return marker.getContentSize().width * kScale / 2;
    }
    const std::vector<RefPtr<EventWord>> noWords;
};

// Positions are sums of scaled floats, so a hundredth of a point is allowed instead of exact
// equality.
void expectPoint(const engine::Vec2& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, 0.01f);
    EXPECT_NEAR(actual.y, y, 0.01f);
}

void expectSize(const engine::Size& actual, float width, float height)
{
    EXPECT_NEAR(actual.width, width, 0.01f);
    EXPECT_NEAR(actual.height, height, 0.01f);
}

} // namespace

TEST_F(EventTextPanelsTest, FudoBandSpansTheScreenAroundItsText)
{
    for (const char* text : {"――こうして日々が始まった", "一行目\n二行目のほうが長い"}) {
        SCOPED_TRACE(text);
        auto fudo = EventFudoNode::create();
        ASSERT_TRUE(fudo);
        fudo->setTextAndWordList(text, noWords, false);
        // The positions and sizes below are read after this call, which needs the text to be set
        // already.
        fudo->sizeToTextFit();
        const engine::Size m = measured(text);
        const int breaks = std::string(text).find('\n') == std::string::npos ? 0 : 1;
        NovelLabel* label = fudo->getLabel();
        EXPECT_EQ(label->getTextLines(), breaks + 1);
        // A line break adds 10 units and a further 10 are added once, all before the scale of
        // 0.49. A measured height of 64 with one break gives (10 + 10 + 64) × 0.49 = 41.16, and
        // the band is 7 points higher than that.
        const float lw = m.width * 0.49f, lh = (10.0f * breaks + 10 + m.height) * 0.49f;
        expectSize(label->getContentSize(), lw, lh);
        expectSize(fudo->getContentSize(), 480, lh + 7);
        expectPoint(label->getPosition(), 240, (lh + 7) / 2);
        // The base sits 2 points lower than the text, which is centred in the band.
        expectPoint(fudo->getBaseSprite()->getPosition(), 240, (lh + 7) / 2 - 2);
        expectSize(fudo->getBaseSprite()->getContentSize(), 480 * kUnits, (lh + 7) * kUnits);
        // The markers stand 20 points beyond the right end of the text, near the lower edge of the
        // band, so they move outwards as the longest line grows.
        expectPoint(fudo->getEndMarker()->getPosition(), 240 + lw / 2 + 20, 3);
        expectPoint(fudo->getAutoEndMarker()->getPosition(), 240 + lw / 2 + 20, 3);
        EXPECT_TRUE(label->isEndText()) << "the whole text shows at once";
    }
}

TEST_F(EventTextPanelsTest, FudoMarkersStayOnTheScreenBesideALineAsWideAsIt)
{
    auto fudo = EventFudoNode::create();
    fudo->setTextAndWordList("あいうえおかきくけこさしすせそたちつてとなにぬね", noWords, false);
    fudo->sizeToTextFit();
    // Guards the premise of the test. Beyond 440 points the usual place, 240 + width / 2 + 20,
    // lies past x = 480, and the marker has to be held back.
    ASSERT_GT(fudo->getLabel()->getContentSize().width, 440) << "the line reaches the screen's edges";
    // Held back so far that the marker's right edge just touches the edge of the screen.
    EXPECT_NEAR(fudo->getEndMarker()->getPosition().x, 480 - markerHalfWidth(*fudo->getEndMarker()), 0.01f);
}

TEST_F(EventTextPanelsTest, BoxFitsItsTextWithTheMarkersBeyondItsLowerRightCorner)
{
    for (const char* text : {"書記寮の心得", "書記寮の心得\n神獣の名は、みだりに呼ばぬこと"}) {
        SCOPED_TRACE(text);
        auto box = EventBoxNode::create();
        ASSERT_TRUE(box);
        box->setTextAndWordList(text, noWords);
        box->sizeToTextFit();
        // This label reports its size unscaled, unlike the label of the floating text, so the
        // factor 0.49 is applied here.
        const engine::Size m = box->getLabel()->getContentSize();
        // The box adds 40 points to the text's width and 30 to its height. A label of 200 by 50
        // units is drawn 98 by 24.5, which makes the box 138 by 54.5.
        const float w = m.width * 0.49f, h = m.height * 0.49f, c = 40 + w, b = 30 + h;
        expectSize(box->getContentSize(), c, b);
        expectPoint(box->getLabel()->getPosition(), c / 2, b / 2);
        // The base is drawn 7 points to the right of the box's centre, while the text stays
        // exactly in the middle.
        expectPoint(box->getBaseSprite()->getPosition(), c / 2 + 7, b / 2);
        expectSize(box->getBaseSprite()->getContentSize(), c * kUnits, b * kUnits);
        // The x is 5 points past the text's right edge, 69 + 49 + 5 = 123 for a box 138 wide. The
        // y is the text's lower edge, which comes to 15 for any height because the box adds 30.
        expectPoint(box->getEndMarker()->getPosition(), c / 2 + w / 2 + 5, b / 2 - h / 2);
        EXPECT_EQ(box->getLabel()->getString(), text) << "shown whole at once";
        EXPECT_EQ(box->getLabel()->getColor(), engine::Color3B(0, 0, 0));
    }
}

TEST_F(EventTextPanelsTest, BoxColoursItsGlossaryWordsOnly)
{
    auto box = EventBoxNode::create();
    const std::vector<RefPtr<EventWord>> words = {EventWord::create("神獣", "しんじゅう", true, 3, 2),
                                                  EventWord::create("名", "な", false, 0, 1)};
    // Both words occur in this text and both are in the list, but the label colours just the
    // first: glyphs 0 and 1 change, and glyph 3 stays black.
    box->setTextAndWordList("神獣の名", words);
    engine::LabelBMFont* label = box->getLabel();
    EXPECT_EQ(label->getGlyphAt(0)->getColor(), EventTextLabel::kMaskColor);
    EXPECT_EQ(label->getGlyphAt(1)->getColor(), EventTextLabel::kMaskColor);
    EXPECT_EQ(label->getGlyphAt(3)->getColor(), engine::Color3B(0, 0, 0)) << "a ruby word is not a mask word";
}

TEST_F(EventTextPanelsTest, HelpPagePlacesItsPictureAndTextByMode)
{
    // ms_help 1 is an upright picture and 0 a wide one in the demo content; 99 has no file.
    struct Case {
        const char* title;
        int image;
        kHelpShowMode mode;
        bool hasPicture;
    };
    // The default mode is tried with a wide picture and a long title, and the two ways of having
    // no picture are an id without a file and the id -1.
    const Case cases[] = {
        {"操作説明", 0, kHelpShowModeWide, true},     {"", 1, kHelpShowModeUpright, true},
        {"長い題名の操作説明のページ", 0, kHelpShowModeDefault, true}, {"操作説明", 99, kHelpShowModeUpright, false},
        {"操作説明", -1, kHelpShowModeWide, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.image) + " mode " + std::to_string(c.mode) + " " + c.title);
        auto help = EventHelpNode::create();
        ASSERT_TRUE(help);
        help->setText("画面をタップすると、\n次の文章へ進みます");
        help->setTitle(c.title);
        help->setImageIdWithMode(c.image, c.mode);
        // Called after the text, the title and the picture are set, since the layout below depends
        // on the measured sizes of the title and the picture.
        help->sizeToFit();
        EXPECT_EQ(help->getShowMode(), c.mode);
        expectSize(help->getContentSize(), 480, 270);
        expectPoint(help->getBoxSprite()->getPosition(), 240, 135 - 14.5f);
        expectSize(help->getBoxSprite()->getContentSize(), 384 * kUnits, 231 * kUnits);
        // Has to stop the test on a mismatch, because the branch below follows the picture's
        // pointer.
        ASSERT_EQ(help->getPicture() != nullptr, c.hasPicture);
        const engine::Vec2 text = help->getTextLabel()->getPosition();
        if (!c.hasPicture) {
            // Without a picture the text takes the upper left corner that an upright picture would
            // have, whatever the mode.
            expectPoint(text, 68, 224);
        } else {
            engine::Node* picture = help->getPicture();
            const engine::Size p = picture->getContentSize();
            if (c.mode == kHelpShowModeUpright) {
                EXPECT_LT(p.width, p.height);
                expectPoint(picture->getPosition(), 68, 224);
                // The text moves to the right of an upright picture, 5 points past it. A picture
                // 400 units wide is drawn 150 wide and puts the text at x = 223.
                expectPoint(text, 68 + p.width * kScale + 5, 224);
            } else {
                expectPoint(picture->getPosition(), 240, 224);
                // In the other two modes the text goes below the picture with a gap of 7 points. A
                // picture 200 units high is drawn 75 high and puts the text at y = 142.
                expectPoint(text, 68, 224 - (7 + p.height * kScale));
            }
        }
        const float titleWidth = help->getTitleLabel()->getContentSize().width;
        if (!*c.title) {
            EXPECT_EQ(titleWidth, 0);
        }
        expectPoint(help->getTitleLabel()->getPosition(), 32, 266);
        expectPoint(help->getTitleSprite()->getPosition(), 0, 271);
        // The strip is the scaled title with 44 points before it and 20 after it. A title of 100
        // units needs 44 + 49 + 20 = 113 points; an empty one still leaves a strip of 64.
        EXPECT_NEAR(help->getTitleSprite()->getContentSize().width, (44 + titleWidth * 0.49f + 20) * kUnits, 0.01f);
    }
}

TEST_F(EventTextPanelsTest, WindowKeepsOnePanelAtATimeAndDropsTheTexturesOfTheOthers)
{
    auto node = EventNovelNode::createWithSize(engine::Size(480, 270));
    node->setNovelTextAndWordList("あいう", noWords, false);
    node->setFudoTextAndWordList("ふどう", noWords, true, false, false);
    EXPECT_FALSE(node->getWindowSprite()->isVisible());
    EXPECT_FALSE(node->getNovelLabel()->isVisible());
    ASSERT_TRUE(node->getFudoNode());
    // The panel is looked up by tag as well, so that the node tree and the accessor are known to
    // agree.
    EXPECT_EQ(node->getChildByTag(EventNovelNode::kFudoTag), node->getFudoNode());
    EXPECT_EQ(node->getFudoNode()->getZOrder(), EventNovelNode::kPanelZ);
    expectPoint(node->getFudoNode()->getPosition(), 240, 135);

    auto& textures = engine::TextureCache::shared();
    // The texture has to be in the cache at this point, or its absence after the switch would
    // prove nothing.
    ASSERT_TRUE(textures.textureForKey("ui/ui_fudo.pg"));
    node->setBoxTextAndWordList("はこ", noWords);
    EXPECT_FALSE(node->getFudoNode());
    EXPECT_FALSE(textures.textureForKey("ui/ui_fudo.pg")) << "the fudo base left the texture cache";
    ASSERT_TRUE(node->getBoxNode());
    EXPECT_EQ(node->getChildByTag(EventNovelNode::kBoxTag), node->getBoxNode());

    node->setHelpTextAndTitleAndImageIdAndMode("へるぷ", "題", 1, kHelpShowModeUpright);
    EXPECT_FALSE(node->getBoxNode());
    ASSERT_TRUE(node->getHelpNode());
    EXPECT_EQ(node->getChildByTag(EventNovelNode::kHelpTag), node->getHelpNode());

    // Going back to the ordinary text removes the panel from the tree and brings the window back.
    node->setNovelTextAndWordList("もどる", noWords, false);
    EXPECT_FALSE(node->getHelpNode());
    EXPECT_FALSE(node->getChildByTag(EventNovelNode::kHelpTag));
    EXPECT_TRUE(node->getWindowSprite()->isVisible());
}

TEST_F(EventTextPanelsTest, FudoFadesOnlyWhenAnimatedBoxAlwaysHelpNever)
{
    auto node = EventNovelNode::createWithSize(engine::Size(480, 270));
    // The fades advance with the frames of the scene, so the node has to be in it.
    scene().addChild(node.get());
    auto opacityAfter = [&](int count, engine::Node* panel) {
        frames(count);
        return panel->getOpacity();
    };
    node->setFudoTextAndWordList("ふどう", noWords, true, false, false);
    EXPECT_EQ(node->getFudoNode()->getOpacity(), 255) << "not animating: shown at once";
    node->resetFudo();
    node->setFudoTextAndWordList("ふどう", noWords, true, true, false);
    // Read again after the reset, because the pointer to the first panel must not be used any
    // longer.
    EventFudoNode* fudo = node->getFudoNode();
    EXPECT_EQ(fudo->getOpacity(), 0);
    EXPECT_EQ(fudo->getBaseSprite()->getOpacity(), 0) << "the fade reaches the base";
    EXPECT_GT(opacityAfter(6, fudo), 0);
    // The counts add up: sixteen frames have run since the panel was shown, and the fade is
    // complete by then.
    EXPECT_EQ(opacityAfter(10, fudo), 255);
    EXPECT_EQ(fudo->getLabel()->getLine(0)->getBaseLabel()->getOpacity(), 255) << "and the text";

    node->setBoxTextAndWordList("はこ", noWords);
    // The box takes no argument for the animation and starts transparent in any case.
    EXPECT_EQ(node->getBoxNode()->getOpacity(), 0);
    EXPECT_EQ(opacityAfter(16, node->getBoxNode()), 255);

    node->setHelpTextAndTitleAndImageIdAndMode("へるぷ", "題", -1, kHelpShowModeDefault);
    EXPECT_EQ(node->getHelpNode()->getOpacity(), 255);
}

TEST_F(EventTextPanelsTest, AutoDelayIsThreeSecondsAPanelLineAndNineForHelp)
{
    auto node = EventNovelNode::createWithSize(engine::Size(480, 270));
    struct Case {
        std::function<void()> show;
        float seconds;
    };
    // The panel cases come to 3 seconds times the number of lines, so two lines give 6. The help
    // text has two lines as well but gets a fixed 9.
    const Case cases[] = {
        {[&] { node->setFudoTextAndWordList("いちぎょう", noWords, true, false, false); }, 3},
        {[&] { node->setFudoTextAndWordList("いち\nに", noWords, true, false, false); }, 6},
        {[&] { node->setBoxTextAndWordList("いちぎょう", noWords); }, 3},
        {[&] { node->setBoxTextAndWordList("いち\nに", noWords); }, 6},
        {[&] { node->setHelpTextAndTitleAndImageIdAndMode("いち\nに", "", -1, kHelpShowModeDefault); }, 9},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Clears what the previous case has shown, so the delay can come from the new panel alone.
        node->resetAll();
        cases[i].show();
        EXPECT_FLOAT_EQ(node->getAutoDelaySeconds(), cases[i].seconds);
    }
}

TEST_F(EventTextPanelsTest, AutoModeSwapsThePanelsMarkersWhileTheyAreUp)
{
    auto node = EventNovelNode::createWithSize(engine::Size(480, 270));
    node->setFudoTextAndWordList("ふどう", noWords, true, false, false);
    EventFudoNode* fudo = node->getFudoNode();
    // The text is shown whole, so the marker is up at once without a call that ends the text.
    EXPECT_TRUE(fudo->getEndMarker()->isVisible());
    EXPECT_FALSE(fudo->getAutoEndMarker()->isVisible());
    node->setShowAuto(true);
    EXPECT_FALSE(fudo->getEndMarker()->isVisible());
    EXPECT_TRUE(fudo->getAutoEndMarker()->isVisible());

    // The mode was switched on before this box existed, so the window has to hand it over when it
    // makes the panel.
    node->setBoxTextAndWordList("はこ", noWords);
    EXPECT_TRUE(node->getBoxNode()->isShowAuto()) << "a new panel takes the mode in force";
    EXPECT_TRUE(node->getBoxNode()->getAutoEndMarker()->isVisible());
    node->setShowAuto(false);
    EXPECT_TRUE(node->getBoxNode()->getEndMarker()->isVisible());
    EXPECT_FALSE(node->getBoxNode()->getAutoEndMarker()->isVisible());
}
