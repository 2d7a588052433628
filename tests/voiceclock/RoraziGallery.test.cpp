// The voice clock gallery: its picture list (and what a broken one gives), the grid's rows and
// columns, and the viewer: swipes with the wrap-around, the swipe and tap bounds, the header that
// closes itself, touch off during every motion, and back to the grid.
#include "VoiceClockScreenTest.hpp"

#include "engine/menu/MenuItem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/TransitionFade.hpp"
#include "voiceclock/RoraziAssets.hpp"
#include "voiceclock/RoraziGalleryList.hpp"
#include "voiceclock/RoraziGalleryScreen.hpp"
#include "voiceclock/RoraziGallerySlideScreen.hpp"
#include "voiceclock/RoraziGalleryTableViewCell.hpp"
#include "voiceclock/RoraziUtils.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using Base = RoraziBaseScreen;
using Slide = RoraziGallerySlideScreen;

// A bad entry costs only itself and leaves one line in the problems, while a text that is no list
// at all gives no entries and a single problem.
TEST(RoraziGalleryList, KeepsWellFormedEntriesInOrderAndSkipsTheRestSayingWhy)
{
    // Twelve entries, of which the first and the last are good. Among the others are numbers of
    // the wrong type or range, a missing field, and file names with a slash of either kind, which
    // would point out of the gallery folder.
    const RoraziGalleryList list = RoraziGalleryList::parse(R"([
        {"charaId": 1, "fileName": "b.pg"},
        "a text",
        {"charaId": "1", "fileName": "c.pg"},
        {"charaId": 1.5, "fileName": "c.pg"},
        {"charaId": 1, "fileName": 3},
        {"fileName": "d.pg"},
        {"charaId": 7, "fileName": "e.pg"},
        {"charaId": -1, "fileName": "e.pg"},
        {"charaId": 2, "fileName": "sub/f.pg"},
        {"charaId": 2, "fileName": "..\\f.pg"},
        {"charaId": 2, "fileName": ""},
        {"charaId": 0, "fileName": "a.pg"}
    ])");
    ASSERT_EQ(list.entries.size(), 2u);
    // The order is that of the text: character 1 stays before character 0.
    EXPECT_EQ(list.entries[0].characterIndex, 1);
    EXPECT_EQ(list.entries[0].fileName, "b.pg");
    EXPECT_EQ(list.entries[1].characterIndex, 0);
    EXPECT_EQ(list.problems.size(), 10u);
    EXPECT_EQ(list.problems[0], "entry 1: not an object, skipped");
    // Entries are numbered from 0 and good ones leave no problem. Entry 0 is good, so problem 5
    // belongs to entry 6.
    EXPECT_EQ(list.problems[5], "entry 6: \"charaId\" 7 is no character 0 to 6, skipped");

    // An empty text, a broken one, and an object where a list is expected.
    for (const char* whole : {"", "{not json", R"({"charaId": 0, "fileName": "a.pg"})"}) {
        const RoraziGalleryList broken = RoraziGalleryList::parse(whole);
        EXPECT_TRUE(broken.entries.empty()) << whole;
        EXPECT_EQ(broken.problems.size(), 1u) << whole;
    }
}

