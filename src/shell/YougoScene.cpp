/*
 * Shows the glossary by turning the word table and the player's flag string into a sorted list for
 * one tab at a time. init runs every tab through listOfTab to count words and find the opening
 * tab, then fills m_entries, which the table view reads through the data source methods. A tab tap
 * changes m_tabIndex, rebuilds m_entries and reloads the table, in that order. A row tap sets
 * m_selectedIndex, an index into m_entries, and reloadLabel draws that word beside the list.
 */
#include "shell/YougoScene.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "ui/VNMenuItemImage.hpp"
#include "ui/VNRadioMenu.hpp"
#include "ui/VNSprite.hpp"

#include <algorithm>
#include <cstdio>

namespace {
constexpr float kTabScale = 0.375f;
constexpr float kTabStep = 48;
constexpr int kChooseSound = 4;
constexpr int kTabSound = 6;
constexpr const char* kFont = "testFont.fnt";
constexpr const char* kLocked = "？？？";
constexpr const char* kNone = "なし";   // the table's default for an empty field
const engine::Color3B kBlack{0, 0, 0};

struct KanaTab {
    std::vector<const char*> letters;
    const char* normal;
    const char* pressed;
};
// The position here is the tab number used for button tags, backgrounds and m_tabIndex. Half-width
// kana write the voiced mark as a separate character, so a key starting with "ｶﾞ" still begins
// with "ｶ" and lands in the second tab.
const KanaTab kTabs[YougoScene::kTabCount] = {
    {{"ｱ", "ｲ", "ｳ", "ｴ", "ｵ"}, "in/yougo/wolds_tab_a_off.pg", "in/yougo/wolds_tab_a_on.pg"},
    {{"ｶ", "ｷ", "ｸ", "ｹ", "ｺ"}, "in/yougo/wolds_tab_ka_off.pg", "in/yougo/wolds_tab_ka_on.pg"},
    {{"ｻ", "ｼ", "ｽ", "ｾ", "ｿ"}, "in/yougo/wolds_tab_sa_off.pg", "in/yougo/wolds_tab_sa_on.pg"},
    {{"ﾀ", "ﾁ", "ﾂ", "ﾃ", "ﾄ"}, "in/yougo/wolds_tab_ta_off.pg", "in/yougo/wolds_tab_ta_on.pg"},
    {{"ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ"}, "in/yougo/wolds_tab_na_off.pg", "in/yougo/wolds_tab_na_on.pg"},
    {{"ﾊ", "ﾋ", "ﾌ", "ﾍ", "ﾎ"}, "in/yougo/wolds_tab_ha_off.pg", "in/yougo/wolds_tab_ha_on.pg"},
    {{"ﾏ", "ﾐ", "ﾑ", "ﾒ", "ﾓ"}, "in/yougo/wolds_tab_ma_off.pg", "in/yougo/wolds_tab_ma_on.pg"},
    {{"ﾔ", "ﾕ", "ﾖ"}, "in/yougo/wolds_tab_ya_off.pg", "in/yougo/wolds_tab_ya_on.pg"},
    {{"ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ"}, "in/yougo/wolds_tab_ra_off.pg", "in/yougo/wolds_tab_ra_on.pg"},
    {{"ﾜ", "ｦ", "ﾝ"}, "in/yougo/wolds_tab_wa_off.pg", "in/yougo/wolds_tab_wa_on.pg"},
};

// Hands back a reference, so the row must outlive the use of the text.
const std::string& text(const engine::Value& row, const char* key) { return row.get(key).asString(); }

// "なし" is the table's way of writing nothing.
bool present(const engine::Value& row, const char* key)
{
    const std::string& value = text(row, key);
    return !value.empty() && value != kNone;
}

// Only a decimal number counts as a flag; anything else is logged and the row left out.
bool inUse(const std::string& flag, int index)
{
    // The empty test is needed because all_of is true for an empty range.
    if (flag.empty() || !std::all_of(flag.begin(), flag.end(), [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        engine::log("[Error] YougoScene - glossary row %d: 有効フラグ \"%s\" is no number, the row is left out", index,
                    flag.c_str());
        return false;
    }
    // One digit other than zero is enough: "0" and "00" are off, "1" and "010" are on. Nothing is
    // converted, so a long number cannot overflow.
    return flag.find_first_not_of('0') != std::string::npos;
}

bool beginsWithLetterOf(const std::string& key, int tab)
{
    // A kana takes several bytes, so the letter's whole length is compared. An empty or shorter
    // key simply does not match.
    for (const char* letter : kTabs[tab].letters)
        if (key.compare(0, std::char_traits<char>::length(letter), letter) == 0) return true;
    return false;
}

std::string yougoFlags()
{
    const engine::Value* memory = GameDataUtil::getCoreDataObject("想い出");
    return memory ? memory->get("用語辞典フラグ").asString() : std::string();
}

void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement is not scanned again. The
    // searched text must not be empty, or the loop would not end.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}
} // namespace

engine::RefPtr<engine::Scene> YougoScene::scene()
{
    auto scene = engine::Scene::create();
    auto layer = create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer.get());
    return scene;
}

engine::RefPtr<YougoScene> YougoScene::create() { return engine::adoptIfInit(new YougoScene(), &YougoScene::init); }

int YougoScene::tabOfKey(const std::string& sortKey)
{
    for (int tab = 0; tab < kTabCount; ++tab)
        if (beginsWithLetterOf(sortKey, tab)) return tab;
    return -1;
}

// Locked words are listed too, with unlocked false. rowIndex is the row's place in the whole
// table, and the same number picks its flag from the string, so reordering the table would move
// the player's unlocks to other words.
std::vector<sort_y> YougoScene::listOfTab(int tab, const engine::Value& rows, const std::string& flags)
{
    std::vector<sort_y> list;
    const engine::Value::Array& items = rows.arrayItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::Value& row = items[i];
        const std::string& key = text(row, "ソート用文字列");
        // No letter is in two tabs, so the tab's own letters decide.
        if (!beginsWithLetterOf(key, tab) || !inUse(text(row, "有効フラグ"), static_cast<int>(i))) continue;
        list.push_back({key, static_cast<int>(i), GameDataUtil::getStringToFlg(flags, static_cast<int>(i)) == 1});
    }
    // Equal keys keep their table order. Others follow character codes, which puts "ｦ" before "ﾜ"
    // in the last tab.
    std::stable_sort(list.begin(), list.end());
    return list;
}

