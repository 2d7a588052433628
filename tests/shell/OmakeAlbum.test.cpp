// The extras menu and the picture album, stepped frame by frame over the demo content: the bonus
// announcements, the character select's counts and locks, the grid's cells, the viewer's list,
// voices, touches and slideshow timing.
#include "ShellTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/menu/Menu.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/text/LabelBMFont.hpp"
#include "shell/AlbumVoices.hpp"
#include "shell/OmakeCharaSelectScene.hpp"
#include "shell/OmakeMenuScene.hpp"
#include "shell/OmakeSlideshowScene.hpp"
#include "shell/OmakeStillLabel.hpp"
#include "shell/OmakeStillPlayScene.hpp"
#include "shell/OmakeStillScene.hpp"
#include "stage/EventBoxNode.hpp"
#include "stage/EventStillNode.hpp"
#include "ui/VNMenuItemImage.hpp"

#include <fstream>
#include <sstream>

using namespace engine;

namespace {

void setFlag(const std::string& path) { GameDataUtil::setSubstituteGameData(Value("1"), path); }
void seeEvent(int row) { setFlag("想い出.イベント鑑賞済フラグ[" + std::to_string(row) + "]"); }
// The memory events of each bonus rule (dinedata: 想い出イベント鑑賞済・… = イベント鑑賞済フラグ[row]).
const std::vector<std::vector<int>> kRuleEvents = {{0, 1, 2, 3}, {4}, {5}, {6}, {7}, {8}, {9}, {10}};
constexpr int kFirstBonusStill = 170;
const std::string kLocked = "?\?/?\?";   // escaped: not a trigraph

class OmakeAlbumTest : public shelltest::ShellTest {
protected:
    // A plain scene below (the main menu's place), `scene` pushed over it.
    Node* open(const RefPtr<Scene>& scene)
    {
        auto below = Scene::create();
        below->addChild(Layer::create().get());
        run(below);
        EXPECT_TRUE(scene);
        if (!scene) return nullptr;
        Director::shared().pushScene(scene.get());
        frames(2);
        return runningLayer();
    }
    // A new player again (the files too), optionally having played a while.
    void newPlayer() { GameDataUtil::removeAllData(); }
    void playedAWhile()
    {
        for (int still : {0, 8, 9, 1, 6, 10, 4, 5}) GameDataUtil::setAlbumFlg(still, 1);
        for (int event : {0, 1, 2, 4, 5}) seeEvent(event);
    }
    static EventBoxNode* box(Node* menu) { return dynamic_cast<EventBoxNode*>(menu->getChildByTag(OmakeMenuScene::kTagBox)); }
    static std::string boxText(Node* menu) { return box(menu) ? box(menu)->getLabel()->getString() : ""; }
    static bool menuShown(Node* menu)
    {
        return menu->getChildByTag(OmakeMenuScene::kTagMenu)->isVisible() &&
               menu->getChildByTag(NavigationScene::kTagBackMenu)->isVisible();
    }
    static std::string labelText(Node* node) { return node ? static_cast<LabelBMFont*>(node)->getString() : "?"; }
    Texture2D* texture(const char* path) { return TextureCache::shared().textureForKey(path); }
};

TEST_F(OmakeAlbumTest, EachBonusRuleAloneOpensItsStillShowsItsMessageAndSavesTheFlag)
{
    const auto& rules = OmakeMenuScene::bonusRules();
    for (int rule = 0; rule < OmakeMenuScene::kBonusRuleCount; ++rule) {
        SCOPED_TRACE(rule + 1);
        newPlayer();
        // All but one of rule 1's events do not make it due.
        for (std::size_t e = 0; e + (rule == 0 ? 1 : 0) < kRuleEvents[rule].size(); ++e) seeEvent(kRuleEvents[rule][e]);
        if (rule == 0) {
            Node* menu = open(OmakeMenuScene::scene());
            EXPECT_FALSE(box(menu));
            EXPECT_TRUE(menuShown(menu));
            seeEvent(kRuleEvents[0].back());
        }
        Node* menu = open(OmakeMenuScene::scene());
        ASSERT_TRUE(box(menu));
        EXPECT_EQ(boxText(menu), rules[rule].message);
        EXPECT_FALSE(menuShown(menu));
        for (int still = kFirstBonusStill; still < kFirstBonusStill + 8; ++still)
            EXPECT_EQ(GameDataUtil::getAlbumFlg(still), still == kFirstBonusStill + rule) << still;
        std::ifstream file(writable() / "memorydata.plist");
        std::stringstream text;
        text << file.rdbuf();
        const std::string saved = text.str();
        const auto at = saved.find("<key>アルバム鑑賞済フラグ</key>");
        ASSERT_NE(at, std::string::npos);
        const auto flags = saved.find("<string>", at) + 8;
        EXPECT_EQ(saved[flags + kFirstBonusStill + rule], '1');
    }
}

TEST_F(OmakeAlbumTest, TwoBonusesDueAtOnceAreAnnouncedOneBoxAfterTheOtherThenTheMenuAndStayAfterARestart)
{
    seeEvent(4);
    seeEvent(5);
    Node* menu = open(OmakeMenuScene::scene());
    EXPECT_NE(boxText(menu).find("ちみっこ朱雀"), std::string::npos);
    EXPECT_FALSE(menuShown(menu));
    frames(15);   // faded in over 0.2 s
    EXPECT_EQ(box(menu)->getOpacity(), 255);

    tap({100, 40});
    Node* leaving = menu->getChildByTag(OmakeMenuScene::kTagLeavingBox);
    ASSERT_TRUE(leaving);
    EXPECT_FALSE(box(menu));
    tap({100, 40});   // a tap while it fades finds no box
    frames(4);
    EXPECT_GT(leaving->getOpacity(), 0);
    frames(10);
    EXPECT_FALSE(menu->getChildByTag(OmakeMenuScene::kTagLeavingBox));
    EXPECT_NE(boxText(menu).find("ちみっこ白虎"), std::string::npos);
    EXPECT_FALSE(menuShown(menu));

    tap({100, 40});
    frames(15);
    EXPECT_FALSE(box(menu));
    EXPECT_TRUE(menuShown(menu));

    startHost({});   // a restart reads the memory file back
    EXPECT_TRUE(GameDataUtil::getAlbumFlg(171));
    EXPECT_TRUE(GameDataUtil::getAlbumFlg(172));
    menu = open(OmakeMenuScene::scene());
    EXPECT_FALSE(box(menu));
    EXPECT_TRUE(menuShown(menu));
}

// Fault guarded: a rule whose still name did not resolve read album row 0 and opened still 0.
TEST_F(OmakeAlbumTest, ARuleWhoseStillNameDoesNotResolveIsSkippedWithALogLine)
{
    std::string definitions = *FileUtils::shared().readText("other/dinedata.tg");
    const std::string entry = "<data><fix>スチル・ちみっこ主人公</fix><string>170</string></data>";
    ASSERT_NE(definitions.find(entry), std::string::npos);
    definitions.erase(definitions.find(entry), entry.size());
    startHost({"other/dinedata.tg"});   // a copy of the content, where the edited file goes
    // Beside a table of the copy (a link to the built one); the removed file's place is free.
    const std::filesystem::path table = FileUtils::shared().fullPathForFilename("other/stilldata.tg");
    std::ofstream(table.parent_path() / "dinedata.tg") << definitions;
    ASSERT_TRUE(GameManager::sharedGameManager().getGameData().loadDefinitions("other/dinedata.tg"));

    for (int event : kRuleEvents[0]) seeEvent(event);
    Node* menu = open(OmakeMenuScene::scene());
    EXPECT_FALSE(box(menu));
    EXPECT_TRUE(menuShown(menu));
    EXPECT_FALSE(GameDataUtil::getAlbumFlg(0));
    EXPECT_EQ(logCount("bonus still 1: \"スチル・ちみっこ主人公\" names no album row, rule skipped"), 1);
}

// Fault guarded: a flag that could not be stored was found due again after every box, forever.
TEST_F(OmakeAlbumTest, ABonusWhoseFlagCannotBeStoredIsAnnouncedOnce)
{
    Value* flags = GameManager::sharedGameManager().getGameData("想い出")->find("アルバム鑑賞済フラグ");
    *flags = Value(flags->asString().substr(0, 100));
    seeEvent(4);
    Node* menu = open(OmakeMenuScene::scene());
    ASSERT_TRUE(box(menu));
    tap({100, 40});
    frames(20);
    EXPECT_FALSE(box(menu));
    EXPECT_TRUE(menuShown(menu));
    EXPECT_EQ(logCount("album flag 171 could not be stored"), 1);
}

TEST_F(OmakeAlbumTest, CharacterSelectCountsLocksAndTheSlideshowButton)
{
    struct Case {
        int type;
        bool played;
        std::vector<std::string> counts;   // buttons 1-8
        std::string header;
        bool slideshow;
    };
    const Case cases[] = {
        {kOmakeCharaSelectTypeStill, false, {"0/3", "0/2", "0/2", "0/2", "0/2", "0/2", kLocked, kLocked}, "収集数 0/13", false},
        // Still 7 has two of its three pictures, still 2 one of three: neither is complete.
        {kOmakeCharaSelectTypeStill, true, {"1/3", "1/2", "0/2", "0/2", "1/2", "1/2", kLocked, kLocked}, "収集数 4/13", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played);
        newPlayer();
        if (c.played) playedAWhile();
        Node* page = open(OmakeCharaSelectScene::scene(c.type));
        ASSERT_TRUE(page);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(labelText(page->getChildByTag(OmakeCharaSelectScene::kTagFirstCountLabel + i)), c.counts[i]) << i;
        EXPECT_EQ(labelText(page->getChildByTag(NavigationScene::kTagHeaderLabel)), c.header);
        EXPECT_EQ(page->getChildByTag(OmakeCharaSelectScene::kTagSlideShowMenu) != nullptr, c.slideshow);
        auto* houou = dynamic_cast<VNMenuItemImage*>(
            page->getChildByTag(OmakeCharaSelectScene::kTagCharaMenu)->getChildByTag(OmakeCharaSelectScene::kTagFirstChara + 6));
        ASSERT_TRUE(houou);
        EXPECT_FALSE(houou->isEnabled());
        EXPECT_EQ(static_cast<Sprite*>(houou->getNormalImage())->getTexture(), texture("in/omake/omake_houou03_off.pg"));
        tap({45 + 6 * 60, 160});   // the locked houou: nothing opens
        frames(30);
        EXPECT_EQ(runningLayer(), page);
    }

    // A seen still of the locked houou neither counts nor offers the slideshow.
    newPlayer();
    GameDataUtil::setAlbumFlg(13, 1);
    EXPECT_FALSE(open(OmakeCharaSelectScene::scene(kOmakeCharaSelectTypeStill))
                     ->getChildByTag(OmakeCharaSelectScene::kTagSlideShowMenu));

    // The replay's counts are seen events; an ending unlocks houou and its counts.
    newPlayer();
    playedAWhile();
    setFlag("想い出.エンディング鑑賞済フラグ[0]");
    auto* replay = dynamic_cast<OmakeCharaSelectScene*>(open(OmakeCharaSelectScene::scene(kOmakeCharaSelectTypeStory)));
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->getCountFlgs(1), 1);   // suzaku's love ending
    EXPECT_EQ(labelText(replay->getChildByTag(OmakeCharaSelectScene::kTagFirstCountLabel + 1)),
              "1/" + std::to_string(replay->getCountTotal(1)));
    EXPECT_NE(labelText(replay->getChildByTag(OmakeCharaSelectScene::kTagFirstCountLabel + 6)), kLocked);
    EXPECT_EQ(labelText(replay->getChildByTag(OmakeCharaSelectScene::kTagFirstCountLabel + 7)), kLocked);
    EXPECT_FALSE(replay->getChildByTag(OmakeCharaSelectScene::kTagSlideShowMenu));
}

