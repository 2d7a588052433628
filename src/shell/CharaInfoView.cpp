/*
 * Lays out the panel from the top down and runs its voice toggles. A change of character removes
 * all children and builds them anew, the plate and description being placed from the measured
 * sizes of what stands above them. onVoice() takes a toggle's selected index as the wanted state:
 * 1 plays, 0 stops. Playing registers the panel as the channel's delegate; stopVoice() and
 * soundEngineDidStoped() both clear that registration.
 */
#include "shell/CharaInfoView.hpp"

#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "story/script/EventUtil.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

#include <array>
#include <cstdio>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr const char* kFont = "testFont.fnt";
constexpr float kToggleSpacing = 20;
constexpr float kTogglesRightOfCentre = 30;

struct Profile {
    const char* nameImage;
    const char* description;
    // In toggle order: toggle n plays voices[n − 1].
    std::array<int, 3> voices;
};

// Types 1-7; any other type is shown as 6 (hakuja).
const Profile& profileOf(int type)
{
    static const Profile kProfiles[7] = {
        {"in/start/cara_suzaku.pg", "in/start/cara_detailtext_suzaku.pg", {11359, 11360, 11373}},
        {"in/start/cara_m_shirane.pg", "in/start/cara_detailtext_shirane.pg", {21686, 21687, 21685}},
        {"in/start/cara_genbu.pg", "in/start/cara_detailtext_genbu.pg", {31241, 31846, 31245}},
        {"in/start/cara_seiryu.pg", "in/start/cara_detailtext_seiryu.pg", {41171, 41644, 41184}},
        {"in/start/cara_kirin.pg", "in/start/cara_detailtext_kiriya.pg", {51192, 51193, 51184}},
        {"in/start/cara_hakuja.pg", "in/start/cara_detailtext_hakuja.pg", {60510, 62027, 60519}},
        {"in/start/cara_houou.pg", "in/start/cara_detailtext_houou.pg", {70717, 70970, 71332}},
    };
    // Type 7 reads row 6; type 0 or 9 reads row 5, which is hakuja's.
    return kProfiles[type >= 1 && type <= 7 ? type - 1 : 5];
}

// A sprite scaled as the profile's pictures are; an empty one when the picture is missing (the
// loader logs it), so the panel's layout still holds.
engine::RefPtr<engine::Sprite> picture(const char* path, const engine::Vec2& anchor, const engine::Vec2& position)
{
    engine::RefPtr<engine::Sprite> sprite = VNSprite::create(path);
    if (!sprite) sprite = VNSprite::create();
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setScale(kPictureScale);
    return sprite;
}

// Index 0 is the off picture and 1 the on picture, the numbering that onVoice() and
// soundEngineDidStoped() rely on. The two inner items get no action, since the toggle's own
// callback does the work. The result is null if either picture fails, so a toggle has to be
// checked before use.
engine::RefPtr<engine::MenuItemToggle> voiceToggleOf(const char* off, const char* on, std::function<void()> action)
{
    auto offItem = VNMenuItemImage::create(off, "", nullptr);
    auto onItem = VNMenuItemImage::create(on, "", nullptr);
    if (!offItem || !onItem) return nullptr;
    auto toggle = engine::MenuItemToggle::create({offItem.get(), onItem.get()},
                                                 [action = std::move(action)](engine::MenuItem*) { action(); });
    toggle->setScale(kPictureScale);
    return toggle;
}
} // namespace

engine::RefPtr<CharaInfoView> CharaInfoView::createWithType(int characterType)
{
    return engine::adoptIfInit(new CharaInfoView(), &CharaInfoView::initWithType, characterType);
}

bool CharaInfoView::initWithType(int characterType)
{
    setContentSize({kWidth, kHeight});
    setCharacterType(characterType);
    return true;
}

std::string CharaInfoView::voicePath(int voiceNumber)
{
    char path[32];
    // Padded with zeros to seven digits: 11359 becomes "voice/0011359.sg". Even the longest int
    // fits the 32 characters.
    std::snprintf(path, sizeof path, "voice/%07d.sg", voiceNumber);
    return path;
}

// n must be 1-3, since the index is not checked here.
int CharaInfoView::voiceNumber(int n) const { return profileOf(m_characterType).voices[static_cast<std::size_t>(n - 1)]; }

engine::MenuItemToggle* CharaInfoView::voiceToggle(int n) const
{
    switch (n) {
    case 1: return m_voiceToggle1.get();
    case 2: return m_voiceToggle2.get();
    case 3: return m_voiceToggle3.get();
    }
    return nullptr;
}

