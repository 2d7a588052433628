/*
 * Builds the frame that the per-character pages share and keeps the number of the character shown.
 * initWithType brings the number into range and adds the panel and the arrow menu, but draws no
 * header: a page calls changeHeader once it has its counts. An arrow only moves m_characterType
 * through nextCharacter or previousCharacter, so the page has to call changeHeader again
 * afterwards. changeHeader looks up picture, name and reading for the current number and hands
 * them to setHeaderSprite, which replaces the previous header by its tags.
 */
#include "shell/OmakeCharaNavigationScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "stage/RubyLabel.hpp"
#include "story/script/EventUtil.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr float kPanelBelowCentre = 20;
constexpr float kHeaderTextInset = 10, kHeaderTextFromTop = 2;
constexpr int kArrowSound = 4;
constexpr int kZPanel = 1, kZHeader = 5;
// Above the screen's title picture, whose right end the left arrow reaches.
constexpr int kZArrows = 11;

// Indexed by character number, like kNameReadings below. Both need kCharacterCount entries, since
// isCharacter is the only bound tested before they are read.
const char* const kHeaderImages[] = {
    "in/omake/omake_head_cara_story.pg",  "in/omake/omake_head_cara_suzaku.pg", "in/omake/omake_head_cara_byakko.pg",
    "in/omake/omake_head_cara_genbu.pg",  "in/omake/omake_head_cara_seiryu.pg", "in/omake/omake_head_cara_kirin.pg",
    "in/omake/omake_head_cara_hakuja.pg", "in/omake/omake_head_cara_houou.pg",
};
// Readings of the full names shown over them (1 朱雀公 ... 7 鳳凰公).
const char* const kNameReadings[] = {
    "", "すざくこう", "びゃっここう", "げんぶこう", "せいりゅうこう", "きりんこう", "はくじゃこう", "ほうおうこう",
};
constexpr int kCharacterCount = 8;

bool isCharacter(int character) { return character >= 0 && character < kCharacterCount; }
} // namespace

// Only 6 and 7 depend on what GameDataUtil reports; 0 to 5 are open at once, and a number outside
// 0 to 7 counts as locked.
bool OmakeCharaNavigationScene::isUnlocked(int character)
{
    if (character == kHouou) return GameDataUtil::getEnableHououSei();
    if (character == kHakuja) return GameDataUtil::getEnableHakujaKyou();
    return isCharacter(character);
}

// With both unlocked the ring runs 0 to 5, then 7, then 6 and back to 0; the last two go against
// the numeric order and so need their own cases. With both locked, 5 leads straight to 0. A number
// out of range also leads to 0.
int OmakeCharaNavigationScene::nextCharacter(int character)
{
    switch (character) {
    case 5: return isUnlocked(kHouou) ? kHouou : kCommonStory;
    case kHouou: return isUnlocked(kHakuja) ? kHakuja : kCommonStory;
    case kHakuja: return kCommonStory;
    default: return isCharacter(character) ? character + 1 : kCommonStory;
    }
}

// The ring backwards: 0 goes to 6 if hakuja is unlocked, else to 7 if houou is, else to 5. The
// case for 0 also keeps the countdown in the default branch from reaching -1.
int OmakeCharaNavigationScene::previousCharacter(int character)
{
    switch (character) {
    case kCommonStory: return isUnlocked(kHakuja) ? kHakuja : isUnlocked(kHouou) ? kHouou : 5;
    case kHouou: return 5;
    case kHakuja: return kHouou;
    default: return isCharacter(character) ? character - 1 : kCommonStory;
    }
}

std::string OmakeCharaNavigationScene::characterName(int character)
{
    return character == kCommonStory ? "ストーリー" : EventUtil::getCharacterTypeToName(character);
}

std::string OmakeCharaNavigationScene::nameReading(int character)
{
    return isCharacter(character) ? kNameReadings[character] : "";
}

std::string OmakeCharaNavigationScene::headerImagePath(int character)
{
    return kHeaderImages[isCharacter(character) ? character : kCommonStory];
}

