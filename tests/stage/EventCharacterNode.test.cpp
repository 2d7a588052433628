#include "StagePictureTestSupport.hpp"

#include "app/bridge/SoundEngineDelegate.hpp"
#include "engine/render/Renderer.hpp"
#include "stage/EventCharacterNode.hpp"
#include "stage/EventFaceNode.hpp"
#include "stage/EventWestUpNode.hpp"

#include <set>

using namespace engine;
using stagetest::PictureTest;

namespace {

constexpr int kSuzaku = 10001;      // 00010001 of the demo pack: body, eye and mouth frames 0-4

class FigureTest : public PictureTest {
protected:
    RefPtr<EventCharacterNode> figure(int code = kSuzaku)
    {
        auto node = EventCharacterNode::createWithWuId(code);
        if (node) scene().addChild(node.get());
        return node;
    }
};

// The story scene's sound delegate, for the figure of person 1 alone.
class VoiceToFigure : public SoundEngineDelegate {
public:
    explicit VoiceToFigure(EventWestUpNode* figures) : m_figures(figures) {}
    void soundEngineDidStoped(SoundEngine*, int channel) override
    {
        if (channel == 2) m_figures->soundEnd(1);
    }
    void soundEngineInToSound(SoundEngine*, int channel) override
    {
        if (channel == 2) m_figures->voiceStart(1);
    }
    void soundEngineOutOfSound(SoundEngine*, int channel) override
    {
        if (channel == 2) m_figures->voiceEnd(1);
    }

private:
    EventWestUpNode* m_figures;
};

} // namespace

TEST_F(FigureTest, EyesStayOpenForAWhileThenBlinkThroughTheirFramesTwoFramesEach)
{
    auto suzaku = figure();
    ASSERT_TRUE(suzaku);
    suzaku->show(false);
    std::vector<int> shown;
    std::set<int> openSpells;
    int open = 0;
    for (int i = 0; i < 1200; ++i) {
        frames(1);
        shown.push_back(suzaku->getShownEyeFrame());
        if (suzaku->getShownEyeFrame() == 4) {
            ++open;
        } else if (open) {
            openSpells.insert(open);
            open = 0;
        }
    }
    // Every blink is 4 → 0 → 1 → 2 → 3 → 0 → 4 with two frames of each closing picture.
    std::vector<int> blink;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != 4 && (blink.empty() || blink.size() < 10)) blink.push_back(shown[i]);
    EXPECT_EQ(blink, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 0, 0}));
    ASSERT_GE(openSpells.size(), 4u);   // a new pause is drawn after every blink
    EXPECT_GE(*openSpells.begin(), 101 - 1);
    EXPECT_LE(*openSpells.rbegin(), 199 + 2);
}

TEST_F(FigureTest, EyeAndMouthCommandsStopOnTheirFrameAndResumeFromTheirStart)
{
    auto suzaku = figure();
    suzaku->show(false);
    struct Case {
        bool eye;
        int mode, frame;
    } cases[] = {
        {true, 2, 1},    // 目閉じ: closed
        {true, 1, 0},    // 目半開: half open
        {true, 5, 4},    // 目開き: open
        {false, 4, 4},   // 口閉じ
        {false, 5, 0},   // 口デフォ
        {false, 1, 1},   // 口あ
        {false, 2, 2},   // 口い
        {false, 3, 3},   // 口う
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        if (c.eye) suzaku->setStopEye(c.mode);
        else suzaku->setStopMouth(c.mode);
        frames(240);   // longer than any blink or shape
        EXPECT_EQ(c.eye ? suzaku->getShownEyeFrame() : suzaku->getShownMouthFrame(), c.frame);
        EXPECT_FALSE(c.eye ? suzaku->isPlayingEye() : suzaku->isPlayingMouth());
    }
    suzaku->playEye();
    suzaku->playMouth();
    frames(1);
    EXPECT_EQ(suzaku->getEyeMode(), 0);     // blinking goes on from the end of a blink
    EXPECT_EQ(suzaku->getMouthMode(), 4);   // the mouth waits closed for the voice
    // A stopped mouth ignores the voice.
    suzaku->setStopMouth(3);
    suzaku->voiceStart();
    frames(30);
    EXPECT_EQ(suzaku->getMouthMode(), 3);
}

