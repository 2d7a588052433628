// The director draws only what changed, or nothing; what is on screen must still be, pixel for
// pixel, what a full redraw of the same frame gives. A scripted story (a line revealed, the end
// marker pulsing, a figure entering and blinking, particles, a transition through black) runs
// frame by frame; after each frame the running scene is also drawn whole into a render texture of
// the screen's size (one pixel per point, as the screen here) and the two are compared.
#include "support/StoryTestSupport.hpp"

#include "engine/base/Random.hpp"
#include "engine/render/RedrawTracker.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "stage/EventCharacterNode.hpp"
#include "stage/EventNovelNode.hpp"

#include <algorithm>

using namespace engine;

namespace {

class PartialRedraw : public storytest::StoryTest {};

} // namespace

TEST_F(PartialRedraw, EveryFrameOnScreenIsWhatAFullRedrawDraws)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><背景>3</背景><話者>-1</話者>朝の光が、ゆっくりと門を照らしていく。■
<顔表示 効果="遅オーバーラップ">10001</顔表示><話者>1</話者>よく来たな。<改行/>待っていたぞ。■
<背景 効果="ブラック">2</背景><話者>-1</話者>静かな部屋に戻った。■
</サブイベント>)");
    Random::shared().seed(7);
    start();
    Director& director = Director::shared();
    Renderer& renderer = Renderer::shared();
    auto reference = RenderTexture::create(480, 270);
    ASSERT_TRUE(reference);

    int partialFrames = 0, skippedFrames = 0, fullFrames = 0, mismatches = 0;
    const std::uint64_t presentedBefore = director.getPresentedFrames();
    for (int frame = 0; frame < 720; ++frame) {
        // A tap every four seconds: the first ends a reveal or moves on, the marker pulses between.
        if (frame % 240 == 200) {
            desktop().touchBegan(240, 200);
            desktop().touchEnded(240, 200);
        }
        const std::uint64_t presented = director.getPresentedFrames();
        frames(1);
        if (director.getPresentedFrames() == presented) ++skippedFrames;
        else if (renderer.lastFrameReport().full) ++fullFrames;
        else ++partialFrames;

        // The reference is drawn outside the director: it must not count as a change of the picture.
        const bool changesNoted = RedrawTracker::hasChanges();
        reference->beginWithClear(0, 0, 0, 1);
        reference->visitNode(director.getRunningScene());
        reference->end();
        auto whole = reference->newImage();
        if (!changesNoted) RedrawTracker::clearChanges();
        ASSERT_TRUE(whole);

        const enginetest::Grab shown = grab();
        ASSERT_EQ(shown.width, whole->width());
        int wrong = 0;
        for (int y = 0; y < shown.height; ++y) {
            for (int x = 0; x < shown.width; ++x) {
                const std::uint8_t* want = &whole->pixels()[(std::size_t(y) * whole->width() + x) * 4];
                const Color4B got = shown.at(x, y);
                if (got.r != want[0] || got.g != want[1] || got.b != want[2]) ++wrong;
            }
        }
        if (wrong && ++mismatches <= 3) ADD_FAILURE() << "frame " << frame << ": " << wrong << " pixels differ";
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(shownText(), "静かな部屋に戻った") << "the script ran to its last line";
    // Every way of drawing a frame was taken.
    EXPECT_GT(partialFrames, 100);
    EXPECT_GT(fullFrames, 0);
    EXPECT_GT(director.getPresentedFrames() - presentedBefore, 0u);
    RecordProperty("partial", partialFrames);
    RecordProperty("skipped", skippedFrames);
}

// A line waiting for its tap is a still screen but for the end marker's pulse: over two seconds
// the marker still dims to half and comes back, yet only a few frames a second are drawn.
TEST_F(PartialRedraw, AWaitingLineDrawsOnlyThePulsesSteps)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><背景>2</背景><話者>-1</話者>都の朝は、静かに明ける。■</サブイベント>)");
    EventScene& story = start();
    ASSERT_TRUE(runUntil([&] { return story.getNovelNode() && story.getNovelNode()->getEndMarker()->isVisible(); }));
    frames(30);
    Director& director = Director::shared();
    const engine::Sprite* marker = story.getNovelNode()->getEndMarker();
    const std::uint64_t presentedBefore = director.getPresentedFrames();
    int dimmest = 255, brightest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        frames(1);
        dimmest = std::min<int>(dimmest, marker->getOpacity());
        brightest = std::max<int>(brightest, marker->getOpacity());
    }
    EXPECT_EQ(dimmest, 128);
    EXPECT_EQ(brightest, 255);
    const std::uint64_t presented = director.getPresentedFrames() - presentedBefore;
    EXPECT_GE(presented, 10u);
    EXPECT_LE(presented, 13u) << "a waiting line is drawn in the pulse's steps, not every frame";
}
