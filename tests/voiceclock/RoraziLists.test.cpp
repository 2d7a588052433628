// The voice clock's lists: the talk character choice, the voice list and a character's voice
// screen with its share post, and the rows of the two characters the story opens late, in all
// three character lists.
#include "VoiceClockScreenTest.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/menu/MenuItemSprite.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/resources/UserDefaults.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "engine/scene/TransitionSlideIn.hpp"
#include "story/script/EventUtil.hpp"
#include "voiceclock/RoraziAlarmSoundSetScreen.hpp"
#include "voiceclock/RoraziCharacterListScreen.hpp"
#include "voiceclock/RoraziStorageUtile.hpp"
#include "voiceclock/RoraziTableViewCell.hpp"
#include "voiceclock/RoraziTableViewCell2.hpp"
#include "voiceclock/RoraziTalkMainScreen.hpp"
#include "voiceclock/RoraziTalkSettingListScreen.hpp"
#include "voiceclock/RoraziTalkSettingListTableViewCell.hpp"
#include "voiceclock/RoraziUtils.hpp"
#include "voiceclock/RoraziVoicePlayScreen.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using Base = RoraziBaseScreen;

namespace {
// Fixture for the list screens. Its helpers identify what is drawn by the texture's cache key and
// read sounds and posts out of the timeline inherited from ScreenTest, so a test compares picture
// names and counts instead of pixels.
class ListTest : public voiceclocktest::ScreenTest {
protected:
    // Starts the scene of the given kind and returns its screen as a T. Opening a second screen
    // replaces the first, so pointers from an earlier open must not be used afterwards.
    template <typename T>
    T* open(int kind, int parameter = 0)
    {
        start(Base::makeScene(kind, parameter).get());
        return screen<T>();
    }
    // A node's position is given in its parent's coordinates, so the parent does the conversion;
    // the node must already have a parent.
    static Vec2 worldOf(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    // The texture key of a button's normal picture.
    static std::string normalPicture(MenuItem* item)
    {
        // A null item, another kind of menu item, a button without a sprite or a sprite without a
        // texture all end in an empty string, so a test fails on a comparison instead of crashing.
        auto* button = dynamic_cast<MenuItemSprite*>(item);
        auto* image = button ? dynamic_cast<Sprite*>(button->getNormalImage()) : nullptr;
        return image && image->getTexture() ? TextureCache::shared().keyForTexture(image->getTexture()) : "";
    }
    static std::string pictureOf(Sprite* sprite)
    {
        return sprite && sprite->getTexture() ? TextureCache::shared().keyForTexture(sprite->getTexture()) : "";
    }
    // Shows the table's last rows.
    static void toBottom(TableView* table) { table->setContentOffset(Vec2(0, 0)); }
    int soundsOf(int number) const
    {
        // Compares whole entries, so counting sound 1 does not pick up "sound 10".
        return static_cast<int>(std::count(timeline.begin(), timeline.end(), "sound " + std::to_string(number)));
    }
    std::vector<std::string> posts() const
    {
        // Collects the texts in the order they were posted: an entry "post abc" starts with the
        // five characters "post " and yields "abc".
        std::vector<std::string> found;
        for (const std::string& entry : timeline)
            if (entry.rfind("post ", 0) == 0) found.push_back(entry.substr(5));
        return found;
    }
    static void openLateCharacters()
    {
        // Sixteen '1' characters open both late characters at once. The ASSERT below needs a void
        // function and leaves only this helper when it fails, not the calling test.
        GameDataUtil::getCoreDataObject("想い出")->set("エンディング鑑賞済フラグ", Value(std::string(16, '1')));
        ASSERT_TRUE(RoraziUtils::isHououEnable() && RoraziUtils::isHakujaEnable());
    }
};
} // namespace

TEST_F(ListTest, ChoosingACharacterStoresItAtOnceAndFadesThroughWhiteToItsTalkScreen)
{
    auto* choice = open<RoraziTalkSettingListScreen>(Base::kKindTalkSettingList);
    ASSERT_NE(choice, nullptr);
    TableView* table = choice->getTable();
    // Only rows 0 to 4 are checked here; rows 5 and 6 depend on the story and have their own
    // tests. Nothing has been chosen yet, so each button shows its "off" picture.
    for (unsigned row = 0; row < 5; ++row) {
        auto* cell = dynamic_cast<RoraziTalkSettingListTableViewCell*>(table->cellAtIndex(row));
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(normalPicture(cell->getSetButton()), "crono/ui/alarm_voiceset_off.pg") << row;
        // The button's tag must equal its row, so the button of row 3 carries 3, the same number
        // that is stored as the choice below.
        EXPECT_EQ(cell->getSetButton()->getTag(), static_cast<int>(row));
        EXPECT_EQ(pictureOf(cell->getPicture()), "crono/ui/voice_set_0" + std::to_string(row) + ".pg");
    }

    // A touch on the row beside its button does nothing.
    auto* genbu = dynamic_cast<RoraziTalkSettingListTableViewCell*>(table->cellAtIndex(3));
    // The first tap uses the button's height but x = 40, which hits the row and misses the button.
    const Vec2 button = worldOf(genbu->getSetButton());
    tap({40, button.y});
    frames(2);
    // The default 7 lies outside the indexes 0 to 6 used by the lists, so reading 7 back proves
    // that no choice was stored. A default of 0 could be mistaken for the first character.
    EXPECT_EQ(UserDefaults::shared().getInteger("TalkMainCharacter", 7), 7);
    EXPECT_EQ(soundsOf(0), 0);
    EXPECT_EQ(screen<RoraziTalkSettingListScreen>(), choice);

    tap(button);
    // No frame has run since the tap, so the value must be written by the tap itself and not by
    // the transition or the next screen.
    EXPECT_EQ(UserDefaults::shared().getInteger("TalkMainCharacter", 7), 3) << "stored before the next frame";
    EXPECT_EQ(soundsOf(0), 1);
    // One frame lets the director make the transition the running scene; its colour and duration
    // can only be read while it is running.
    frames(1);
    auto* fade = dynamic_cast<TransitionFade*>(Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getFadeColor(), Color3B::white());
    EXPECT_FLOAT_EQ(fade->getDuration(), 1.0f);
    // Enough frames to outlast the 1.0 second fade, after which the talk screen itself is running
    // and has picked up index 3.
    frames(62);
    auto* talk = screen<RoraziTalkMainScreen>();
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->getCharacterIndex(), 3);

