// The save and load screen over a plain scene, on saves written as files: the empty grid, the
// markers of the newest saves, what a cell shows (date, badge, title, thumbnail), the questions
// for each mode and slot, deleting by a long press or a right-click, saving (the date at the
// front of the live record, the thumbnail, sound 8) and loading (sound 9, channels stopped, the
// load request), and damaged slots.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Clock.hpp"
#include "engine/input/RightClickDispatcher.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/PlistFile.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/LayerColor.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/SaveCollectionViewCell.hpp"
#include "shell/NavigationScene.hpp"
#include "shell/SaveScene.hpp"
#include "ui/VNAlertView.hpp"
#include "ui/VNDialogView.hpp"
#include "ui/VNMenuItemImage.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// What varies between the saves of these tests. The defaults make a complete save: a full date, no
// event flag, no current story and a name.
struct SaveFields {
    // Year, month, day, hour, minute and second as unpadded texts, the form in which saving writes
    // them to the live record. Index 4 is the minute.
    std::vector<std::string> date = {"2024", "3", "5", "9", "7", "0"};
    std::string flags = "";            // イベントフラグ; "" for none set
    std::string story = "なし";        // 現在ストーリー
    std::string name = "さやね";
};

// The items stay texts even where they are digits, so a case can put a word in place of a number.
Value textArray(const std::vector<std::string>& items)
{
    Value array = Value::makeArray();
    for (const auto& item : items) array.push(Value(item));
    return array;
}

// The position in the string is the flag's number, so flagsWith({402}) has its "1" at index 402.
// Flags must lie in 0 to 499, as the index is not checked.
std::string flagsWith(std::initializer_list<int> set)
{
    std::string flags(500, '0');
    for (int flag : set) flags[static_cast<std::size_t>(flag)] = '1';
    return flags;
}

class SaveSceneTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        GameDataUtil::loadEventData(-1);   // a game's live records, as the story holds them
    }
    // The help page maker and the clock are shared beyond one test. The maker in the last test
    // refers to a local vector of that test, so it must not stay installed once the test has
    // returned.
    void TearDown() override
    {
        NavigationScene::setHelpOverlayMaker(nullptr);
        Clock::shared().setSystem();
        ShellTest::TearDown();
    }
    // Writes the file directly, without the live records or the clock, so a test can give any slot
    // any date. An open screen does not learn of the file until refreshCollectionView().
    static void writeSave(int slot, const SaveFields& f = {})
    {
        Value progress = Value::makeDictionary();
        progress.set("セーブ日時", textArray(f.date));
        progress.set("イベントフラグ", Value(f.flags));
        progress.set("現在ストーリー", Value(f.story));
        Value heroine = Value::makeDictionary();
        heroine.set("名", Value(f.name));
        Value save = Value::makeDictionary();
        save.set("進行状況", progress);
        save.set("主人公", heroine);
        save.set("復帰データ", Value::makeDictionary());
        ASSERT_TRUE(writePlistFile(GameDataUtil::getSaveDataPath(slot), save));
    }
    // A picture of one colour, 8 by 4 pixels with four bytes each. Its 2:1 shape differs from the
    // 71 by 40 area of the cell, so the cell has to scale each axis by its own factor.
    static void writeThumbnail(int slot, Color4B colour)
    {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 8 * 4; ++i) pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        auto png = Image(8, 4, pixels).encodePng().value();
        std::ofstream(GameDataUtil::getSaveThumbnailPath(slot), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    // A plain scene below (where the story or the main menu would be), the screen pushed over it.
    SaveScene& open(bool saveMode)
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        // The pointer alone chooses the mode: a snapshot, even an empty one, opens the save screen
        // and null opens the load screen.
        const Value snapshot = Value::makeDictionary();
        Director::shared().pushScene(SaveScene::sceneWithBackup(saveMode ? &snapshot : nullptr).get());
        frames(40);   // past the fade
        auto* screen = dynamic_cast<SaveScene*>(runningLayer());
        EXPECT_TRUE(screen);
        return *screen;
    }
    // Look the cell up again after each refresh instead of keeping the pointer, because a refresh
    // puts new cells in the grid.
    static SaveCollectionViewCell* cell(SaveScene& s, int slot)
    {
        return dynamic_cast<SaveCollectionViewCell*>(s.getCollectionView()->cellForRow(slot));
    }
    static std::string labelText(Node* node, int tag)
    {
        auto* label = node ? dynamic_cast<LabelBMFont*>(node->getChildByTag(tag)) : nullptr;
        return label ? label->getString() : "(none)";
    }
    // "(no alert)" lets a test compare one text whether or not a question is open.
    static std::string message(SaveScene& s)
    {
        VNAlertView* alert = s.getAlert();
        return alert ? labelText(alert->getDialog(), VNDialogView::kTagMessage) : "(no alert)";
    }
    // The slots the markers 1, 2, ... stand on, read from the cells' marker pictures; no cell
    // may carry one twice.
    static std::vector<int> markers(SaveScene& s)
    {
        // Slots are added in the order of the marker numbers, so the result reads from newest to
        // oldest. A marker carried by two cells adds two entries and the comparison fails.
        std::vector<int> slots;
        for (int number = 1; number <= SaveScene::kRecentCount; ++number) {
            char path[32];
            std::snprintf(path, sizeof path, "in/save/new%02d.pg", number);
            for (int slot = 0; slot < SaveScene::kSlotCount; ++slot) {
                auto* marker = dynamic_cast<Sprite*>(cell(s, slot)->getChildByTag(SaveCollectionViewCell::kTagNew));
                // The marker is known by the path its texture has in the cache, since the sprite's
                // tag is the same for all five numbers.
                if (marker && TextureCache::shared().keyForTexture(marker->getTexture()) == path) slots.push_back(slot);
            }
        }
        return slots;
    }
    // Half the content size is the middle in the node's own coordinates; the conversion turns it
    // into the world position that taps and right-clicks use.
    static Vec2 centreOf(Node* node)
    {
        return node->convertToWorldSpace({node->getContentSize().width / 2, node->getContentSize().height / 2});
    }
    // Answers through a real tap on the dialog's button. The question must already be up, so
    // callers step some frames after opening it; the 30 frames afterwards let the answer take
    // effect before anything is checked.
    void answer(SaveScene& s, bool yes)
    {
        VNAlertView* alert = s.getAlert();
        ASSERT_TRUE(alert);
        VNDialogView* dialog = alert->getDialog();
        tap(centreOf(yes ? static_cast<Node*>(dialog->getOkButton()) : dialog->getCancelButton()));
        frames(30);
    }
    // The text must parse, as the result is used unchecked. Seconds may be left out. The clock
    // stays fixed until TearDown sets it back to the system's.
    static void fixClock(const char* at) { Clock::shared().setFixed(*Clock::parse(at)); }
};

} // namespace

TEST_F(SaveSceneTest, WithoutSavesTheLoadScreenShowsFiftyInertEmptyCellsAndNoExtraButton)
{
    SaveScene& s = open(false);
    // ASSERT rather than EXPECT, as the loop below goes through all fifty slots and uses their
    // cells.
    ASSERT_EQ(s.getCollectionView()->getCells().size(), 50u);
    for (int slot = 0; slot < 50; ++slot) {
        SaveCollectionViewCell* c = cell(s, slot);
        EXPECT_TRUE(c->getImage());
        EXPECT_FALSE(c->getSelectImage()) << "an empty slot lights up only in save mode";
        // Slots count from 0 and labels from 1, with two digits: slot 8 reads "No.09" and slot 9
        // "No.10".
        EXPECT_EQ(labelText(c, SaveCollectionViewCell::kTagNumber), (slot < 9 ? "No.0" : "No.") + std::to_string(slot + 1));
        EXPECT_FALSE(c->getChildByTag(SaveCollectionViewCell::kTagDate));
    }
    EXPECT_FALSE(s.getChildByTag(SaveScene::kTagExtraMenu)->getChildByTag(SaveScene::kTagAutoSave));
    EXPECT_FALSE(s.getChildByTag(SaveScene::kTagExtraMenu)->getChildByTag(SaveScene::kTagPreviousChoice));

    // The tap takes the whole way through input and grid; a load screen must neither ask about an
    // empty slot nor play a sound for it.
    tap(centreOf(cell(s, 0)));
    frames(5);
    EXPECT_EQ(message(s), "(no alert)");
    EXPECT_TRUE(requestsLike("effect").empty());
}