namespace {
// Works on a picture list and pictures written for each test, so a test can replace the list with
// a broken one. Grid and viewer are opened directly by character, without the screens that lead to
// them.
class GalleryTest : public voiceclocktest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        // Seven pictures of 朱雀公 (a 720 × 1280 picture, small thumbnails), one of 白虎公.
        std::string list = "[";
        for (int n = 0; n < 7; ++n) {
            const std::string name = "p" + std::to_string(n) + ".png";
            writePicture("crono/gallery/" + name, 72, 128, {static_cast<std::uint8_t>(30 * n), 0, 0, 255});
            writePicture("crono/gallery/thumbnail/" + name, 32, 57, {0, 0, 200, 255});
            list += R"({"charaId": 0, "fileName": ")" + name + "\"},";
        }
        // Each entry of the loop ends with a comma, so this last one has to close the list without
        // one.
        list += R"({"charaId": 1, "fileName": "p0.png"}])";
        writeText("crono/gallery/rorazi_gallary_list.json", list);
    }
    RoraziGalleryScreen* openGrid(int character)
    {
        start(Base::makeScene(Base::kKindGallery, character).get());
        return screen<RoraziGalleryScreen>();
    }
    Slide* openViewer(int character, int picture)
    {
        start(Slide::scene(character, picture).get());
        return screen<Slide>();
    }
    // A touch from `from` to `to` (design points), then the 0.1 s motion.
    void stroke(Vec2 from, Vec2 to, int after = 8)
    {
        down(from);
        up(to);
        frames(after);
    }
    // Centred on the screen: 100 goes from x = 85 to x = 185, a swipe to the right, and a negative
    // value goes left.
    void swipe(float dx) { stroke({135 - dx / 2, 240}, {135 + dx / 2, 240}); }
    // Asks the viewer for the tag in use, because two pictures take turns, and names the picture
    // by its cache key, which is its path.
    static std::string pictureShown(Slide* viewer)
    {
        auto* picture = dynamic_cast<Sprite*>(viewer->getChildByTag(viewer->getPictureTag()));
        return picture && picture->getTexture() ? TextureCache::shared().keyForTexture(picture->getTexture()) : "";
    }
    // The button sits in a menu inside the header bar, hence the search through the bar's
    // children. Null also while the header is closed.
    static MenuItem* backButton(Slide* viewer)
    {
        Node* bar = viewer->getChildByTag(Slide::kTagHeader);
        if (!bar) return nullptr;
        for (const auto& child : bar->getChildren())
            if (auto* back = dynamic_cast<MenuItem*>(child->getChildByTag(Slide::kTagBackButton))) return back;
        return nullptr;
    }
    int soundsOf(int number) const
    {
        return static_cast<int>(std::count(timeline.begin(), timeline.end(), "sound " + std::to_string(number)));
    }
};
} // namespace

TEST_F(GalleryTest, TheListGivesEachCharactersPicturesOrNoneWhenItIsMissingOrBroken)
{
    const auto full = RoraziUtils::getGallaryImg(0, true);
    ASSERT_EQ(full.size(), 7u);
    EXPECT_EQ(full[3], "crono/gallery/p3.png");
    // The same entry gives a path in the thumbnail folder when the full picture is not asked for.
    EXPECT_EQ(RoraziUtils::getGallaryImg(0, false)[3], "crono/gallery/thumbnail/p3.png");
    EXPECT_EQ(RoraziUtils::getGallaryImg(1, true).size(), 1u);
    EXPECT_TRUE(RoraziUtils::getGallaryImg(6, true).empty());

    for (const char* broken : {"not json", R"({"charaId": 0})", R"([{"charaId": "0", "fileName": "p0.png"}])"}) {
        writeText("crono/gallery/rorazi_gallary_list.json", broken);
        // The list was read successfully above, so an empty result shows that each call reads the
        // file anew.
        EXPECT_TRUE(RoraziUtils::getGallaryImg(0, true).empty()) << broken;
        EXPECT_TRUE(log.has("crono/gallery/rorazi_gallary_list.json")) << broken;
        // The grid is empty and the screen still works.
        RoraziGalleryScreen* grid = openGrid(0);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->getTable()->getCellsInView().size(), 0u);
    }
}

// Reads the built content and not the scratch pack, so it needs no fixture.
TEST(RoraziGalleryDemo, SevenPicturesForOneCharacterNoneForOneAndEveryFileThere)
{
    const std::string content = std::string(MIRAV_CONTENT_DIR) + "/";
    std::ifstream in(content + RoraziAssets::galleryList());
    ASSERT_TRUE(in) << RoraziAssets::galleryList();
    const RoraziGalleryList list =
        RoraziGalleryList::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_TRUE(list.problems.empty());
    int pictures[RoraziUtils::kCharacterCount] = {};
    for (const RoraziGalleryEntry& entry : list.entries) {
        // The index needs no bounds check, as the parser drops entries whose character lies
        // outside 0 to 6.
        ++pictures[entry.characterIndex];
        EXPECT_TRUE(std::filesystem::exists(content + RoraziAssets::galleryPicture(entry.fileName))) << entry.fileName;
        EXPECT_TRUE(std::filesystem::exists(content + RoraziAssets::galleryThumbnail(entry.fileName))) << entry.fileName;
    }
    EXPECT_EQ(pictures[0], 7);
    // Exactly one character without pictures, so the demo also shows an empty gallery.
    EXPECT_EQ(std::count(std::begin(pictures), std::end(pictures), 0), 1);
    for (int count : pictures) EXPECT_LE(count, 7);
}

