// The talk screen's figure with a seeded random: its blink and mouth tables counted in frames,
// the voice's reports, missing pictures and what leaves the texture cache.
#include "VoiceClockScreenTest.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/resources/TextureCache.hpp"
#include "voiceclock/RoraziCharacterNode.hpp"

#include <gtest/gtest.h>

using namespace engine;
using voiceclocktest::ScreenTest;

namespace {
constexpr int kNormalFigure = 10000;   // "00010000", the demo's suzaku

// A state's runs: (state, frames it lasted), in order.
using Runs = std::vector<std::pair<int, int>>;
// Joins equal neighbours into one run. A state that followed itself would therefore show up as a
// single run of double length, which the length checks of the tests catch.
void addTick(Runs& runs, int state)
{
    if (runs.empty() || runs.back().first != state) runs.emplace_back(state, 0);
    ++runs.back().second;
}

// Puts a figure into a running scene and advances it frame by frame, comparing the states it
// reports with the textures its layers show.
class FigureTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        m_scene = Scene::create();
        start(m_scene.get());
    }
    // The returned pointer is not an owner: the figure lives as long as the scene holds it, so a
    // test that dismisses it and goes on reading needs a reference of its own.
    RoraziCharacterNode* showFigure(int waistUpId)
    {
        auto figure = RoraziCharacterNode::createWithWuId(waistUpId);
        m_scene->addChild(figure.get());
        figure->show(false);
        return figure.get();
    }
    // Null when the layer is absent, since a missing picture leaves its child out altogether.
    static Texture2D* shown(RoraziCharacterNode* figure, int tag)
    {
        auto* sprite = dynamic_cast<Sprite*>(figure->getChildByTag(tag));
        return sprite ? sprite->getTexture() : nullptr;
    }
    static Texture2D* texture(const std::string& path) { return TextureCache::shared().textureForKey(path); }

    RefPtr<Scene> m_scene;
};
} // namespace

TEST_F(FigureTest, EyesFollowTheBlinkTableOpenFor101To199TicksAndTwoTicksPerClosedPhase)
{
    RoraziCharacterNode* figure = showFigure(kNormalFigure);
    Runs runs;
    std::vector<int> openTicks;
    for (int frame = 0; frame < 3000; ++frame) {
        // Read before the frame advances, at tick 0 of each opening, so that every drawn length is
        // collected once.
        if (figure->getEyeState() == RoraziCharacterNode::kEyeOpen && figure->getEyeTicks() == 0)
            openTicks.push_back(figure->getEyeOpenTicks());
        frames(1);
        addTick(runs, figure->getEyeState());
        // From its second tick on, a state shows its own picture.
        if (figure->getEyeTicks() == 1) {
            // Several states share a picture: there are six eye states and only three pictures,
            // numbered 0 to 2.
            const int picture = RoraziCharacterNode::eyePictureOf(figure->getEyeState());
            EXPECT_EQ(shown(figure, RoraziCharacterNode::kEyeTag), texture(figure->eyePath(picture))) << frame;
        }
    }
    runs.pop_back();   // cut off by the end of the loop
    // Even the longest cycle is about 199 + 5 × 2 = 209 frames, so 3000 frames hold at least 14
    // blinks, well over the 40 runs asked for.
    ASSERT_GT(runs.size(), 40u);
    const int order[] = {5, 1, 2, 3, 4, 0};
    std::size_t opens = 0;
    // Starts at the second run, as each one is judged by the run before it.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        const auto [state, length] = runs[i];
        // Looks up the previous state and takes the one after it, the remainder closing the
        // circle: after 4 comes 0, and after 0 comes 5 again.
        const int expectedAfter = order[(std::find(std::begin(order), std::end(order), runs[i - 1].first) - order + 1) % 6];
        EXPECT_EQ(state, expectedAfter) << "run " << i;
        if (state == RoraziCharacterNode::kEyeOpen) {
            ++opens;
        } else {
            EXPECT_EQ(length, 2) << "closed phase " << state << " of run " << i;
        }
    }
    ASSERT_GE(openTicks.size(), 10u);
    for (int ticks : openTicks) {
        EXPECT_GE(ticks, 101);
        EXPECT_LE(ticks, 199);
    }
    // Shows that the length is drawn anew for each opening; one fixed value within the bounds
    // would pass the checks above.
    EXPECT_NE(*std::min_element(openTicks.begin(), openTicks.end()), *std::max_element(openTicks.begin(), openTicks.end()));
    EXPECT_GT(opens, 8u);
}