TEST_F(SaveSceneTest, TheFiveNewestSavesCarryTheMarkersAndSavingAgainMovesThem)
{
    // Seven saves a minute apart, written out of slot order; slots 20 and 21 share a second.
    const int slots[] = {3, 0, 7, 12, 20, 21, 40};
    // Paired with slots by index: slot 3 has minute 1, slot 0 minute 2, slot 7 minute 3, slot 12
    // minute 4, slots 20 and 21 minute 5, and slot 40 minute 0.
    const char* minutes[] = {"1", "2", "3", "4", "5", "5", "0"};
    for (std::size_t i = 0; i < 7; ++i) {
        SaveFields f;
        f.date[4] = minutes[i];
        writeSave(slots[i], f);
    }
    SaveScene& s = open(true);
    // Newest first; 20 before 21 (the same second: the lower slot counts as newer); 40 and 3 oldest.
    EXPECT_EQ(markers(s), (std::vector<int>{20, 21, 12, 7, 0}));
    EXPECT_FALSE(cell(s, 3)->getChildByTag(SaveCollectionViewCell::kTagNew));
    EXPECT_FALSE(cell(s, 40)->getChildByTag(SaveCollectionViewCell::kTagNew));

    // Later than the newest save, which is at 09:05, so overwriting slot 3 must bring it from no
    // marker to marker 1 and push slot 0 out of the five.
    fixClock("2024-03-05 10:00");
    tap(centreOf(cell(s, 3)));
    frames(15);
    EXPECT_EQ(message(s), "上書きでセーブしますか？");
    // Read before the answer, because saving refreshes the grid and a rebuilt grid could start
    // from another position.
    const Vec2 scrolled = s.getCollectionView()->getScrollLayer()->getPosition();
    answer(s, true);
    EXPECT_EQ(markers(s), (std::vector<int>{3, 20, 21, 12, 7}));
    EXPECT_EQ(s.getCollectionView()->getScrollLayer()->getPosition(), scrolled) << "the grid stays where it was";
    EXPECT_FALSE(cell(s, 0)->getChildByTag(SaveCollectionViewCell::kTagNew));
}