std::string YougoScene::explanationText(const std::string& stored)
{
    std::string out = stored;
    // The brackets are restored before line breaks are sought, so "&lt;br/&gt;" first becomes
    // "<br/>" and then a line break as well.
    replaceAll(out, "&lt;", "<");
    replaceAll(out, "&gt;", ">");
    replaceAll(out, "<br/>", "\n");
    return out;
}

bool YougoScene::init()
{
    engine::log("YougoScene::init() - START");
    if (!NavigationScene::init()) return false;
    m_selectedIndex = -1;
    setBackgroundImageWithPath("bg/bg_talk_495.pg");
    setTitleImageWithPath("in/title/title_wold.pg");
    if (auto panel = VNSprite::create("in/yougo/bg_sys_dictionary.pg")) {
        panel->setAnchorPoint({0, 0});
        panel->setPosition(0, 0);
        addChild(panel.get());
    }

    const engine::Value* rows = GameDataUtil::getYougoList();
    const engine::Value& table = rows ? *rows : engine::Value::null();
    const std::string flags = yougoFlags();
    int total = 0, unlocked = 0;
    bool tabUnlocked[kTabCount] = {};
    // −1 means that no tab with an unlocked word has been found yet.
    m_tabIndex = -1;
    for (int tab = 0; tab < kTabCount; ++tab) {
        for (const sort_y& item : listOfTab(tab, table, flags)) {
            ++total;
            if (item.unlocked) {
                ++unlocked;
                tabUnlocked[tab] = true;
            }
        }
        // The first such tab opens: with words unlocked only in tabs 3 and 5, the screen starts on
        // 3.
        if (tabUnlocked[tab] && m_tabIndex < 0) m_tabIndex = tab;
    }
    // With nothing unlocked the first tab opens, though its button is disabled like the rest.
    if (m_tabIndex < 0) m_tabIndex = 0;
    // Both calls read m_tabIndex, so they must follow the choice above, and the entries must be
    // there before the table is loaded below.
    reloadYougoList();
    reloadHeaderBg();

    std::vector<engine::MenuItem*> items;
    // items holds bare pointers, so these references keep the buttons alive until the menu has
    // been built from them.
    std::vector<engine::RefPtr<VNMenuItemImage>> buttons;
    engine::MenuItem* current = nullptr;
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto button = VNMenuItemImage::create(kTabs[tab].normal, kTabs[tab].pressed, "",
                                              [this](engine::MenuItem* item) { onHeader(item); });
        // A button without its picture is skipped. The others still map correctly, because each
        // carries its tab number in its tag rather than relying on its place in the menu.
        if (!button) continue;
        button->setAnchorPoint({0, 0});
        button->setPosition(3 + kTabStep * tab, 195);
        button->setScale(kTabScale);
        button->setTag(kTagTabButton + tab);
        button->setEnabled(tabUnlocked[tab]);
        if (tab == m_tabIndex) current = button.get();
        items.push_back(button.get());
        buttons.push_back(button);
    }
    if (auto menu = VNRadioMenu::createWithArray(items)) {
        menu->setPosition(0, 0);
        // No tap chose the opening tab, so its button is put into the selected state by hand.
        if (current) {
            current->selected();
            menu->setSelectedRadioItem(current);
        }
        addChild(menu.get(), 3, kTagTabMenu);
    }

    auto list = VNTableView::create();
    if (!list) return false;
    list->ignoreAnchorPointForPosition(false);
    list->setAnchorPoint({0, 0});
    list->setPosition(10, 15);
    // At 25 points a row, the 162 points show about six and a half rows.
    list->setContentSize({190, 162});
    list->dataSource = this;
    list->rowDelegate = this;
    addChild(list.get(), 4, kTagTable);
    // The data source must be set before this, as the rows are asked from it.
    list->reloadData();
    list->scrollToTop();

    char header[64];
    // Seven of 120 words reads "収集数 007/120". The total counts rows in use whose key fits a tab,
    // locked ones included.
    std::snprintf(header, sizeof header, "収集数 %03d/%03d", unlocked, total);
    setHeaderLabelWithText(header);
    engine::log("YougoScene::init() - END");
    return true;
}

