// The confirmation dialog and the modal alert around it: the dialog's height follows its message,
// the alert takes every touch while it is there, answers once, and lets go of the screen when its
// scene goes away.
#include "WidgetTestSupport.hpp"

#include "engine/input/GestureLayer.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "engine/text/LabelTTF.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNDialogView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNStretchSprite.hpp"

#include <filesystem>

using namespace engine;

namespace {

// A gesture layer that records the touch ends no claiming handler took.
class TouchEndRecorder : public GestureLayer {
public:
    // The timeline is borrowed, not owned, and used without a null check, so it must outlive the
    // layer; the tests pass the fixture's own.
    static RefPtr<TouchEndRecorder> create(std::vector<std::string>* timeline)
    {
        auto layer = RefPtr<TouchEndRecorder>::adopt(new TouchEndRecorder());
        layer->init();
        layer->m_timeline = timeline;
        return layer;
    }
    void xtTouchesEnded(const Vec2&) override { m_timeline->push_back("screen touched"); }

private:
    std::vector<std::string>* m_timeline = nullptr;
};

class VNAlertViewTest : public uitest::WidgetTest {
protected:
    // The screen under the alert: a gesture layer and a button at (30, 30), outside the dialog.
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so this one has to ask before
        // it uses the screen.
        if (IsSkipped()) return;
        screen().addChild(TouchEndRecorder::create(&timeline).get());
        auto button = VNMenuItemImage::create("in/dialog/dialog_bt_c_off.pg", [this](MenuItem*) { record("fire below"); });
        ASSERT_TRUE(button);
        button->setScale(0.1f);
        // The dialog is 264 wide and centred at x 240, so its left edge is at 108 and this button
        // lies clear of it, under the shade alone.
        button->setPosition(30, 30);
        screen().addChild(Menu::create({button.get()}).get());
    }

    // Returns a bare pointer, null if the alert could not be made. The screen holds the alert
    // through addChild, so after the dismissal the pointer is good only if the test has kept a
    // RefPtr of its own.
    VNAlertView* showAlert(VNAlertView::Answer yes, VNAlertView::Answer no)
    {
        auto alert = VNAlertView::createWithMessage("公式サイトへ移動します", "はい", "いいえ", std::move(yes), std::move(no));
        if (!alert) return nullptr;
        screen().addChild(alert.get(), VNAlertView::kZOrder);
        alert->show();
        frames(13);   // the 0.2 s of the show have passed
        return alert.get();
    }
    // Works from the node's own box and leaves its scale and anchor to the conversion, so a tap
    // lands in the middle of a button in either layout.
    static Vec2 centreOf(Node* node) { return node->convertToWorldSpace(Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2)); }
};

} // namespace

