// The stage commands as a script runs them: pictures with their tags, z orders and effects, the
// transitions that hold the story, figures and faces, effects, the shake and sepia, skipping, and
// bad input. Pictures, figures and particles come from the built demo content.
#include "support/StoryTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/LayerColor.hpp"
#include "stage/CustomShaders.hpp"
#include "stage/EventBackgroundNode.hpp"
#include "stage/EventCharacterNode.hpp"
#include "stage/EventEffectNode.hpp"
#include "stage/EventNovelNode.hpp"
#include "stage/EventStillNode.hpp"
#include "stage/StagePicture.hpp"
#include "stage/VNShakeNode.hpp"

using namespace engine;
using enginetest::colorNear;

namespace {

// Fixture for the stage tests. It finds pictures by their tags on the running scene and drives
// scripts by frames and taps.
class EventSceneStage : public storytest::StoryTest {
protected:
    // The scene's child with the tag, as the type asked for.
    template <typename T>
    T* child(int tag)
    {
        // Null both when no child has the tag and when the child is of another type, so a null
        // check on the result covers either case.
        return dynamic_cast<T*>(story().getChildByTag(tag));
    }
    LayerColor* fadeLayer() { return child<LayerColor>(EventScene::kTransitionLayerTag); }
    LayerColor* flashLayer() { return child<LayerColor>(EventScene::kCoverLayerTag); }
    // Counts the children that share a tag. getChildByTag() returns a single node, so it could not
    // tell a replaced picture from two left on top of each other.
    int countTag(int tag)
    {
        int n = 0;
        for (const auto& c : story().getChildren()) n += c->getTag() == tag;
        return n;
    }
    // One subevent "イベント・序章" of the given body, started.
    EventScene& play(const std::string& body)
    {
        writePack("<サブイベント 名前=\"イベント・序章\">" + body + "</サブイベント>");
        return start();
    }
    // Taps until the line shown is `text`.
    bool reach(const std::string& text, int limit = 600)
    {
        // Taps only while the scene takes touches, so transitions that hold the story run their
        // course. The text is compared again after the tap, because the tap itself may bring up
        // the wanted line.
        return runUntil([&] {
            if (shownText() == text) return true;
            if (story().isStoryTouchEnabled()) tap();
            return shownText() == text;
        }, limit);
    }
};

} // namespace

TEST_F(EventSceneStage, ASlowOverlapHoldsTheStoryWhileTheOldBackgroundWaitsOneStepBelow)
{
    EventScene& s = play(R"(<背景>1</背景><話者>-1</話者>一■
<背景 効果="遅オーバーラップ">3</背景><話者>-1</話者>二■)");
    // Held: the old background leaves the tree (and the pool) while the test still looks at it.
    engine::RefPtr<EventBackgroundNode> first(child<EventBackgroundNode>(1));
    // Everything below compares against this node, so the test stops here if the first background
    // never came up.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getZOrder(), 0);
    EXPECT_EQ(first->getBgId(), 1);
    advanceLine();
    auto* second = child<EventBackgroundNode>(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getBgId(), 3);
    // The outgoing background gives up tag 1 and takes 9999, which is why looking up tag 1 already
    // finds the new one while both are on the stage.
    EXPECT_EQ(first->getTag(), 9999);
    EXPECT_EQ(first->getZOrder(), -1);
    EXPECT_FALSE(s.isStoryTouchEnabled());
    EXPECT_LT(second->getOpacity(), 255);
    // The fade is bracketed rather than timed exactly: after 50 frames the story still waits, and
    // after 65 it has gone on and the old background is gone.
    frames(50);
    EXPECT_NE(shownText(), "二") << "the next command waits for the fade";
    EXPECT_EQ(countTag(9999), 1);
    frames(15);
    EXPECT_EQ(shownText(), "二");
    EXPECT_EQ(countTag(9999), 0);
    EXPECT_EQ(second->getOpacity(), 255);
    EXPECT_EQ(var("進行状況.現在会話背景"), "3");
    EXPECT_EQ(GameDataUtil::getCoreDataObject("進行状況")->get("現在会話背景属性").get("効果").asString(), "遅オーバーラップ");
}