VNTableView* YougoScene::getTable() const { return static_cast<VNTableView*>(getChildByTag(kTagTable)); }

// Draws all ten backgrounds anew, the current tab's with the "on" picture. The old ones are
// removed by tag first, otherwise each change of tab would stack another set.
void YougoScene::reloadHeaderBg()
{
    for (int tab = 0; tab < kTabCount; ++tab) removeChildByTag(kTagTabBackground + tab);
    for (int tab = 0; tab < kTabCount; ++tab) {
        auto bg = VNSprite::create(tab == m_tabIndex ? "in/yougo/wolds_tab_on.pg" : "in/yougo/wolds_tab_off.pg");
        if (!bg) continue;
        bg->setAnchorPoint({0, 0});
        bg->setPosition(kTabStep * tab, 192);
        bg->setScale(kTabScale);
        addChild(bg.get(), 1, kTagTabBackground + tab);
    }
}

void YougoScene::reloadYougoList()
{
    // Cleared before the table is tested, so a missing table leaves an empty list rather than the
    // previous tab's words.
    m_entries.clear();
    const engine::Value* rows = GameDataUtil::getYougoList();
    if (!rows) return;
    for (const sort_y& item : listOfTab(m_tabIndex, *rows, yougoFlags())) {
        engine::Value entry = rows->at(item.rowIndex);
        // The flag changes its meaning in this copy: in the table it says the row is in use, in
        // m_entries it says the word is unlocked. The cell and selection code rely on the second
        // meaning.
        entry.set("有効フラグ", engine::Value(item.unlocked ? "1" : "0"));
        m_entries.push_back(std::move(entry));
    }
}

