// The text window: the read colour follows the setting while the read state does not, the auto
// delay follows the text's length and speed, the end marker keeps its place when auto mode
// changes its picture, and the name plate carries a right-aligned name with its ruby.
#include "StageTestSupport.hpp"

#include "support/EngineTestSupport.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "stage/EventNovelNode.hpp"

using engine::RefPtr;

namespace {

class EventNovelNodeTest : public stagetest::StageTest {
protected:
    RefPtr<EventNovelNode> makeNode()
    {
        auto node = EventNovelNode::createWithSize(engine::Size(480, 270));
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // recorded here and the null node is still returned.
        EXPECT_TRUE(node);
        return node;
    }
    const std::vector<RefPtr<EventWord>> noWords{};
};

} // namespace

TEST_F(EventNovelNodeTest, ReadTextTakesTheReadColourOnlyWhenTheSettingAsks)
{
    for (const char* shown : {"1", "0"}) {
        SCOPED_TRACE(shown);
        // The setting is written before the node is made and the text is set, so both see the
        // value of this round.
        setSetting("既読表示フラグ", shown);
        auto node = makeNode();
        node->setNovelTextAndWordList("あいう", noWords, true);
        EXPECT_TRUE(node->isKidoku()) << "the read state does not depend on the colour setting";
        const auto& glyph = node->getNovelLabel()->getLine(0)->getBaseLabel()->getGlyphs().front();
        EXPECT_EQ(glyph->getColor(), std::string(shown) == "1" ? NovelLabel::kReadColor : engine::Color3B::white());
    }
}

TEST_F(EventNovelNodeTest, AutoDelayFollowsTheLengthAndTheRevealSpeed)
{
    struct Case {
        int speed;
        float seconds;
    };
    // 20 characters: 0.3 s each when the reveal is faster than 4 points a frame, else 0.5 s.
    for (Case c : {Case{3, 6.0f}, Case{4, 6.0f}, Case{1, 10.0f}, Case{0, 10.0f}, Case{5, 10.0f}}) {
        SCOPED_TRACE(c.speed);
        auto node = makeNode();
        node->setNovelTextAndWordList("あいうえおかきくけこ\nさしすせそたちつてと。", noWords, false);
        // The reveal is started first because the delay depends on the speed handed over here.
        node->getNovelLabel()->moveStart(c.speed);
        EXPECT_FLOAT_EQ(node->getAutoDelaySeconds(), c.seconds);
    }
}

TEST_F(EventNovelNodeTest, AutoTimerCallsBackAfterItsDelayUnlessStopped)
{
    auto scene = engine::Scene::create();
    auto node = makeNode();
    scene->addChild(node.get());
    engine::Director::shared().runWithScene(scene.get());
    int calls = 0;
    node->setAutoTimer([&] { ++calls; }, 0.5f);
    // Half a second is 30 frames. The checks stand at 25 and 35, five frames to either side, so
    // they do not hang on the exact frame of the call.
    enginetest::runFrames(25);
    EXPECT_EQ(calls, 0);
    enginetest::runFrames(10);
    EXPECT_EQ(calls, 1);

    node->setAutoTimer([&] { ++calls; }, 0.5f);
    enginetest::runFrames(5);
    node->stopAutoTimer();
    EXPECT_FALSE(node->isAutoTimerRunning());
    // Twice the delay passes, enough for the stopped timer to have fired; the count also shows
    // that the first timer does not repeat.
    enginetest::runFrames(60);
    EXPECT_EQ(calls, 1);
    // The director is shared between tests, so the scene started here is taken off it again.
    engine::Director::shared().reset();
}

TEST_F(EventNovelNodeTest, TheShownMarkerChangesItsPictureWhenAutoModeChanges)
{
    auto node = makeNode();
    node->setNovelTextAndWordList("あいう", noWords, false);
    EXPECT_FALSE(node->getEndMarker()->isVisible());
    // The marker belongs to the end of the text: setting a text leaves it hidden, and this call
    // brings it up.
    node->moveNovelEndText();
    EXPECT_TRUE(node->getEndMarker()->isVisible());
    node->setShowAuto(true);
    EXPECT_FALSE(node->getEndMarker()->isVisible());
    EXPECT_TRUE(node->getAutoEndMarker()->isVisible());
    node->setNovelTextAndWordList("かき", noWords, false);
    EXPECT_FALSE(node->getAutoEndMarker()->isVisible()) << "a new text hides the marker of the mode";
    node->setShowAuto(false);
    EXPECT_FALSE(node->getEndMarker()->isVisible()) << "a hidden marker stays hidden";
}

