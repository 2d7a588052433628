/*
 * Drives the figures that stand in a story scene and checks where they land, how they replace each
 * other and what is recorded for a restore. Tests queue figures with addWestUp, and refreshWestUp
 * then puts the whole queue up, so how many share a refresh matters. Layout comes from the game
 * data, which is set before the refresh. Results are read from two sides: the child nodes, and the
 * status values 現在WU and 現在WU属性 with one entry per slot. The last test covers the small face
 * picture.
 */
#include "StagePictureTestSupport.hpp"

#include "stage/EventCharacterNode.hpp"
#include "stage/EventFaceNode.hpp"
#include "stage/EventWestUpNode.hpp"

using namespace engine;
using stagetest::PictureTest;

namespace {

class WestUpTest : public PictureTest {
protected:
    void SetUp() override
    {
        PictureTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // lines below would go on to use a scene that may not exist.
        if (IsSkipped()) return;
        m_figures = EventWestUpNode::createWithSize({480, 270});
        m_figures->setPosition(240, 135);
        scene().addChild(m_figures.get(), 40, 3);
    }
    EventWestUpNode& figures() { return *m_figures; }
    static void setPeople(int n) { GameDataUtil::getCoreDataObject("進行状況")->set("会話人数", Value::fromInt(n)); }
    // Person of each slot, -1 for empty.
    std::vector<int> slots() const
    {
        return {m_figures->getSlotPerson(0), m_figures->getSlotPerson(1), m_figures->getSlotPerson(2)};
    }
    // Queues all codes and refreshes once, so the figures of one call arrive together and two
    // calls make two runs. A code's person is its leading part: 10001 is person 1, 30001 person 3.
    void show(std::initializer_list<int> codes, bool animate = true, int type = 1)
    {
        for (int code : codes) m_figures->addWestUp(code, Color3B::white(), type);
        m_figures->refreshWestUp(animate);
    }
    int leaving() const
    {
        int n = 0;
        for (const auto& child : m_figures->getChildren()) n += child->getTag() == EventCharacterNode::kLeavingTag;
        return n;
    }

private:
    RefPtr<EventWestUpNode> m_figures;
};

} // namespace

TEST_F(WestUpTest, ThreeFiguresInOneRunStandAtASixthAHalfAndFiveSixthsWithoutFading)
{
    setPeople(3);
    show({10001, 20001, 30001});
    EXPECT_EQ(slots(), (std::vector<int>{1, 2, 3}));
    // Fractions of the 480 point width: 480 / 6 = 80, 480 / 2 = 240 and 480 * 5 / 6 = 400.
    const float xs[] = {80, 240, 400};
    for (int slot = 0; slot < 3; ++slot) {
        EventCharacterNode* f = figures().getFigureInSlot(slot);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getTag(), 10 + slot);
        EXPECT_EQ(f->getPosition(), Vec2(xs[slot], 0));
        EXPECT_EQ(f->getAnchorPoint(), Vec2(0.5f, 0));
        EXPECT_EQ(f->getChildByTag(EventCharacterNode::kCompositeTag), nullptr);   // no fade
        EXPECT_TRUE(f->getBodySprite()->isVisible());
    }
    // Later figures are drawn in front.
    EXPECT_LT(figures().getFigureInSlot(0)->getZOrder(), figures().getFigureInSlot(2)->getZOrder());
    EXPECT_EQ(statusValue("現在WU").at(1).asString(), "20001");
    // Colours are stored at half scale after a leading 80: white's 255 gives hex 80 in each
    // channel, and the 128 in a later test gives 40.
    EXPECT_EQ(statusValue("現在WU属性").at(2).get("輝度").asString(), "80808080");
}

TEST_F(WestUpTest, OneAndTwoFiguresStandWhereTheProgressVariablesSay)
{
    GameDataUtil::setSubstituteGameData(Value("200"), "進行状況.顔一人目x座標");
    GameDataUtil::setSubstituteGameData(Value("150"), "進行状況.顔二人時x座標[0]");
    GameDataUtil::setSubstituteGameData(Value("330"), "進行状況.顔二人時x座標[1]");
    show({10001});
    EXPECT_EQ(figures().getFigureInSlot(0)->getPosition(), Vec2(200, 0));
    // The second refresh also moves the figure already up, from 200 to 150, because the layout
    // depends on how many figures stand.
    show({20001});
    EXPECT_EQ(figures().getFigureInSlot(0)->getPosition(), Vec2(150, 0));
    EXPECT_EQ(figures().getFigureInSlot(1)->getPosition(), Vec2(330, 0));
}