    // Back in the choice, the chosen row shows the chosen button.
    auto* again = open<RoraziTalkSettingListScreen>(Base::kKindTalkSettingList);
    // The list is built anew from the stored choice: row 3 has the chosen picture and its
    // neighbour, row 2, keeps the "off" one.
    auto* chosen = dynamic_cast<RoraziTalkSettingListTableViewCell*>(again->getTable()->cellAtIndex(3));
    EXPECT_EQ(normalPicture(chosen->getSetButton()), "crono/ui/alarm_voiceset.pg");
    auto* other = dynamic_cast<RoraziTalkSettingListTableViewCell*>(again->getTable()->cellAtIndex(2));
    EXPECT_EQ(normalPicture(other->getSetButton()), "crono/ui/alarm_voiceset_off.pg");
}

TEST_F(ListTest, LateCharactersAreMaskedAndInertInEveryListUntilTheStoryOpensThem)
{
    for (int kind : {Base::kKindTalkSettingList, Base::kKindVoiceList, Base::kKindGalleryList}) {
        SCOPED_TRACE(kind);
        // Sounds are counted for each list separately, so entries of the previous kind have to go
        // first.
        timeline.clear();
        start(Base::makeScene(kind).get());
        // The loop knows the screen only as a Base, so the table is found by the tag the character
        // lists share. The scroll that follows brings the two late rows into view, where touches
        // can reach them.
        auto* table = dynamic_cast<TableView*>(screen<Base>()->getChildByTag(RoraziCharacterListScreen::kTagTable));
        ASSERT_NE(table, nullptr);
        toBottom(table);
        for (unsigned row : {5u, 6u}) {
            TableViewCell* cell = table->cellAtIndex(row);
            ASSERT_NE(cell, nullptr) << row;
            const std::string mask = "crono/ui/voice_set_0" + std::to_string(row) + "_mask.pg";
            // The row's type tells the lists apart: rows of the talk choice carry a button, while
            // the voice and gallery lists react to a touch on the row. A masked choice row has no
            // button at all, hence the null.
            if (auto* choiceRow = dynamic_cast<RoraziTalkSettingListTableViewCell*>(cell)) {
                EXPECT_EQ(pictureOf(choiceRow->getPicture()), mask);
                EXPECT_EQ(choiceRow->getSetButton(), nullptr);
            } else {
                auto* listRow = dynamic_cast<RoraziTableViewCell*>(cell);
                ASSERT_NE(listRow, nullptr);
                EXPECT_EQ(pictureOf(listRow->getPicture()), mask);
                EXPECT_EQ(listRow->getIcon()->getOpacity(), 0) << "no arrow";
                // The point is already in the cell's own coordinates, so the cell converts it,
                // unlike in worldOf.
                const Vec2 centre = cell->convertToWorldSpace({135, 31});
                // Touch down and up are sent separately because a highlight would show only while
                // the finger is held; an open row drops to opacity 76 there, as checked further
                // down.
                down(centre);
                EXPECT_EQ(listRow->getPicture()->getOpacity(), 255) << "no highlight";
                up(centre);
                frames(1);
            }
        }
        EXPECT_EQ(soundsOf(0), 0);
        // The table's parent is the screen and the screen's parent is its scene. Had a row opened
        // something, a transition would be running in place of that scene.
        EXPECT_EQ(Director::shared().getRunningScene(), table->getParent()->getParent()) << "nothing opened";
    }

    // From here the same rows are checked with the story flags set: picture without mask, visible
    // arrow, highlight and a screen that opens.
    openLateCharacters();
    auto* list = open<RoraziVoicListScreen>(Base::kKindVoiceList);
    toBottom(list->getTable());
    auto* hakuja = dynamic_cast<RoraziTableViewCell*>(list->getTable()->cellAtIndex(6));
    EXPECT_EQ(pictureOf(hakuja->getPicture()), "crono/ui/voice_set_06.pg");
    EXPECT_EQ(hakuja->getIcon()->getOpacity(), 255);
    const Vec2 centre = hakuja->convertToWorldSpace({135, 31});
    down(centre);
    EXPECT_EQ(hakuja->getPicture()->getOpacity(), 76);
    up(centre);
    EXPECT_EQ(soundsOf(0), 1);
    // The table stops taking touches as soon as a row is chosen, so a second touch before the
    // slide starts cannot choose another row.
    EXPECT_FALSE(list->getTable()->isTouchEnabled());
    frames(1);
    EXPECT_NE(dynamic_cast<TransitionSlideIn*>(Director::shared().getRunningScene()), nullptr);
    // Lets the slide end, so that the running scene is the voice screen and no longer the
    // transition.
    frames(8);
    auto* voice = screen<RoraziVoicePlayScreen>();
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->getCharacterIndex(), 6);

    auto* choice = open<RoraziTalkSettingListScreen>(Base::kKindTalkSettingList);
    toBottom(choice->getTable());
    auto* houou = dynamic_cast<RoraziTalkSettingListTableViewCell*>(choice->getTable()->cellAtIndex(5));
    ASSERT_NE(houou->getSetButton(), nullptr);
    // The button exists now that the character is open, and row 5 is stored as 5 just like the
    // early rows.
    tap(worldOf(houou->getSetButton()));
    EXPECT_EQ(UserDefaults::shared().getInteger("TalkMainCharacter", 7), 5);
}

