/*
 * Shows the settings as four table pages picked by tabs on the left. changeTableType sets
 * m_menuType and reloads the table, which asks this class, its data source, for rows; each row
 * builder reads the settings record and attaches a gauge, radio or slider tagged with the row. A
 * change comes back through a callback, which turns the tag into a row again and, with m_menuType
 * where needed, picks the key to store. Changes go into the record in memory at once, and onExit
 * has it saved.
 */
#include "shell/SettingScene.hpp"

#include "data/GameDataDefaults.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "story/script/EventUtil.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNMenuItemSelectLabel.hpp"
#include "ui/VNRadioMenu.hpp"
#include "ui/VNSliderView.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNString.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
constexpr float kPictureScale = 0.375f;
constexpr int kTabSound = 4;
constexpr int kChangeSound = 4;
constexpr int kCommandSound = 0;
// The channel whose volume is set again after the effect volume changes or the settings are reset.
constexpr int kLoopEffectChannel = 1;
// Tied to the flower count, so the range accepted from the store follows the gauge.
constexpr int kGaugeMax = SettingGaugeView::kFlowerCount;
// Slider values are stored as whole numbers from 0 to this.
constexpr int kSliderMax = 999;
constexpr float kColumnX = 81;
constexpr float kTabsY = 180;
constexpr float kCommandsY = 84;
constexpr float kColumnItemSpacing = 1;
constexpr float kRadioSpacing = 26;
constexpr float kSliderTouchHalfHeight = 15;
constexpr const char* kCategory = "環境設定";
constexpr const char* kVoiceFlags = "人物別音声フラグ";
constexpr const char* kTutorialKey = "チュートリアル表示禁止フラグ";

const engine::Vec2 kTextEdge{0, -2};
const engine::Vec2 kVoiceTextEdge{25, 0};
const engine::Vec2 kIconEdge{2, 0};
const engine::Vec2 kGaugeEdge{0, 0};
const engine::Vec2 kRadioEdge{-70, 0};
const engine::Vec2 kSliderEdge{-75, 0};
const engine::Color3B kBlack{0, 0, 0};

struct Tab {
    const char* normal;
    const char* selected;
    void (SettingScene::*action)();
};
// In page order: addLeftColumn takes entry type - 1 for each page type, so a tab moved here would
// open one page under the tag of another.
const Tab kTabs[] = {
    {"in/setting/setting_left_system01_off.pg", "in/setting/setting_left_system01_on.pg", &SettingScene::onSystem1},
    {"in/setting/setting_left_system02_off.pg", "in/setting/setting_left_system02_on.pg", &SettingScene::onSystem2},
    {"in/setting/setting_left_voice01_off.pg", "in/setting/setting_left_voice01_on.pg", &SettingScene::onVoice1},
    {"in/setting/setting_left_voice02_off.pg", "in/setting/setting_left_voice02_on.pg", &SettingScene::onVoice2},
};

// Page 1: the label and key of each row; rows 0, 1 and 3 are gauges, 2 and 4 radios.
struct System1Row {
    const char* label;
    const char* key;
    // A null left[0] marks the row as a radio; getTableViewCellSystem1 tests nothing else to
    // choose the control.
    const char* left[2];    // gauges: the slow or light end
    const char* right[2];   // the fast or dark end
};
// The label is what the player reads and the key is what the record uses. They differ in the last
// three rows, so changing a label is harmless while changing a key loses the stored value.
const System1Row kSystem1Rows[] = {
    {"台詞速度", "台詞速度", {"in/setting/setting_icon_osoi_off.pg", "in/setting/setting_icon_osoi_on.pg"},
     {"in/setting/setting_icon_hayai_off.pg", "in/setting/setting_icon_hayai_on.pg"}},
    {"スキップ速度", "スキップ速度", {"in/setting/setting_icon_osoi_off.pg", "in/setting/setting_icon_osoi_on.pg"},
     {"in/setting/setting_icon_hayai_off.pg", "in/setting/setting_icon_hayai_on.pg"}},
    {"既読表示", "既読表示フラグ", {}, {}},
    {"台詞ウィンドウ", "台詞ウィンドウの濃さ", {"in/setting/setting_icon_usui_off.pg", "in/setting/setting_icon_usui_on.pg"},
     {"in/setting/setting_icon_koi_off.pg", "in/setting/setting_icon_koi_on.pg"}},
    {"台詞中主人公顔", "主人公ミニ顔表示フラグ", {}, {}},
};
constexpr int kSystem1RowCount = 5;

