// The voice clock's frame on a screen of each kind: the footer's pictures and states, where every
// button goes and how, a second touch during the move, the back key, and leaving by home.
#include "VoiceClockScreenTest.hpp"

#include "data/GameManager.hpp"
#include "engine/menu/MenuItemSprite.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/scene/TransitionSlideIn.hpp"
#include "engine/scene/TransitionZoomFlipX.hpp"
#include "voiceclock/RoraziBaseScreen.hpp"
#include "voiceclock/RoraziTalkMainScreen.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <gtest/gtest.h>

using namespace engine;
using voiceclocktest::ScreenTest;
using Base = RoraziBaseScreen;

namespace {
// Opens a frame by screen kind and finds the footer and header parts through their tags. Sounds
// are read from the timeline of the base fixture.
class FrameTest : public ScreenTest {
protected:
    Base* open(int kind)
    {
        start(Base::makeScene(kind).get());
        return screen<Base>();
    }
    // Goes from the menu to the button, because the kFooter constants are the tags inside the
    // footer menu, not on the screen. Null stands for a screen without a footer as well as for a
    // missing button, so callers assert on it first.
    static MenuItemSprite* footerButton(Base* screen, int which)
    {
        Node* menu = screen->getChildByTag(Base::kTagFooterMenu);
        return menu ? dynamic_cast<MenuItemSprite*>(menu->getChildByTag(which)) : nullptr;
    }
    static MenuItemSprite* backButton(Base* screen)
    {
        Node* header = screen->getChildByTag(Base::kTagHeaderMenu);
        return header ? dynamic_cast<MenuItemSprite*>(header->getChildByTag(Base::kTagBackButton)) : nullptr;
    }
    static Texture2D* normalImage(MenuItemSprite* button)
    {
        auto* image = button ? dynamic_cast<Sprite*>(button->getNormalImage()) : nullptr;
        return image ? image->getTexture() : nullptr;
    }
    // Looks the texture up by its path key. The tests compare texture pointers, so a button passes
    // when it shows the very texture cached under this path, not merely one that looks alike.
    static Texture2D* picture(const std::string& name)
    {
        return TextureCache::shared().textureForKey("crono/ui/btn_foot_" + name + ".pg");
    }
    // The design point of a footer button on the screen.
    static Vec2 footerPoint(Base* screen, int which)
    {
        // The position counts from the menu, so the menu has to convert it before it can serve as
        // a touch point. The button must exist: nothing here checks for null.
        MenuItemSprite* button = footerButton(screen, which);
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    // Counts over the whole timeline, so a loop that expects exactly one sound per case has to
    // clear the timeline first.
    int soundsOf(int number) const
    {
        return static_cast<int>(std::count(timeline.begin(), timeline.end(), "sound " + std::to_string(number)));
    }
};
} // namespace

TEST_F(FrameTest, FooterShowsEachScreensOwnTabInactive)
{
    // The stored character picks the second picture: 7, one past the last character index 6, gives
    // "setting", while 1 or 2 gives "talk". The talk setting list stands here twice because its
    // own tab is inactive only in the first of these states.
    struct Case {
        int kind;
        int talkCharacter;
        const char* images[5];
        bool enabled[5];
    } cases[] = {
        {Base::kKindAlarmList, 7, {"home", "setting", "alarm_inactive", "gallary", "voice"}, {1, 1, 0, 1, 1}},
        {Base::kKindGalleryList, 2, {"home", "talk", "alarm", "gallary_inactive", "voice"}, {1, 1, 1, 0, 1}},
        {Base::kKindVoiceList, 2, {"home", "talk", "alarm", "gallary", "voice_inactive"}, {1, 1, 1, 1, 0}},
        {Base::kKindTalkSettingList, 7, {"home", "setting_inactive", "alarm", "gallary", "voice"}, {1, 0, 1, 1, 1}},
        {Base::kKindTalkSettingList, 1, {"home", "talk", "alarm", "gallary", "voice"}, {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " with TalkMainCharacter " + std::to_string(c.talkCharacter));
        // Stored before the screen is made, since the footer is checked without any later refresh.
        UserDefaults::shared().setInteger("TalkMainCharacter", c.talkCharacter);
        Base* frame = open(c.kind);
        ASSERT_NE(frame, nullptr);
        // Neighbours are 144 × 0.375 = 54 points apart, which puts the five centres at x = 27, 81,
        // 135, 189 and 243.
        for (int k = 0; k < 5; ++k) {
            // The footer tags count from 1, so k = 0 is the home button and k = 2 the alarm.
            MenuItemSprite* button = footerButton(frame, k + 1);
            ASSERT_NE(button, nullptr) << k;
            EXPECT_EQ(normalImage(button), picture(c.images[k])) << c.images[k];
            EXPECT_EQ(button->isEnabled(), c.enabled[k]) << c.images[k];
            // Left to right from the centre at the alarm, on the bottom edge.
            EXPECT_FLOAT_EQ(button->getPositionX(), 135 + (k - 2) * 144 * 0.375f);
            EXPECT_FLOAT_EQ(button->getPositionY(), 32.4375f);
            EXPECT_FLOAT_EQ(button->getScale(), 0.375f);
        }
        // Takes the screen away, so that the next case opens with its own stored character and not
        // beside this frame.
        Director::shared().reset();
    }
}

TEST_F(FrameTest, TalkScreensFooterHasAllFiveActiveAndTheSettingPictureForTalk)
{
    RoraziUtils::setTalkMainCharacter(0);
    UserDefaults::shared().setString("VoicLastLoginKey00", "2026/05/10");
    start(RoraziTalkMainScreen::scene(0).get());
    auto* talk = screen<RoraziTalkMainScreen>();
    // The talk screen's footer belongs to a menu that has to be opened first; the list screens
    // above show theirs as soon as they run.
    talk->openMenu();
    // The second picture is "setting" although character 0 is chosen, where the list screens would
    // show "talk": from the talk screen this button leads to the settings.
    const char* images[] = {"home", "setting", "alarm", "gallary", "voice"};
    for (int k = 0; k < 5; ++k) {
        MenuItemSprite* button = footerButton(talk, k + 1);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isEnabled()) << images[k];
        EXPECT_EQ(normalImage(button), picture(images[k])) << images[k];
    }
}

TEST_F(FrameTest, EveryFooterButtonGoesWhereItShouldTheWayItShould)
{
    using Edge = TransitionSlideIn::Edge;
    enum How { Slide, Fade, None };
    // Between the lists, a button further right brings its screen in from the bottom and one
    // further left from the top: alarm to voice is Bottom, voice to alarm is Top. A move to or
    // from the talk screen fades instead.
    struct Case {
        int from;
        int button;
        int to;          // kind of the screen that runs afterwards
        How how;
        // Compared only in the Slide rows; Left in the other rows is a filler.
        Edge edge;
    } cases[] = {
        {Base::kKindTalkSettingList, Base::kFooterAlarm, Base::kKindAlarmList, Slide, Edge::Bottom},
        {Base::kKindAlarmList, Base::kFooterAlarm, Base::kKindAlarmList, None, Edge::Left},
        {Base::kKindVoiceList, Base::kFooterAlarm, Base::kKindAlarmList, Slide, Edge::Top},
        {Base::kKindVoiceList, Base::kFooterGallery, Base::kKindGalleryList, Slide, Edge::Top},
        {Base::kKindAlarmList, Base::kFooterGallery, Base::kKindGalleryList, Slide, Edge::Bottom},
        {Base::kKindGalleryList, Base::kFooterGallery, Base::kKindGalleryList, None, Edge::Left},
        {Base::kKindAlarmList, Base::kFooterVoice, Base::kKindVoiceList, Slide, Edge::Bottom},
        {Base::kKindVoiceList, Base::kFooterVoice, Base::kKindVoiceList, None, Edge::Left},
        {Base::kKindAlarmList, Base::kFooterTalk, Base::kKindTalkMain, Fade, Edge::Left},
        {Base::kKindTalkMain, Base::kFooterAlarm, Base::kKindAlarmList, Fade, Edge::Left},
        {Base::kKindTalkMain, Base::kFooterGallery, Base::kKindGalleryList, Fade, Edge::Left},
        {Base::kKindTalkMain, Base::kFooterVoice, Base::kKindVoiceList, Fade, Edge::Left},
        {Base::kKindTalkMain, Base::kFooterTalk, Base::kKindTalkSettingList, Fade, Edge::Left},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.from) + " button " + std::to_string(c.button));
        // The sound counts below are per case, and the timeline would otherwise still hold the
        // sounds of the rows before.
        timeline.clear();
        RoraziUtils::setTalkMainCharacter(0);
        UserDefaults::shared().setString("VoicLastLoginKey00", "2026/05/10");
        Base* frame = open(c.from);
        ASSERT_NE(frame, nullptr);
        if (c.from == Base::kKindTalkMain) {
            // footerPoint reads where the button is at that moment, so the menu is opened and
            // given eight frames before its button is aimed at.
            frame->onClickMenu();
            frames(8);
        }
        tap(footerPoint(frame, c.button));
        // The tap only asks for the move; a frame has to pass before the transition is the running
        // scene.
        frames(1);
        Scene* running = Director::shared().getRunningScene();
        // An inactive tab starts no transition, so the case ends here, before the casts below that
        // need one.
        if (c.how == None) {
            EXPECT_EQ(soundsOf(0), 0) << "the screen's own tab is inactive";
            EXPECT_EQ(screen<Base>(), frame);
            Director::shared().reset();
            continue;
        }
        EXPECT_EQ(soundsOf(0), 1);
        if (c.how == Slide) {
            auto* slide = dynamic_cast<TransitionSlideIn*>(running);
            ASSERT_NE(slide, nullptr);
            EXPECT_EQ(slide->getEdge(), c.edge);
            EXPECT_FLOAT_EQ(slide->getDuration(), 0.1f);
        } else {
            auto* fade = dynamic_cast<TransitionFade*>(running);
            ASSERT_NE(fade, nullptr);
            EXPECT_EQ(fade->getFadeColor(), Color3B::white());
            EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
        }
        // A second touch while it moves does nothing.
        tap(footerPoint(frame, c.button));
        // 61 frames outlast the longest move, the fade of 1 s at 60 frames a second, so the target
        // itself runs by now. A slide of 0.1 s is over after about 6.
        frames(61);
        EXPECT_EQ(soundsOf(0), 1);
        ASSERT_NE(screen<Base>(), nullptr);
        EXPECT_EQ(screen<Base>()->getScreenKind(), c.to);
        Director::shared().reset();
    }
}