void YougoScene::reloadLabel()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= static_cast<int>(m_entries.size())) return;
    const engine::Value& entry = m_entries[m_selectedIndex];
    // The texts start 20 points left of the centre: at a width of 480 that is 220, clear of the
    // list, which ends at 200.
    const float x = engine::Director::shared().getVisibleSize().width / 2 - 20;
    // Removes the label under the tag before adding the new one, so choosing word after word does
    // not pile up texts.
    auto place = [this, x](const std::string& value, float scale, engine::Vec2 anchor, float y, int z, int tag) {
        removeChildByTag(tag);
        auto label = engine::LabelBMFont::create(value, kFont);
        if (!label) return;
        label->setScale(scale);
        label->setAnchorPoint(anchor);
        label->setPosition(x, y);
        label->setColor(kBlack);
        addChild(label.get(), z, tag);
    };
    // The name hangs down from y = 155 by its top edge, and the reading stands on the same line by
    // its bottom edge, so the reading appears above the name.
    place(text(entry, "名前"), 0.65f, {0, 1}, 155, 5, kTagName);
    if (present(entry, "読み方")) place(text(entry, "読み方"), 0.33f, {0, 0}, 155, 6, kTagReading);
    else removeChildByTag(kTagReading);
    if (present(entry, "内容")) place(explanationText(text(entry, "内容")), 0.47f, {0, 1}, 125, 7, kTagExplanation);
    else removeChildByTag(kTagExplanation);
}

void YougoScene::onHeader(engine::MenuItem* item)
{
    // Tag 34 is tab 4. A tap on the current tab ends below without a sound and keeps the
    // selection.
    const int tab = item->getTag() - kTagTabButton;
    if (tab == m_tabIndex || tab < 0 || tab >= kTabCount) return;
    m_tabIndex = tab;
    // Row numbers now refer to another list. Were the old index kept, a tap on the same row number
    // in the new tab would be ignored as already chosen.
    m_selectedIndex = -1;
    reloadHeaderBg();
    reloadYougoList();
    if (VNTableView* list = getTable()) {
        list->reloadData();
        list->scrollToTop();
    }
    GameManager::sharedGameManager().playSystemMusic(kTabSound);
}

int YougoScene::numberOfCellsInTableView(VNTableView*) { return static_cast<int>(m_entries.size()); }

float YougoScene::cellHeightForRowAtIndex(VNTableView*, int) { return kRowHeight; }

engine::RefPtr<VNTableViewCell> YougoScene::cellForRowAtIndex(VNTableView*, int row)
{
    // Rows are indexes into m_entries, and one outside it yields no cell.
    if (row < 0 || row >= static_cast<int>(m_entries.size())) return nullptr;
    auto cell = VNTableViewCell::create();
    if (!cell) return nullptr;
    const engine::Value& entry = m_entries[row];
    const bool unlocked = text(entry, "有効フラグ") == "1";
    cell->setTextEdgePoint({13, 0});
    cell->setSelectEdgePoint({11, 0});
    cell->setSeparatorColor({0, 0, 0, 1});
    cell->setSeparatorLeftInset(11);
    cell->setSeparatorRightInset(15);
    if (engine::LabelBMFont* label = cell->getTextLabel()) {
        label->setString(unlocked ? text(entry, "名前") : std::string(kLocked));
        label->setColor(kBlack);
    }
    // Only unlocked words get the selection picture, in line with didSelectRowAtIndex, which
    // refuses locked ones.
    if (unlocked) cell->setSelectImageWithPath("in/yougo/wolds_tap_bg.pg");
    return cell;
}

void YougoScene::didSelectRowAtIndex(VNTableView* view, int row)
{
    engine::log("did select : %d", row);
    if (row == m_selectedIndex || row < 0 || row >= static_cast<int>(m_entries.size())) return;
    if (text(m_entries[row], "有効フラグ") == "1") {
        // The former row is released before its index is overwritten, so a single row stays
        // selected.
        if (m_selectedIndex >= 0) view->deselectRow(m_selectedIndex);
        m_selectedIndex = row;
        reloadLabel();
        GameManager::sharedGameManager().playSystemMusic(kChooseSound);
    } else {
        // Undoes the table's own selection of a locked row. The word chosen before stays current,
        // with its texts still shown.
        view->deselectRow(row);
    }
}
