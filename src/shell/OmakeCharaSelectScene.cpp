/*
 * Builds the page on which a character is picked, and counts what has been collected for each.
 * initWithType fixes the select type first, because countAll reads the album or the event table by
 * it, then walks the buttons once to place each with its count and to add up the header's totals.
 * The same walk finds out whether a still has been seen, which decides on the slideshow button. A
 * tap goes through onChara, which turns the button's place into a character number and pushes the
 * still or story page for it.
 */
#include "shell/OmakeCharaSelectScene.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/OmakeCharaNavigationScene.hpp"
#include "shell/OmakeSlideshowScene.hpp"
#include "shell/OmakeStillScene.hpp"
#include "shell/OmakeStoryScene.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNSprite.hpp"

#include <cctype>
#include <cstdio>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr float kCountScale = 0.375f;
constexpr float kSlideShowInset = 5;
constexpr int kButtonSound = 0;
constexpr int kZButtons = 10, kZCounts = 11;

struct CharaButton {
    const char* normal;
    const char* pressed;
    const char* locked;   // null: never locked
};
// In the order of the buttons, not of the character numbers: the last two rows are houou and
// hakuja, as kButtonCharacters has 7 before 6, and the two arrays must change together. A
// character that isUnlocked can refuse needs a locked picture here, because the path becomes a
// std::string and a null pointer must not reach it.
const CharaButton kCharaButtons[] = {
    {"in/omake/omake_story_off.pg", "in/omake/omake_story_on.pg", nullptr},
    {"in/omake/omake_suzaku02_off.pg", "in/omake/omake_suzaku02_on.pg", nullptr},
    {"in/omake/omake_byakko02_off.pg", "in/omake/omake_byakko02_on.pg", nullptr},
    {"in/omake/omake_genbu02_off.pg", "in/omake/omake_genbu02_on.pg", nullptr},
    {"in/omake/omake_seiryu02_off.pg", "in/omake/omake_seiryu02_on.pg", nullptr},
    {"in/omake/omake_kirin02_off.pg", "in/omake/omake_kirin02_on.pg", nullptr},
    {"in/omake/omake_houou02_off.pg", "in/omake/omake_houou02_on.pg", "in/omake/omake_houou03_off.pg"},
    {"in/omake/omake_hakuja02_off.pg", "in/omake/omake_hakuja02_on.pg", "in/omake/omake_hakuja03_off.pg"},
};

// The table's rows that the extras list, as GameDataUtil's lists take them.
bool isListed(const engine::Value& row)
{
    const engine::Value* order = row.find("管理番号");
    return order && order->isString() && order->asString() != "なし";
}

// The character number of a row ("0" to "7"), or -1.
int characterOf(const engine::Value& row)
{
    // The length is tested so that "10" is not taken for character 1 and an empty field is not
    // indexed.
    const std::string& person = row.get("人物ID").asString();
    return person.size() == 1 && person[0] >= '0' && person[0] <= '7' ? person[0] - '0' : -1;
}

// A variation entry names an album row: a decimal number inside the table ("なし" names none).
int variationRow(const engine::Value& entry, std::size_t rows)
{
    const std::string& text = entry.asString();
    // A first character that is no digit drops "なし" and negative numbers before the text is read
    // as a number. The range is tested before the cast to int: with 100 rows "99" gives 99 and
    // "100" gives -1.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return -1;
    const long long row = entry.asLongLong();
    return row >= 0 && static_cast<std::size_t>(row) < rows ? static_cast<int>(row) : -1;
}

} // namespace

engine::RefPtr<engine::Scene> OmakeCharaSelectScene::scene(int selectType)
{
    return engine::Scene::createWith(create(selectType).get());
}

engine::RefPtr<OmakeCharaSelectScene> OmakeCharaSelectScene::create(int selectType)
{
    return engine::adoptIfInit(new OmakeCharaSelectScene(), &OmakeCharaSelectScene::initWithType, selectType);
}

std::string OmakeCharaSelectScene::countText(int collected, int total, bool locked)
{
    if (locked) return "?\?/?\?";   // escaped: not a trigraph
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", collected, total);
    return text;
}