TEST_F(VNAlertViewTest, DialogHeightFollowsTheMessageInBothButtonLayouts)
{
    struct Case {
        const char* message;
        const char* cancel;
    };
    const Case cases[] = {{"一行", "いいえ"}, {"一行", ""}, {"一行目\n二行目\n三行目", "いいえ"}, {"一行目\n二行目\n三行目", ""}};
    float oneLine = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " / " + c.cancel);
        auto dialog = VNDialogView::createWithMessage(c.message, "はい", c.cancel, nullptr, nullptr);
        ASSERT_TRUE(dialog);
        auto* message = dynamic_cast<LabelBMFont*>(dialog->getChildByTag(VNDialogView::kTagMessage));
        ASSERT_TRUE(message);
        const float h = message->getContentSize().height;
        if (oneLine == 0) oneLine = h;
        // 20 points above the message, its scaled height, and 59 below for the buttons; a label
        // under 10 high counts as 10. A label of 100 would give 20 + 47 + 59 = 126. The message
        // hangs from its top edge at d − 20, so it grows downwards.
        const float d = 20 + std::max(h, 10.0f) * 0.47f + 59;
        EXPECT_FLOAT_EQ(dialog->getContentSize().width, 264);
        EXPECT_FLOAT_EQ(dialog->getContentSize().height, d);
        EXPECT_EQ(dialog->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FALSE(dialog->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(message->getPosition(), Vec2(132, d - 20));
        EXPECT_EQ(message->getAnchorPoint(), Vec2(0.5f, 1));
        EXPECT_EQ(message->getZOrder(), VNDialogView::kZMessage);
        EXPECT_FLOAT_EQ(message->getScale(), 0.47f);

        auto* frame = dynamic_cast<VNStretchSprite*>(dialog->getChildByTag(VNDialogView::kTagBackground));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->getPosition(), Vec2(132, d / 2));
        EXPECT_FLOAT_EQ(frame->getScale(), 0.375f);
        // The frame is drawn at 0.375, so its content size is the dialog's divided by that: 264 /
        // 0.375 = 704 across, and d times 8/3 in height.
        EXPECT_FLOAT_EQ(frame->getContentSize().width, 704);
        EXPECT_NEAR(frame->getContentSize().height, d * 2.6666667f, 1e-3);

        VNMenuItemImage* ok = dialog->getOkButton();
        ASSERT_TRUE(ok);
        Node* okCaption = dialog->getChildByTag(VNDialogView::kTagOkCaption);
        ASSERT_TRUE(okCaption);
        // With two buttons each keeps 7 points from its side, 257 being 264 − 7, and the captions
        // sit 53 to either side of the middle at 132; a lone button is centred there.
        if (*c.cancel) {
            EXPECT_EQ(ok->getAnchorPoint(), Vec2(1, 0));
            EXPECT_EQ(ok->getPosition(), Vec2(257, 10));
            EXPECT_EQ(okCaption->getPosition(), Vec2(185, 29.5f));
            ASSERT_TRUE(dialog->getCancelButton());
            EXPECT_EQ(dialog->getCancelButton()->getAnchorPoint(), Vec2(0, 0));
            EXPECT_EQ(dialog->getCancelButton()->getPosition(), Vec2(7, 10));
            EXPECT_EQ(dialog->getChildByTag(VNDialogView::kTagCancelCaption)->getPosition(), Vec2(79, 29.5f));
        } else {
            EXPECT_EQ(ok->getAnchorPoint(), Vec2(0.5f, 0));
            EXPECT_EQ(ok->getPosition(), Vec2(132, 10));
            EXPECT_EQ(okCaption->getPosition(), Vec2(132, 29.5f));
            EXPECT_EQ(dialog->getCancelButton(), nullptr);
        }
        EXPECT_FLOAT_EQ(okCaption->getScale(), 0.56f);
        EXPECT_EQ(ok->getSeNo(), VNMenuItemImage::kSilent);
    }
    auto three = VNDialogView::createWithMessage("a\nb\nc", "OK", "", nullptr, nullptr);
    // The fixed 20 + 59 points cancel out in the difference, which leaves the two added lines at
    // the message scale.
    EXPECT_FLOAT_EQ(three->getContentSize().height - VNDialogView::heightForMessage(oneLine, 0.47f),
                    2 * oneLine * 0.47f);
}

TEST_F(VNAlertViewTest, ShowFadesTheShadeInAndSettlesTheDialog)
{
    auto alert = VNAlertView::createWithMessage("確認", "OK", nullptr);
    ASSERT_TRUE(alert);
    screen().addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
    VNDialogView* dialog = alert->getDialog();
    // No frame has been run since show, so these are the values the animation starts from.
    EXPECT_EQ(alert->getOpacity(), 0);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.1f);
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_EQ(dialog->getPosition(), Vec2(240, 135));
    frames(7);   // halfway (the first frame starts the actions)
    EXPECT_NEAR(alert->getOpacity(), 50, 10);
    EXPECT_NEAR(dialog->getScale(), 1.05f, 0.01f);
    frames(6);
    EXPECT_EQ(alert->getOpacity(), VNAlertView::kShadeOpacity);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
    EXPECT_EQ(dialog->getOpacity(), 255);
    EXPECT_EQ(dialog->getOkButton()->getOpacity(), 255);
}

TEST_F(VNAlertViewTest, ItIsModalAndNoWithoutACallbackPlaysSoundThreeOnly)
{
    VNAlertView* alert = showAlert([this](VNAlertView*) { record("fire yes"); }, nullptr);
    ASSERT_TRUE(alert);
    tap({30, 30});    // the button below
    tap({240, 250});  // empty screen
    tap({240, 160});  // the dialog itself, between message and buttons
    // Both the button and the recorder below write to this timeline, so its being empty shows that
    // none of the three taps got past the alert.
    EXPECT_TRUE(timeline.empty());

    tap(centreOf(alert->getDialog()->getCancelButton()));
    EXPECT_EQ(timeline, (std::vector<std::string>{"sound 3"}));
}