// Labels and keys run in parallel, and saveSystem2WithRow switches on the same row numbers, so all
// three must be reordered together.
const char* const kSystem2Labels[] = {"チュートリアル", "BGM音量", "効果音音量", "音声音量"};
const char* const kSystem2Keys[] = {kTutorialKey, "BGM音量", "SE音量", "音声音量"};
constexpr int kSystem2RowCount = 4;

// Page 3: the route characters in their switch order, with their icons.
const int kVoice1Characters[] = {1, 2, 3, 4, 5, 7, 6};
// Parallel to kVoice1Characters. The row, not the character number, is the place in the voice flag
// string: the sixth row shows character 7 but reads and writes element 5.
const char* const kVoice1Icons[] = {
    "in/setting/setting_cara_suzaku.pg", "in/setting/setting_cara_byakkou.pg", "in/setting/setting_cara_genbu.pg",
    "in/setting/setting_cara_seiryu.pg", "in/setting/setting_cara_kirin.pg",   "in/setting/setting_cara_houou.pg",
    "in/setting/setting_cara_hakuja.pg",
};
constexpr int kVoice1RowCount = 7;
// Five rows named from the file and a last one for all the others.
constexpr int kVoice2RowCount = 6;
constexpr int kVoice2NamedRows = 5;
constexpr const char* kVoice2Icon = "in/setting/setting_cara_etc.pg";
constexpr const char* kVoice2Others = "その他";

// The stored value as a number in [low, high]; a value that is no number reads as the default.
int storedNumber(const std::string& key, int low, int high)
{
    const engine::Value* stored = SettingScene::getSystemObject(key);
    // Accepts a value only when the whole text is a decimal integer that fits an int: "3" passes,
    // while "3a", " 3" and an overflowing number fail.
    auto parse = [](const engine::Value* v, int& out) {
        if (!v || !v->isString()) return false;
        const std::string& text = v->asString();
        const char* end = text.data() + text.size();
        auto [next, error] = std::from_chars(text.data(), end, out);
        return error == std::errc() && next == end;
    };
    int number = 0;
    if (!parse(stored, number)) {
        const engine::Value defaults = GameDataDefaults::settings();
        // A failed parse may leave a partial result in number, as "12a" leaves 12. It is
        // overwritten here either by the default or, if that is no number either, by low.
        if (!parse(defaults.find(key), number)) number = low;
        engine::log("SettingScene - %s holds no number: the default %d is shown", key.c_str(), number);
    }
    // Brings a stored number into range for display, so "7" for a gauge reads as 5. This function
    // itself writes nothing back.
    return std::clamp(number, low, high);
}

bool storedFlag(const std::string& key)
{
    // Only the exact text "1" is on; a missing value is off, the opposite of voiceFlag.
    const engine::Value* stored = SettingScene::getSystemObject(key);
    return stored && stored->isString() && stored->asString() == "1";
}

bool voiceFlag(int element)
{
    const engine::Value* stored = SettingScene::getSystemObject(kVoiceFlags);
    // A missing switch is on, as the story reads it.
    if (!stored || !stored->isString() || element >= static_cast<int>(stored->asString().size())) return true;
    // All voice switches share one string, read by element; any result but 0 counts as on.
    return GameDataUtil::getStringToFlg(stored->asString(), element) != 0;
}

// Builds a button for the left column, used by the tabs and the two commands alike. It returns
// null when the item cannot be made, and addLeftColumn then leaves it out.
engine::RefPtr<VNMenuItemImage> columnItem(const char* normal, const char* selected, int sound, int tag,
                                           std::function<void()> action)
{
    auto item = VNMenuItemImage::create(normal, selected, [action](engine::MenuItem*) { action(); });
    if (!item) return nullptr;
    item->setAnchorPoint({0.5f, 1});
    item->setScale(kPictureScale);
    item->setSeNo(sound);
    item->setTag(tag);
    return item;
}
} // namespace

engine::RefPtr<engine::Scene> SettingScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    // Checked before addChild because either object can be null; the caller then gets no scene.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<SettingScene> SettingScene::create() { return engine::adoptIfInit(new SettingScene(), &SettingScene::init); }