TEST_F(SaveSceneTest, ACellShowsNameTitleDateBadgeAndThumbnail)
{
    // The expected titles come from the story table itself, so the test does not depend on the
    // wording of the data.
    const Value* row0 = GameDataUtil::getStoryData(0);
    const Value* row2 = GameDataUtil::getStoryData(2);
    ASSERT_TRUE(row0 && row2);
    struct Case {
        const char* what;
        // The cases give the date as {}, which makes it empty instead of taking the default above;
        // badge and title must come out without one.
        SaveFields fields;
        // The set flag's distance from 400: 402 gives 2 and 406 gives 6. With 400 and 403 both set
        // the lower one counts and gives 0; with none set the badge is 7.
        int badge;
        std::string title;
    } cases[] = {
        {"no route flag: the heroine's badge; なし is story 0", {{}, flagsWith({}), "なし", "さやね"}, 7,
         row0->get("ストーリー名").asString()},
        {"402 is kirin", {{}, flagsWith({402}), "2", "さやね"}, 2, row2->get("ストーリー名").asString()},
        {"400 and 403: the first set wins, suzaku", {{}, flagsWith({400, 403}), "2", "さやね"}, 0,
         row2->get("ストーリー名").asString()},
        {"a story with no row: no title", {{}, flagsWith({406}), "99999", "さやね"}, 6, ""},
        {"a story id that is no number: no title", {{}, flagsWith({}), "序章", "さやね"}, 7, ""},
    };
    // Slot 5 is written anew for each case and read back from its file, so the fields also pass
    // through the plist. The two functions work on the record alone, with no screen open.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeSave(5, c.fields);
        auto save = GameDataUtil::getSaveData(5);
        ASSERT_TRUE(save);
        EXPECT_EQ(SaveScene::badgeIndexOf(*save), c.badge);
        EXPECT_EQ(SaveScene::titleOf(*save), c.title);
    }

    SaveFields f;
    f.name = "山吹";
    writeSave(1, f);
    writeThumbnail(1, {200, 40, 40, 255});
    SaveScene& s = open(false);
    SaveCollectionViewCell* c = cell(s, 1);
    EXPECT_EQ(labelText(c, SaveCollectionViewCell::kTagName), "山吹");
    EXPECT_EQ(labelText(c, SaveCollectionViewCell::kTagTitle), row0->get("ストーリー名").asString());
    // Month, day, hour and minute are padded to two digits, and the seconds are not shown.
    ASSERT_EQ(labelText(c, SaveCollectionViewCell::kTagDate), "セーブ日時 2024/03/05 09:07");
    auto* date = dynamic_cast<LabelBMFont*>(c->getChildByTag(SaveCollectionViewCell::kTagDate));
    // The five characters of セーブ日時 are green, and black starts with the space at index 5. A
    // character without a glyph sprite is passed over.
    for (int i = 0; i < 10; ++i) {
        const Color3B expected = i < 5 ? Color3B(0, 156, 4) : Color3B(0, 0, 0);
        if (Sprite* glyph = date->getGlyphAt(i)) {
            EXPECT_EQ(glyph->getColor(), expected) << "glyph " << i;
        }
    }
    Node* badge = c->getChildByTag(SaveCollectionViewCell::kTagBadge);
    ASSERT_TRUE(badge);
    const Size size = c->getContentSize();
    // Offsets are taken from the middle of the cell, so they hold for whatever size the cell has.
    EXPECT_EQ(badge->getPosition(), Vec2(size.width / 2 - 80, size.height / 2 - 2));
    Node* thumbnail = c->getChildByTag(SaveCollectionViewCell::kTagThumbnail);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->getPosition(), Vec2(size.width / 2 - 40, size.height / 2 - 2));
    // The 8 by 4 picture is stretched to fill the area: 71 / 8 = 8.875 across and 40 / 4 = 10
    // upwards.
    EXPECT_FLOAT_EQ(thumbnail->getContentSize().width * thumbnail->getScaleX(), 71);
    EXPECT_FLOAT_EQ(thumbnail->getContentSize().height * thumbnail->getScaleY(), 40);
    // Slot 5 still holds the last case's save, but that one has no date, so slot 1 is the newest
    // and carries a marker.
    EXPECT_EQ(c->getChildByTag(SaveCollectionViewCell::kTagNew)->getPosition(), Vec2(size.width / 2 + 63, size.height / 2 + 5));
}

TEST_F(SaveSceneTest, EachModeAndSlotAsksItsQuestion)
{
    writeSave(1);
    struct Case {
        bool saveMode;
        int slot;
        const char* message;
    } cases[] = {
        {true, 0, "ここにセーブしますか？"},
        {true, 1, "上書きでセーブしますか？"},
        {false, 1, "No.02をロードします"},
        {false, 0, "(no alert)"},
    };
    // The cases ask but never answer, so nothing is saved and slot 0 is still empty when the last
    // case needs it. Each case pushes another screen over the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Clears the sounds of the case before, so the check below sees those of this tap alone.
        desktop().requests.clear();
        SaveScene& s = open(c.saveMode);
        tap(centreOf(cell(s, c.slot)));
        frames(15);
        EXPECT_EQ(message(s), c.message);
        // Without an alert the constant is compared with itself, which lets the one line serve the
        // case that asks nothing.
        EXPECT_EQ(s.getAlert() ? s.getAlert()->getZOrder() : VNAlertView::kZOrder, VNAlertView::kZOrder);
        EXPECT_EQ(requestsLike("effect"), s.getAlert() ? std::vector<std::string>{"effect 0"} : std::vector<std::string>{});
        // The cell must not stay selected behind the question.
        EXPECT_FALSE(cell(s, c.slot)->isSelected());
    }
}