TEST_F(OmakeAlbumTest, TheArrowsSkipLockedCharactersBothWays)
{
    using Nav = OmakeCharaNavigationScene;
    auto walk = [](int (*step)(int)) {
        std::vector<int> order{0};
        for (int c = step(0); c != 0 && order.size() < 10; c = step(c)) order.push_back(c);
        return order;
    };
    EXPECT_EQ(walk(&Nav::nextCharacter), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(walk(&Nav::previousCharacter), (std::vector<int>{0, 5, 4, 3, 2, 1}));
    setFlag("想い出.エンディング鑑賞済フラグ[0]");   // houou
    EXPECT_EQ(walk(&Nav::nextCharacter), (std::vector<int>{0, 1, 2, 3, 4, 5, 7}));
    EXPECT_EQ(walk(&Nav::previousCharacter), (std::vector<int>{0, 7, 5, 4, 3, 2, 1}));
    for (const char* ending : {"朱雀", "白虎", "玄武", "青龍", "麒麟", "鳳凰"})
        setFlag(std::string("エンディング鑑賞済・") + ending);
    ASSERT_TRUE(GameDataUtil::getEnableHakujaKyou());
    EXPECT_EQ(walk(&Nav::nextCharacter), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 6}));
    EXPECT_EQ(walk(&Nav::previousCharacter), (std::vector<int>{0, 6, 7, 5, 4, 3, 2, 1}));
}