TEST_F(EventSceneStage, ABlackFlashShowsTheNewBackgroundAndItsParticlesUnderTheOpaqueFlash)
{
    // The script asks for the flash while background 1 is up, so both backgrounds are involved in
    // the change.
    play(R"(<背景>1</背景><話者>-1</話者>一■
<背景 効果="ブラック" 時間待ち="5">3</背景><話者>-1</話者>二■)");
    // Held: the old background leaves the tree (and the pool) while the test still looks at it.
    engine::RefPtr<EventBackgroundNode> first(child<EventBackgroundNode>(1));
    advanceLine();
    auto* second = child<EventBackgroundNode>(1);
    // Tag 1 must already belong to a new node, otherwise the opacity checks below would look at
    // the old background.
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(flashLayer()->getColor(), Color3B::black());
    EXPECT_EQ(second->getOpacity(), 0);
    // The particles have a visibility of their own, so they are checked apart from the
    // background's opacity. Shown early, they would appear before their background.
    EXPECT_FALSE(second->getParticles()[0]->isVisible());
    frames(12);
    EXPECT_FALSE(first->hasParent()) << "the old background left after 0.2 s";
    // With the 12 frames above this makes 19, about 0.317 s at 60 frames a second and so just past
    // the 0.3 s mark.
    frames(7);
    EXPECT_EQ(second->getOpacity(), 255) << "shown 0.3 s after the start, under the flash";
    EXPECT_EQ(flashLayer()->getOpacity(), 255);
    EXPECT_TRUE(second->getParticles()[0]->isVisible());
    // Opacity alone does not tell which picture lies on top. The drawn pixel shows that the flash
    // really covers the background that has just become visible.
    EXPECT_TRUE(colorNear(pixelAtDesign(grab(), {240, 200}), {0, 0, 0, 255}, 2)) << "black at its peak";
    EXPECT_NE(shownText(), "二");
    EXPECT_TRUE(runUntil([&] { return shownText() == "二"; }, 35)) << "the story goes on after the hold";
    // The story goes on before the flash has faded, so the layer gets its own wait.
    EXPECT_TRUE(runUntil([&] { return flashLayer()->getOpacity() == 0; }, 45));
}

TEST_F(EventSceneStage, TransitionsHoldTheStoryOrNotAndLeaveTheirLayer)
{
    // One row for each transition. 18 and 36 held frames are 0.3 s and 0.6 s at 60 frames a
    // second. The two fades out leave their layer opaque, and the others end clear.
    struct Case {
        const char* name;
        bool flash;                 // the flash layer (19) rather than the fade layer (18)
        Color3B colour;
        int heldFrames;             // 0: the story does not wait
        std::uint8_t finalOpacity;  // when it is all over
    } cases[] = {
        {"ブラックアウト", false, Color3B::black(), 18, 255},
        {"ホワイトアウト", false, Color3B::white(), 18, 255},
        {"ブラックイン", false, Color3B::black(), 0, 0},
        {"ホワイトイン", false, Color3B::white(), 0, 0},
        {"ブラック", true, Color3B::black(), 36, 0},
        {"ホワイト", true, Color3B::white(), 36, 0},
        {"フラッシュ", true, Color3B::white(), 36, 0},
    };
    std::string body = "<話者>-1</話者>0■";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        body += std::string("<画面遷移 効果=\"") + cases[i].name + "\"/><話者>-1</話者>" + std::to_string(i + 1) + "■";
    EventScene& s = play(body);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        advanceLine();
        LayerColor* layer = c.flash ? flashLayer() : fadeLayer();
        EXPECT_EQ(layer->getColor(), c.colour);
        // A transition that holds the story refuses touches from its start; one that does not
        // leaves them on.
        EXPECT_EQ(s.isStoryTouchEnabled(), c.heldFrames == 0);
        if (c.heldFrames) {
            // Stops six frames short of the hold, where the next line must still be missing. The
            // wait of up to 8 frames below then accepts 18 as 13 to 20, and 36 as 31 to 38.
            frames(c.heldFrames - 6);
            EXPECT_NE(shownText(), std::to_string(i + 1));
            // The order of the table matters here: the fades in have cleared the fade layer by
            // now, so a white pixel can only come from the flash and not from the earlier white
            // fade out.
            if (std::string(c.name) == "フラッシュ") {
                EXPECT_TRUE(colorNear(pixelAtDesign(grab(), {240, 200}), {255, 255, 255, 255}, 2)) << "white at its peak";
            }
        }
        EXPECT_TRUE(runUntil([&] { return shownText() == std::to_string(i + 1); }, 8));
        // Four cases share the fade layer and three the flash layer, so each one has to settle
        // before its opacity is read and the next begins.
        frames(60);
        EXPECT_EQ(layer->getOpacity(), c.finalOpacity);
        EXPECT_EQ(var("進行状況.現在画面遷移"), c.name);
    }
}