TEST_F(SaveSceneTest, ALongPressAsksInYellowAndNoKeepsTheSlot)
{
    writeSave(2);
    SaveScene& s = open(false);
    // An empty slot: nothing.
    s.didLongSelectRowAtIndex(s.getCollectionView(), 3);
    frames(2);
    EXPECT_FALSE(s.getAlert());

    // Taken before the touch starts, so that press and release fall on the same spot and the touch
    // does not turn into a drag.
    const Vec2 at = centreOf(cell(s, 2));
    desktop().touchBegan(at.x, at.y);
    // Held for 70 frames, long enough for the grid to take the touch as a long press instead of a
    // tap.
    frames(70);
    desktop().touchEnded(at.x, at.y);
    frames(15);
    ASSERT_EQ(message(s), "No.03を削除しますか？");
    auto* text = dynamic_cast<LabelBMFont*>(s.getAlert()->getDialog()->getChildByTag(VNDialogView::kTagMessage));
    EXPECT_EQ(text->getGlyphAt(0)->getColor(), Color3B(255, 255, 0));
    answer(s, false);
    // Checks both the file and the screen's own copy of the record, which could otherwise drift
    // apart.
    EXPECT_TRUE(GameDataUtil::getSaveData(2));
    EXPECT_TRUE(s.slotData(2));

    // A right-click is the long press; the alert then keeps the next one from the grid.
    writeThumbnail(2, {0, 0, 255, 255});
    ASSERT_TRUE(RightClickDispatcher::shared().handleRightClickAtDesign(centreOf(cell(s, 2))));
    frames(15);
    ASSERT_EQ(message(s), "No.03を削除しますか？");
    VNAlertView* first = s.getAlert();
    // The click counts as handled although no new question opens: with an alert up it must not
    // reach slot 4. The unchanged pointer shows that the first question is still the one on
    // screen.
    EXPECT_TRUE(RightClickDispatcher::shared().handleRightClickAtDesign(centreOf(cell(s, 4))));
    EXPECT_EQ(s.getAlert(), first);
    answer(s, true);
    EXPECT_FALSE(GameDataUtil::getSaveData(2));
    // Under a help page nothing answers a right-click.
    writeSave(0);
    // Slot 0 was written behind the screen's back. Without the refresh it would count as empty,
    // and the missing question would prove nothing about the help page.
    s.refreshCollectionView();
    auto page = Node::create();
    // A bare node at the help page's z-order is enough to stand for an open help page.
    s.addChild(page.get(), NavigationScene::kZHelp);
    RightClickDispatcher::shared().handleRightClickAtDesign(centreOf(cell(s, 0)));
    frames(15);
    EXPECT_FALSE(s.getAlert());
    page->removeFromParent();
    // Back to the deleted slot 2: the thumbnail file goes with the save, and the refreshed grid
    // shows the slot as empty.
    EXPECT_FALSE(fs::exists(GameDataUtil::getSaveThumbnailPath(2)));
    EXPECT_FALSE(s.slotData(2));
    EXPECT_FALSE(cell(s, 2)->getChildByTag(SaveCollectionViewCell::kTagDate));
}