TEST_F(OmakeAlbumTest, GridCellsShowSeenCountsFallBackToAnEarlierThumbnailAndOpenAtTheFirstSeenPicture)
{
    playedAWhile();
    auto* grid = dynamic_cast<OmakeStillScene*>(open(OmakeStillScene::scene(2)));
    ASSERT_TRUE(grid);
    VNCollectionView* view = grid->getCollectionView();
    // Byakko: still 2 unseen with its variation 10 seen, 11 unseen; the bonus still 172 unseen.
    VNCollectionViewCell* still2 = view->cellForRow(0);
    ASSERT_TRUE(still2 && still2->getSubTextLabel());
    EXPECT_EQ(still2->getSubTextLabel()->getString(), "1/3");
    EXPECT_EQ(still2->getImage()->getTexture(), texture("ms/ms_album_010.pg"));
    EXPECT_EQ(grid->getCompleteCount(), 0);
    EXPECT_EQ(view->cellForRow(1)->getImage()->getTexture(), texture(OmakeStillScene::kLockedCell));
    EXPECT_FALSE(view->cellForRow(1)->getSelectImage());

    // The common page: still 7's variation 9 has no thumbnail, so variation 8's shows.
    grid->onCharaPrev(nullptr);
    grid->onCharaPrev(nullptr);
    ASSERT_EQ(grid->getCharacterType(), 0);
    EXPECT_EQ(view->cellForRow(1)->getImage()->getTexture(), texture("ms/ms_album_008.pg"));
    EXPECT_EQ(view->cellForRow(1)->getSubTextLabel()->getString(), "2/3");
    EXPECT_EQ(grid->getCompleteCount(), 1);   // still 0

    // A locked cell never opens; a tap on still 7 opens at variation 8, a second one does nothing.
    grid->didSelectRowAtIndex(view, 2);
    EXPECT_EQ(grid->getOpeningIndex(), -1);
    grid->didSelectRowAtIndex(view, 1);
    EXPECT_EQ(grid->getOpeningIndex(), 1);
    grid->didSelectRowAtIndex(view, 0);
    EXPECT_EQ(grid->getOpeningIndex(), 1);
    frames(40);
    auto* viewer = dynamic_cast<OmakeStillPlayScene*>(runningLayer());
    ASSERT_TRUE(viewer);
    EXPECT_EQ(logCount("OmakeStillPlayScene::init() - END"), 1);
    std::vector<std::string> stills;
    for (const Value& entry : viewer->getAlbumList().arrayItems()) stills.push_back(entry.get("スチル").asString());
    EXPECT_EQ(stills, (std::vector<std::string>{"0", "8", "9"}));
    EXPECT_EQ(viewer->getAlbumIndex(), 1);
    EXPECT_EQ(requestsLike("effect"), std::vector<std::string>{"effect 0"});

    // A still with nothing seen has no start, though a later still's picture follows it.
    newPlayer();
    GameDataUtil::setAlbumFlg(170, 1);
    Value list = Value::makeArray();
    EXPECT_EQ(OmakeStillScene::addCharacterStillList(list, 0, 0), -1);
    EXPECT_EQ(list.size(), 1u);
}

