// The character profile pages: the order the arrows and swipes step through with locked routes
// left out, the sliding picture, the sample voices and their toggles, the story buttons and the
// second part's save, and what a page does with missing or damaged files.
#include "ShellTestSupport.hpp"

#include "app/bridge/SoundEngineManager.hpp"
#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/input/GestureLayer.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/menu/MenuItemToggle.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "shell/CharaInfoScene.hpp"
#include "shell/CharaInfoView.hpp"
#include "story/script/EventUtil.hpp"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;

namespace {

// Opens profile pages on the director's scene stack, works them through their own methods and
// checks both what the page shows and what it asked of the desktop host. The page tests go through
// open(), which starts a new stack, runs the page in and returns it. Game state, save slots and
// the host's request list outlive a page, so a test clears the requests or counts in those made by
// the opening. The step order is tested apart from this, on static functions that need no scene.
class CharaInfoTest : public shelltest::ShellTest {
protected:
    // The page is pushed over a plain scene, so going back has somewhere to return to. The stack
    // owns the page: the reference is good only until the page leaves it, at the latest at the
    // next open().
    CharaInfoScene& open(int character, bool nextStory = false)
    {
        Director::shared().reset();   // a fresh stack for every page opened
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        Director::shared().pushScene(nextStory ? CharaInfoScene::sceneWithNextStory(character).get()
                                               : CharaInfoScene::scene(character).get());
        // Lets the opening run its course; by then the first voice has been requested and the
        // arrows are enabled.
        frames(30);
        auto* page = dynamic_cast<CharaInfoScene*>(runningLayer());
        EXPECT_TRUE(page);
        return *page;
    }
    static CharaInfoView& panel(CharaInfoScene& page)
    {
        // Looked up by tag at each call, so no pointer to a panel is kept from one step to the
        // next.
        return *dynamic_cast<CharaInfoView*>(page.getChildByTag(CharaInfoScene::kTagPanel));
    }
    // The toggles' states, "100" for the first on.
    static std::string toggles(CharaInfoScene& page)
    {
        std::string states;
        // Each index is 0 or 1, with voice 1 leftmost, so "010" means that only the second is on.
        for (int n = 1; n <= 3; ++n) states += std::to_string(panel(page).voiceToggle(n)->getSelectedIndex());
        return states;
    }
    static MenuItem* storyButton(CharaInfoScene& page, int tag)
    {
        // The buttons are children of the menu, not of the page, hence the two lookups.
        return dynamic_cast<MenuItem*>(page.getChildByTag(CharaInfoScene::kTagStoryMenu)->getChildByTag(tag));
    }
    static void setEndings(const char* flags)
    {
        GameDataUtil::setSubstituteGameData(Value(flags), "想い出.エンディング鑑賞済フラグ");
    }
    // Voices play on channel 3; the blank after the number keeps other channels such as 30 out of
    // the match.
    std::vector<std::string> voiceRequests() const { return requestsLike("sound 3 "); }
};

TEST(CharaInfoOrder, NextAndPreviousSkipTheLockedRoutes)
{
    struct Case {
        const char* name;
        bool houou, hakuja;
        std::vector<int> next;   // from 1, until 1 again
    } cases[] = {
        {"both locked", false, false, {1, 2, 3, 4, 5, 1}},
        {"houou open", true, false, {1, 2, 3, 4, 5, 7, 1}},
        {"both open", true, true, {1, 2, 3, 4, 5, 7, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both walks start at 1 and take as many steps as the expected list has after its first
        // entry, which brings them round to 1 again.
        std::vector<int> forward{1}, backward{1};
        for (std::size_t i = 1; i < c.next.size(); ++i) {
            forward.push_back(CharaInfoScene::nextCharacter(forward.back(), c.houou, c.hakuja));
            backward.push_back(CharaInfoScene::previousCharacter(backward.back(), c.houou, c.hakuja));
        }
        EXPECT_EQ(forward, c.next);
        // Going back must be the exact reverse. With houou open it reads 1, 7, 5, 4, 3, 2, 1; with
        // both open 7 comes before 6 going forward, so the order is not numeric.
        EXPECT_EQ(backward, std::vector<int>(c.next.rbegin(), c.next.rend()));
    }
}

TEST_F(CharaInfoTest, SwipesActAsTheArrowsWhileThePictureSlidesByAScreenWidth)
{
    // These flags open hakuja's route; without it, going back from 1 could not arrive at 6.
    setEndings("1010101010100000");
    CharaInfoScene& page = open(1);
    ASSERT_TRUE(page.areArrowsEnabled());
    // Drops what the opening requested, so the effects counted below come from the swipes.
    desktop().requests.clear();

    page.xtSwipeGesture(GestureLayer::kSwipeLeft, 80, 400);
    // The character changes at once, while the pictures are still sliding.
    EXPECT_EQ(page.getCharacterType(), 6) << "left goes back: 1 to hakuja";
    EXPECT_EQ(requestsLike("effect "), std::vector<std::string>{"effect 4"});
    EXPECT_FALSE(page.areArrowsEnabled());
    Node* leaving = page.getChildByTag(CharaInfoScene::kTagLeavingPicture);
    Node* coming = page.getChildByTag(CharaInfoScene::kTagPicture);
    ASSERT_TRUE(leaving && coming);
    EXPECT_FLOAT_EQ(coming->getPosition().x, -480) << "going back, the new one comes from the left";
    // While the arrows rest a swipe does nothing.
    page.xtSwipeGesture(GestureLayer::kSwipeRight, 80, 400);
    // Six frames are only part of the slide, so the old picture must be somewhere between its
    // place and the right edge.
    frames(6);
    EXPECT_EQ(page.getCharacterType(), 6);
    EXPECT_GT(leaving->getPosition().x, 0);
    EXPECT_LT(leaving->getPosition().x, 480);
    frames(8);
    EXPECT_TRUE(page.areArrowsEnabled());
    EXPECT_FALSE(page.getChildByTag(CharaInfoScene::kTagLeavingPicture));
    // Fetched again by tag, because the pictures change roles with each step and the one that left
    // has been removed.
    EXPECT_FLOAT_EQ(page.getChildByTag(CharaInfoScene::kTagPicture)->getPosition().x, 0);

    page.xtSwipeGesture(GestureLayer::kSwipeRight, 80, 400);
    // Forward from 6 wraps round to 1, and this time the new picture starts on the right.
    EXPECT_EQ(page.getCharacterType(), 1);
    EXPECT_FLOAT_EQ(page.getChildByTag(CharaInfoScene::kTagPicture)->getPosition().x, 480);
    frames(14);
    for (int direction : {GestureLayer::kSwipeUp, GestureLayer::kSwipeDown}) page.xtSwipeGesture(direction, 80, 400);
    EXPECT_EQ(page.getCharacterType(), 1);
    // One effect for each of the two accepted swipes; the one made during the slide and the two
    // vertical ones stay silent.
    EXPECT_EQ(requestsLike("effect ").size(), 2u);
    EXPECT_EQ(panel(page).getCharacterType(), 1);
}

TEST_F(CharaInfoTest, TheTogglesPlayOneVoiceAtATimeAndAllGoOffWhenItEnds)
{
    CharaInfoScene& page = open(3);
    CharaInfoView& view = panel(page);
    // The file name is the voice number filled up to seven digits: 31241 gives 0031241.
    EXPECT_EQ(voiceRequests(), std::vector<std::string>{"sound 3 voice/0031241.sg"}) << "opening plays voice 1";
    EXPECT_EQ(toggles(page), "100");

    view.voiceToggle(2)->activate();
    EXPECT_EQ(toggles(page), "010");
    EXPECT_EQ(voiceRequests().back(), "sound 3 voice/0031846.sg");
    view.voiceToggle(2)->activate();
    EXPECT_EQ(toggles(page), "000") << "tapping the playing one stops it";
    EXPECT_FALSE(GameManager::sharedGameManager().isMusicPlaying(3));

    view.voiceToggle(3)->activate();
    EXPECT_EQ(voiceRequests().back(), "sound 3 voice/0031245.sg");
    // Reports the end directly to the manager, so the test need not wait for a voice to play out.
    SoundEngineManager::sharedSoundEngineManager()->soundDidFinishPlaying(3);
    EXPECT_EQ(toggles(page), "000");
    // The three are the opening, toggle 2 and toggle 3; neither stopping a voice nor its end may
    // request another.
    EXPECT_EQ(voiceRequests().size(), 3u);
}

TEST_F(CharaInfoTest, EveryCharacterHasItsThreeVoicesAndAnyOtherNumberIsHakuja)
{
    // The numbers stand in toggle order, which is not always ascending, as in the row for 2. Rows
    // 0 and 99 repeat those of 6, the fallback.
    const std::pair<int, std::array<int, 3>> table[] = {
        {1, {11359, 11360, 11373}}, {2, {21686, 21687, 21685}}, {3, {31241, 31846, 31245}},
        {4, {41171, 41644, 41184}}, {5, {51192, 51193, 51184}}, {6, {60510, 62027, 60519}},
        {7, {70717, 70970, 71332}}, {0, {60510, 62027, 60519}}, {99, {60510, 62027, 60519}},
    };
    for (const auto& [character, voices] : table) {
        auto view = CharaInfoView::createWithType(character);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->getVoiceNumber1(), voices[0]) << character;
        EXPECT_EQ(view->getVoiceNumber2(), voices[1]) << character;
        EXPECT_EQ(view->getVoiceNumber3(), voices[2]) << character;
        if (character >= 1 && character <= 7) {
            EXPECT_TRUE(GameManager::sharedGameManager().isFileExist(CharaInfoView::voicePath(voices[0])))
                << "the package holds it";
        }
    }
    // The cast's names are the package's list, a line per character.
    EXPECT_EQ(EventUtil::getCharacterTypeToCvName(2), "白峰 透");
    EXPECT_EQ(EventUtil::getCharacterTypeToCvName(7), "朱鷺 奏");
    EXPECT_EQ(EventUtil::getCharacterTypeToCvName(8), "");
    // A page for no route character is hakuja's throughout, its story buttons too.
    CharaInfoScene& page = open(0);
    EXPECT_EQ(page.getCharacterType(), 6);
    EXPECT_EQ(logCount("character 0 is no route character"), 1);
    page.onFirstStory();
    // The first story's number is 99 plus the character: 3 gives 102 and 6 gives 105. Had the page
    // kept the 0 it was opened with, the request would be 99.
    EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest, 105);
}

TEST_F(CharaInfoTest, TheSecondPartOpensOnlyOnceItsSaveSlotReads)
{
    CharaInfoScene& page = open(3);
    EXPECT_FALSE(storyButton(page, CharaInfoScene::kTagSecondStory)->isEnabled());
    page.onFirstStory();
    EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest, 102);
    EXPECT_TRUE(GameManager::sharedGameManager().loadIntoStory);