TEST_F(FigureTest, MouthHoldsEightTicksOnStateZeroAndThirteenOnTheOthersAndRestsAfterTheVoice)
{
    RoraziCharacterNode* figure = showFigure(kNormalFigure);
    frames(2);
    EXPECT_EQ(figure->getMouthState(), RoraziCharacterNode::kMouthRest);

    // The four reports of the voice channel, in the order a voice sends them.
    struct Report {
        // A pointer to the member function lets the table name which report to send.
        void (RoraziCharacterNode::*call)();
        int pending;
    } reports[] = {{&RoraziCharacterNode::soundStart, 5}, {&RoraziCharacterNode::voiceStart, 0},
                   {&RoraziCharacterNode::voiceEnd, 5}, {&RoraziCharacterNode::soundEnd, 4}};
    // No frame passes between the reports, so each one overwrites the pending state of the one
    // before. A report by itself does not change the shown mouth.
    for (const Report& report : reports) {
        (figure->*report.call)();
        EXPECT_TRUE(figure->isMouthPending());
        EXPECT_EQ(figure->getPendingMouthState(), report.pending);
    }
    // The frame is what takes over the pending state, here the 4 of the last report.
    frames(1);
    EXPECT_EQ(figure->getMouthState(), RoraziCharacterNode::kMouthRest) << "the last report wins";

    figure->voiceStart();
    Runs runs;
    // A shape lasts 13 ticks at most, so 400 frames give at least 30 runs.
    for (int frame = 0; frame < 400; ++frame) {
        frames(1);
        addTick(runs, figure->getMouthState());
        if (figure->getMouthTicks() == 1) {
            const int picture = RoraziCharacterNode::mouthPictureOf(figure->getMouthState());
            EXPECT_EQ(shown(figure, RoraziCharacterNode::kMouthTag), texture(figure->mouthPath(picture))) << frame;
        }
    }
    runs.pop_back();
    ASSERT_GT(runs.size(), 20u);
    EXPECT_EQ(runs.front().first, 0) << "a voice starts with state 0";
    for (const auto& [state, length] : runs) {
        ASSERT_GE(state, 0);
        ASSERT_LE(state, 3) << "speech states only while the voice is audible";
        // Since equal neighbours merge, this also says that no shape follows itself: state 0 twice
        // in a row would count 16.
        EXPECT_EQ(length, state == 0 ? 8 : 13) << "state " << state;
    }

    // Silence waits for the present shape to end; the end of the sound then rests the mouth.
    figure->voiceEnd();
    // The longest shape lasts 13 ticks, so the closed mouth must come within 14 frames.
    for (int i = 0; i < 14 && figure->getMouthState() != RoraziCharacterNode::kMouthClosed; ++i) frames(1);
    EXPECT_EQ(figure->getMouthState(), RoraziCharacterNode::kMouthClosed);
    figure->soundEnd();
    // Unlike the silence above, the end of the sound does not wait for a shape to run out: one
    // frame is enough.
    frames(1);
    EXPECT_EQ(figure->getMouthState(), RoraziCharacterNode::kMouthRest);
    frames(30);
    EXPECT_EQ(figure->getMouthState(), RoraziCharacterNode::kMouthRest);
}

