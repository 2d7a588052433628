// VNAlertView: the swallow-all handler is the layer's own touch registration, made when the alert
// enters the screen and dropped when it leaves. Registering it once at creation and dropping it
// only at the end of the dismiss fade would leave it behind, eating every later touch, when an
// answer changes the scene before the fade ends.
#include "ui/VNAlertView.hpp"

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/scene/Director.hpp"
#include "ui/VNDialogView.hpp"
#include "ui/VNKeyboardFocus.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSystemSound.hpp"

engine::RefPtr<VNAlertView> VNAlertView::createWithMessage(const std::string& message, const std::string& yesText,
                                                           const std::string& noText, Answer yes, Answer no,
                                                           const std::string& fontName)
{
    return engine::adoptIfInit(new VNAlertView(), &VNAlertView::initWithMessage, message, yesText, noText,
                               std::move(yes), std::move(no), fontName);
}

engine::RefPtr<VNAlertView> VNAlertView::createWithMessage(const std::string& message, const std::string& okText,
                                                           Answer ok)
{
    return createWithMessage(message, okText, std::string(), std::move(ok), nullptr);
}

bool VNAlertView::initWithMessage(const std::string& message, const std::string& yesText, const std::string& noText,
                                  Answer yes, Answer no, const std::string& fontName)
{
    if (!initWithColor(engine::Color4B(0, 0, 0, kShadeOpacity))) return false;
    m_yes = std::move(yes);
    m_no = std::move(no);
    auto dialog = VNDialogView::createWithMessage(
        message, yesText, noText, [this](engine::MenuItem*) { onAlertYes(); },
        [this](engine::MenuItem*) { onAlertNo(); }, fontName);
    if (!dialog) return false;
    engine::Size visible = engine::Director::shared().getVisibleSize();
    dialog->setPosition(visible.width / 2, visible.height / 2);
    addChild(dialog.get(), 0, kTagDialog);
    // At a desk the arrows move between the answers (no on the left first); the screen below
    // hears neither keys nor the pointer while the alert is up.
    std::vector<engine::MenuItem*> answers;
    if (dialog->getCancelButton()) answers.push_back(dialog->getCancelButton());
    answers.push_back(dialog->getOkButton());
    addChild(VNKeyboardFocus::create(answers, 0, true).get());

    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

VNDialogView* VNAlertView::getDialog() const { return static_cast<VNDialogView*>(getChildByTag(kTagDialog)); }

void VNAlertView::show()
{
    setOpacity(0);
    runAction(engine::FadeTo::create(kShowSeconds, kShadeOpacity).get());
    VNDialogView* dialog = getDialog();
    dialog->setScale(kDialogStartScale);
    dialog->setOpacity(0);
    dialog->runAction(
        engine::Spawn::create(engine::FadeIn::create(kShowSeconds), engine::ScaleTo::create(kShowSeconds, 1.0f)).get());
}

void VNAlertView::dismiss()
{
    if (m_dismissing) return;
    m_dismissing = true;
    VNDialogView* dialog = getDialog();
    dialog->setButtonEnable(false);
    stopAllActions();
    dialog->stopAllActions();
    runAction(engine::Sequence::create(engine::FadeTo::create(kShadeOutSeconds, 0),
                                       engine::CallFunc::create([this] { endDismiss(); }))
                  .get());
    dialog->runAction(engine::Spawn::create(engine::FadeOut::create(kDialogOutSeconds),
                                            engine::ScaleTo::create(kDialogOutSeconds, kDialogEndScale))
                          .get());
}

void VNAlertView::endDismiss()
{
    setTouchEnabled(false);
    removeFromParent();
}

void VNAlertView::onAlertYes()
{
    engine::RefPtr<VNAlertView> keepAlive(this);   // the answer may take the screen away
    dismiss();
    if (m_yes) m_yes(this);
}

void VNAlertView::onAlertNo()
{
    engine::RefPtr<VNAlertView> keepAlive(this);
    dismiss();
    if (m_no) m_no(this);
    VNSystemSound::play(kNoSound);
}

void VNAlertView::setMessageColor(const engine::Color3B& color) { getDialog()->setMessageColor(color); }

bool VNAlertView::touchBegan(engine::Touch* touch)
{
    (void)touch;
    return true;
}

void VNAlertView::onEnter()
{
    engine::LayerColor::onEnter();
    engine::RightClickDispatcher::shared().addHandler(this);
}

void VNAlertView::onExit()
{
    engine::RightClickDispatcher::shared().removeHandler(this);
    engine::LayerColor::onExit();
}

bool VNAlertView::rightClicked(const engine::Vec2& designPoint)
{
    (void)designPoint;
    return true;   // modal: nothing under the alert hears it
}