bool OmakeCharaSelectScene::initWithType(int selectType)
{
    engine::log("OmakeCharaSelectScene::init() - START");
    if (!NavigationScene::init()) return false;
    // Must be set before countAll runs. A type other than 1 falls back to the album.
    m_selectType = selectType == kOmakeCharaSelectTypeStory ? kOmakeCharaSelectTypeStory : kOmakeCharaSelectTypeStill;
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    setTitleImageWithPath(m_selectType == kOmakeCharaSelectTypeStill ? "in/title/title_pic.pg"
                                                                     : "in/title/title_kaisouroku.pg");
    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // Centres the row of buttons: on a screen 568 wide this is (568 - 60 * 8) / 2 = 44, and the
    // third button starts at 44 + 120 = 164.
    const float left = (visible.width - kButtonWidth * kButtonCharacters.size()) / 2;

    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu.get(), kZButtons, kTagCharaMenu);
    const std::array<Counts, kCharacterCount> counts = countAll();
    int collectedSum = 0, totalSum = 0;
    for (std::size_t i = 0; i < kButtonCharacters.size(); ++i) {
        // i is the button's place and character its number. Pictures, positions and tags go by i,
        // counts and locks by character: the seventh button (i = 6) shows counts[7].
        const int character = kButtonCharacters[i];
        const bool locked = !OmakeCharaNavigationScene::isUnlocked(character);
        const CharaButton& look = kCharaButtons[i];
        const engine::Vec2 at(left + kButtonWidth * static_cast<float>(i), visible.height - kButtonsFromTop);
        auto item = getCharaItem(locked ? look.locked : look.normal, look.pressed,
                                 [this, i] { onChara(static_cast<int>(i)); }, at);
        if (item) {
            if (locked) item->setEnabled(false);
            menu->addChild(item.get(), 0, kTagFirstChara + static_cast<int>(i));
        }
        const Counts& count = counts[static_cast<std::size_t>(character)];
        // Locked characters stay out of the header's totals and of m_anyStillViewed, so a still
        // seen of a locked character alone does not bring up the slideshow.
        if (!locked) {
            collectedSum += count.collected;
            totalSum += count.total;
            m_anyStillViewed = m_anyStillViewed || count.anySeen;
        }
        // A count of -1 is how addCountSprite learns that the character is locked.
        addCountSprite(locked ? -1 : count.collected, locked ? -1 : count.total,
                       {at.x + kButtonWidth / 2, visible.height - kCountsFromTop}, static_cast<int>(i));
    }
    char header[64];
    std::snprintf(header, sizeof header, "収集数 %d/%d", collectedSum, totalSum);
    setHeaderLabelWithText(header);

    if (m_selectType == kOmakeCharaSelectTypeStill && m_anyStillViewed) {
        auto slideMenu = engine::Menu::create();
        slideMenu->setPosition(0, 0);
        if (auto slide = VNMenuItemImage::create("in/omake/omake_slideshow_off.pg", "in/omake/omake_slideshow_on.pg",
                                                 [this](engine::MenuItem*) { onSlideShow(); })) {
            slide->setAnchorPoint({1, 0});
            slide->setPosition(visible.width - kSlideShowInset, kSlideShowInset);
            slide->setScale(kPictureScale);
            slide->setSeNo(kButtonSound);
            slideMenu->addChild(slide.get(), 0, kTagSlideShowButton);
        }
        addChild(slideMenu.get(), kZButtons, kTagSlideShowMenu);
    }
    engine::log("OmakeCharaSelectScene - type %d, collected %d/%d", m_selectType, collectedSum, totalSum);
    engine::log("OmakeCharaSelectScene::init() - END");
    return true;
}

// Each call walks the whole table again, as getCountFlgs does too; code that needs several
// characters should take them from one countAll result, as initWithType does.
int OmakeCharaSelectScene::getCountTotal(int character) const
{
    return character >= 0 && character < kCharacterCount ? countAll()[static_cast<std::size_t>(character)].total : 0;
}

int OmakeCharaSelectScene::getCountFlgs(int character)
{
    if (character < 0 || character >= kCharacterCount) return 0;
    const Counts count = countAll()[static_cast<std::size_t>(character)];
    // initWithType reads this flag once while building the page, so setting it here later does not
    // add a slideshow button.
    m_anyStillViewed = m_anyStillViewed || count.anySeen;
    return count.collected;
}