TEST_F(EventSceneStage, SkippingPutsEveryPictureUpAtOnceAndABlackOutStillLeavesTheScreenBlack)
{
    EventScene& s = play(R"(<話者>-1</話者>一■
<背景 効果="遅オーバーラップ">1</背景><背景 効果="ブラック">3</背景><顔表示>10001</顔表示><スチル表示 効果="ホワイト">2</スチル表示>
<単発エフェクト表示>19</単発エフェクト表示><話者>-1</話者>二■<画面遷移 効果="ブラックアウト"/><話者>-1</話者>三■)");
    // Set while line 一 is up, so that the backgrounds, the figure, the still and the effect after
    // it all run under skipping.
    s.eventMenuDidChangeSkipMode(nullptr, kEventSkipModeAll);
    ASSERT_TRUE(runUntil([&] { return shownText() == "二"; }, 60));
    // Two backgrounds follow each other with no line between them, so an outgoing one that waited
    // for a fade would still be here under tag 9999.
    EXPECT_EQ(countTag(9999), 0) << "the first background left at once";
    EXPECT_EQ(child<EventBackgroundNode>(1)->getBgId(), 3);
    EXPECT_EQ(child<EventBackgroundNode>(1)->getOpacity(), 255);
    EXPECT_EQ(child<EventStillNode>(4)->getOpacity(), 255);
    EXPECT_EQ(flashLayer()->getOpacity(), 0) << "flashes are not drawn";
    EXPECT_EQ(flashLayer()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(story().getChildByTag(13), nullptr) << "one-shot effects are passed over";
    ASSERT_NE(s.getWestUpNode()->getCharacterNode(1), nullptr);
    // No composite child means that the figure was put up whole instead of being faded in.
    EXPECT_EQ(s.getWestUpNode()->getCharacterNode(1)->getChildByTag(EventCharacterNode::kCompositeTag), nullptr);
    ASSERT_TRUE(runUntil([&] { return shownText() == "三"; }, 60));
    // A skipped flash may be left out, because it ends clear. A black out ends opaque, so its
    // final state has to be set even when the fade itself is skipped.
    EXPECT_EQ(fadeLayer()->getOpacity(), 255);
    EXPECT_TRUE(colorNear(pixelAtDesign(grab(), {240, 230}), {0, 0, 0, 255}, 2));
}

TEST_F(EventSceneStage, FiguresOfOneRunAppearTogetherAndTheSpeakersEyesFollowTheCommands)
{
    // Three people are announced before the faces, which follow each other without a line between
    // them. The x position for two figures is set to 150 to make the later move recognisable.
    writePack(R"(<サブイベント 名前="イベント・序章"><代入 変数名="進行状況.会話人数">3</代入>
<代入 変数名="進行状況.顔二人時x座標[0]">150</代入>
<顔表示>10001</顔表示><顔表示>20001</顔表示><顔表示 輝度="80404040">30001</顔表示>
<話者>2</話者>一■<話者>1</話者><目閉じ/>二■<話者>1</話者>三■<人物中央/><人物消去>2</人物消去><話者>-1</話者>四■</サブイベント>)");
    EventScene& s = start();
    EventWestUpNode* figures = s.getWestUpNode();
    ASSERT_NE(figures, nullptr);
    EXPECT_EQ(figures->getTag(), 3);
    EXPECT_EQ(figures->getZOrder(), 40);
    // Places for three figures, 160 apart, from slot 0 to slot 2.
    const float xs[] = {80, 240, 400};
    for (int slot = 0; slot < 3; ++slot) {
        EventCharacterNode* f = figures->getFigureInSlot(slot);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getPositionX(), xs[slot]);
        EXPECT_EQ(f->getChildByTag(EventCharacterNode::kCompositeTag), nullptr) << "three at once do not fade";
    }
    EXPECT_EQ(figures->getCharacterNode(3)->getBright(), Color3B(128, 128, 128));
    // Person 2's name is not known yet.
    EXPECT_EQ(s.getNovelNode()->getNameLabel()->getBaseLabel()->getString(), "？？？");
    EXPECT_EQ(s.getNovelNode()->getNameLabel()->getRubyCount(), 0);

    ASSERT_TRUE(reach("二"));
    // Person 1 stays on the stage until the end, so this pointer remains good for the checks after
    // the removal of person 2.
    EventCharacterNode* suzaku = figures->getCharacterNode(1);
    EXPECT_FALSE(suzaku->isPlayingEye());
    EXPECT_EQ(suzaku->getShownEyeFrame(), 1) << "目閉じ without a value closes the speaker's eyes for the line";
    ASSERT_TRUE(reach("三"));
    EXPECT_TRUE(suzaku->isPlayingEye()) << "the next line blinks again";
    ASSERT_TRUE(reach("四"));
    // Gives the removed figure time to leave and the remaining ones time to move. Slot 0 goes from
    // x 80 to the 150 set at the top of the script.
    frames(20);
    EXPECT_EQ(figures->getCharacterNode(2), nullptr);
    EXPECT_EQ(figures->getFigureInSlot(0)->getPositionX(), 150);   // two left: 顔二人時x座標
    // Index 1 belongs to person 2, who stood in the middle, so the saved state no longer names a
    // figure there.
    EXPECT_EQ(var("進行状況.現在WU[1]"), "なし");
}