TEST_F(EventNovelNodeTest, NamePlateShowsARightAlignedNameWithItsRuby)
{
    auto node = makeNode();
    node->setNameText("朱雀公", "すざく", 1);
    RubyLabel* name = node->getNameLabel();
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(node->getSpeakerPlate()->isVisible());
    EXPECT_EQ(node->getSpeakerId(), 1);
    auto* ruby = name->getChildByTag(RubyLabel::kRubyTagBase);
    ASSERT_TRUE(ruby);
    engine::LabelBMFont* base = name->getBaseLabel();
    const engine::Sprite* first = base->getGlyphAt(0);
    // The name ends at x = 107 and is drawn at scale 0.56, so its left edge depends on its width:
    // 100 units wide gives 107 - 56 = 51.
    const float left = 107 - base->getContentSize().width * 0.56f;
    // The ruby starts at the left edge of the first character. A glyph's position is its centre,
    // so half its width is taken off before scaling and adding the name's left edge.
    EXPECT_NEAR(ruby->getPositionX(), left + (first->getPositionX() - first->getContentSize().width / 2) * 0.56f, 1e-3);

    // An empty name hides the label and the plate together, and the speaker id goes back to -1.
    node->setNameText("", nullptr, -1);
    EXPECT_FALSE(name->isVisible());
    EXPECT_FALSE(node->getSpeakerPlate()->isVisible());
    EXPECT_EQ(node->getSpeakerId(), -1);
}

TEST_F(EventNovelNodeTest, WindowOpacityFollowsTheSetting)
{
    struct Case {
        const char* setting;
        int opacity;
    };
    // One step of the setting is worth 51, so 3 gives 153 and 5 gives 255. The setting may hold a
    // fraction: 2.5 comes to 127.5, which is cut to 127.
    for (Case c : {Case{"3", 153}, Case{"5", 255}, Case{"0", 0}, Case{"2.5", 127}}) {
        setSetting("台詞ウィンドウの濃さ", c.setting);
        auto node = makeNode();
        EXPECT_EQ(node->getWindowSprite()->getOpacity(), c.opacity) << c.setting;
    }
}

TEST_F(EventNovelNodeTest, ClearingHidesTheWindowAndTheFirstTextFadesItIn)
{
    setSetting("台詞ウィンドウの濃さ", "3");
    auto node = makeNode();
    node->setNovelTextAndWordList("あいう", noWords, false);
    EXPECT_TRUE(node->getWindowSprite()->isVisible());
    // The window is visible at once but transparent, since no frame has run yet to advance the
    // fade towards 153.
    EXPECT_EQ(node->getWindowSprite()->getOpacity(), 0) << "fades in from nothing";
    node->setNameText("朱雀公", nullptr, 1);
    node->resetAll();
    EXPECT_FALSE(node->getWindowSprite()->isVisible());
    EXPECT_FALSE(node->getNovelLabel()->isVisible());
    EXPECT_FALSE(node->getNameLabel()->isVisible());
    EXPECT_FALSE(node->getSpeakerPlate()->isVisible());
}

TEST_F(EventNovelNodeTest, AWindowShownAgainDuringItsFadeStillReachesTheSettingsOpacity)
{
    setSetting("台詞ウィンドウの濃さ", "3");
    auto scene = engine::Scene::create();
    auto node = makeNode();
    scene->addChild(node.get());
    engine::Director::shared().runWithScene(scene.get());
    enginetest::runFrames(1);
    node->setNovelTextAndWordList("あいう", noWords, false);
    enginetest::runFrames(4);   // part of the 0.2 s fade
    // The reset comes while the opacity is somewhere between 0 and 153. The next fade has to aim
    // at the setting's value; aiming at the opacity found here would leave the window too faint.
    node->resetAll();
    node->setNovelTextAndWordList("かき", noWords, false);
    enginetest::runFrames(30);
    EXPECT_EQ(node->getWindowSprite()->getOpacity(), 153);
    engine::Director::shared().reset();
}
