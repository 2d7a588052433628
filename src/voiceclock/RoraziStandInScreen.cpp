/*
 * Shows a plain voice clock screen for a given kind: the common background and header, the kind's
 * title, the bottom menu and a caption naming the kind. scene() wraps what create() returns; the
 * kind travels through the constructor and the parameter through initWithKind(). The log lines at
 * creation and on entry let a run be followed without looking at the picture.
 */
#include "voiceclock/RoraziStandInScreen.hpp"

#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/GLView.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"

using namespace engine;

namespace {
// Kinds without a case of their own, such as kKindAlarmList and kKindTalkMain, take the alarm
// title.
const char* titleOf(int kind)
{
    switch (kind) {
    case RoraziBaseScreen::kKindTalkSettingList: return "crono/ui/head_bar_talksetting.pg";
    case RoraziBaseScreen::kKindGallery:
    case RoraziBaseScreen::kKindGalleryList: return "crono/ui/head_bar_gallery.pg";
    case RoraziBaseScreen::kKindVoiceList:
    case RoraziBaseScreen::kKindVoicePlay: return "crono/ui/head_bar_voice_setting.pg";
    default: return "crono/ui/head_bar_alarm_setting.pg";
    }
}
} // namespace

std::string RoraziStandInScreen::kindName(int kind)
{
    switch (kind) {
    case kKindTalkSettingList: return "talk setting list";
    case kKindAlarmList: return "alarm list";
    case kKindAlarmSetting: return "alarm setting";
    case kKindGallery: return "gallery";
    case kKindGalleryList: return "gallery list";
    case kKindVoiceList: return "voice list";
    case kKindVoicePlay: return "voice play";
    case kKindTalkMain: return "talk main";
    case kKindSelectCharacter: return "alarm character picker";
    case kKindAlarmSoundSet: return "alarm voice picker";
    case kKindAlarmDelete: return "alarm delete";
    }
    // Reached for a number without a case, so 42 gives "kind 42" and the result is never empty.
    return "kind " + std::to_string(kind);
}

RefPtr<Scene> RoraziStandInScreen::scene(int kind, int parameter)
{
    auto screen = create(kind, parameter);
    if (!screen) return nullptr;
    auto scene = Scene::create();
    scene->addChild(screen.get());
    return scene;
}

RefPtr<RoraziStandInScreen> RoraziStandInScreen::create(int kind, int parameter)
{
    return adoptIfInit(new RoraziStandInScreen(kind), &RoraziStandInScreen::initWithKind, parameter);
}

bool RoraziStandInScreen::initWithKind(int parameter)
{
    // Both fields are set ahead of the base init, so they already hold their values while it runs.
    m_parameter = parameter;
    m_keysOnAtEntry = m_screenKind == kKindSelectCharacter;   // as the real picker does
    if (!RoraziBaseScreen::init()) return false;
    setBackgroundImageWithPath("crono/bg/bg_rorazi.pg");
    setHeaderImageWithPath("crono/ui/head_bar_wood_black.pg");
    setTitleImageWithPath(titleOf(m_screenKind));
    creatBottomMenu();
    const Size visible = Director::shared().getVisibleSize();
    std::string caption = kindName(m_screenKind) + " (stand-in)";
    // toupper is undefined for negative values, which a plain char may hold, hence the cast to
    // unsigned char first. "talk main" becomes "TALK MAIN".
    for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A label that cannot be made leaves the screen without its caption; init still succeeds.
    if (auto label = LabelBMFont::create(caption, "testFont.fnt")) {
        label->setScale(0.35f);
        label->setPosition(visible.width / 2, visible.height / 2);
        addChild(label.get(), 1);
    }
    const Size design = GLView::shared().getDesignResolutionSize();
    const Size frame = GLView::shared().getFrameSize();
    log("[Placeholder] voice clock %s screen, design %.0fx%.0f, frame %.0fx%.0f", kindName(m_screenKind).c_str(),
        design.width, design.height, frame.width, frame.height);
    return true;
}

void RoraziStandInScreen::onEnter()
{
    RoraziBaseScreen::onEnter();
    log("[Placeholder] voice clock %s screen entered", kindName(m_screenKind).c_str());
}