TEST_F(GalleryTest, SevenPicturesGiveThreeRowsAndOnlyTheColumnsWithAPictureOpen)
{
    RoraziGalleryScreen* grid = openGrid(0);
    ASSERT_NE(grid, nullptr);
    RoraziGalleryTableView* table = grid->getTable();
    EXPECT_EQ(grid->getChildByTag(RoraziGalleryScreen::kTagTable), table);
    EXPECT_EQ(table->getViewSize().width, 270);
    // Seven pictures in rows of three make 3 + 3 + 1.
    EXPECT_EQ(grid->numberOfCellsInTableView(table), 3u);
    EXPECT_TRUE(table->isTouchEnabled());

    table->setContentOffset(Vec2(0, 0));   // the last row in view
    auto* last = dynamic_cast<RoraziGalleryTableViewCell*>(table->cellAtIndex(2));
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->getPicture(0), nullptr);
    EXPECT_EQ(last->getPicture(1), nullptr);
    EXPECT_EQ(last->getPicture(2), nullptr);

    // Columns 1 and 2 of the last row, and the gap between two columns: nothing happens.
    for (float x : {135.0f, 222.5f, 90.0f}) {
        // The points are given in the row's own coordinates: 135 and 222.5 are the middles of the
        // two empty columns, and 90 lies between the first column's end at 87.5 and the next one's
        // start at 95.
        const Vec2 point = last->convertToWorldSpace({x, 71});
        tap(point);
        frames(1);
        EXPECT_EQ(screen<RoraziGalleryScreen>(), grid) << x;
        EXPECT_TRUE(table->isTouchEnabled()) << x;
    }
    EXPECT_EQ(soundsOf(0), 0);

    tap(last->convertToWorldSpace({47.5f, 71}));
    EXPECT_EQ(soundsOf(0), 1);
    // The table goes deaf in the same call, before any frame, so a second tap cannot open another
    // viewer during the fade.
    EXPECT_FALSE(table->isTouchEnabled());
    frames(1);
    auto* fade = dynamic_cast<TransitionFade*>(Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    EXPECT_EQ(fade->getFadeColor(), Color3B::white());
    // The fade of 0.5 s takes 30 frames.
    frames(32);
    Slide* viewer = screen<Slide>();
    ASSERT_NE(viewer, nullptr);
    // Row 2, column 0: 2 × 3 + 0 = 6, the last of the seven.
    EXPECT_EQ(viewer->getPictureIndex(), 6);
}

TEST_F(GalleryTest, ColumnBordersIncludeTheirUpperEnd)
{
    // A column is 80 points wide and the next starts 87.5 further on: 7.5 to 87.5, 95 to 175,
    // 182.5 to 262.5. The lower end is excluded, so 95 gives -1 and 95.1 gives column 1; margins
    // and gaps also give -1.
    const struct {
        float x;
        int column;
    } cases[] = {{7.5f, -1}, {7.6f, 0}, {87.5f, 0}, {88, -1}, {90, -1}, {95, -1}, {95.1f, 1},
                 {175, 1},   {182.5f, -1}, {182.6f, 2}, {262.5f, 2}, {263, -1}};
    for (const auto& c : cases) EXPECT_EQ(RoraziGalleryScreen::columnAt(c.x), c.column) << c.x;
}

TEST_F(GalleryTest, TheViewerStartsCentredAndDropsUnusedTextures)
{
    // Loaded without anything that shows it, so it is unused when the viewer opens and has to be
    // gone afterwards.
    TextureCache::shared().addImage("crono/gallery/thumbnail/p5.png");
    ASSERT_TRUE(cached("crono/gallery/thumbnail/p5.png"));
    Slide* viewer = openViewer(0, 2);
    ASSERT_NE(viewer, nullptr);
    EXPECT_FALSE(cached("crono/gallery/thumbnail/p5.png"));
    EXPECT_TRUE(log.has("RoraziGallerySlideScreen( charaId:0 index:2 )"));
    Node* picture = viewer->getChildByTag(Slide::kTagPictureA);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getScale(), 0.375f);
    EXPECT_FLOAT_EQ(picture->getPositionX(), 135);
    EXPECT_FLOAT_EQ(picture->getPositionY(), 240);
    EXPECT_EQ(pictureShown(viewer), "crono/gallery/p2.png");
}