bool SettingScene::init()
{
    engine::log("SettingScene::init() - START");
    if (!NavigationScene::init()) return false;
    setBackgroundImageWithPath("bg/bg_sys_menu.pg");
    setTitleImageWithPath("in/title/title_setting.pg");
    // The way out is the done button of the left column, which calls onBack itself.
    setEnableBackButton(false);
    // Done before any page is shown: the fourth page indexes m_voiceNames without checking its
    // size.
    loadVoiceNames();

    const engine::Size visible = engine::Director::shared().getVisibleSize();
    // The panels are decoration, so a missing picture is passed over; the table further down is
    // required.
    if (auto left = VNSprite::create("in/setting/setting_left_bg.pg")) {
        left->setScale(kPictureScale);
        left->setAnchorPoint({0, 0});
        left->setPosition(5, 35);
        addChild(left.get(), 0, kTagLeftPanel);
    }
    if (auto right = VNSprite::create("in/setting/setting_right_bg.pg")) {
        right->setScale(kPictureScale);
        right->setAnchorPoint({1, 0});
        right->setPosition(visible.width - 5, 35);
        addChild(right.get(), 0, kTagRightPanel);
    }
    addLeftColumn();

    auto table = VNTableView::create();
    if (!table) return false;
    // Lets the {1, 0} anchor count, so the position below is the table's bottom right corner.
    table->ignoreAnchorPointForPosition(false);
    table->setAnchorPoint({1, 0});
    table->setContentSize({kTableWidth, kTableHeight});
    table->setPosition(visible.width - 10, 40);
    table->setBoundingEffectKind(BoundingEffectClamp);
    // Set before changeTableType, whose reload asks the data source for rows.
    table->dataSource = this;
    addChild(table.get(), 1, kTagTable);
    // Needs the table to be a child already: changeTableType finds it by tag and would return
    // before loading any rows.
    changeTableType(kSystem1);
    engine::log("SettingScene::init() - END");
    return true;
}

void SettingScene::addLeftColumn()
{
    // Keeps the items alive while the list of plain pointers is built, until the menu has taken
    // them.
    std::vector<engine::RefPtr<VNMenuItemImage>> tabs;
    std::vector<engine::MenuItem*> items;
    for (int type = kSystem1; type <= kVoice2; ++type) {
        const Tab& tab = kTabs[type - 1];
        auto action = tab.action;
        auto item = columnItem(tab.normal, tab.selected, kTabSound, type + kItemTagBase, [this, action] { (this->*action)(); });
        if (!item) continue;
        items.push_back(item.get());
        tabs.push_back(item);
    }
    if (auto menu = VNRadioMenu::createWithArray(items)) {
        menu->alignItemsVerticallyWithPadding(kColumnItemSpacing);
        menu->setPosition(kColumnX, kTabsY);
        if (!items.empty()) {
            // Lights the first tab in the list, to go with the first page that init opens.
            items.front()->selected();
            menu->setSelectedRadioItem(items.front());
        }
        addChild(menu.get(), 1, kTagTabs);
    }

    auto reset = columnItem("in/setting/setting_left_reset_off.pg", "in/setting/setting_left_reset_on.pg", kCommandSound,
                            kTagReset, [this] { onInitialize(); });
    auto done = columnItem("in/setting/setting_left_set_off.pg", "in/setting/setting_left_set_on.pg", kCommandSound,
                           kTagDone, [this] { onDone(); });
    auto commands = engine::Menu::create();
    if (reset) commands->addChild(reset.get(), 0, kTagReset);
    if (done) commands->addChild(done.get(), 0, kTagDone);
    commands->alignItemsVerticallyWithPadding(kColumnItemSpacing);
    commands->setPosition(kColumnX, kCommandsY);
    addChild(commands.get(), 1, kTagCommands);
}

void SettingScene::loadVoiceNames()
{
    // Five empty names first, so that a missing or short file leaves blank labels instead of a
    // list too short to index.
    m_voiceNames.assign(kVoice2NamedRows, "");
    auto list = VNString::createWithContentsOfFile(kVoiceNamesPath);
    if (!list) {
        engine::log("[Error] SettingScene - %s could not be read: page 4 shows no names", kVoiceNamesPath);
        return;
    }
    const std::string& text = list->getString();
    std::size_t start = 0;
    int line = 0;
    // One name per line; lines after the fifth are ignored and an empty line uses up a row. For
    // "A\r\nB" the first pass finds the newline at 2, cuts "A\r", and goes on at 3; the second
    // finds none, takes "B" to the end and moves start past the size, which ends the loop.
    while (line < kVoice2NamedRows && start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string name = text.substr(start, end - start);
        // A file with Windows line ends would otherwise leave a carriage return in the label.
        if (!name.empty() && name.back() == '\r') name.pop_back();
        m_voiceNames[line++] = name;
        start = end + 1;
    }
    if (line < kVoice2NamedRows)
        engine::log("[Error] SettingScene - %s holds %d of %d names", kVoiceNamesPath, line, kVoice2NamedRows);
}