bool OmakeCharaNavigationScene::initWithType(int character)
{
    if (!NavigationScene::init()) return false;
    m_characterType = isCharacter(character) ? character : kCommonStory;
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    if (auto panel = VNSprite::create("in/omake/omake_main_bg.pg")) {
        panel->setPosition(visible.width / 2, visible.height / 2 - kPanelBelowCentre);
        panel->setScale(kPictureScale);
        addChild(panel.get(), kZPanel, kTagPanel);
    }

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // The action is a pointer to a virtual member, so a tap runs the page's override of
    // onCharaNext or onCharaPrev where there is one. An arrow that cannot be created is left out
    // and the other still works.
    auto addArrow = [&](const char* normal, const char* pressed, float x, void (OmakeCharaNavigationScene::*action)(engine::MenuItem*)) {
        auto arrow = VNMenuItemImage::create(normal, pressed, [this, action](engine::MenuItem* item) { (this->*action)(item); });
        if (!arrow) return;
        arrow->setScale(kPictureScale);
        arrow->setSeNo(kArrowSound);
        arrow->setPosition(x, visible.height - kArrowFromTop);
        menu->addChild(arrow.get());
    };
    addArrow("in/common/arrow_l.pg", "in/common/arrow_l_on.pg", visible.width / 2 - kArrowLeftOfCentre,
             &OmakeCharaNavigationScene::onCharaPrev);
    addArrow("in/common/arrow_r.pg", "in/common/arrow_r_on.pg", visible.width / 2 + kArrowRightOfCentre,
             &OmakeCharaNavigationScene::onCharaNext);
    addChild(menu.get(), kZArrows, kTagArrowMenu);
    return true;
}

void OmakeCharaNavigationScene::onCharaNext(engine::MenuItem* sender)
{
    (void)sender;
    m_characterType = nextCharacter(m_characterType);
}

void OmakeCharaNavigationScene::onCharaPrev(engine::MenuItem* sender)
{
    (void)sender;
    m_characterType = previousCharacter(m_characterType);
}

void OmakeCharaNavigationScene::changeHeader(int collected, int total)
{
    setHeaderSprite(headerImagePath(m_characterType), characterName(m_characterType), nameReading(m_characterType),
                    collected, total);
}

void OmakeCharaNavigationScene::setHeaderSprite(const std::string& image, const std::string& name,
                                                const std::string& reading, int collected, int total)
{
    // The old picture and text go first, so that repeated calls do not pile headers on top of each
    // other.
    removeChildByTag(kTagHeaderImage);
    removeChildByTag(kTagHeaderText);
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // Stays 0 when the picture cannot be created; the text's right edge then lies 10 left of the
    // screen's centre instead of 10 inside the picture's right end.
    float imageWidth = 0;
    if (auto header = VNSprite::create(image)) {
        header->setAnchorPoint({0.5f, 1});
        header->setPosition(visible.width / 2, visible.height);
        header->setScale(kPictureScale);
        imageWidth = header->getContentSize().width * kPictureScale;
        addChild(header.get(), kZHeader, kTagHeaderImage);
    }
    char line[128];
    std::snprintf(line, sizeof line, "%s %02d/%02d", name.c_str(), collected, total);
    // Takes the scale as an argument because the text may have to be built twice. The box hangs by
    // its top right corner and the base label sits at the box's bottom right, so a longer name
    // grows to the left.
    auto makeText = [&](float fontScale) {
        auto label = RubyLabel::createWithFontScale(fontScale);
        if (!label) return label;
        label->setContentSize({kHeaderTextWidth, kHeaderTextHeight});
        label->setAnchorPoint({1, 1});
        label->setPosition(visible.width / 2 + imageWidth / 2 - kHeaderTextInset, visible.height - kHeaderTextFromTop);
        label->setTextColor(engine::Color3B(0, 0, 0));
        label->getBaseLabel()->setAnchorPoint({1, 0});
        label->getBaseLabel()->setPosition(kHeaderTextWidth, 0);
        label->setText(line);
        if (!reading.empty()) label->addRubyText(reading.c_str(), 0);
        return label;
    };
    auto text = makeText(kHeaderFontScale);
    if (!text) return;
    // Our font's line is taller and wider than the box was laid out for: a name with its reading
    // would run past the plate and the reading off the top of the screen, so such a text is drawn
    // smaller until it fits the box and the gap above it.
    const engine::Size drawn = text->getLabelBounds().size;
    // Text drawn 150 wide and 30 high gives 125 / 150 = 0.83 and 27 / 30 = 0.9. The smaller factor
    // wins, and the label is made anew at 0.47 * 0.83 = 0.39.
    float fit = 1;
    if (drawn.width > kHeaderTextWidth) fit = std::min(fit, kHeaderTextWidth / drawn.width);
    if (drawn.height > kHeaderTextHeight + kHeaderTextFromTop)
        fit = std::min(fit, (kHeaderTextHeight + kHeaderTextFromTop) / drawn.height);
    if (fit < 1) text = makeText(kHeaderFontScale * fit);
    if (!text) return;
    addChild(text.get(), kZHeader + 1, kTagHeaderText);
}
