// The story text's layout and reveal against the real bitmap font: lines, the punctuation a line
// does not draw, words that must lie within one line, reveal speeds counted in frames, the
// glossary hit test in font units, and the reveal clip on screen.
#include "StageTestSupport.hpp"

#include "stage/NovelLabel.hpp"

#include <cmath>

using engine::RefPtr;

namespace {

// Builds a word whose text and id 7 are the same in every test, as the cases differ in offset,
// length and kind. The offset counts characters from the start of the whole text, breaks and
// undrawn punctuation included.
RefPtr<EventWord> word(int offset, int length, bool glossary, const char* ruby = "よみ")
{
    auto w = EventWord::create("語", ruby, glossary, 7, length);
    w->setOffset(offset);
    return w;
}

class NovelLabelTest : public stagetest::StageTest {
protected:
    // The scale 0.49 turns font units into points, and 340 is the width in points that a fully
    // open line reports.
    RefPtr<NovelLabel> makeLabel(int lines = 3)
    {
        auto label = NovelLabel::create(0.49f, lines, engine::Size(340, 75));
        EXPECT_TRUE(label);
        return label;
    }
    // Reads back one string per line slot, so a line the text does not fill comes back as an empty
    // string.
    static std::vector<std::string> lineTexts(const NovelLabel& label)
    {
        std::vector<std::string> texts;
        texts.reserve(static_cast<std::size_t>(label.getTextLines()));
        for (int i = 0; i < label.getTextLines(); ++i) texts.push_back(label.getLine(i)->getBaseLabel()->getString());
        return texts;
    }
    static std::vector<int> rubyCounts(const NovelLabel& label)
    {
        std::vector<int> counts;
        counts.reserve(static_cast<std::size_t>(label.getTextLines()));
        for (int i = 0; i < label.getTextLines(); ++i) counts.push_back(label.getLine(i)->getRubyCount());
        return counts;
    }
};

} // namespace