TEST_F(SaveSceneTest, TheAutoSaveAndLastChoiceButtonsAppearInLoadModeForTheSavesThatExist)
{
    // Slot 98 is the automatic save and slot 99 the last choice. Both lie outside the fifty slots
    // of the grid and are reached by their own buttons.
    writeSave(98);
    struct Case {
        bool saveMode;
        bool withChoice;
        bool autoButton, choiceButton;
    } cases[] = {
        {false, false, true, false},
        {false, true, true, true},
        {true, true, false, false},
    };
    // The order of the cases matters: slot 99 stays on disk once written, so the case without it
    // has to come first.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "save mode " << c.saveMode << ", slot 99 " << c.withChoice);
        if (c.withChoice) writeSave(99);
        SaveScene& s = open(c.saveMode);
        Node* menu = s.getChildByTag(SaveScene::kTagExtraMenu);
        // In a mode that shows neither button the menu itself may be absent, so it is tested
        // before it is asked for a child.
        EXPECT_EQ(menu && menu->getChildByTag(SaveScene::kTagAutoSave), c.autoButton);
        EXPECT_EQ(menu && menu->getChildByTag(SaveScene::kTagPreviousChoice), c.choiceButton);
    }
    SaveScene& s = open(false);
    desktop().requests.clear();
    tap(centreOf(s.getChildByTag(SaveScene::kTagExtraMenu)->getChildByTag(SaveScene::kTagAutoSave)));
    frames(15);
    EXPECT_EQ(requestsLike("effect"), std::vector<std::string>{"effect 0"}) << "the button's own sound, once";
    EXPECT_EQ(message(s), "自動保存をロードしますか？");
    EXPECT_EQ(s.getSelectedSlot(), 98);
    // Closes the first question before the next one is asked; saying no loads nothing and leaves
    // the screen open.
    answer(s, false);
    // Asks through the handler itself instead of a tap, so the button's sound plays no part here.
    s.onBackQuestion();
    frames(15);
    EXPECT_EQ(message(s), "ひとつ前の選択肢に戻りますか？");
    EXPECT_EQ(s.getSelectedSlot(), 99);
}

TEST_F(SaveSceneTest, SavingStampsTheLiveDateAndPlaysEightLoadingStopsTheChannelsAndAsksTheRoot)
{
    // An older thumbnail of the slot, and a history of dates already as long as is kept.
    writeThumbnail(2, {0, 200, 0, 255});
    Value* progress = GameDataUtil::getCoreDataObject("進行状況");
    ASSERT_TRUE(progress);
    // Six texts make one date, so this fills the record to its limit of kKeptDates dates. The next
    // save has to drop the oldest to make room.
    progress->set("セーブ日時", Value::filledArray(SaveScene::kKeptDates * 6, Value("1999")));
    // Single digits in every field but the year, to tell the unpadded live record from the padded
    // sort key.
    fixClock("2024-03-05 09:07:08");
    SaveScene& s = open(true);
    desktop().requests.clear();
    tap(centreOf(cell(s, 2)));
    frames(15);
    answer(s, true);
    const Value& dates = GameDataUtil::getCoreDataObject("進行状況")->get("セーブ日時");
    // The length has not changed: six texts came in at the front and six went out at the end.
    ASSERT_EQ(dates.size(), SaveScene::kKeptDates * 6);
    std::vector<std::string> front;
    // Seven texts show the whole new date and the first text of the old history right behind it.
    for (std::size_t i = 0; i < 7; ++i) front.push_back(dates.at(i).asString());
    EXPECT_EQ(front, (std::vector<std::string>{"2024", "3", "5", "9", "7", "8", "1999"}));
    // Read from the file, which must already hold the new date: the live record is stamped before
    // it is written out.
    auto saved = GameDataUtil::getSaveData(2);
    ASSERT_TRUE(saved);
    // The key pads its fields, so 2024, 3, 5, 9 and 7 become 202403050907, and comparing keys as
    // text then agrees with time. The cut after 12 characters leaves out the seconds.
    EXPECT_EQ(SaveScene::sortKeyOf(*saved).substr(0, 12), "202403050907");
    EXPECT_FALSE(fs::exists(GameDataUtil::getSaveThumbnailPath(2))) << "no screenshot: the older moment is gone";
    EXPECT_EQ(requestsLike("effect"), (std::vector<std::string>{"effect 0", "effect 8"}));

    // Loading: sound 9, channels 1-3 stopped at once, the root asked for slot 2 as a load.
    GameManager& manager = GameManager::sharedGameManager();
    SaveScene& load = open(false);
    // Starts all three channels so that there is something to stop; without music playing, the
    // checks after the load would pass by themselves.
    for (int channel = 1; channel <= 3; ++channel)
        manager.playMusic(channel, "sound/seev/SEEV001.sg", 1.0f, 0.0f, 0, 0, true, false);
    frames(2);
    desktop().requests.clear();
    tap(centreOf(cell(load, 2)));
    frames(15);
    EXPECT_EQ(message(load), "No.03をロードします");
    answer(load, true);
    EXPECT_EQ(requestsLike("effect"), (std::vector<std::string>{"effect 0", "effect 9"}));
    for (int channel = 1; channel <= 3; ++channel) EXPECT_FALSE(manager.isMusicPlaying(channel)) << channel;
    // The screen does not load the save itself but leaves a request: the slot's number, and the
    // flag that marks it as a load.
    EXPECT_EQ(manager.nextSceneRequest, 2);
    EXPECT_TRUE(manager.loadIntoStory);
}