TEST_F(ListTest, AChosenCharacterWhoIsNoLongerAvailableShowsMaskedAndTheChoiceComesFirst)
{
    openLateCharacters();
    // Stored while the character is still open; the flags are cleared only afterwards, which
    // leaves a choice that points at a closed character.
    RoraziUtils::setTalkMainCharacter(6);
    // A data reset closes 白蛇公 again.
    GameDataUtil::getCoreDataObject("想い出")->set("エンディング鑑賞済フラグ", Value(std::string(16, '0')));
    auto* choice = open<RoraziTalkSettingListScreen>(Base::kKindTalkSettingList);
    toBottom(choice->getTable());
    auto* hakuja = dynamic_cast<RoraziTalkSettingListTableViewCell*>(choice->getTable()->cellAtIndex(6));
    EXPECT_EQ(pictureOf(hakuja->getPicture()), "crono/ui/voice_set_06_mask.pg");
    EXPECT_EQ(hakuja->getSetButton(), nullptr);
    // A choice of 6 counts as no choice while its character is closed, so callers must be ready
    // for an empty result even after a character was set.
    EXPECT_FALSE(RoraziUtils::getTalkMainCharacter()) << "the voice clock opens on the choice";
}

namespace {
MenuItem* shareButton(RoraziVoicePlayScreen* screen)
{
    // The share button sits in row 0. Tests fetch it again after each post instead of keeping the
    // pointer, which stays right even if the row is rebuilt with its new picture.
    auto* cell = dynamic_cast<RoraziTableViewCell2*>(screen->getTable()->cellAtIndex(0));
    return cell ? cell->getButton() : nullptr;
}
} // namespace