TEST_F(VNAlertViewTest, AnAnswerDisablesBothButtonsAtOnceAndTheAlertLeavesAfterItsFade)
{
    std::vector<VNAlertView*> answered;
    VNAlertView* alert = showAlert([&](VNAlertView* a) { answered.push_back(a); }, [this](VNAlertView*) { record("fire no"); });
    ASSERT_TRUE(alert);
    VNDialogView* dialog = alert->getDialog();
    // Taken before the answer, because the dismissal shrinks the dialog; the later taps go to the
    // spots where the buttons stood.
    const Vec2 yes = centreOf(dialog->getOkButton()), no = centreOf(dialog->getCancelButton());
    // Leaving the screen drops its reference, and the alert is still asked for its parent
    // afterwards.
    engine::RefPtr<VNAlertView> hold(alert);

    tap(yes);
    EXPECT_EQ(answered, std::vector<VNAlertView*>{alert});
    EXPECT_TRUE(timeline.empty());   // "yes" brings no sound of its own
    EXPECT_FALSE(dialog->getOkButton()->isEnabled());
    EXPECT_FALSE(dialog->getCancelButton()->isEnabled());
    tap(no);
    tap(yes);
    tap({30, 30});   // still modal while it fades
    EXPECT_EQ(answered.size(), 1u);
    EXPECT_TRUE(timeline.empty());

    // After 12 frames the dialog has reached its final 0.9 but the alert is still on the screen; 8
    // more see it gone.
    frames(12);
    EXPECT_TRUE(alert->getParent());
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.9f);
    frames(8);
    EXPECT_FALSE(alert->getParent());
    tap({30, 30});
    EXPECT_EQ(timeline, (std::vector<std::string>{"fire below"}));
}

// Fault guarded: the swallow-all handler stayed registered when "yes" replaced the scene before
// the dismiss fade ended, and every later touch that reached no button was eaten.
TEST_F(VNAlertViewTest, AnAnswerThatChangesTheSceneLeavesNoHandlerBehind)
{
    RefPtr<Scene> next = Scene::create();
    next->addChild(TouchEndRecorder::create(&timeline).get());

    // The scene is replaced from inside the answer, while the tap is still being handled. The
    // alert pointer is not used after that tap, since the screen that held it may be gone.
    VNAlertView* alert = showAlert([&](VNAlertView*) { Director::shared().replaceScene(next.get()); }, nullptr);
    ASSERT_TRUE(alert);
    tap(centreOf(alert->getDialog()->getOkButton()));
    // Two frames are enough for the change of scene and far fewer than the dismissal takes, so the
    // old scene goes away in the middle of it.
    frames(2);
    ASSERT_EQ(Director::shared().getRunningScene(), next.get());
    tap({240, 135});
    EXPECT_EQ(timeline, (std::vector<std::string>{"screen touched"}));
}

TEST_F(VNAlertViewTest, ANamedFontDrawsTheMessageAndAMissingOneFallsBackToTheBitmapFont)
{
    const std::filesystem::path font = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
    // Skips the whole test, the fallback half included, where the font is not installed.
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "no IPA Gothic (fonts-ipafont-gothic)";
    std::filesystem::copy_file(font, pack() / "dialogFont.ttf");

    auto alert = VNAlertView::createWithMessage("フォント", "はい", "いいえ", nullptr, nullptr, "dialogFont.ttf");
    ASSERT_TRUE(alert);
    auto* ttf = dynamic_cast<LabelTTF*>(alert->getDialog()->getChildByTag(VNDialogView::kTagMessage));
    ASSERT_TRUE(ttf);
    EXPECT_FLOAT_EQ(ttf->getFontSize(), VNDialogView::kTrueTypeMessageSize);
    // A TrueType message is measured at scale 1, where the bitmap one uses 0.47.
    EXPECT_FLOAT_EQ(alert->getDialog()->getContentSize().height,
                    VNDialogView::heightForMessage(ttf->getContentSize().height, 1));

    auto fallback = VNDialogView::createWithMessage("フォント", "OK", "", nullptr, nullptr, "noSuchFont.ttf");
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(dynamic_cast<LabelBMFont*>(fallback->getChildByTag(VNDialogView::kTagMessage)));
    // One dialog was asked for the missing font, and exactly one warning is expected.
    EXPECT_EQ(log.count("dialog font noSuchFont.ttf not in the pack"), 1);
}