void CharaInfoView::setCharacterType(int characterType)
{
    m_characterType = characterType;
    removeAllChildren();
    const Profile& profile = profileOf(characterType);
    const float h = kHeight;

    auto name = picture(profile.nameImage, {0, 1}, {0, h - 5});
    addChild(name.get());
    const engine::Size nameSize = name->getContentSize();
    // The content size leaves out the scale, hence the factor. For a name image 80 high, a = 180 −
    // 80 × 0.375 = 150; the image hangs 5 lower and ends at 145, which is where the plate's top
    // goes.
    const float a = h - nameSize.height * kPictureScale;
    if (auto cast = engine::LabelBMFont::create("(CV:" + EventUtil::getCharacterTypeToCvName(characterType) + ")", kFont)) {
        cast->setScale(0.56f);
        cast->setAnchorPoint({0, 0});
        cast->setPosition(nameSize.width * kPictureScale, a);
        addChild(cast.get());
    }

    auto plate = picture("in/start/cv_bg.pg", {1, 1}, {kWidth, a - 5});
    addChild(plate.get());
    const engine::Size plateSize{plate->getContentSize().width * kPictureScale,
                                 plate->getContentSize().height * kPictureScale};
    // The plate hangs from its top right corner, so half its scaled size comes off each way. With
    // a = 150, a plate of 320 × 80 is shown as 120 × 30 and its centre is (220, 130).
    const engine::Vec2 plateCentre{kWidth - plateSize.width / 2, a - 5 - plateSize.height / 2};
    m_voiceToggle1 = voiceToggleOf("in/start/cv_01_off.pg", "in/start/cv_01_on.pg", [this] { onVoice1(); });
    m_voiceToggle2 = voiceToggleOf("in/start/cv_02_off.pg", "in/start/cv_02_on.pg", [this] { onVoice2(); });
    m_voiceToggle3 = voiceToggleOf("in/start/cv_03_off.pg", "in/start/cv_03_on.pg", [this] { onVoice3(); });
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (int n = 1; n <= 3; ++n) {
        engine::MenuItemToggle* toggle = voiceToggle(n);
        if (!toggle) continue;
        // Taking 2 from n centres the row on the second toggle: with the plate's centre at x = 220
        // the three stand at 230, 250 and 270.
        toggle->setPosition(plateCentre.x + kTogglesRightOfCentre + kToggleSpacing * static_cast<float>(n - 2),
                            plateCentre.y);
        menu->addChild(toggle, 0, n);
    }
    addChild(menu.get(), 1, kTagVoiceMenu);

    addChild(picture(profile.description, {1, 1}, {kWidth, a - 5 - plateSize.height}).get());

    // Opening a profile plays its first voice.
    if (m_voiceToggle1) m_voiceToggle1->setSelectedIndex(1);
    // onVoice() goes by the index, so the toggle must be at 1 before this call. Without a first
    // toggle it stops the channel and no voice starts.
    onVoice1();
}

// If toggle 2 is tapped while 1 plays, 1 goes off, 2 reads 1 and its voice takes over the channel.
// A second tap on 2 reads 0 and stops it.
void CharaInfoView::onVoice(int n)
{
    for (int other = 1; other <= 3; ++other)
        if (other != n && voiceToggle(other)) voiceToggle(other)->setSelectedIndex(0);
    engine::MenuItemToggle* toggle = voiceToggle(n);
    if (toggle && toggle->getSelectedIndex() == 1) playVoice(voiceNumber(n));
    else stopVoice();
}

void CharaInfoView::playVoice(int voiceNumber)
{
    const std::string path = voicePath(voiceNumber);
    GameManager& manager = GameManager::sharedGameManager();
    if (!manager.isFileExist(path)) {
        engine::log("[Error] -- Voice Get From File Failed %s", path.c_str());
        return;
    }
    if (manager.isMusicPlaying(kVoiceChannel)) manager.stopMusic(kVoiceChannel, 0.0f);
    engine::log("CharaInfoView - plays %s", path.c_str());
    // Registered before playback starts, so that the end of even a very short voice is reported to
    // this panel.
    manager.setMusicDelegate(kVoiceChannel, this);
    manager.playMusic(kVoiceChannel, path, manager.getVoiceVolume(), 0.0f);
}

void CharaInfoView::stopVoice()
{
    GameManager& manager = GameManager::sharedGameManager();
    // The delegate goes first, so a stop asked for here is not reported back to
    // soundEngineDidStoped().
    manager.setMusicDelegate(kVoiceChannel, nullptr);
    manager.stopMusic(kVoiceChannel, 0.0f);
}

void CharaInfoView::soundEngineDidStoped(SoundEngine*, int channel)
{
    if (channel != kVoiceChannel) return;
    // The registration lasts for one voice; playVoice() renews it for the next.
    GameManager::sharedGameManager().setMusicDelegate(kVoiceChannel, nullptr);
    for (int n = 1; n <= 3; ++n)
        if (voiceToggle(n)) voiceToggle(n)->setSelectedIndex(0);
}