// Null until init has added the table; the cast relies on kTagTable being the table's tag.
VNTableView* SettingScene::getTable() const { return static_cast<VNTableView*>(getChildByTag(kTagTable)); }

void SettingScene::changeTableType(int type)
{
    // Keeps the page within the four known ones, so the default branches of the switches below
    // stand for kVoice2.
    m_menuType = std::clamp(type, static_cast<int>(kSystem1), static_cast<int>(kVoice2));
    VNTableView* table = getTable();
    if (!table) return;
    // Only the voice pages scroll; they have seven and six rows against five and four on the
    // system pages.
    table->enableToScroll(m_menuType == kVoice1 || m_menuType == kVoice2);
    // The new page must be in m_menuType by now, since the reload builds rows from it.
    table->reloadData();
    table->scrollToTop();
}

// ---- the store ---------------------------------------------------------------------------------

const engine::Value* SettingScene::getSystemObject(const std::string& key)
{
    // Null when either the record or the key is missing, so callers check before reading. The
    // pointer gives no ownership.
    const engine::Value* settings = GameDataUtil::getCoreDataObject(kCategory);
    return settings ? settings->find(key) : nullptr;
}

void SettingScene::setSystemObject(const std::string& value, const std::string& key)
{
    // Changes the record in memory only. Values are stored as text, even numbers and flags,
    // because the readers above accept nothing but strings.
    engine::Value* settings = GameDataUtil::getCoreDataObject(kCategory);
    if (!settings) {
        engine::log("[Error] SettingScene - no %s record: %s is not stored", kCategory, key.c_str());
        return;
    }
    settings->set(key, engine::Value(value));
}

// ---- rows --------------------------------------------------------------------------------------

int SettingScene::numberOfCellsInTableView(VNTableView* view)
{
    (void)view;
    // Must agree with the row limits in the cell builders, which return no cell for a row outside
    // them.
    switch (m_menuType) {
    case kSystem1: return kSystem1RowCount;
    case kSystem2: return kSystem2RowCount;
    case kVoice1: return kVoice1RowCount;
    default: return kVoice2RowCount;
    }
}

float SettingScene::cellHeightForRowAtIndex(VNTableView* view, int row)
{
    (void)view;
    (void)row;
    return kRowHeight;
}

engine::RefPtr<VNTableViewCell> SettingScene::cellForRowAtIndex(VNTableView* view, int row)
{
    (void)view;
    switch (m_menuType) {
    case kSystem1: return getTableViewCellSystem1(row);
    case kSystem2: return getTableViewCellSystem2(row);
    case kVoice1: return getTableViewCellVoice1(row);
    default: return getTableViewCellVoice2(row);
    }
}

// The part common to all rows: separator, text place and black label. Voice rows go on from here
// in makeVoiceCell.
engine::RefPtr<VNTableViewCell> SettingScene::makeCell(const std::string& text) const
{
    auto cell = VNTableViewCell::create();
    if (!cell) return nullptr;
    cell->setSeparatorColor({0, 0, 0, 1});
    cell->setTextEdgePoint(kTextEdge);
    if (engine::LabelBMFont* label = cell->getTextLabel()) {
        label->setString(text);
        label->setColor(kBlack);
    }
    return cell;
}