TEST_F(EventSceneStage, TheSpeakersMouthMovesWithTheVoiceAndTheHeroinesFaceReplacesHerPlate)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><顔表示>10001</顔表示><話者>1</話者>こえ■
<話者>0</話者><顔表示>50000001</顔表示>かお■<話者>1</話者>つぎ■</サブイベント>)",
              {}, {{1, "イベント・序章", "こえ", 1}});
    // Speaker 1 with table number 1 gives 1 * 10000 + 1 = 10001, the number the voice row above
    // leads to.
    writeVoice(10001, 4);
    loadData();
    // The setting is made before start(), so it already holds when the script reaches the
    // heroine's face.
    setSetting("主人公ミニ顔表示フラグ", "1");
    EventScene& s = start();
    EventCharacterNode* suzaku = s.getWestUpNode()->getCharacterNode(1);
    ASSERT_NE(suzaku, nullptr);
    // Remembers whether the mouth was open in at least one of the 60 frames. The shape changes
    // with the voice, so one look at a fixed frame might meet it closed.
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        // Modes 0 to 3 are the shapes a voice drives; 4 is the closed mouth.
        moved = moved || (suzaku->getMouthMode() >= 0 && suzaku->getMouthMode() <= 3);
    }
    EXPECT_TRUE(moved) << "the voice opened the mouth";
    EXPECT_TRUE(runUntil([&] { return suzaku->getMouthMode() == 4; }, 60)) << "and closed it when it ended";

    ASSERT_TRUE(reach("かお"));
    EventFaceNode* face = s.getFaceNode();
    ASSERT_TRUE(face->getEnableFace());
    EXPECT_EQ(face->getZOrder(), 70);
    EXPECT_TRUE(face->getFaceSprite()->isVisible());
    // The face stands in for the name plate, so the two must not be seen together.
    EXPECT_FALSE(s.getNovelNode()->getNameLabel()->isVisible());
    EXPECT_EQ(var("進行状況.現在顔"), "50000001");
    ASSERT_TRUE(reach("つぎ"));
    EXPECT_FALSE(face->getEnableFace()) << "another speaker takes the face down";
    EXPECT_EQ(var("進行状況.現在顔"), "なし");
}