TEST_F(FrameTest, BackButtonsGoBackByTheirKind)
{
    using Edge = TransitionSlideIn::Edge;
    // The flip column marks the delete screen, which turns back to the alarm list with a zoom
    // flip; the other screens with a back button slide in from the left.
    struct Case {
        int from;
        int to;
        bool flip;
    } cases[] = {{Base::kKindAlarmSetting, Base::kKindAlarmList, false},
                 {Base::kKindGallery, Base::kKindGalleryList, false},
                 {Base::kKindVoicePlay, Base::kKindVoiceList, false},
                 {Base::kKindAlarmSoundSet, Base::kKindSelectCharacter, false},
                 {Base::kKindAlarmDelete, Base::kKindAlarmList, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.from));
        timeline.clear();
        Base* frame = open(c.from);
        auto* back = backButton(frame);
        if (c.from == Base::kKindAlarmSetting) {
            // The editor has no back button of the frame; its own screen goes back the same way.
            ASSERT_EQ(back, nullptr);
            // There is no button to press, so the handler is called directly with an item made for
            // the purpose. The temporary lives until the call returns, which is as long as this
            // test needs it.
            frame->onClickBack(MenuItem::create().get());
            frames(1);
            ASSERT_NE(dynamic_cast<TransitionSlideIn*>(Director::shared().getRunningScene()), nullptr);
            frames(20);
            EXPECT_EQ(screen<Base>()->getScreenKind(), c.to);
            Director::shared().reset();
            continue;
        }
        ASSERT_NE(back, nullptr);
        // With the anchor at the top left, the position is the button's upper left corner: 5
        // points from the left edge and 480 - 474 = 6 below the top.
        EXPECT_EQ(back->getAnchorPoint(), Vec2(0, 1));
        EXPECT_EQ(back->getPosition(), Vec2(5, 474));
        // Presses the item without a touch, so this case tests the way back and not the hit area.
        back->activate();
        frames(1);
        EXPECT_EQ(soundsOf(3), 1);
        // The first press switches the button off, so that a second one during the move cannot go
        // back twice.
        EXPECT_FALSE(back->isEnabled());
        Scene* running = Director::shared().getRunningScene();
        if (c.flip) {
            auto* flip = dynamic_cast<TransitionZoomFlipX*>(running);
            ASSERT_NE(flip, nullptr);
            EXPECT_FLOAT_EQ(flip->getDuration(), 0.3f);
        } else {
            auto* slide = dynamic_cast<TransitionSlideIn*>(running);
            ASSERT_NE(slide, nullptr);
            EXPECT_EQ(slide->getEdge(), Edge::Left);
        }
        // The flip is the longer move with 0.3 s, or 18 frames, so 20 frames are enough for both
        // kinds.
        frames(20);
        EXPECT_EQ(screen<Base>()->getScreenKind(), c.to);
        Director::shared().reset();
    }
}