TEST_F(OmakeAlbumTest, AlbumVoicesPickAmongAGroupTakeTheTableEntryOrNone)
{
    EXPECT_EQ(albumVoiceNumber(0, 0), 12372);
    EXPECT_EQ(albumVoiceNumber(21, 0), kInvalidAlbumVoiceNumber);
    EXPECT_EQ(albumVoiceNumber(195, 0), kInvalidAlbumVoiceNumber);
    for (std::uint32_t pick = 0; pick < 5; ++pick)
        EXPECT_EQ(albumVoiceNumber(193, pick), albumVoiceGroups[5].voices[pick]);
    EXPECT_EQ(albumVoiceNumber(173, 3), albumVoiceGroups[0].voices[1]);
    int voiced = 0;
    for (int v : albumVoiceTable) voiced += v != kInvalidAlbumVoiceNumber;
    EXPECT_EQ(voiced, 78);

    // An unset pick takes the group's first voice; a group with none falls back to the table.
    std::array<int, kLastAlbumVoiceTableStill + 1> table{};
    table.fill(kInvalidAlbumVoiceNumber);
    table[20] = 555;
    const std::array<AlbumVoiceGroup, 2> groups = {{{10, 2, {101, -1, -1, -1, -1}}, {20, 1, {-1, -1, -1, -1, -1}}}};
    EXPECT_EQ(albumVoiceNumber(10, 0, groups, table), 101);
    EXPECT_EQ(albumVoiceNumber(10, 1, groups, table), 101);
    EXPECT_EQ(albumVoiceNumber(20, 0, groups, table), 555);
    EXPECT_EQ(logCount("Error Rand INVALID_ALBUM_VOICE_NUM"), 2);
}