engine::RefPtr<VNTableViewCell> SettingScene::getTableViewCellSystem1(int row)
{
    if (row < 0 || row >= kSystem1RowCount) return nullptr;
    const System1Row& info = kSystem1Rows[row];
    auto cell = makeCell(info.label);
    if (!cell) return nullptr;
    engine::RefPtr<engine::Node> accessory;
    if (info.left[0]) {
        cell->setAccessoryEdgePoint(kGaugeEdge);
        // The tag carries the row to settingGaugeViewDidChangeCount: row 3 is tagged kItemTagBase
        // + 3 and comes back as 3.
        accessory = getTableViewCellAccessoryGauge(storedNumber(info.key, 0, kGaugeMax), info.left[0], info.left[1],
                                                   info.right[0], info.right[1], row + kItemTagBase);
    } else {
        cell->setAccessoryEdgePoint(kRadioEdge);
        // Both choices get the same tag because it names only the row; which of them was tapped is
        // known from the callback, onAccessoryRadio1 or onAccessoryRadio2.
        accessory = getTableViewCellAccessoryRadio("あり", "なし", storedFlag(info.key), kRadioSpacing,
                                                   row + kItemTagBase, row + kItemTagBase);
    }
    cell->setAccessoryNode(accessory.get());
    return cell;
}

engine::RefPtr<VNTableViewCell> SettingScene::getTableViewCellSystem2(int row)
{
    if (row < 0 || row >= kSystem2RowCount) return nullptr;
    auto cell = makeCell(kSystem2Labels[row]);
    if (!cell) return nullptr;
    engine::RefPtr<engine::Node> accessory;
    if (row == 0) {
        cell->setAccessoryEdgePoint(kRadioEdge);
        // Inverted: "見る" is lit while the "do not show" flag is off.
        accessory = getTableViewCellAccessoryRadio("見る", "見ない", !storedFlag(kTutorialKey), kRadioSpacing,
                                                   row + kItemTagBase, row + kItemTagBase);
    } else {
        cell->setAccessoryEdgePoint(kSliderEdge);
        // Unlike a gauge, a slider reports its first value, so showing this page stores the three
        // volumes again. A text that was no number is replaced in the record by the default shown.
        accessory = getTableViewCellAccessorySlider(static_cast<float>(storedNumber(kSystem2Keys[row], 0, kSliderMax)),
                                                    row + kItemTagBase);
    }
    cell->setAccessoryNode(accessory.get());
    return cell;
}

engine::RefPtr<VNTableViewCell> SettingScene::makeVoiceCell(const std::string& text, const std::string& icon)
{
    auto cell = makeCell(text);
    if (!cell) return nullptr;
    cell->setIconEdgePoint(kIconEdge);
    cell->setIconImageWithPath(icon);
    // Replaces the text place from makeCell to move the name right, clear of the icon.
    cell->setTextEdgePoint(kVoiceTextEdge);
    cell->setAccessoryEdgePoint(kRadioEdge);
    return cell;
}

engine::RefPtr<VNTableViewCell> SettingScene::getTableViewCellVoice1(int row)
{
    if (row < 0 || row >= kVoice1RowCount) return nullptr;
    auto cell = makeVoiceCell(EventUtil::getCharacterTypeToName(kVoice1Characters[row]), kVoice1Icons[row]);
    if (!cell) return nullptr;
    // The row is the flag element directly, since this page's switches come first in the string.
    auto accessory = getTableViewCellAccessoryRadio("あり", "なし", voiceFlag(row), kRadioSpacing, row + kItemTagBase,
                                                    row + kItemTagBase);
    cell->setAccessoryNode(accessory.get());
    return cell;
}

engine::RefPtr<VNTableViewCell> SettingScene::getTableViewCellVoice2(int row)
{
    if (row < 0 || row >= kVoice2RowCount) return nullptr;
    // The last row has no line in the names file and takes the fixed label.
    const std::string name = row < kVoice2NamedRows ? m_voiceNames[row] : kVoice2Others;
    auto cell = makeVoiceCell(name, kVoice2Icon);
    if (!cell) return nullptr;
    // This page's switches start at kVoice2First; saveVoice2WithRow adds the same offset, and the
    // two must stay equal or a row would show one switch and change another.
    auto accessory = getTableViewCellAccessoryRadio("あり", "なし", voiceFlag(row + kVoice2First), kRadioSpacing,
                                                    row + kItemTagBase, row + kItemTagBase);
    cell->setAccessoryNode(accessory.get());
    return cell;
}

// ---- accessories -------------------------------------------------------------------------------

engine::RefPtr<engine::Node> SettingScene::getTableViewCellAccessoryGauge(int count, const std::string& leftImage,
                                                                        const std::string& leftPressed,
                                                                        const std::string& rightImage,
                                                                        const std::string& rightPressed, int tag)
{
    auto gauge = SettingGaugeView::createWithSideImage(leftImage, leftPressed, rightImage, rightPressed);
    if (!gauge) return nullptr;
    gauge->setTag(tag);
    // The count first, the delegate after: building a row writes nothing.
    gauge->setSelectedCount(count);
    gauge->setGaugeDelegate(this);
    return gauge;
}