// Advancing while the voice played left the mouth half open for good: the cut voice's last
// level report ("out of sound") came a frame after the story had closed the mouth, and rested it.
TEST_F(EventSceneStage, AVoiceCutByAnAdvanceOrReplacedClosesTheMouthOnScreen)
{
    writePack(R"(<サブイベント 名前="イベント・序章"><顔表示>10001</顔表示><話者>1</話者><目開き/>ながい■
<話者>-1</話者>地の文■<話者>1</話者><目開き/>ながい■<話者>1</話者><目開き/>もういちど■
<話者>-1</話者>おわり■</サブイベント>)",
              {}, {{1, "イベント・序章", "ながい", 1}, {1, "イベント・序章", "もういちど", 2}});
    // At 60 frames a second 9 s are 540 frames. The checks after the first advance end at most 120
    // + 30 + 240 = 390 frames after the line came up, so a closed mouth there comes from the cut
    // and not from the voice's natural end.
    writeVoice(10001, 30);   // 9 s
    writeVoice(10002, 30);
    loadData();
    EventScene& s = start();
    EventCharacterNode* suzaku = s.getWestUpNode()->getCharacterNode(1);
    ASSERT_NE(suzaku, nullptr);
    // The screen point 4 picture pixels below the mouth's centre (200, 222): inside the open
    // shapes and the resting one (frame 0), outside the closed line (frame 4).
    const Vec2 probe = suzaku->convertToWorldSpace({200 * 0.375f, suzaku->getContentSize().height - 226 * 0.375f});
    auto speaking = [&] { return suzaku->getMouthMode() >= 0 && suzaku->getMouthMode() <= 3; };
    // The colours are only collected for now. Judging them needs reference pictures with a forced
    // mouth shape, and forcing one earlier would disturb what is being tested.
    std::vector<std::pair<std::string, Color4B>> shown;   // what the screen showed, and when

    // The advance has to come while the mouth is moving, otherwise there would be no voice to cut.
    ASSERT_TRUE(runUntil(speaking, 120)) << "the voice opens the mouth";
    advanceLine();   // mid-voice, to a line nobody speaks
    ASSERT_EQ(shownText(), "地の文");
    EXPECT_FALSE(desktop().isSoundPlaying(kSoundPlayerTypeVoice));
    // The waits add up, so the second look comes 270 frames after the advance. The first catches a
    // late report from the cut voice, the second a mouth that drifts open afterwards.
    for (int wait : {30, 240}) {   // 0.5 s, then 4.5 s after the advance
        frames(wait);
        EXPECT_EQ(suzaku->getMouthMode(), 4) << wait;
        shown.push_back({std::to_string(wait) + " frames after the advance", pixelAtDesign(grab(), probe)});
    }

    // Her voice replaced by the next one of hers, then cut on the way to a line nobody speaks.
    advanceLine();
    ASSERT_EQ(shownText(), "ながい");
    ASSERT_TRUE(runUntil(speaking, 120));
    // Here the voice is replaced by another one of the same speaker, so the end of the old voice
    // must not keep the new one from moving the mouth.
    advanceLine();
    ASSERT_EQ(shownText(), "もういちど");
    ASSERT_TRUE(runUntil(speaking, 120)) << "the new voice moves the mouth again";
    advanceLine();
    ASSERT_EQ(shownText(), "おわり");
    frames(30);
    EXPECT_EQ(suzaku->getMouthMode(), 4);
    shown.push_back({"after the second voice was cut", pixelAtDesign(grab(), probe)});

    // The same point with the mouth held closed, and resting.
    auto withMouth = [&](int mode) {
        // Forces one mouth shape and runs a frame, so the picture grabbed next is drawn with it.
        suzaku->setStopMouth(mode);
        frames(1);
        return pixelAtDesign(grab(), probe);
    };
    const Color4B closed = withMouth(4), resting = withMouth(5);
    // If the closed and the resting mouth looked alike at this point, the comparison below would
    // pass whatever the screen had shown.
    ASSERT_FALSE(colorNear(closed, resting, 20));
    for (const auto& [when, color] : shown) EXPECT_TRUE(colorNear(color, closed)) << "the mouth is closed " << when;
}