TEST_F(OmakeAlbumTest, TheViewerPlaysEachPicturesVoiceOnChannelThreeLogsMissingFilesAndStopsOnLeaving)
{
    startHost({"voice/0022379.sg", "still/bg_ev_004.pg"});   // still 7's voice, still 4's picture
    Value list = Value::makeArray();
    for (const char* still : {"0", "7", "4"}) {
        Value entry = Value::makeDictionary();
        entry.set("スチル", Value(still));
        entry.set("名前", Value("テスト"));
        list.push(entry);
    }
    auto* viewer = dynamic_cast<OmakeStillPlayScene*>(open(OmakeStillPlayScene::sceneWithAlbumList(list, 0, 0)));
    ASSERT_TRUE(viewer);
    EXPECT_EQ(requestsLike("sound 3"), std::vector<std::string>{"sound 3 voice/0012372.sg"});
    viewer->nextAlbum();   // still 7: its voice is missing
    EXPECT_EQ(logCount("[Error] -- Voice Get From File Failed voice/0022379.sg"), 1);
    viewer->nextAlbum();   // still 4: no voice, and its picture is missing: the caption only
    EXPECT_EQ(logCount("[Error] -- Still Get From File Failed still/bg_ev_004.pg"), 1);
    EXPECT_TRUE(viewer->getChildByTag(OmakeStillPlayScene::kTagCaption));
    viewer->nextAlbum();   // wraps to the first
    EXPECT_EQ(viewer->getAlbumIndex(), 0);
    viewer->prevAlbum();
    EXPECT_EQ(viewer->getAlbumIndex(), 2);
    EXPECT_EQ(requestsLike("sound 3").size(), 2u);
    viewer->prevAlbum();
    viewer->prevAlbum();   // still 0 again: its voice plays once more
    EXPECT_EQ(requestsLike("sound 3").size(), 3u);
    ASSERT_TRUE(GameManager::sharedGameManager().isMusicPlaying(3));
    viewer->onBack();
    frames(40);
    EXPECT_FALSE(GameManager::sharedGameManager().isMusicPlaying(3));
}

