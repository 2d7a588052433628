// The box panel's label: one character per step, every occurrence of a mask word coloured as it
// appears, scanning on behind each hit.
#include "StageTestSupport.hpp"

#include "stage/EventTextLabel.hpp"

using EventTextLabelTest = stagetest::StageTest;

TEST_F(EventTextLabelTest, ColoursMaskWordsAsTheyAppear)
{
    auto label = EventTextLabel::createWithFont("testFont.fnt");
    ASSERT_TRUE(label);
    label->setColor(engine::Color3B::black());
    label->addMaskWord("かき");
    label->addMaskWord("ささ");
    label->setText("かきくかきささささ");
    std::vector<int> masked;
    // Packs a hit into one number, character index times ten plus word index: 51 is character 5
    // belonging to word 1.
    for (const auto& m : label->getMaskPositions()) masked.push_back(m.charIndex * 10 + m.wordIndex);
    // The second word is found at 5 and again at 7, not at 6. Because the scan goes on behind a
    // hit, a character is listed once even in a run of four equal ones.
    EXPECT_EQ(masked, (std::vector<int>{0, 10, 30, 40, 51, 61, 71, 81}));
    EXPECT_EQ(label->getTextLength(), 9);

    label->moveNext();
    label->moveNext();
    label->moveNext();
    // Three steps show three characters; the third belongs to no mask word and keeps the label's
    // own colour.
    EXPECT_EQ(label->getString(), "かきく");
    EXPECT_EQ(label->getGlyphAt(0)->getColor(), EventTextLabel::kMaskColor);
    EXPECT_EQ(label->getGlyphAt(2)->getColor(), engine::Color3B::black());
    EXPECT_FALSE(label->isEndText());
    label->moveFinish();
    EXPECT_TRUE(label->isEndText());
    EXPECT_EQ(label->getGlyphAt(8)->getColor(), EventTextLabel::kMaskColor);

    label->reset();
    EXPECT_EQ(label->getGlyphCount(), 0u);
    EXPECT_TRUE(label->getMaskPositions().empty());
}