TEST_F(FrameTest, TheCharacterPickersBackPopsBackToTheEditor)
{
    // The scene is kept so that the end can tell this very editor from a new one of the same kind,
    // in which the user's entries would be lost.
    auto editor = Base::makeScene(Base::kKindAlarmSetting);
    start(editor.get());
    // Pushed and not started: the editor has to wait below the picker for the pop to find it.
    Director::shared().pushScene(Base::makeScene(Base::kKindSelectCharacter).get());
    frames(2);
    Base* picker = screen<Base>();
    ASSERT_EQ(picker->getScreenKind(), Base::kKindSelectCharacter);
    EXPECT_TRUE(picker->isKeypadEnabled()) << "the picker keeps the frame's keys on at entry";
    backButton(picker)->activate();
    frames(2);
    // One scene left means a pop. Replacing the picker with a fresh editor would leave two.
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
    EXPECT_EQ(Director::shared().getRunningScene(), editor.get());
    EXPECT_EQ(soundsOf(3), 1);
}

TEST_F(FrameTest, AnUnknownKindOpensNothingAndTheScreenStays)
{
    Base* frame = open(Base::kKindAlarmList);
    EXPECT_FALSE(Base::makeScene(99));
    // Cleared after the opening, so the check for an empty timeline covers the refused move alone.
    timeline.clear();
    Base::moveTo(99, 0, Base::Move::SlideFromRight);
    // Half a second of frames gives a wrongly started move the time to show itself.
    frames(30);
    EXPECT_EQ(screen<Base>(), frame);
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
    EXPECT_TRUE(timeline.empty());
    // Both calls report the kind, makeScene once and moveTo once, which makes two.
    EXPECT_EQ(log.count("[Error] -- voice clock screen kind 99 is unknown"), 2);
}