TEST_F(OmakeAlbumTest, AShortTouchTogglesTheNavigationAndALongerDragPansThePicture)
{
    Value list = Value::makeArray();
    Value tall = Value::makeDictionary();
    tall.set("スチル", Value("1"));   // twice as tall as the screen
    tall.set("名前", Value("朱雀門"));
    list.push(tall);
    auto* viewer = dynamic_cast<OmakeStillPlayScene*>(open(OmakeStillPlayScene::sceneWithAlbumList(list, 0, 0)));
    ASSERT_TRUE(viewer);
    Node* back = viewer->getChildByTag(NavigationScene::kTagBackMenu);
    Node* caption = viewer->getChildByTag(OmakeStillPlayScene::kTagCaption);
    EXPECT_FALSE(viewer->getChildByTag(NavigationScene::kTagArrowMenu));   // one picture: no arrows
    EXPECT_TRUE(viewer->isNavigationHidden());
    EXPECT_EQ(back->getOpacity(), 0);
    EXPECT_EQ(caption->getOpacity(), 0);

    tap({240, 135});
    frames(14);
    EXPECT_FALSE(viewer->isNavigationHidden());
    EXPECT_EQ(back->getOpacity(), 255);
    EXPECT_EQ(caption->getOpacity(), 255);

    SelectiveScroll* scroll = viewer->getScroll();
    const Vec2 top = scroll->getScrollLayer()->getPosition();
    EXPECT_EQ(top, Vec2(0, -270));   // the top of a 540-point picture
    desktop().touchBegan(240, 100);
    for (int step = 1; step <= 6; ++step) {
        frames(1);
        desktop().touchMoved(240, 100 + 10 * step);
    }
    frames(1);
    desktop().touchEnded(240, 160);
    frames(70);
    EXPECT_FALSE(viewer->isNavigationHidden());   // a drag is no tap
    EXPECT_NE(scroll->getScrollLayer()->getPosition(), top);

    // The caption's plate fits its text.
    auto* label = dynamic_cast<OmakeStillLabel*>(caption);
    ASSERT_TRUE(label);
    const float expected = (20 + label->getLabel()->getContentSize().width * 0.49f + 25) * 2.6666667f;
    EXPECT_NEAR(label->getPlate()->getContentSize().width, expected, 0.01f);
}

TEST_F(OmakeAlbumTest, TheSlideshowWaitsPansAtAConstantSpeedThenWaitsTheInterval)
{
    Value list = Value::makeArray();
    for (const char* still : {"7", "0"}) {   // twice as wide, then one that fits
        Value entry = Value::makeDictionary();
        entry.set("スチル", Value(still));
        entry.set("名前", Value("テスト"));
        list.push(entry);
    }
    auto* viewer = dynamic_cast<OmakeStillPlayScene*>(open(OmakeStillPlayScene::sceneWithAlbumList(list, 0, 2)));
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->getChildByTag(NavigationScene::kTagArrowMenu));
    Node* layer = viewer->getScroll()->getScrollLayer();
    EXPECT_EQ(logCount("set move next timer"), 1);
    frames(28);   // 0.5 s from the start of the run (two frames already passed)
    EXPECT_NEAR(layer->getPositionX(), 0, 0.01f);
    frames(30);   // half the pan: half the way
    EXPECT_NEAR(layer->getPositionX(), -240, 10);
    frames(32);
    EXPECT_EQ(layer->getPosition(), Vec2(-480, 0));
    EXPECT_EQ(viewer->getAlbumIndex(), 0);
    frames(120);   // the 2 s interval after the pan
    EXPECT_EQ(viewer->getAlbumIndex(), 1);
    EXPECT_EQ(logCount("set next timer"), 1);
    EXPECT_TRUE(requestsLike("sound 3").empty());   // a slideshow plays no voices
}