TEST_F(EventSceneStage, SepiaSwitchesEveryStagePictureFigureFaceAndEffect)
{
    // The sepia program has to be registered before the script asks for it, and these tests do not
    // run the loading scene.
    ASSERT_TRUE(addCustomShaders());   // the loading scene's step
    EventScene& s = play(R"(<背景>5</背景><背景枠>1</背景枠><スチル表示>2</スチル表示>
<ミニスチル表示>ms/ms_story_01.pg</ミニスチル表示><ミニスチル表示 識別ID="1">ms/ms_story_01.pg</ミニスチル表示>
<ミニスチル表示 識別ID="2">ms/ms_story_02.pg</ミニスチル表示><ミニスチル表示 識別ID="3">ms/ms_story_02.pg</ミニスチル表示>
<顔表示>10001</顔表示><ループエフェクト表示>1</ループエフェクト表示><話者>-1</話者>一■
<セピアＯＮ/><話者>0</話者><顔表示>50000001</顔表示>二■
<話者>0</話者><顔表示>50000001</顔表示><セピアＯＦＦ/>三■)");
    // Gathers the nodes afresh at each call, because the script shows the face again between the
    // checks and pointers kept from before could be out of date.
    auto pictures = [&] {
        std::vector<Node*> nodes;
        // Tag 1 is the background, 2 the frame, 4 the still, and 5 to 8 are the mini stills, at 5
        // plus their 識別ID.
        for (int tag : {1, 2, 4, 5, 6, 7, 8}) nodes.push_back(child<AnimationSprite>(tag)->getSprite());
        // A background layer, the figure's body, the face and each part of an effect are nodes of
        // their own, so every one has to switch for the stage to look even.
        nodes.push_back(child<EventBackgroundNode>(1)->getLayer(2));
        nodes.push_back(s.getWestUpNode()->getCharacterNode(1)->getBodySprite());
        nodes.push_back(s.getFaceNode()->getFaceSprite());
        for (const auto& part : child<EventEffectNode>(9)->getChildren()) nodes.push_back(part.get());
        return nodes;
    };
    for (Node* n : pictures()) EXPECT_FALSE(StagePicture::isSepiaProgram(n));
    ASSERT_TRUE(reach("二"));
    ASSERT_NE(s.getFaceNode()->getFaceSprite(), nullptr) << "a face shown in sepia starts in sepia";
    // Leaves time for fades to finish, so that the lasting sprites are examined.
    frames(20);
    for (Node* n : pictures()) EXPECT_TRUE(StagePicture::isSepiaProgram(n));
    EXPECT_EQ(var("進行状況.現在フィルター"), "1");
    ASSERT_TRUE(reach("三"));
    frames(20);
    for (Node* n : pictures()) EXPECT_FALSE(StagePicture::isSepiaProgram(n));
    EXPECT_EQ(var("進行状況.現在フィルター"), "なし");
}

TEST_F(EventSceneStage, TheShakeMovesBackgroundFrameAndStillTogetherAndPutsThemBack)
{
    // The shake's value is in tenths of a second: 20 gives the 2.0 s checked below, and the stop
    // with 10 takes 1 s.
    play(R"(<背景>1</背景><背景枠>1</背景枠><スチル表示>2</スチル表示><画面揺れ再生>20</画面揺れ再生>
<話者>-1</話者>一■<画面揺れ停止>10</画面揺れ停止><話者>-1</話者>二■<画面揺れ停止/><話者>-1</話者>三■)");
    auto* shake = child<VNShakeNode>(VNShakeNode::kTag);
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->getTargets().size(), 3u);
    EXPECT_FLOAT_EQ(shake->getDuration(), 2.0f);
    EXPECT_EQ(var("進行状況.画面揺れ"), "1");
    // 150 frames are 2.5 s, longer than the duration of 2.0 s, so the offset found here also shows
    // that the shake goes on until it is told to stop.
    frames(150);
    // (240, 135) is the place at rest. Taking it away leaves the pure offset, which has to be the
    // same for each picture or they would drift apart.
    const Vec2 offset = child<Node>(1)->getPosition() - Vec2(240, 135);
    const Vec2 stillOffset = child<Node>(4)->getPosition() - Vec2(240, 135);
    EXPECT_NEAR(stillOffset.x, offset.x, 1e-3);
    EXPECT_NEAR(stillOffset.y, offset.y, 1e-3);
    EXPECT_GT(offset.length(), 0);
    ASSERT_TRUE(reach("二"));
    // The stop takes 1 s, or 60 frames, and two more let the node leave. The positions are then
    // compared exactly, since a small leftover would add up over repeated shakes.
    frames(62);
    EXPECT_EQ(child<VNShakeNode>(VNShakeNode::kTag), nullptr);
    for (int tag : {1, 2, 4}) EXPECT_EQ(child<Node>(tag)->getPosition(), Vec2(240, 135));
    EXPECT_EQ(var("進行状況.画面揺れ"), "なし");
    ASSERT_TRUE(reach("三")) << "stopping a shake that is not running changes nothing";
}