TEST_F(ListTest, TheShareButtonPostsTheMappedCharactersTextAndOnlyASuccessOpensTheVoice)
{
    // Character index → the story's character number of its share text.
    const int storyNumber[RoraziUtils::kCharacterCount] = {1, 2, 3, 4, 5, 7, 6};
    // The last two characters swap places: index 5 uses story number 7 and index 6 uses number 6.
    // Using index + 1 would be right for the first five and give these two each other's text. The
    // screen is made directly, so both work while the story still keeps them closed.
    for (int index = 0; index < RoraziUtils::kCharacterCount; ++index) {
        SCOPED_TRACE(index);
        timeline.clear();
        auto* voice = open<RoraziVoicePlayScreen>(Base::kKindVoicePlay, index);
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(voice->getChildByTag(RoraziVoicePlayScreen::kTagTable), voice->getTable());
        EXPECT_EQ(normalPicture(shareButton(voice)), "crono/ui/voice_twitter2.pg");
        tap(worldOf(shareButton(voice)));
        frames(1);
        EXPECT_EQ(soundsOf(0), 1);
        // ASSERT, because posts()[0] on the next line would read past an empty vector.
        ASSERT_EQ(posts().size(), 1u);
        EXPECT_EQ(posts()[0], EventUtil::getCharacterTypeToTwitterText(storyNumber[index], {}));
        EXPECT_TRUE(RoraziUtils::isVoiceOpen(index, 9));
        EXPECT_EQ(normalPicture(shareButton(voice)), "crono/ui/voice_twitter.pg");
        // Posting again after the opening still posts.
        tap(worldOf(shareButton(voice)));
        // The count reaches 2 because the timeline is cleared only at the start of each round.
        frames(1);
        EXPECT_EQ(posts().size(), 2u);
    }
}

TEST_F(ListTest, AFailedOrCancelledPostOpensNothing)
{
    // A failing post still enters the timeline, so one entry shows that the attempt was made while
    // voice 9 and the button picture stay as they were.
    host().failPosts = true;
    auto* voice = open<RoraziVoicePlayScreen>(Base::kKindVoicePlay, 2);
    tap(worldOf(shareButton(voice)));
    frames(3);
    EXPECT_EQ(posts().size(), 1u);
    EXPECT_FALSE(RoraziUtils::isVoiceOpen(2, 9));
    EXPECT_EQ(normalPicture(shareButton(voice)), "crono/ui/voice_twitter2.pg");
}

TEST_F(ListTest, AfterTheShareTheCharactersShareVoicesAreDrawnAndOfferedForAlarms)
{
    // Every voice of 玄武公 (index 2) whose "open" is 9.
    JsonList talk = RoraziUtils::getJsonData(RoraziUtils::getTalkListPath(2));
    std::set<int> shareVoices;
    for (std::size_t i = 0; i < talk.size(); ++i)
        if (talk.getInt(i, "open") == 9) shareVoices.insert(talk.getInt(i, "id"));
    // With an empty set the loops below would check nothing and the test would pass without
    // meaning.
    ASSERT_FALSE(shareVoices.empty());
    // The draw works on the character's history rows, so they must be filled before the first
    // loadVoiceFile.
    RoraziUtils::initHistoryData(2);
    auto drawn = [&] {
        std::set<int> ids;
        // Three draws per entry of the list, so a list of 40 is drawn 120 times and each voice in
        // the draw has room to come up. Draws without a result are skipped.
        for (int draw = 0; draw < 3 * static_cast<int>(talk.size()); ++draw)
            if (auto entry = RoraziUtils::loadVoiceFile(2)) ids.insert(entry->id);
        return ids;
    };
    // The alarm voice picker's rows, as the player would open it.
    auto offered = [&] {
        // Starts a new picker on each call, so its rows follow what is open at that moment. This
        // replaces the running screen.
        start(RoraziAlarmSoundSetScreen::scene(2).get());
        std::set<int> ids;
        for (const auto& row : screen<RoraziAlarmSoundSetScreen>()->getRows()) ids.insert(row->getSoundId());
        return ids;
    };
    // Both ways to a voice are checked before the share as well; without this, voices that were
    // open from the start would pass the checks at the end.
    for (int id : drawn()) EXPECT_EQ(shareVoices.count(id), 0u) << id << " drawn before the share";
    for (int id : offered()) EXPECT_EQ(shareVoices.count(id), 0u) << id << " offered before the share";

    auto* voice = open<RoraziVoicePlayScreen>(Base::kKindVoicePlay, 2);
    tap(worldOf(shareButton(voice)));
    frames(1);
    // The voice screen is finished with by now: offered() starts another scene, so the pointer
    // must not be used below.
    const std::set<int> after = drawn();
    const std::set<int> afterOffered = offered();
    for (int id : shareVoices) {
        EXPECT_EQ(after.count(id), 1u) << id << " not drawn after the share";
        EXPECT_EQ(afterOffered.count(id), 1u) << id << " not offered for alarms after the share";
    }
}