TEST_F(SaveSceneTest, AnOverwrittenSlotShowsItsNewThumbnail)
{
    writeSave(0);
    writeThumbnail(0, {255, 0, 0, 255});
    SaveScene& s = open(false);
    auto* before = dynamic_cast<Sprite*>(cell(s, 0)->getChildByTag(SaveCollectionViewCell::kTagThumbnail));
    ASSERT_TRUE(before);
    // Keeps the old texture alive through the refresh. If it were freed, the new one could get the
    // same address, and comparing pointers would say nothing.
    RefPtr<Texture2D> old(before->getTexture());
    RefPtr<Node> oldCell(cell(s, 0));   // an old cell may outlive the refresh (a touch holds it)
    // Written to the same path, which is the case where a cache that goes by path would hand out
    // the old picture again.
    writeThumbnail(0, {0, 0, 255, 255});
    s.refreshCollectionView();
    auto* after = dynamic_cast<Sprite*>(cell(s, 0)->getChildByTag(SaveCollectionViewCell::kTagThumbnail));
    ASSERT_TRUE(after);
    EXPECT_NE(after->getTexture(), old.get()) << "the old picture stayed in the texture cache";
}

TEST_F(SaveSceneTest, DamagedSlotsShowWhatCanBeReadAndNothingIsWritten)
{
    std::ofstream(GameDataUtil::getSaveDataPath(0)) << "<plist><dict><key>進行状況";   // cut short
    SaveFields shortDate;
    // Stops after the day; a date without all its parts is shown as "--" and not filled up with
    // zeros.
    shortDate.date = {"2024", "3", "5"};
    writeSave(1, shortDate);
    SaveFields wordDate;
    // Has the full number of parts, but the month is a word, so it counts as no date either.
    wordDate.date = {"2024", "三", "5", "9", "7", "0"};
    writeSave(2, wordDate);
    writeSave(3);
    std::ofstream(GameDataUtil::getSaveThumbnailPath(3)) << "not a picture";
    // Taken before the screen opens. Comparing it afterwards shows that reading a damaged file
    // does not lead to writing it anew.
    const auto before = fs::last_write_time(GameDataUtil::getSaveDataPath(0));

    SaveScene& s = open(false);
    EXPECT_FALSE(s.slotData(0));
    EXPECT_FALSE(cell(s, 0)->getChildByTag(SaveCollectionViewCell::kTagDate));
    EXPECT_GE(logCount("save data unreadable"), 1);
    EXPECT_EQ(labelText(cell(s, 1), SaveCollectionViewCell::kTagDate), "セーブ日時 --");
    EXPECT_EQ(labelText(cell(s, 2), SaveCollectionViewCell::kTagDate), "セーブ日時 --");
    EXPECT_EQ(s.getRecentSlots()[0], 3) << "the dated save is the newest, the dateless ones oldest";
    // A thumbnail that cannot be decoded costs the cell its picture and nothing else: the date is
    // still shown and the file stays on disk.
    EXPECT_FALSE(cell(s, 3)->getChildByTag(SaveCollectionViewCell::kTagThumbnail));
    EXPECT_TRUE(cell(s, 3)->getChildByTag(SaveCollectionViewCell::kTagDate));
    EXPECT_EQ(fs::last_write_time(GameDataUtil::getSaveDataPath(0)), before);
    EXPECT_TRUE(fs::exists(GameDataUtil::getSaveThumbnailPath(3)));
}

