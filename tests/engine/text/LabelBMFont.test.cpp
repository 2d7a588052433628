/*
 * Checks how a bitmap font label turns a string into glyph sprites: which characters get one,
 * where it sits, what colour it has and how it is drawn. The glyphs are children of the label,
 * tagged with the character's index in the string, and most tests find them by that tag. Expected
 * positions are worked out from the font's own metrics, not written as fixed numbers. The last
 * test draws into a real frame and reads pixels back, while the others look only at the node tree
 * and the log.
 */
#include "TextTestSupport.hpp"

#include "support/GLTestSupport.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Renderer.hpp"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::LogCapture;

namespace {

class LabelBMFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logging::setQuiet(true);
        enginetest::resetFontCaches();
    }
    void TearDown() override { enginetest::resetFontCaches(); }

    // The check in here is an EXPECT because ASSERT cannot be used in a function that returns a
    // value. The label may therefore be null, and callers assert on it before using it.
    static RefPtr<LabelBMFont> label(const std::string& text,
                                     LabelBMFont::Alignment alignment = LabelBMFont::Alignment::Left)
    {
        auto made = LabelBMFont::create(text, enginetest::fixtureFontPath(), alignment);
        EXPECT_TRUE(made);
        return made;
    }

    // The tags are string indices, so a gap in the list shows a character that has no glyph.
    static std::vector<int> tagsOf(const LabelBMFont& l)
    {
        std::vector<int> tags;
        for (const auto& g : l.getGlyphs()) tags.push_back(g->getTag());
        return tags;
    }
};

} // namespace