TEST_F(EventSceneStage, AOneShotEffectWithWaitHoldsTheStoryAndLoopEffectsKeepOnePerSlot)
{
    EventScene& s = play(R"(<ループエフェクト表示 識別ID="2">1</ループエフェクト表示><ループエフェクト表示 識別ID="2">3</ループエフェクト表示>
<ループエフェクト表示>21</ループエフェクト表示><単発エフェクト表示>19</単発エフェクト表示><話者>-1</話者>一■
<ループエフェクト消去 識別ID="2"/><話者>-1</話者>二■)");
    // The tag of a looping effect is 9 plus its 識別ID, so ID 2 is tag 11. The second command for
    // that ID must replace the first effect, not join it.
    EXPECT_EQ(countTag(11), 1);
    EXPECT_EQ(child<EventEffectNode>(11)->getEffectId(), 3);
    EXPECT_EQ(child<EventEffectNode>(11)->getZOrder(), 55);   // effect 3: Z値 1
    EXPECT_EQ(child<EventEffectNode>(9)->getZOrder(), 35);    // effect 21: Z値 0, below the figures
    EXPECT_EQ(var("進行状況.現在ループエフェクト[2]"), "3");
    ASSERT_NE(child<EventEffectNode>(13), nullptr);
    // The one-shot effect under tag 13 holds the story, so the line after it is not there yet and
    // touches are off.
    EXPECT_FALSE(s.isStoryTouchEnabled());
    EXPECT_NE(shownText(), "一");
    EXPECT_TRUE(runUntil([&] { return shownText() == "一"; }, 200)) << "the story goes on once the burst is over";
    EXPECT_EQ(child<EventEffectNode>(13), nullptr);
    ASSERT_TRUE(reach("二"));
    EXPECT_EQ(child<EventEffectNode>(11), nullptr);
    EXPECT_EQ(var("進行状況.現在ループエフェクト[2]"), "なし");
}

TEST_F(EventSceneStage, MiniStillsKeepOnePerSlotAndStillsPanToTheirEdge)
{
    EventScene& s = play(R"(<ミニスチル表示 識別ID="2">ms/ms_story_01.pg</ミニスチル表示><ミニスチル表示 識別ID="2" 位置="20 10">ms/ms_story_02.pg</ミニスチル表示>
<ミニスチル表示 対象="ワールド中央" 固定="はい">ms/ms_story_01.pg</ミニスチル表示><スチル表示>1</スチル表示><話者>-1</話者>一■
<スチル移動 位置="0 -500" 速度="600"/><ミニスチル全消去/><話者>-1</話者>二■)");
    (void)s;
    // Lets the replaced mini still leave the stage before the nodes of its slot are counted.
    frames(20);
    EXPECT_EQ(countTag(7), 1);
    EXPECT_EQ(child<AnimationSprite>(7)->getImagePath(), "ms/ms_story_02.pg");
    // The script's y runs downwards: a position of 20 10 from the centre (240, 135) gives x 240 +
    // 20 = 260 and y 135 - 10 = 125.
    EXPECT_EQ(child<AnimationSprite>(7)->getSprite()->getPosition(), Vec2(260, 125));
    EXPECT_EQ(child<AnimationSprite>(7)->getZOrder(), 50);
    // The mini still with 対象 lies at 10, below the figures at 40, while the ordinary one at 50
    // lies above them.
    EXPECT_EQ(child<AnimationSprite>(5)->getZOrder(), 10);
    EXPECT_EQ(var("進行状況.現在ミニスチル[2]"), "ms/ms_story_02.pg");
    EXPECT_EQ(var("進行状況.現在スチル"), "1");
    EXPECT_TRUE(GameDataUtil::getAlbumFlg(1));
    ASSERT_TRUE(reach("二"));
    frames(60);
    EXPECT_EQ(child<EventStillNode>(4)->getSprite()->getPosition(), Vec2(0, 540)) << "stopped at the picture's edge";
    // The saved attribute keeps the position the script asked for, not the one where the still was
    // stopped.
    EXPECT_EQ(GameDataUtil::getCoreDataObject("進行状況")->get("現在スチル属性").get("位置").asString(), "0 -500");
    for (int tag : {5, 6, 7, 8}) EXPECT_EQ(story().getChildByTag(tag), nullptr);
    EXPECT_EQ(var("進行状況.現在ミニスチル[0]"), "なし");
    EXPECT_EQ(var("進行状況.現在ミニスチル[2]"), "なし");
}