// Leaves locks aside: locked characters are counted too, and initWithType decides what to show of
// them. If either data object is absent, all counts stay 0 and the page still opens.
std::array<OmakeCharaSelectScene::Counts, OmakeCharaSelectScene::kCharacterCount> OmakeCharaSelectScene::countAll() const
{
    std::array<Counts, kCharacterCount> counts{};
    const bool stills = m_selectType == kOmakeCharaSelectTypeStill;
    const engine::Value* table = GameDataUtil::getCoreDataObject(stills ? "アルバム" : "想い出イベント");
    const engine::Value* memory = GameDataUtil::getCoreDataObject("想い出");
    if (!table || !memory) return counts;
    const std::string& flags = memory->get(stills ? "アルバム鑑賞済フラグ" : "イベント鑑賞済フラグ").asString();
    // A row's index in the table is also its place in the flag string, so rows must be looked up
    // by their table index, not by their place among the listed ones.
    auto seen = [&](std::size_t row) { return GameDataUtil::getStringToFlg(flags, static_cast<int>(row)) == 1; };
    for (std::size_t i = 0; i < table->size(); ++i) {
        const engine::Value& row = table->at(i);
        const int character = characterOf(row);
        if (character < 0 || !isListed(row)) continue;
        Counts& count = counts[static_cast<std::size_t>(character)];
        ++count.total;
        if (!stills) {
            count.collected += seen(i);
            continue;
        }
        // A still with variations adds 1 to the total and is collected only as a whole. If row 10
        // names variations 11 and 12 and the flags of 10 and 11 are set but not that of 12,
        // complete ends false and any true: collected stays as it was, while anySeen is set.
        bool complete = seen(i);
        bool any = complete;
        for (const engine::Value& entry : row.get("差分").arrayItems()) {
            const int variation = variationRow(entry, table->size());
            // Entries that name no row are passed over, so a still without variations is complete
            // by its own flag alone.
            if (variation < 0) continue;
            const bool variationSeen = seen(static_cast<std::size_t>(variation));
            complete = complete && variationSeen;
            any = any || variationSeen;
        }
        count.collected += complete;
        count.anySeen = count.anySeen || any;
    }
    return counts;
}

engine::RefPtr<VNMenuItemImage> OmakeCharaSelectScene::getCharaItem(const std::string& normal, const std::string& pressed,
                                                                    std::function<void()> action,
                                                                    const engine::Vec2& position)
{
    // A locked button's disabled look is its locked picture itself.
    auto item = VNMenuItemImage::create(normal, pressed, normal,
                                        [action = std::move(action)](engine::MenuItem*) { action(); });
    if (!item) return nullptr;
    item->setAnchorPoint({0, 1});
    item->setPosition(position);
    item->setScale(kPictureScale);
    item->setSeNo(kButtonSound);
    return item;
}

// Plate and number share one position, the number one layer higher. With index 0 to 7 their tags
// run from 20 to 27 and from 30 to 37 and do not meet.
void OmakeCharaSelectScene::addCountSprite(int collected, int total, const engine::Vec2& position, int index)
{
    const bool locked = collected < 0 || total < 0;
    if (auto plate = VNSprite::create("in/omake/count_bg.pg")) {
        plate->setPosition(position);
        plate->setScale(kPictureScale);
        addChild(plate.get(), kZCounts, kTagFirstCount + index);
    }
    if (auto label = engine::LabelBMFont::create(countText(collected, total, locked), "testFont.fnt")) {
        label->setScale(kCountScale);
        label->setColor(engine::Color3B(0, 0, 0));
        label->setPosition(position);
        addChild(label.get(), kZCounts + 1, kTagFirstCountLabel + index);
    }
}

void OmakeCharaSelectScene::onChara(int button)
{
    const int character = kButtonCharacters[static_cast<std::size_t>(button)];
    // The disabled button already stops taps, but onChara7 and onChara8 are public and reach this
    // method without it.
    if (!OmakeCharaNavigationScene::isUnlocked(character)) return;
    if (m_selectType == kOmakeCharaSelectTypeStill) pushNextScene(OmakeStillScene::scene(character).get());
    else pushNextScene(OmakeStoryScene::scene(character).get());
}

void OmakeCharaSelectScene::onEnter()
{
    NavigationScene::onEnter();
    engine::log("OmakeCharaSelectScene - entered");
}

void OmakeCharaSelectScene::onSlideShow() { pushNextScene(OmakeSlideshowScene::scene().get()); }