engine::RefPtr<engine::Node> SettingScene::getTableViewCellAccessoryRadio(const std::string& firstText,
                                                                        const std::string& secondText,
                                                                        bool firstSelected, float spacing, int firstTag,
                                                                        int secondTag)
{
    const engine::Size minimum{10, 10};
    const engine::Rect centre{35, 35, 35, 35};
    auto first = VNMenuItemSelectLabel::createItemWithText(
        firstText, "testFont.fnt", kPictureScale, minimum, "in/common/setting_active_bg.pg",
        [this](engine::MenuItem* item) { onAccessoryRadio1(item); }, centre, 255);
    auto second = VNMenuItemSelectLabel::createItemWithText(
        secondText, "testFont.fnt", kPictureScale, minimum, "in/common/setting_active_bg.pg",
        [this](engine::MenuItem* item) { onAccessoryRadio2(item); }, centre, 255);
    if (!first || !second) return nullptr;
    first->setTag(firstTag);
    second->setTag(secondTag);
    auto menu = VNRadioMenu::createWithArray({first.get(), second.get()});
    if (!menu) return nullptr;
    menu->alignItemsHorizontallyWithPadding(spacing);
    engine::MenuItem* lit = firstSelected ? static_cast<engine::MenuItem*>(first.get()) : second.get();
    lit->selected();
    menu->setSelectedRadioItem(lit);
    return menu;
}

engine::RefPtr<engine::Node> SettingScene::getTableViewCellAccessorySlider(float value, int tag)
{
    auto slider = VNSliderView::createWithFiles("in/setting/setting_vol_bg.pg", "in/setting/setting_vol_tap.pg",
                                                "in/setting/setting_vol.pg",
                                                [this](VNSliderView* s) { onAccessorySlider(s); });
    if (!slider) return nullptr;
    // Must come before setValue, whose callback reads the row from the tag to choose the key.
    slider->setTag(tag);
    slider->setEnabled(true);
    // The limits also come before the value, so that it is clamped to 0 to 999 and not to the
    // slider's initial range.
    slider->setMinimumValue(0);
    slider->setMaximumValue(kSliderMax);
    slider->setTouchHalfHeight(kSliderTouchHalfHeight);
    slider->setDragAnywhere(true);
    slider->setJumpToTap(true);
    // Calls onAccessorySlider once, which stores the (clamped) value.
    slider->setValue(value);
    return slider;
}

// ---- changes -----------------------------------------------------------------------------------

void SettingScene::settingGaugeViewDidChangeCount(SettingGaugeView* gauge, int count)
{
    // No look at the page is needed, because gauges occur only on the first one.
    saveSystem1WithRow(gauge->getTag() - kItemTagBase, std::to_string(count));
    GameManager::sharedGameManager().playSystemMusic(kChangeSound);
}

void SettingScene::onAccessoryRadio1(engine::MenuItem* item) { onAccessoryRadio(item, true); }
void SettingScene::onAccessoryRadio2(engine::MenuItem* item) { onAccessoryRadio(item, false); }

void SettingScene::onAccessoryRadio(engine::MenuItem* item, bool first)
{
    const int row = item->getTag() - kItemTagBase;
    // Page 2's only radio is the inverted tutorial row.
    const bool on = m_menuType == kSystem2 ? !first : first;
    const std::string value = on ? "1" : "0";
    // Tags repeat from page to page, so the row alone is not enough: row 2 is the read-text
    // display on the first page and a character's voice on the third.
    switch (m_menuType) {
    case kSystem1: saveSystem1WithRow(row, value); break;
    case kSystem2: saveSystem2WithRow(row, value); break;
    case kVoice1: saveVoice1WithRow(row, value); break;
    default: saveVoice2WithRow(row, value); break;
    }
    GameManager::sharedGameManager().playSystemMusic(kChangeSound);
}

void SettingScene::onAccessorySlider(VNSliderView* slider)
{
    // Rounds up to a whole number, so 412.3 is stored as "413"; the clamp keeps the result within
    // the range storedNumber accepts.
    const int value = std::clamp(static_cast<int>(std::ceil(slider->getValue())), 0, kSliderMax);
    saveSystem2WithRow(slider->getTag() - kItemTagBase, std::to_string(value));
}