TEST_F(FigureTest, AfterTheFirstBlinkEveryEyeChangeIsACacheHitAndDismissDropsTheTextures)
{
    RoraziCharacterNode* figure = showFigure(kNormalFigure);
    EXPECT_NEAR(figure->getContentSize().width, 600 * 0.41f, 0.01f);
    // Through one whole blink, then count the host's reads through the next one.
    while (figure->getEyeState() != 0) frames(1);
    while (figure->getEyeState() != RoraziCharacterNode::kEyeOpen) frames(1);
    // The first blink has loaded all the eye pictures, so a read logged from here on would mean a
    // picture fetched again.
    log.clear();
    while (figure->getEyeState() != 0) frames(1);
    while (figure->getEyeState() != RoraziCharacterNode::kEyeOpen) frames(1);
    EXPECT_EQ(log.count("decrypt length"), 0);

    std::vector<std::string> paths{figure->basePath(), figure->mouthPath(4)};
    for (int picture = 0; picture < 3; ++picture) paths.push_back(figure->eyePath(picture));
    // Checked as present first, as their absence after the dismissal would otherwise prove
    // nothing.
    for (const std::string& path : paths) EXPECT_TRUE(cached(path)) << path;
    // Dismissing takes the figure off its parent, and without this reference the lines below would
    // read a destroyed object.
    RefPtr<RoraziCharacterNode> keep(figure);
    // With 0 the figure goes within the call, and no frame is run before the checks.
    figure->dismiss(0);
    EXPECT_FALSE(figure->hasParent());
    EXPECT_EQ(figure->getChildrenCount(), 0u);
    for (const std::string& path : paths) EXPECT_FALSE(cached(path)) << path;
}

TEST_F(FigureTest, AMissingEyeOrMouthPictureIsLoggedOnceAndThatLayerLeftOut)
{
    // A figure of the scratch pack: open and half-closed eyes only, no mouth at all.
    writePicture("crono/wu/wu_99990000.pg", 60, 100, {200, 150, 120, 255});
    writePicture("crono/wu/eye/wu_99990000_0000.pg", 60, 40, {255, 255, 255, 255});
    writePicture("crono/wu/eye/wu_99990000_0001.pg", 60, 40, {128, 128, 128, 255});
    RoraziCharacterNode* figure = showFigure(99990000);
    EXPECT_NE(figure->getChildByTag(RoraziCharacterNode::kBaseTag), nullptr);
    EXPECT_NE(figure->getChildByTag(RoraziCharacterNode::kEyeTag), nullptr);
    EXPECT_EQ(figure->getChildByTag(RoraziCharacterNode::kMouthTag), nullptr);
    // The mouth at rest uses picture 4, which is the one looked for as soon as the figure is
    // shown.
    EXPECT_EQ(log.count("[Error] -- File Not Found Exception crono/wu/mouth/wu_99990000_0004.pg"), 1);

    // Two blinks: the closed picture is missing each time, logged once.
    for (int blink = 0; blink < 2; ++blink) {
        while (figure->getEyeState() != 2) frames(1);
        // A state shows its picture from its second tick on, so the layer disappears one frame
        // after the state is reached.
        frames(1);
        EXPECT_EQ(figure->getChildByTag(RoraziCharacterNode::kEyeTag), nullptr);
        while (figure->getEyeState() != RoraziCharacterNode::kEyeOpen) frames(1);
        frames(1);
        EXPECT_NE(figure->getChildByTag(RoraziCharacterNode::kEyeTag), nullptr) << "the open eyes come back";
    }
    // Two blinks asked for the closed eyes and one line was logged, so the failure is remembered.
    EXPECT_EQ(log.count("[Error] -- File Not Found Exception crono/wu/eye/wu_99990000_0002.pg"), 1);
    figure->voiceStart();
    // Time enough for several shapes of a speaking mouth, none of which may bring the layer back.
    frames(30);
    EXPECT_EQ(figure->getChildByTag(RoraziCharacterNode::kMouthTag), nullptr);
}

TEST_F(FigureTest, WithoutItsBasePictureTheFigureStaysEmpty)
{
    RoraziCharacterNode* figure = showFigure(99980000);
    // The ticks go on with no layer to change, and the dismissal below has to cope with an empty
    // figure too.
    frames(20);
    EXPECT_EQ(figure->getChildrenCount(), 0u);
    EXPECT_TRUE(log.has("[Error] -- File Not Found Exception crono/wu/wu_99980000.pg"));
    figure->dismiss(0);
}