TEST_F(NovelLabelTest, LinesDropTheirEndPunctuationAndWordsLandOnTheirLine)
{
    struct Case {
        const char* name;
        const char* text;
        RefPtr<EventWord> w;
        std::vector<std::string> lines;
        std::vector<int> rubies;
    };
    // In the second case the word starts at う and its 3 characters take in the break and か. In the
    // fourth, offset 6 is か, which lies on the line beyond the three.
    const Case cases[] = {
        // Line 1 counts 4 characters plus the break, so offset 5 is か, glyph 0 of line 2.
        {"offset past a stripped 。", "あいう。\nかき、", word(5, 1, false), {"あいう", "かき", ""}, {0, 1, 0}},
        {"a word across the break is not decorated", "あいう\nかき", word(2, 3, false), {"あいう", "かき", ""}, {0, 0, 0}},
        {"a ruby on a punctuation mark that is not drawn", "あいう。。", word(3, 1, false), {"あいう", "", ""}, {0, 0, 0}},
        {"a fourth line is not shown", "あ\nい\nう\nか", word(6, 1, false), {"あ", "い", "う"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto label = makeLabel();
        std::vector<RefPtr<EventWord>> words{c.w};
        label->setText(c.text, &words, false);
        EXPECT_EQ(lineTexts(*label), c.lines);
        EXPECT_EQ(rubyCounts(*label), c.rubies);
        EXPECT_TRUE(label->isEndText()) << "a text that is never started shows whole";
    }
}

TEST_F(NovelLabelTest, RubyStartsAtTheWordsFirstGlyphAboveTheTallestGlyph)
{
    auto label = makeLabel();
    std::vector<RefPtr<EventWord>> words{word(5, 2, false)};
    label->setText("あいう。\nかき", &words, false);
    RubyLabel* line = label->getLine(1);
    auto* ruby = line->getChildByTag(RubyLabel::kRubyTagBase);
    ASSERT_TRUE(ruby);
    const engine::Sprite* ka = line->getBaseLabel()->getGlyphAt(0);
    // A glyph's position is its centre, so taking off half its width gives the left edge in font
    // units, and 0.49 brings that into the line's points.
    EXPECT_NEAR(ruby->getPositionX(), (ka->getPositionX() - ka->getContentSize().width / 2) * 0.49f, 1e-3);
    EXPECT_FLOAT_EQ(ruby->getPositionY(), line->getRubyBaseline());
    EXPECT_FLOAT_EQ(ruby->getScale(), 0.49f * RubyLabel::kRubyScale);
    EXPECT_GT(line->getLabelBounds().size.height, line->getRubyBaseline()) << "the ruby grows the bounds";
}

TEST_F(NovelLabelTest, GlossaryWordsAreColouredAndReadTextTakesTheReadColour)
{
    auto label = makeLabel();
    // The first word covers glyphs 1 and 2 and is a glossary word; the second covers glyph 0 and
    // only adds a ruby, so it counts in getRubyCount but is not coloured.
    std::vector<RefPtr<EventWord>> words{word(1, 2, true), word(0, 1, false)};
    label->setText("あいうか", &words, false);
    RubyLabel* line = label->getLine(0);
    const auto& glyphs = line->getBaseLabel()->getGlyphs();
    EXPECT_EQ(glyphs[1]->getColor(), NovelLabel::kGlossaryColor);
    EXPECT_EQ(glyphs[2]->getColor(), NovelLabel::kGlossaryColor);
    EXPECT_EQ(glyphs[3]->getColor(), engine::Color3B::white());
    ASSERT_EQ(line->getMaskList().size(), 2u);
    EXPECT_EQ(line->getMaskList()[0].maskId, 0) << "the mask id is the word's place in the list";
    EXPECT_EQ(line->getRubyCount(), 2);

    // The same label takes the text again, now as read: glyph 0 turns to the read colour, while
    // the glossary colour wins over it on glyph 1.
    label->setText("あいうか", &words, true);
    EXPECT_EQ(line->getBaseLabel()->getGlyphs()[0]->getColor(), NovelLabel::kReadColor);
    EXPECT_EQ(line->getBaseLabel()->getGlyphs()[1]->getColor(), NovelLabel::kGlossaryColor);
}

TEST_F(NovelLabelTest, RevealAdvancesAFixedNumberOfPointsPerFrame)
{
    const int advances[] = {2, 4, 6, 8, 12};
    for (int speed = 0; speed <= 4; ++speed) {
        SCOPED_TRACE(speed);
        auto label = makeLabel();
        label->setText("あいうかき", nullptr, false);
        const float width = label->getLine(0)->getLabelBounds().size.width;
        ASSERT_GT(width, 0);
        label->moveStart(speed);
        EXPECT_EQ(label->getAdvance(), advances[speed]);
        EXPECT_FALSE(label->isEndText());
        // A width of 50 at 4 points a frame would need ceil(12.5) = 13 frames: 48 points are open
        // after 12, and the 13th completes the line.
        const int frames = static_cast<int>(std::ceil(width / static_cast<float>(advances[speed])));
        step(*label, frames - 1);
        EXPECT_LT(label->getLine(0)->getVisibleWidth(), width);
        step(*label, 1);
        EXPECT_FLOAT_EQ(label->getLine(0)->getVisibleWidth(), 340) << "a finished line opens fully";
        EXPECT_FALSE(label->isEndText()) << "the end is seen on the next frame";
        step(*label, 1);
        EXPECT_TRUE(label->isEndText());
    }
}

TEST_F(NovelLabelTest, SpeedsOutsideTheTableShowTheTextAtOnce)
{
    // Speeds 0 to 4 have an advance; 5 is the first past the end, and -1 and 99 lie below and far
    // above. No step is run before the end is asked for.
    for (int speed : {5, -1, 99}) {
        auto label = makeLabel();
        label->setText("あいう\nかき", nullptr, false);
        label->moveStart(speed);
        EXPECT_EQ(label->getAdvance(), -1);
        EXPECT_TRUE(label->isEndText()) << speed;
    }
}

TEST_F(NovelLabelTest, FinishingShowsEveryLineAndTheEndFollowsOnTheNextFrame)
{
    auto label = makeLabel();
    label->setText("あいう\nかき\n\nい", nullptr, false);
    label->moveStart(0);
    // Three frames at 2 points open only 6 points, so the reveal is still under way when
    // moveFinish is called.
    step(*label, 3);
    label->moveFinish();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(label->getLine(i)->getVisibleWidth(), 340);
    EXPECT_FALSE(label->isEndText());
    step(*label, 1);
    EXPECT_TRUE(label->isEndText()) << "the fourth line is not waited for";
}

TEST_F(NovelLabelTest, EmptyLinesRevealInOneFrameEach)
{
    auto label = makeLabel();
    label->setText("\n\n", nullptr, false);
    label->moveStart(0);
    // Two breaks make three empty lines. Each takes one frame, and a fourth frame sees the end.
    step(*label, 3);
    EXPECT_FALSE(label->isEndText());
    step(*label, 1);
    EXPECT_TRUE(label->isEndText());
}

TEST_F(NovelLabelTest, AGlossaryGlyphIsHitWithinFiftyFontUnits)
{
    auto parent = engine::Node::create();
    auto label = makeLabel();
    label->setPosition(105, 2);
    parent->addChild(label.get());
    // With the plain word first, a hit on the glossary word has to return 1, its place in the
    // whole list, and not 0, its place among glossary words.
    std::vector<RefPtr<EventWord>> words{word(0, 1, false), word(1, 1, true)};
    label->setText("あいう\nかき", &words, false);
    engine::LabelBMFont* base = label->getLine(0)->getBaseLabel();
    const engine::Vec2 centre = base->getGlyphAt(1)->getPosition();
    // Takes a height offset in font units from the glyph's centre to the world and then into the
    // parent's space, which is where getTouchMaskIndex expects its point.
    auto touchAt = [&](float dy) {
        engine::Vec2 world = base->convertToWorldSpace(engine::Vec2(centre.x, centre.y + dy));
        return label->getTouchMaskIndex(parent->convertToNodeSpace(world));
    };
    EXPECT_EQ(touchAt(0), 1);
    EXPECT_EQ(touchAt(49), 1);
    // The touch goes through the 0.49 scale and back, so the boundary itself is a float away.
    EXPECT_EQ(touchAt(50.01f), -1);
    EXPECT_EQ(touchAt(-49), 1);
}

TEST_F(NovelLabelTest, OnlyTheRevealedPartOfALineIsDrawn)
{
    auto label = makeLabel(1);
    label->setContentSize(engine::Size(340, 40));
    label->setText("あいうかき", nullptr, false);
    label->moveStart(0);
    step(*label, 15);   // 30 points open
    // Draws one frame and counts the points in columns from to to - 1 and rows 0 to 29 whose red
    // is over 60. The added 0.5 samples the middle of each point.
    auto litColumns = [&](int from, int to) {
        drawFrame([&](engine::Renderer& renderer) { label->visit(renderer, engine::VisitState{}); });
        enginetest::Grab g = grab();
        int lit = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < 30; ++y)
                if (pixelAtDesign(g, engine::Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)).r > 60)
                    ++lit;
        return lit;
    };
    EXPECT_GT(litColumns(0, 30), 0);
    // Column 30 is left out of both ranges, since the clip's edge falls there.
    EXPECT_EQ(litColumns(31, 120), 0);
    label->moveFinish();
    EXPECT_GT(litColumns(31, 120), 0);
}