TEST_F(LabelBMFontTest, EveryCharacterIsOneGlyphChildTaggedWithItsIndexSpacesIncluded)
{
    auto l = label("A Bあ");
    ASSERT_TRUE(l);
    // The last character takes three bytes in UTF-8 and still has index 3: indices count
    // characters, not bytes.
    EXPECT_EQ(tagsOf(*l), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(l->getChildrenCount(), 4u);
    EXPECT_EQ(l->getChildByTag(3), l->getGlyphAt(3));

    // A line break takes an index but draws nothing.
    l->setString("漢\n字");
    EXPECT_EQ(tagsOf(*l), (std::vector<int>{0, 2}));
}

TEST_F(LabelBMFontTest, SetStringDiscardsOldGlyphsAndKeepsOtherChildren)
{
    // Six glyphs go down to two, so any that were merely hidden would show in the child count.
    auto l = label("AAAAAA");
    ASSERT_TRUE(l);
    auto own = Node::create();
    // The tag 77 is far above the glyph indices used here, so looking it up cannot find a glyph
    // instead.
    l->addChild(own.get(), 5, 77);
    // This reference keeps the old glyph alive after the label lets go of it, so its parent can
    // still be asked for.
    RefPtr<Sprite> oldGlyph = l->getGlyphs().front();

    l->setString("BB");
    EXPECT_EQ(l->getGlyphCount(), 2u);
    EXPECT_EQ(l->getChildrenCount(), 3u) << "two glyphs and the game's own child, no hidden leftovers";
    EXPECT_EQ(l->getChildByTag(77), own.get());
    EXPECT_FALSE(oldGlyph->hasParent());
    EXPECT_EQ(l->getGlyphs().back()->getTag(), 1) << "the last glyph is the string's last character";

    l->setString("");
    EXPECT_EQ(l->getGlyphCount(), 0u);
    EXPECT_EQ(l->getChildrenCount(), 1u);
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
}

TEST_F(LabelBMFontTest, GlyphsSitAtTheirCentresInUnscaledLabelCoordinates)
{
    auto l = label("Aあ\nい");
    ASSERT_TRUE(l);
    l->setScale(0.49f);   // the scale leaves positions and content size in font units
    const BMFontConfiguration& font = *l->getConfiguration();
    const BMFontGlyph &a = *font.glyph(U'A'), &ka = *font.glyph(U'あ'), &ki = *font.glyph(U'い');
    const float lh = font.lineHeight();
    const float firstWidth = a.xAdvance + ka.xAdvance;
    // The content width is that of the widest line. The sums below take it to be the first line,
    // so the test stops if the font's metrics say otherwise.
    ASSERT_GE(firstWidth, ki.xAdvance);

    EXPECT_EQ(l->getContentSize(), Size(firstWidth, 2 * lh));
    // The pen is the sum of the advances to the left on the same line, and lines count from the
    // top. The third entry has tag 3 because the line break used up index 2.
    struct Expect {
        int tag;
        const BMFontGlyph* glyph;
        float pen;
        int line;
    } expected[] = {{0, &a, 0, 0}, {1, &ka, a.xAdvance, 0}, {3, &ki, 0, 1}};
    for (const Expect& e : expected) {
        Sprite* g = l->getGlyphAt(e.tag);
        ASSERT_NE(g, nullptr) << e.tag;
        const float top = 2 * lh - lh * float(e.line);
        EXPECT_FLOAT_EQ(g->getPositionX(), e.pen + e.glyph->xOffset + e.glyph->rect.size.width / 2) << e.tag;
        EXPECT_FLOAT_EQ(g->getPositionY(), top - e.glyph->yOffset - e.glyph->rect.size.height / 2) << e.tag;
        EXPECT_EQ(g->getContentSize(), e.glyph->rect.size) << e.tag;
    }

    // Centred: the shorter second line moves right by half the difference.
    l->setAlignment(LabelBMFont::Alignment::Center);
    EXPECT_FLOAT_EQ(l->getGlyphAt(3)->getPositionX(),
                    (firstWidth - ki.xAdvance) / 2 + ki.xOffset + ki.rect.size.width / 2);
    // The widest line has no slack to share out, so centring leaves it where it was.
    EXPECT_FLOAT_EQ(l->getGlyphAt(0)->getPositionX(), a.xOffset + a.rect.size.width / 2);
}

TEST_F(LabelBMFontTest, LabelColourReachesNewGlyphsAndOverwritesPerGlyphColours)
{
    const Color3B read{170, 200, 220}, glossary{255, 255, 35}, other{1, 2, 3};
    // The label starts empty, so the colour is set while there is no glyph to take it; the label
    // has to remember it for the glyphs that come later.
    auto l = label("");
    ASSERT_TRUE(l);
    l->setColor(read);              // colour, then text, then per-glyph: the order the text window uses
    l->setString("AB A");
    for (const auto& g : l->getGlyphs()) EXPECT_EQ(g->getColor(), read);
    // Index 2 is the space, which has a sprite of its own and takes a colour like any other glyph.
    l->getGlyphAt(2)->setColor(glossary);
    EXPECT_EQ(l->getGlyphAt(1)->getColor(), read);
    EXPECT_EQ(l->getGlyphAt(2)->getColor(), glossary);

    l->setColor(other);
    for (const auto& g : l->getGlyphs()) EXPECT_EQ(g->getColor(), other);
    l->setString("AB");
    for (const auto& g : l->getGlyphs()) EXPECT_EQ(g->getColor(), other) << "a new string starts in the label colour";
}

TEST_F(LabelBMFontTest, MissingCharacterIsSkippedKeepsItsIndexAndIsLoggedOnce)
{
    LogCapture capture;
    auto l = label("A鬱B鬱");
    ASSERT_TRUE(l);
    EXPECT_EQ(tagsOf(*l), (std::vector<int>{0, 2}));
    // Another label with the same font, and then a new string in the first one, must add no second
    // line for the same character.
    auto again = label("鬱");
    l->setString("鬱A");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_NE(capture.lines()[0].find("U+9B31"), std::string::npos) << capture.lines()[0];
    // With the first character skipped, the A at index 1 is placed as if the pen were still at 0.
    EXPECT_EQ(l->getGlyphAt(1)->getPositionX(), l->getConfiguration()->glyph(U'A')->xOffset +
                                                    l->getConfiguration()->glyph(U'A')->rect.size.width / 2)
        << "a skipped character takes no room";
}

TEST_F(LabelBMFontTest, MalformedUtf8IsDrawnAsMissingCharactersNotACrash)
{
    LogCapture capture;
    // The B is a separate literal because it is a hex digit and would otherwise be read as part of
    // the \x81 escape.
    auto l = label(std::string("A\xE3\x81") + "B");   // a truncated three-byte sequence
    ASSERT_TRUE(l);
    // Each of the two stray bytes takes an index of its own, 1 and 2, so the B ends up at 3.
    EXPECT_EQ(tagsOf(*l), (std::vector<int>{0, 3}));
    EXPECT_EQ(capture.lines().size(), 1u);
}

using LabelBMFontDrawTest = enginetest::FontDrawTest;

TEST_F(LabelBMFontDrawTest, GlyphsDrawInOneCallWithTheirColoursAndTheLabelsOpacity)
{
    // Three solid squares side by side, filling the 200×100 screen's middle band.
    auto l = LabelBMFont::create("■■■", enginetest::fixtureFontPath());
    ASSERT_TRUE(l);
    l->setColor(Color3B(255, 0, 0));
    l->getGlyphAt(1)->setColor(Color3B(0, 255, 0));
    l->setAnchorPoint(Vec2(0, 0));
    // Scales the label so that its width comes to exactly the 200 points of the screen.
    l->setScale(200 / l->getContentSize().width);

    auto centreOf = [&](int index) {
        Sprite* g = l->getGlyphAt(index);
        // A glyph's position is in label coordinates. The label has no parent, so its own
        // transform leads straight to the design points that are sampled.
        return l->nodeToParentTransform().apply(g->getPosition());
    };
    drawFrame([&](Renderer& r) { l->visit(r, VisitState{}); });
    // The middle glyph has another colour, and that must not split the batch.
    EXPECT_EQ(Renderer::shared().drawCallsLastFrame(), 1);
    enginetest::Grab g = grab();
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, centreOf(0)), {255, 0, 0, 255}));
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, centreOf(1)), {0, 255, 0, 255}));
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, centreOf(2)), {255, 0, 0, 255}));

    // Opacity multiplies into every glyph; a cascading parent's opacity comes on top.
    l->setOpacity(128);
    VisitState half;
    half.opacity = 128;
    drawFrame([&](Renderer& r) { l->visit(r, half); });
    g = grab();
    // Both halves multiply: 255 × 128/255 × 128/255 is about 64. The tolerance of 4 leaves room
    // for rounding at each step.
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, centreOf(0)), {64, 0, 0, 255}, 4));
    EXPECT_TRUE(enginetest::colorNear(pixelAtDesign(g, centreOf(1)), {0, 64, 0, 255}, 4));
}