    // Slot 200 must not open the second part for character 3, whose own slot is 202.
    GameDataUtil::saveEventData(Value::makeDictionary(), 200);   // another route's
    EXPECT_FALSE(storyButton(open(3), CharaInfoScene::kTagSecondStory)->isEnabled());

    // The file exists but does not parse, so a check for its presence alone would wrongly enable
    // the button.
    std::ofstream(GameDataUtil::getSaveDataPath(202)) << "<plist><dict><key>broken";
    EXPECT_FALSE(storyButton(open(3), CharaInfoScene::kTagSecondStory)->isEnabled()) << "a damaged slot";

    GameDataUtil::saveEventData(Value::makeDictionary(), 202);
    // The page is opened anew after every change to a slot, and the valid save has replaced the
    // damaged file.
    CharaInfoScene& saved = open(3);
    ASSERT_TRUE(storyButton(saved, CharaInfoScene::kTagSecondStory)->isEnabled());
    desktop().requests.clear();
    saved.onSecondStory();
    EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest, 202);
    EXPECT_EQ(requestsLike("effect "), std::vector<std::string>{"effect 0"});
}

TEST_F(CharaInfoTest, LeavingStopsTheVoiceAndAfterAStoryBackGoesToTheTitle)
{
    for (bool nextStory : {false, true}) {
        SCOPED_TRACE(nextStory);
        // Starts the host again for each round, so the second does not build on the first one's.
        startHost({});
        CharaInfoScene& page = open(2, nextStory);
        ASSERT_TRUE(GameManager::sharedGameManager().isMusicPlaying(3));
        page.onBack();
        frames(40);
        // Compares two truths: the request must be -2 after a story and must not be -2 otherwise.
        EXPECT_EQ(GameManager::sharedGameManager().nextSceneRequest == -2, nextStory);
        if (!nextStory) {
            EXPECT_FALSE(dynamic_cast<CharaInfoScene*>(runningLayer()));
            EXPECT_FALSE(GameManager::sharedGameManager().isMusicPlaying(3));
        }
    }
}

TEST_F(CharaInfoTest, MissingFilesAreLoggedAndThePageStillWorks)
{
    // The host is started without these files: the first voice of character 4, pictures and the
    // list of cast names.
    startHost({"voice/0041171.sg", "in/start/caracter_seiryu.pg", "in/start/cara_seiryu.pg", "other/cast_names.tg"});
    CharaInfoScene& page = open(4);
    EXPECT_EQ(logCount("[Error] -- Voice Get From File Failed voice/0041171.sg"), 1);
    // The missing voice is logged and not requested; the second one, which is there, still plays
    // when tapped.
    EXPECT_TRUE(voiceRequests().empty());
    EXPECT_EQ(logCount("other/cast_names.tg could not be read"), 1);
    panel(page).voiceToggle(2)->activate();
    EXPECT_EQ(voiceRequests(), std::vector<std::string>{"sound 3 voice/0041644.sg"});
    page.onRight();
    frames(14);
    // Stepping on must also work from a page whose pictures could not be loaded.
    EXPECT_EQ(page.getCharacterType(), 5);
}

} // namespace