TEST_F(SaveSceneTest, TheThumbnailIsTheScreenScaledTo320By180)
{
    // The left half red, the right half blue, as a 480 × 270 screen.
    auto screen = RenderTexture::create(480, 270);
    ASSERT_TRUE(screen);
    auto left = LayerColor::create(Color4B(255, 0, 0, 255), 240, 270);
    auto right = LayerColor::create(Color4B(0, 0, 255, 255), 240, 270);
    right->setPosition(240, 0);
    auto root = Node::create();
    root->addChild(left.get());
    root->addChild(right.get());
    // Drawing has to lie between beginWithClear and end to land in the texture and not on the
    // screen.
    screen->beginWithClear(0, 0, 0, 1);
    screen->visitNode(root.get());
    screen->end();
    auto png = SaveScene::thumbnailPng(screen.get());
    ASSERT_TRUE(png);
    auto image = Image::decode(*png, "thumbnail");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 320);
    ASSERT_EQ(image->height(), 180);
    // Four bytes per pixel in rows of 320, which the two asserts on the size have just confirmed.
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = image->pixels().data() + (static_cast<std::size_t>(y) * 320 + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    // Scaling 480 to 320 moves the border between the colours from x = 240 to x = 160. Both
    // samples lie far from it, so blending at the border cannot touch them, and the row does not
    // matter because the halves are of one colour from top to bottom.
    EXPECT_EQ(pixel(10, 90), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(310, 90), Color4B(0, 0, 255, 255));
    // With no screen there is no thumbnail, an empty result that callers have to expect.
    EXPECT_FALSE(SaveScene::thumbnailPng(nullptr));
}

TEST_F(SaveSceneTest, EachModeShowsItsHelpPageOnceWhenItIsDue)
{
    std::vector<int> shown;
    // Replaces the real help pages with empty nodes and notes which number was asked for. It has
    // to be installed before the first open(), as the page is asked for while the screen opens.
    NavigationScene::setHelpOverlayMaker([&](int number) {
        shown.push_back(number);
        return Node::create();
    });
    // The page numbers come from the game's definitions, so the test holds if they are renumbered.
    const int saveHelp = std::stoi(*GameDataUtil::findDefinitionToValue("ヘルプ・メニュー_セーブ"));
    const int loadHelp = std::stoi(*GameDataUtil::findDefinitionToValue("ヘルプ・メニュー_ロード"));
    // A state of "1" at the page's index makes it due. The load page's state is left alone until
    // later.
    GameDataUtil::setSubstituteGameData(Value("1"), "想い出.ヘルプ状態[" + std::to_string(saveHelp) + "]");
    open(false);   // the load page is not due
    open(true);
    open(true);    // seen now
    // Three screens were opened but one page was shown: the load screen had none due, and showing
    // the save page the first time cleared its state for the second.
    EXPECT_EQ(shown, std::vector<int>{saveHelp});
    GameDataUtil::setSubstituteGameData(Value("1"), "想い出.ヘルプ状態[" + std::to_string(loadHelp) + "]");
    open(false);
    EXPECT_EQ(shown, (std::vector<int>{saveHelp, loadHelp}));
}
