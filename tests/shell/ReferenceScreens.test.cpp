// The glossary and the manual, stepped frame by frame over a plain scene: tab membership and the
// stable key sort as tables of cases, the unlock rule, the header's counts, the current tab, the
// choosing of words with their sounds and text, bad rows; the manual's pages and their fade.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/menu/MenuItemSprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/ManualScene.hpp"
#include "shell/YougoScene.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Shared by both reference screens. Screen must offer a static scene() and be the layer that runs
// once that scene is pushed; the aliases below give each screen its own suite name for TEST_F.
template <typename Screen>
class ReferenceTest : public shelltest::ShellTest {
protected:
    // Pushes the screen over a plain scene and steps two frames before looking for it as the
    // running layer. Whatever the screen reads while it is built, such as the flags of met words,
    // has to be set before this call.
    Screen& open()
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(Screen::scene().get());
        frames(2);
        auto* screen = dynamic_cast<Screen*>(runningLayer());
        EXPECT_TRUE(screen);
        return *screen;
    }
    // "(none)" stands for a missing child or one that is not a LabelBMFont, so an absent label can
    // be told from one whose text is empty.
    static std::string labelText(Node& screen, int tag)
    {
        auto* label = dynamic_cast<LabelBMFont*>(screen.getChildByTag(tag));
        return label ? label->getString() : "(none)";
    }
    // Counts over the whole request record, which the tests here do not clear, so the expected
    // numbers are running totals rather than sounds per step.
    int effects(int number) const { return static_cast<int>(requestsLike("effect " + std::to_string(number)).size()); }
};
using YougoSceneTest = ReferenceTest<YougoScene>;
using ManualSceneTest = ReferenceTest<ManualScene>;

// The flag is passed as text so that a case can also give one that is no number, as "abc" below.
Value row(const char* name, const char* key, const char* inUse = "1")
{
    Value r = Value::makeDictionary();
    r.set("名前", Value(name));
    r.set("ソート用文字列", Value(key));
    r.set("有効フラグ", Value(inUse));
    return r;
}

// Writes order and lock state into one comparable list: "a1+" is an unlocked a1, "a1-" a locked
// one. The name is fetched through rowIndex, so a wrong index shows up as a wrong name.
std::vector<std::string> names(const std::vector<sort_y>& list, const Value& rows)
{
    std::vector<std::string> out;
    for (const sort_y& item : list)
        out.push_back(rows.at(item.rowIndex).get("名前").asString() + (item.unlocked ? "+" : "-"));
    return out;
}

// Demo rows (content/tables/other/yougodata.tbl) and where tab 0 lists them.
constexpr int kAmatsu = 12, kShinju = 0, kEmaki = 20, kAya = 26, kAsaichi = 2;
// Positions in the sorted list, which didSelectRowAtIndex takes, whereas the numbers above are
// table indexes, which setYougoFlg takes: 天都 is 12 in the table but row 5 in the tab. 神獣 has no
// position here because it belongs to tab 2.
constexpr int kAmatsuRow = 5, kEmakiRow = 10, kAyaRow = 6, kAsaichiRow = 3;

} // namespace