void SettingScene::saveSystem1WithRow(int row, const std::string& value)
{
    // Rows 0 to 3 use their own key, and anything else falls to the last row's key.
    const char* key = row >= 0 && row < kSystem1RowCount - 1 ? kSystem1Rows[row].key : kSystem1Rows[4].key;
    setSystemObject(value, key);
}

void SettingScene::saveSystem2WithRow(int row, const std::string& value)
{
    GameManager& manager = GameManager::sharedGameManager();
    switch (row) {
    case 0: setSystemObject(value, kTutorialKey); break;
    case 1:
        setSystemObject(value, "BGM音量");
        // Called after the store and on every slider report, so the music follows the finger
        // during a drag.
        manager.setBackgroundMusicVolume();
        break;
    case 2:
        setSystemObject(value, "SE音量");
        // Sets the channel to its own volume again once the new effect volume is stored, and only
        // while something plays on it.
        if (manager.isMusicPlaying(kLoopEffectChannel))
            manager.setMusicVolume(kLoopEffectChannel, manager.getMusicVolume(kLoopEffectChannel));
        break;
    // The voice volume is only stored; nothing is applied to a playing voice here.
    case 3: setSystemObject(value, "音声音量"); break;
    default: break;
    }
}

namespace {
// Changes one switch by rewriting the whole string. With nothing stored, switching element 2 off
// starts from a string of ones and stores "110" followed by ones up to kVoiceFlagCount.
void saveVoiceFlag(int element, const std::string& value)
{
    const engine::Value* stored = SettingScene::getSystemObject(kVoiceFlags);
    // A copy, so the padding leaves the record alone until setSystemObject replaces the value.
    std::string flags = stored && stored->isString() ? stored->asString() : "";
    // A short string from an older or damaged file would drop the write: pad it with the default.
    if (flags.size() < static_cast<std::size_t>(SettingScene::kVoiceFlagCount))
        flags.resize(SettingScene::kVoiceFlagCount, '1');
    SettingScene::setSystemObject(GameDataUtil::changeFlgString(flags, element, value == "1" ? 1 : 0), kVoiceFlags);
}
} // namespace

void SettingScene::saveVoice1WithRow(int row, const std::string& value) { saveVoiceFlag(row, value); }
void SettingScene::saveVoice2WithRow(int row, const std::string& value) { saveVoiceFlag(row + kVoice2First, value); }

// ---- reset and leaving ---------------------------------------------------------------------------

void SettingScene::onInitialize()
{
    // Only the yes button has an action; no changes nothing in the settings.
    auto alert = VNAlertView::createWithMessage("初期設定に戻しますか？", "はい", "いいえ",
                                                [this](VNAlertView* a) { onAlertInitialize(a); }, nullptr);
    if (!alert) return;
    addChild(alert.get(), VNAlertView::kZOrder);
    alert->show();
}

void SettingScene::onAlertInitialize(VNAlertView* alert)
{
    (void)alert;
    // The defaults must be in the record before the rows are rebuilt, since the controls take
    // their state from it.
    GameDataUtil::initSettingData();
    // Reloads the page the player is on, which also scrolls it back to the top.
    changeTableType(m_menuType);
    GameManager& manager = GameManager::sharedGameManager();
    // Needed on the pages without sliders, where rebuilding the rows does not touch the music
    // volume.
    manager.setBackgroundMusicVolume();
    manager.playSystemMusic(kCommandSound);
    if (manager.isMusicPlaying(kLoopEffectChannel))
        manager.setMusicVolume(kLoopEffectChannel, manager.getMusicVolume(kLoopEffectChannel));
    engine::log("SettingScene - settings reset to the defaults");
}

// Saves nothing itself: leaving the screen brings onExit, which does.
void SettingScene::onDone() { onBack(); }

void SettingScene::onEnter()
{
    NavigationScene::onEnter();
    // Armed again at each entry, so changes made after coming back to this screen are saved on the
    // next exit too.
    m_saved = false;
}

void SettingScene::onExit()
{
    // However the screen is left (set, a pop to the root), the record is written once.
    if (!m_saved) {
        // Set before saving, so a second onExit without an onEnter between them does not write
        // again.
        m_saved = true;
        GameDataUtil::saveSystemSettingData();
    }
    NavigationScene::onExit();
}