TEST_F(WestUpTest, SlotsGoToTheSamePersonAFreeSlotOrTheOldestFigure)
{
    setPeople(2);
    show({30001});
    show({40001});
    EXPECT_EQ(slots(), (std::vector<int>{3, 4, -1}));
    show({50001});   // no room: the figure added first makes way
    EXPECT_EQ(slots(), (std::vector<int>{5, 4, -1}));
    // The figure of person 3 stays a child under the leaving tag while it goes, though slot 0
    // already belongs to person 5.
    EXPECT_EQ(leaving(), 1);
    show({40001});   // the same person keeps their slot
    EXPECT_EQ(slots(), (std::vector<int>{5, 4, -1}));

    // A person with a fixed place takes it; its occupant moves to the free slot.
    figures().removeAllWestUp(0);
    frames(1);
    setPeople(3);
    GameDataUtil::getPcData(2)->set("WU表示位置", Value("0"));
    show({10001});
    // Person 2's fixed place is slot 0, where person 1 has just gone up; that figure moves to slot
    // 1 and its status entry moves with it.
    show({20001});
    EXPECT_EQ(slots(), (std::vector<int>{2, 1, -1}));
    EXPECT_EQ(figures().getFigureInSlot(1)->getWuId(), 10001);
    EXPECT_EQ(statusValue("現在WU").at(0).asString(), "20001");
    EXPECT_EQ(statusValue("現在WU").at(1).asString(), "10001");
}

TEST_F(WestUpTest, AnExpressionChangeReplacesTheFigureInItsSlotBehindTheNewOne)
{
    struct Case {
        int showType;
        // In frames of 1/60 s, 0.3 s is 18 and 0.7 s is 42, each plus one here. The checks fall
        // four frames before this limit (15 or 39) and one after it (20 or 44).
        int oldGoneByFrame;   // waits 0.1 s (0.5 s after a slow one), then fades for 0.2 s
    } cases[] = {{1, 19}, {2, 43}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showType);
        show({10001}, false);
        EventCharacterNode* old = figures().getCharacterNode(1);
        show({10002}, true, c.showType);
        EventCharacterNode* fresh = figures().getCharacterNode(1);
        ASSERT_NE(fresh, old);
        EXPECT_EQ(fresh->getTag(), 10);
        EXPECT_EQ(old->getTag(), EventCharacterNode::kLeavingTag);
        EXPECT_LT(old->getZOrder(), fresh->getZOrder());
        frames(c.oldGoneByFrame - 4);
        EXPECT_EQ(leaving(), 1);
        frames(5);
        EXPECT_EQ(leaving(), 0);
        figures().removeAllWestUp(0);
        frames(1);
    }
}

TEST_F(WestUpTest, StopModesWaitWithAQueuedFigureAndAreRecordedForARestore)
{
    figures().addWestUp(10001, Color3B(128, 128, 128), 1);
    figures().setStopEye(1, 2);       // 目閉じ before the figure is up
    figures().setStopMouth(1, 1);     // 口あ
    figures().refreshWestUp(false);
    EventCharacterNode* suzaku = figures().getCharacterNode(1);
    ASSERT_NE(suzaku, nullptr);
    EXPECT_EQ(suzaku->getShownEyeFrame(), 1);
    EXPECT_EQ(suzaku->getShownMouthFrame(), 1);
    const Value& stored = statusValue("現在WU属性").at(0);
    EXPECT_EQ(stored.get("目モード").asString(), "2");
    EXPECT_EQ(stored.get("口モード").asString(), "1");
    EXPECT_EQ(stored.get("輝度").asString(), "80404040");   // reads back as (128, 128, 128)
    // Letting the eyes play again removes the stored mode instead of writing another value, so no
    // stop is left to restore.
    figures().playEye(1);
    EXPECT_FALSE(statusValue("現在WU属性").at(0).contains("目モード"));
    figures().removeWestUp(1, 0);
    EXPECT_EQ(statusValue("現在WU").at(0).asString(), "なし");
    EXPECT_TRUE(statusValue("現在WU属性").at(0).empty());
    // Calls for people without a figure do nothing.
    figures().voiceStart(7);
    figures().setStopEye(7, 2);
    figures().removeWestUp(7, 1);
}

TEST_F(WestUpTest, TheHeroinesFaceShowsOnlyWhenTheSettingAllowsIt)
{
    auto face = EventFaceNode::createWithSize({480, 270});
    scene().addChild(face.get(), 70, 14);
    for (const char* setting : {"1", "0"}) {
        SCOPED_TRACE(setting);
        GameDataUtil::getCoreDataObject("環境設定")->set("主人公ミニ顔表示フラグ", Value(setting));
        ASSERT_TRUE(face->setFaceWithContentFile("wu/wu_50000001.pg", 0, Color3B::white()));
        Sprite* picture = face->getFaceSprite();
        EXPECT_EQ(face->getChildByTag(EventFaceNode::kFaceTag), picture);
        EXPECT_EQ(picture->getZOrder(), 10);
        EXPECT_EQ(picture->boundingBox(), Rect(0, 0, 105, 105));
        // The picture is made under both settings; the setting only decides its visibility.
        EXPECT_EQ(picture->isVisible(), std::string(setting) == "1");
    }
    GameDataUtil::getCoreDataObject("進行状況")->set("現在顔", Value("50000001"));
    face->removeFace();
    EXPECT_FALSE(face->getEnableFace());
    EXPECT_EQ(status("現在顔"), "なし");
    EXPECT_FALSE(cached("wu/wu_50000001.pg"));
    // A load that fails reports false and leaves the person at -1, not at the 999 passed in.
    EXPECT_FALSE(face->setFaceWithContentFile("wu/wu_59990001.pg", 999, Color3B::white()));
    EXPECT_EQ(face->getPersonId(), -1);
}