TEST_F(FrameTest, TheBackKeyDoesNothing)
{
    Base* frame = open(Base::kKindAlarmList);
    // Switched on by hand so that the key does reach the screen. With the keypad off the test
    // would pass without trying the screen's own answer.
    frame->setKeypadEnabled(true);
    backKey();
    frames(30);
    EXPECT_EQ(screen<Base>(), frame);
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
    EXPECT_TRUE(timeline.empty());
}

TEST_F(FrameTest, ADesksEscapePressesTheHeaderBackButtonWhereTheScreenShowsOne)
{
    open(Base::kKindAlarmList);   // no back button: left to the back key, which does nothing
    // False means that nobody used up the key. The gallery below returns true, because its header
    // button takes it.
    EXPECT_FALSE(KeyDispatcher::shared().dispatch(Key::Escape));
    Director::shared().reset();

    Base* frame = open(Base::kKindGallery);
    ASSERT_NE(backButton(frame), nullptr);
    EXPECT_TRUE(KeyDispatcher::shared().dispatch(Key::Escape));
    frames(1);
    // Escape has to go the way of a real press, with the back sound, the slide and the list at the
    // end.
    EXPECT_EQ(soundsOf(3), 1);
    EXPECT_NE(dynamic_cast<TransitionSlideIn*>(Director::shared().getRunningScene()), nullptr);
    frames(20);
    EXPECT_EQ(screen<Base>()->getScreenKind(), Base::kKindGalleryList);
}

TEST_F(FrameTest, HomeCoversTheScreenAsksForMinusFourAndUnwindsHalfASecondLater)
{
    // An empty scene stands below the voice clock, so the unwinding has something to come back to.
    auto root = Scene::create();
    start(root.get());
    Director::shared().pushScene(Base::makeScene(Base::kKindVoiceList).get());
    frames(2);
    RefPtr<Base> frame(screen<Base>());   // it leaves the stack below
    ASSERT_NE(frame, nullptr);
    // Set to a value other than -4, so that the request checked below can only come from this tap.
    GameManager::sharedGameManager().nextSceneRequest = -1;
    tap(footerPoint(frame.get(), Base::kFooterHome));
    frames(1);
    // The overlay is there one frame after the tap, long before the scene is left, and its high
    // z-order puts it over the screen's other children.
    Node* overlay = frame->getChildByTag(Base::kTagLeavingOverlay);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getZOrder(), 1000);
    EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest, -4);
    // With the frame after the tap this makes 29, one short of the 30 frames of half a second, so
    // both scenes must still be there. Three more frames pass the limit.
    frames(28);
    EXPECT_EQ(Director::shared().getSceneCount(), 2u);
    frames(3);
    EXPECT_EQ(Director::shared().getSceneCount(), 1u);
    EXPECT_EQ(Director::shared().getRunningScene(), root.get());
    // Readable only because of the reference held above; the scene stack has let the screen go by
    // now.
    EXPECT_FALSE(frame->isRunning());
    EXPECT_EQ(soundsOf(0), 1);
}