TEST_F(FigureTest, TheMouthMovesWhileTheVoiceIsAudibleSettlesInItsPauseAndClosesAtItsEnd)
{
    // A voice of 0.6 s, a pause of 0.6 s, 0.6 s more, played on the real voice channel.
    hosttest::Signal voice;
    voice.tone(0.6, 0.5f, 240).silence(0.6).tone(0.6, 0.5f, 240);
    ASSERT_TRUE(hosttest::writeSound(pack() / "voice/0010001.sg", voice));
    auto figures = EventWestUpNode::createWithSize({480, 270});
    scene().addChild(figures.get());
    figures->addWestUp(kSuzaku, Color3B::white(), 1);
    figures->refreshWestUp(false);
    EventCharacterNode* suzaku = figures->getCharacterNode(1);
    ASSERT_NE(suzaku, nullptr);
    VoiceToFigure delegate(figures.get());
    GameManager& manager = GameManager::sharedGameManager();
    manager.setMusicDelegate(2, &delegate);
    manager.playMusic(2, "voice/0010001.sg", 1.0f, 0);

    std::vector<int> modes;
    for (int i = 0; i < 150; ++i) {
        frames(1);
        modes.push_back(suzaku->getMouthMode());
    }
    manager.setMusicDelegate(2, nullptr);
    auto seen = [&](int from, int to) { return std::set<int>(modes.begin() + from, modes.begin() + to); };
    // Speaking: several shapes among 0-3 (frames 6-36).
    const auto speaking = seen(6, 36);
    EXPECT_GE(speaking.size(), 2u);
    EXPECT_FALSE(speaking.count(4) || speaking.count(5));
    // The pause (frames 36-72): within one shape (13 frames) the mouth rests at mode 5, frame 0.
    EXPECT_EQ(seen(36 + 16, 72), std::set<int>{5});
    // Speaking again, then closed at the end (the voice ends at frame 108).
    const auto again = seen(72 + 4, 106);
    EXPECT_GE(again.size(), 2u);
    EXPECT_EQ(seen(108 + 16, 150), std::set<int>{4});
    EXPECT_EQ(suzaku->getShownMouthFrame(), 4);
}

TEST_F(FigureTest, BodyEyesAndMouthShareOneTextureAndDrawInOneCall)
{
    auto suzaku = figure();
    suzaku->show(false);
    suzaku->setPosition(240, 0);
    suzaku->setAnchorPoint({0.5f, 0});
    frames(2);
    auto* body = dynamic_cast<Sprite*>(suzaku->getChildByTag(EventCharacterNode::kBodyTag));
    auto* eyes = dynamic_cast<Sprite*>(suzaku->getChildByTag(EventCharacterNode::kEyeTag));
    auto* mouth = dynamic_cast<Sprite*>(suzaku->getChildByTag(EventCharacterNode::kMouthTag));
    ASSERT_TRUE(body && eyes && mouth);
    EXPECT_EQ(eyes->getTexture(), body->getTexture());
    EXPECT_EQ(mouth->getTexture(), body->getTexture());
    EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 1);
    // The figure stands at scale 0.375 with its parts laid on the body's full picture.
    EXPECT_EQ(suzaku->getContentSize(), Size(400 * 0.375f, 680 * 0.375f));
    EXPECT_EQ(eyes->boundingBox(), body->boundingBox());
    // Leaving takes its pictures out of the cache.
    EXPECT_TRUE(cached("wu/wu_00010001.pg"));
    suzaku->dismiss(0);
    frames(1);
    EXPECT_FALSE(cached("wu/wu_00010001.pg"));
}

TEST_F(FigureTest, AMissingEyeOrMouthFrameLeavesThatPartEmpty)
{
    // A figure of this test's own pack: a body and eye frame 4 only.
    writePicture("wu/wu_00990001.pg", 40, 80);
    writePicture("wu_e/wu_00990001_0004.pg", 40, 80, {0, 0, 0, 255});
    auto stranger = figure(990001);
    ASSERT_TRUE(stranger);
    stranger->show(false);
    frames(1);
    EXPECT_EQ(stranger->getShownEyeFrame(), 4);
    EXPECT_EQ(stranger->getShownMouthFrame(), -1);
    EXPECT_EQ(stranger->getChildByTag(EventCharacterNode::kMouthTag), nullptr);
    stranger->setStopEye(2);   // frame 1 does not exist
    EXPECT_EQ(stranger->getChildByTag(EventCharacterNode::kEyeTag), nullptr);
    EXPECT_FALSE(EventCharacterNode::createWithWuId(990002));   // no body: no figure
}

TEST_F(FigureTest, ShownAnimatedAFigureFadesInAsOnePictureThenComesAlive)
{
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        auto suzaku = figure();
        suzaku->setShowType(type);
        suzaku->show(true);
        auto* composite = dynamic_cast<Sprite*>(suzaku->getChildByTag(EventCharacterNode::kCompositeTag));
        ASSERT_NE(composite, nullptr);
        EXPECT_EQ(composite->getOpacity(), 0);
        EXPECT_FALSE(suzaku->getBodySprite()->isVisible());
        frames(type == 1 ? 13 : 61);
        EXPECT_EQ(suzaku->getChildByTag(EventCharacterNode::kCompositeTag), nullptr);
        EXPECT_TRUE(suzaku->getBodySprite()->isVisible());
        EXPECT_TRUE(suzaku->isUpdateScheduled());
        suzaku->removeFromParent();
    }
}