TEST_F(EventSceneStage, TexturesOfAReplacedBackgroundLeaveTheCache)
{
    play(R"(<背景>5</背景><背景>3</背景><話者>-1</話者>一■<背景>2</背景><話者>-1</話者>二■)");
    TextureCache& cache = TextureCache::shared();
    // Background 5 packs its picture and three layers under its picture's path.
    ASSERT_NE(cache.textureForKey("bg/bg_talk_003.pg"), nullptr);
    // Asserted to be present first, because the later check for its absence would also pass for a
    // texture that was never loaded.
    ASSERT_NE(cache.textureForKey("particle/common/petal.png"), nullptr);
    frames(20);
    EXPECT_EQ(cache.textureForKey("bg/bg_talk_005.pg"), nullptr);
    // Counted only after background 5 has gone. Its textures would otherwise swell the number and
    // make the final comparison too easy to pass.
    const std::size_t withThree = cache.count();
    ASSERT_TRUE(reach("二"));
    frames(20);
    for (const char* path : {"bg/bg_talk_003.pg", "particle/common/petal.png", "particle/common/spark.png",
                             "effect/sakura/sakura_01.pg"})
        EXPECT_EQ(cache.textureForKey(path), nullptr) << path;
    EXPECT_NE(cache.textureForKey("bg/bg_talk_002.pg"), nullptr);
    // The total has to fall as well, which can reveal a leftover that the list of paths above does
    // not name.
    EXPECT_LT(cache.count(), withThree);
}

TEST_F(EventSceneStage, MissingPicturesAreLoggedAndTheStoryGoesOn)
{
    // Missing files, commands for pictures that are not up, a transition without an effect and an
    // unknown background name all stand before the only line.
    play(R"(<背景>1</背景><背景>321</背景><スチル表示>250</スチル表示><顔表示>9990001</顔表示><背景枠>50</背景枠>
<ミニスチル表示>ms/none.pg</ミニスチル表示><スチル消去/><スチル移動 位置="0 0"/><ミニスチル消去 識別ID="3"/>
<画面遷移/><ループエフェクト消去/><背景>背景・どこにもない</背景><話者>-1</話者>一■)");
    // Checked without a tap or an extra frame: none of the commands before the line may hold the
    // story.
    EXPECT_EQ(shownText(), "一");
    EXPECT_EQ(child<EventBackgroundNode>(1)->getBgId(), 1) << "the old background stays";
    for (const char* line : {"[Error] -- DispStill Get From File Failed still/bg_ev_250.pg",
                             "[Error] -- Face Get From File Failed wu/wu_09990001.pg",
                             "[Error] -- DispFrame Get From File Failed ui/ui_talk_frame_50.pg",
                             "[Error] -- DispMillStill Get From File Failed ms/none.pg",
                             "[Error] -- Background Get From File Failed 321"})
        EXPECT_TRUE(logged(line)) << line;
    // A background that could not be loaded is not recorded either, so the saved state still
    // agrees with the picture on the stage.
    EXPECT_EQ(var("進行状況.現在会話背景"), "1");
}