// Keys are half-width katakana, where a voiced sound is a letter followed by a separate mark. ｶﾞｸ
// therefore starts with a plain ｶ and falls in tab 1, while a key that starts with the mark itself
// has no tab. Full-width letters, hiragana, a small ｧ and the empty key give -1 as well.
TEST(YougoTabs, AKeyBelongsToTheTabOfItsFirstLetter)
{
    const struct {
        const char* key;
        int tab;
    } cases[] = {
        {"ｱｻｲﾁ", 0}, {"ｵｳｷﾞ", 0}, {"ｶﾞｸ", 1}, {"ｺﾞｼｮ", 1}, {"ﾀﾞｲ", 3}, {"ﾊﾟﾝ", 5}, {"ﾖｲﾁ", 7},
        {"ﾛｳ", 8},   {"ｦ", 9},    {"ﾝ", 9},    {"Ｘｼﾙｼ", -1}, {"あさ", -1}, {"ﾞｱ", -1}, {"", -1}, {"ｧ", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(YougoScene::tabOfKey(c.key), c.tab) << c.key;
}

TEST(YougoTabs, ATabListsItsRowsInUseByKeyKeepingTableOrderForEqualKeys)
{
    hosttest::LogRecorder quiet;
    Value rows = Value::makeArray();
    rows.push(row("c", "ｱﾏﾂ"));
    rows.push(row("a1", "ｱｶ"));
    // With its flag ignored this row would come second, since ｱｱ sorts after ｱ and before ｱｶ.
    rows.push(row("off", "ｱｱ", "0"));
    rows.push(row("b", "ｲﾇ"));
    rows.push(row("a2", "ｱｶ"));
    rows.push(row("ka", "ｶｺﾞ"));
    rows.push(row("wide", "Ｘ"));
    // A flag that is no number drops the row just as "0" does; ｱｲ would otherwise stand between a0
    // and a1.
    rows.push(row("bad", "ｱｲ", "abc"));
    rows.push(row("a0", "ｱ"));
    const struct {
        // One character per table row, found by the row's index in the whole table, not by its
        // place in the tab. In "1x1x1x1x9" index 4 unlocks a2, index 1 is an x and leaves a1
        // locked, and the 9 at index 8 leaves a0 locked. A row past the end of the string is
        // locked.
        const char* flags;
        std::vector<std::string> tab0;
    } cases[] = {
        {"", {"a0-", "a1-", "a2-", "c-", "b-"}},
        {"111111111", {"a0+", "a1+", "a2+", "c+", "b+"}},
        {"0120010", {"a0-", "a1+", "a2-", "c-", "b-"}},   // a "2" stays locked
        {"1x1x1x1x9", {"a0-", "a1-", "a2+", "c+", "b-"}},
    };
    for (const auto& c : cases) EXPECT_EQ(names(YougoScene::listOfTab(0, rows, c.flags), rows), c.tab0) << c.flags;
    // ka is row 5 and the string ends at index 4, so this also reads a flag past the end.
    EXPECT_EQ(names(YougoScene::listOfTab(1, rows, "00000"), rows), std::vector<std::string>{"ka-"});
    for (int tab = 2; tab < YougoScene::kTabCount; ++tab) EXPECT_TRUE(YougoScene::listOfTab(tab, rows, "").empty());
}

// &lt; and &gt; are decoded but &amp; is not, so "&amp;lt;" comes out unchanged.
TEST(YougoTabs, TheExplanationShowsItsEscapesAndLineBreaks)
{
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"&lt;都&gt;の巻<br/>二行目", "<都>の巻\n二行目"},
        {"&amp;lt;", "&amp;lt;"},
        {"&lt;br/&gt;", "\n"},   // the escapes are decoded before the breaks
        {"a<br/><br/>b", "a\n\nb"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(YougoScene::explanationText(c.stored), c.shown) << c.stored;
}

TEST_F(YougoSceneTest, WithNoWordMetTabZeroIsCurrentEveryTabIsOffAndTheHeaderCountsNone)
{
    YougoScene& s = open();
    EXPECT_EQ(s.getTabIndex(), 0);
    EXPECT_EQ(labelText(s, NavigationScene::kTagHeaderLabel), "収集数 000/026");
    Node* menu = s.getChildByTag(YougoScene::kTagTabMenu);
    ASSERT_TRUE(menu);
    for (int tab = 0; tab < YougoScene::kTabCount; ++tab) {
        auto* button = dynamic_cast<MenuItemSprite*>(menu->getChildByTag(YougoScene::kTagTabButton + tab));
        ASSERT_TRUE(button) << tab;
        EXPECT_FALSE(button->isEnabled()) << tab;
        ASSERT_TRUE(button->getDisabledImage()) << tab;
        EXPECT_EQ(button->getDisabledImage()->getOpacity(), 75) << tab;
    }
    ASSERT_EQ(s.getEntries().size(), 12u);
    // In the screen's entries 有効フラグ holds the lock state, not the table's "in use" mark: the rows
    // listed here are in use, yet read "0" because no word has been met.
    for (const Value& entry : s.getEntries()) EXPECT_EQ(entry.get("有効フラグ").asString(), "0");
    EXPECT_EQ(s.getTable()->getCells().at(0)->getTextLabel()->getString(), "？？？");
}

TEST_F(YougoSceneTest, TheFirstTabWithAMetWordIsCurrentAndOnlyAFlagOfOneUnlocks)
{
    // Both flags are set before open(), since the screen picks its first tab from them.
    GameDataUtil::setYougoFlg(kShinju, 1);
    GameDataUtil::setYougoFlg(kAsaichi, 2);
    YougoScene& s = open();
    EXPECT_EQ(s.getTabIndex(), 2) << "朝市's 2 leaves tab 0 locked";
    EXPECT_EQ(labelText(s, NavigationScene::kTagHeaderLabel), "収集数 001/026");
    Node* menu = s.getChildByTag(YougoScene::kTagTabMenu);
    for (int tab = 0; tab < YougoScene::kTabCount; ++tab)
        EXPECT_EQ(dynamic_cast<MenuItem*>(menu->getChildByTag(YougoScene::kTagTabButton + tab))->isEnabled(), tab == 2) << tab;
    for (int tab = 0; tab < YougoScene::kTabCount; ++tab) {
        auto* bg = s.getChildByTag(YougoScene::kTagTabBackground + tab);
        ASSERT_TRUE(bg);
        EXPECT_FLOAT_EQ(bg->getPositionX(), 48.0f * tab);
    }
    // 書記 ｼｮｷ, 四神 ｼｼﾞﾝ, then 神獣 ｼﾝｼﾞｭｳ: bytes, not kana order
    EXPECT_EQ(s.getTable()->getCells().at(1)->getTextLabel()->getString(), "？？？");
    // The second letter decides the order: small ｮ comes before ｼ, and ｼ before ﾝ, which puts 神獣
    // third, at index 2.
    EXPECT_EQ(s.getTable()->getCells().at(2)->getTextLabel()->getString(), "神獣");
}

TEST_F(YougoSceneTest, ChoosingWordsPlaysTheirSoundsAndShowsTheirTextAcrossTabs)
{
    for (int id : {kAmatsu, kEmaki, kAya, kShinju}) GameDataUtil::setYougoFlg(id, 1);
    YougoScene& s = open();
    ASSERT_EQ(s.getTabIndex(), 0);
    EXPECT_EQ(labelText(s, NavigationScene::kTagHeaderLabel), "収集数 004/026");
    VNTableView* table = s.getTable();

    s.didSelectRowAtIndex(table, kEmakiRow);
    EXPECT_EQ(s.getSelectedIndex(), kEmakiRow);
    EXPECT_EQ(effects(4), 1);
    EXPECT_EQ(labelText(s, YougoScene::kTagName), "絵巻");
    EXPECT_EQ(labelText(s, YougoScene::kTagReading), "えまき");
    EXPECT_EQ(labelText(s, YougoScene::kTagExplanation), "絵と詞書を\n交互に綴った巻物。\n<都の四季>の巻が名高い。");

    s.didSelectRowAtIndex(table, kEmakiRow);
    EXPECT_EQ(effects(4), 1) << "the selected word again does nothing";

    // 綾 has no reading: the table's "なし" is not shown above it.
    s.didSelectRowAtIndex(table, kAyaRow);
    EXPECT_EQ(effects(4), 2);
    EXPECT_EQ(labelText(s, YougoScene::kTagName), "綾");
    EXPECT_EQ(labelText(s, YougoScene::kTagReading), "(none)");

    // Selecting the row in the table first gives the screen something to undo; without it the
    // isSelected() check below would pass even if the screen never deselected the cell.
    table->selectRow(kAsaichiRow);
    s.didSelectRowAtIndex(table, kAsaichiRow);
    EXPECT_EQ(s.getSelectedIndex(), kAyaRow) << "a locked word is only deselected";
    EXPECT_FALSE(table->cellForRow(kAsaichiRow)->isSelected());
    EXPECT_EQ(effects(4), 2);
    EXPECT_EQ(labelText(s, YougoScene::kTagName), "綾");

    s.didSelectRowAtIndex(table, kAmatsuRow);
    EXPECT_EQ(labelText(s, YougoScene::kTagName), "天都");
    EXPECT_EQ(effects(4), 3);

    Node* menu = s.getChildByTag(YougoScene::kTagTabMenu);
    s.onHeader(dynamic_cast<MenuItem*>(menu->getChildByTag(YougoScene::kTagTabButton + 0)));
    EXPECT_EQ(effects(6), 0) << "the current tab again changes nothing";
    s.onHeader(dynamic_cast<MenuItem*>(menu->getChildByTag(YougoScene::kTagTabButton + 2)));
    EXPECT_EQ(effects(6), 1);
    EXPECT_EQ(s.getTabIndex(), 2);
    // The old index counted rows of tab 0 and would point at another word in tab 2, so a change of
    // tab drops the selection.
    EXPECT_EQ(s.getSelectedIndex(), -1);
    EXPECT_EQ(labelText(s, YougoScene::kTagName), "天都") << "the last word's text stays";
    ASSERT_EQ(s.getEntries().size(), 5u);
    EXPECT_EQ(s.getEntries()[2].get("名前").asString(), "神獣");
    EXPECT_EQ(s.getEntries()[2].get("有効フラグ").asString(), "1");
}

TEST_F(YougoSceneTest, ARowWhoseFlagIsNoNumberIsLeftOutWithALogLine)
{
    // The pointer leads into the loaded game data, so the changed flag is what the screen reads
    // when it opens. The other rows keep theirs.
    Value* rows = GameDataUtil::getCoreDataObject("用語辞典");
    ASSERT_TRUE(rows && rows->atOrNull(kAmatsu));
    rows->atOrNull(kAmatsu)->set("有効フラグ", Value("yes"));
    GameDataUtil::setYougoFlg(kAmatsu, 1);
    YougoScene& s = open();
    // The bad row leaves both halves of the count: the total falls from 26 to 25, and its word
    // adds nothing although its flag is set to 1.
    EXPECT_EQ(labelText(s, NavigationScene::kTagHeaderLabel), "収集数 000/025");
    EXPECT_GE(logCount("glossary row 12: 有効フラグ \"yes\" is no number"), 1);
    EXPECT_EQ(s.getEntries().size(), 11u);
}

TEST_F(ManualSceneTest, EitherArrowFlipsThePageTheOldOneFadingOutAboveTheNew)
{
    ManualScene& s = open();
    EXPECT_EQ(s.getPageIndex(), 0);
    EXPECT_EQ(labelText(s, NavigationScene::kTagPageLabel), "1/2");
    Node* first = s.getChildByTag(ManualScene::kTagPage);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getOpacity(), 255) << "the first page appears at once";

    // Holds the old page alive, so that its parent can still be asked for after the screen has
    // removed it.
    const RefPtr<Node> kept(first);
    s.onRight();
    EXPECT_EQ(s.getPageIndex(), 1);
    EXPECT_EQ(labelText(s, NavigationScene::kTagPageLabel), "2/2");
    Node* second = s.getChildByTag(ManualScene::kTagPage);
    // Both pages are children of the screen during the fade, yet the tag must already lead to the
    // new one.
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(first->getZOrder(), ManualScene::kZLeaving);
    EXPECT_EQ(second->getOpacity(), 0);
    frames(30);
    EXPECT_EQ(first->getParent(), nullptr) << "the old page is removed once faded";
    EXPECT_EQ(second->getOpacity(), 255);

    s.onLeft();
    EXPECT_EQ(s.getPageIndex(), 0);
    EXPECT_EQ(labelText(s, NavigationScene::kTagPageLabel), "1/2");
    // Going left from the first page wraps round to the last. The label changes with the call
    // itself, so no frames are needed in between.
    s.onLeft();
    EXPECT_EQ(labelText(s, NavigationScene::kTagPageLabel), "2/2");
}