TEST_F(OmakeAlbumTest, ASlideshowOfOnePictureShowsItAgainEveryInterval)
{
    Value list = Value::makeArray();
    Value entry = Value::makeDictionary();
    entry.set("スチル", Value("0"));
    entry.set("名前", Value("鐘の鳴る朝"));
    list.push(entry);
    ASSERT_TRUE(open(OmakeStillPlayScene::sceneWithAlbumList(list, 0, 2)));
    frames(121 * 3);
    EXPECT_EQ(logCount("set next timer"), 4);
}

// Fault guarded: an empty list made the viewer read entry 0 of an empty array.
TEST_F(OmakeAlbumTest, NothingSeenOpensNoViewerAndNoSlideshow)
{
    EXPECT_FALSE(OmakeStillPlayScene::sceneWithAlbumList(Value::makeArray(), 0, 0));
    EXPECT_EQ(logCount("the picture list is empty, no viewer opens"), 1);
    EXPECT_EQ(OmakeSlideshowScene::slideshowList().size(), 0u);
    auto* slideshow = dynamic_cast<OmakeSlideshowScene*>(open(OmakeSlideshowScene::scene()));
    ASSERT_TRUE(slideshow);
    slideshow->playStillAll(5);
    frames(40);
    EXPECT_EQ(runningLayer(), slideshow);

    // Seen pictures in album order: the common, 1 … 5, then houou and hakuja once unlocked.
    playedAWhile();
    GameDataUtil::setAlbumFlg(13, 1);   // houou's, still locked
    std::vector<std::string> stills;
    const Value all = OmakeSlideshowScene::slideshowList();
    for (const Value& e : all.arrayItems()) stills.push_back(e.get("スチル").asString());
    EXPECT_EQ(stills, (std::vector<std::string>{"0", "8", "9", "1", "6", "10", "4", "5"}));
    setFlag("想い出.エンディング鑑賞済フラグ[0]");
    EXPECT_EQ(OmakeSlideshowScene::slideshowList().size(), 9u);
}

TEST_F(OmakeAlbumTest, AnAlbumRowWithoutAStillNumberIsALockedCellAndLeftOutOfTheViewer)
{
    playedAWhile();
    Value* album = GameManager::sharedGameManager().getGameData("アルバム");
    Value row = album->at(0);
    row.set("スチル", Value("なし"));
    *album->atOrNull(0) = row;
    auto* grid = dynamic_cast<OmakeStillScene*>(open(OmakeStillScene::scene(0)));
    ASSERT_TRUE(grid);
    VNCollectionView* view = grid->getCollectionView();
    EXPECT_FALSE(view->cellForRow(0)->getSelectImage());
    EXPECT_GE(logCount("has no still number: not shown"), 1);
    Value list = Value::makeArray();
    EXPECT_EQ(OmakeStillScene::addCharacterStillList(list, 0, 7), 0);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(OmakeAlbumTest, AMemoryFileThatDoesNotParseGivesANewPlayersExtras)
{
    std::ofstream(writable() / "memorydata.plist") << "<plist><dict><key>想い出";
    startHost({});
    Node* menu = open(OmakeMenuScene::scene());
    EXPECT_FALSE(box(menu));
    EXPECT_TRUE(menuShown(menu));
    Node* page = open(OmakeCharaSelectScene::scene(kOmakeCharaSelectTypeStill));
    ASSERT_TRUE(page);
    EXPECT_EQ(labelText(page->getChildByTag(NavigationScene::kTagHeaderLabel)), "収集数 0/13");
}

} // namespace