TEST_F(GalleryTest, SwipesWrapAroundAndAlternateThePictureTags)
{
    Slide* viewer = openViewer(0, 0);
    swipe(100);   // right: the previous picture, the last after the first
    EXPECT_EQ(viewer->getPictureIndex(), 6);
    // The new picture takes the tag that is free, so that both can be on the screen during the
    // motion and the old one can still be found and removed.
    EXPECT_EQ(viewer->getPictureTag(), Slide::kTagPictureB);
    EXPECT_EQ(viewer->getChildByTag(Slide::kTagPictureA), nullptr) << "the old picture is gone";
    EXPECT_EQ(pictureShown(viewer), "crono/gallery/p6.png");
    swipe(-100);  // left: the next, the first after the last
    EXPECT_EQ(viewer->getPictureIndex(), 0);
    EXPECT_EQ(viewer->getPictureTag(), Slide::kTagPictureA);
    EXPECT_EQ(pictureShown(viewer), "crono/gallery/p0.png");
    EXPECT_EQ(soundsOf(6), 2);
}

TEST_F(GalleryTest, OnlyMoreThanFiftyPointsSwipesAndOnlyUnderTenTaps)
{
    // Each row starts at picture 3. More than 50 points to the right goes back to 2, to the left
    // on to 4. From 10 to 50 the stroke is neither swipe nor tap, and a vertical one of 30 does
    // nothing either.
    const struct {
        Vec2 move;
        int index;
        bool header;
    } cases[] = {{{51, 0}, 2, false}, {{50, 0}, 3, false}, {{-51, 0}, 4, false}, {{-50, 0}, 3, false},
                 {{30, 0}, 3, false}, {{0, 30}, 3, false}, {{9, -9}, 3, true}, {{10, 0}, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
        // A new viewer for each row, so that neither the picture nor an open header carries over.
        Slide* viewer = openViewer(0, 3);
        stroke({135, 240}, Vec2(135, 240) + c.move);
        EXPECT_EQ(viewer->getPictureIndex(), c.index);
        EXPECT_EQ(viewer->isHeaderOpen(), c.header);
        EXPECT_EQ(viewer->getChildByTag(Slide::kTagHeader) != nullptr, c.header);
    }
}

TEST_F(GalleryTest, TheHeaderOpensOnATapAndClosesOnATapAfterFiveSecondsOrOnASwipe)
{
    Slide* viewer = openViewer(0, 0);
    stroke({135, 240}, {135, 240});
    EXPECT_EQ(soundsOf(5), 1);
    ASSERT_TRUE(viewer->isHeaderOpen());
    Node* bar = viewer->getChildByTag(Slide::kTagHeader);
    ASSERT_NE(bar, nullptr);
    // The bar is shown at scale 0.5 and placed by its middle, so half its shown height puts its
    // upper edge on the top of the screen at 480.
    const float half = bar->getContentSize().height * 0.5f / 2;
    EXPECT_FLOAT_EQ(bar->getPositionY(), 480 - half) << "below the top edge after the motion";
    EXPECT_NE(backButton(viewer), nullptr);

    stroke({135, 240}, {135, 240});
    EXPECT_EQ(soundsOf(3), 1);
    EXPECT_FALSE(viewer->isHeaderOpen());
    EXPECT_EQ(viewer->getChildByTag(Slide::kTagHeader), nullptr);

    // Left open, it closes itself five seconds later.
    stroke({135, 240}, {135, 240});
    // With the 8 frames of the tap this makes 298, just under the 300 frames of five seconds. The
    // next 12 go past the limit.
    frames(290);
    EXPECT_TRUE(viewer->isHeaderOpen());
    frames(12);
    EXPECT_FALSE(viewer->isHeaderOpen());
    // The closing motion turns touch off, and it has to be on again even when no finger started
    // the motion.
    EXPECT_TRUE(viewer->isTouchEnabled());

    // A swipe closes it at once.
    stroke({135, 240}, {135, 240});
    ASSERT_TRUE(viewer->isHeaderOpen());
    // One stroke does both: the header closes and the picture changes.
    swipe(-100);
    EXPECT_FALSE(viewer->isHeaderOpen());
    EXPECT_EQ(viewer->getPictureIndex(), 1);
    EXPECT_EQ(viewer->getChildByTag(Slide::kTagHeader), nullptr);
}

TEST_F(GalleryTest, TouchesDuringAMotionAreNotReceived)
{
    Slide* viewer = openViewer(0, 0);
    // No frame runs after lifting, so the motion has only just begun when the touch state is
    // checked.
    down({60, 240});
    up({200, 240});
    EXPECT_FALSE(viewer->isTouchEnabled());
    stroke({200, 240}, {60, 240}, 1);   // during the 0.1 s motion
    frames(8);
    // From picture 0 the first stroke wraps to 6. Had the second, to the left, counted as well,
    // the index would be back at 0.
    EXPECT_EQ(viewer->getPictureIndex(), 6);
    EXPECT_TRUE(viewer->isTouchEnabled());
}

TEST_F(GalleryTest, AChangeThatStartsBeforeTheLastEndedKeepsTheIndex)
{
    Slide* viewer = openViewer(0, 3);
    // Called directly, because the touch lock keeps a finger from ever starting a second change
    // this early.
    viewer->forwardSlide();
    viewer->forwardSlide();   // the picture before still moves: no new one, the index stays
    EXPECT_EQ(viewer->getPictureIndex(), 4);
    frames(8);
    EXPECT_EQ(pictureShown(viewer), "crono/gallery/p4.png");
    // The refused change must not leave the viewer stuck: once the motion has ended, the next
    // change works as usual.
    viewer->backSlide();
    frames(8);
    EXPECT_EQ(viewer->getPictureIndex(), 3);
    EXPECT_EQ(pictureShown(viewer), "crono/gallery/p3.png");
}

TEST_F(GalleryTest, OnePictureSwipesToItselfAndAMissingOneShowsAnEmptyPicture)
{
    // With one picture, both the previous and the next wrap to index 0, and the same picture
    // replaces itself.
    Slide* viewer = openViewer(1, 0);
    swipe(100);
    EXPECT_EQ(viewer->getPictureIndex(), 0);
    EXPECT_EQ(pictureShown(viewer), "crono/gallery/p0.png");
    swipe(-100);
    EXPECT_EQ(pictureShown(viewer), "crono/gallery/p0.png");

    // Names a file that does not exist, so the entry is valid and only its picture fails.
    writeText("crono/gallery/rorazi_gallary_list.json", R"([{"charaId": 2, "fileName": "gone.png"}])");
    Slide* empty = openViewer(2, 0);
    ASSERT_NE(empty, nullptr);
    // The node is made even without a texture, so the viewer still has its current picture under
    // the expected tag.
    EXPECT_NE(empty->getChildByTag(Slide::kTagPictureA), nullptr);
    EXPECT_TRUE(log.has("crono/gallery/gone.png"));
    RoraziGalleryScreen* grid = openGrid(2);
    ASSERT_NE(grid, nullptr);
    // Rows are counted from the list and not from the files that could be loaded.
    EXPECT_EQ(grid->getTable()->getCellsInView().size(), 1u) << "the row is there, its thumbnail left out";
}

TEST_F(GalleryTest, BackFadesThroughWhiteToTheGridOfTheCharacter)
{
    Slide* viewer = openViewer(0, 4);
    // The back button is part of the header, so a tap has to open that first.
    stroke({135, 240}, {135, 240});
    MenuItem* back = backButton(viewer);
    ASSERT_NE(back, nullptr);
    // Aims 20 points right of and above the button's position, in the coordinates of its menu,
    // which lands the touch on the button.
    tap(back->getParent()->convertToWorldSpace(back->getPosition() + Vec2(20, 20)));
    EXPECT_FALSE(back->isEnabled());
    EXPECT_EQ(soundsOf(3), 1);
    frames(1);
    auto* fade = dynamic_cast<TransitionFade*>(Director::shared().getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);
    frames(32);
    RoraziGalleryScreen* grid = screen<RoraziGalleryScreen>();
    ASSERT_NE(grid, nullptr);
    // The viewer hands its character on, so the user returns to the grid the picture came from.
    EXPECT_EQ(grid->getCharacterIndex(), 0);
}
