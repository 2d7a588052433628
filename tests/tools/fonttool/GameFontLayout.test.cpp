// The built game font against the layouts that draw it: a story line's ruby stays inside the
// line's 25-pt clip box and the text's ink inside the box but for the deepest strokes, and a name
// sits inside its 25-pt plate. The glyphs used are the font's own extremes (read from the .fnt),
// so a change of face, size or metrics that breaks the fit fails here.
#include "support/GLTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Utf8.hpp"
#include "engine/resources/FileUtils.hpp"
#include "stage/EventNovelNode.hpp"

#include <fstream>
#include <regex>

using engine::RefPtr;

namespace {

// What the font's own glyphs reach, in its pixels: the tallest Japanese glyph, the deepest one
// and the tallest kana a reading can hold.
struct Extremes {
    char32_t tallest = 0, deepest = 0, tallestKana = 0;
};

Extremes readExtremes(const std::string& fntPath)
{
    Extremes found;
    int top = 1 << 20, bottom = -1, kanaTop = 1 << 20;
    std::ifstream in(fntPath);
    const std::regex field("(\\w+)=(-?\\d+)");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("char ", 0) != 0) continue;
        std::map<std::string, int> f;
        for (std::sregex_iterator it(line.begin(), line.end(), field), end; it != end; ++it)
            f[(*it)[1]] = std::stoi((*it)[2]);
        const auto id = char32_t(f["id"]);
        if (f["height"] == 0 || id < 0x3000) continue;
        if (f["yoffset"] < top) top = f["yoffset"], found.tallest = id;
        if (f["yoffset"] + f["height"] > bottom) bottom = f["yoffset"] + f["height"], found.deepest = id;
        if (id >= U'ぁ' && id <= U'ゖ' && f["yoffset"] < kanaTop) kanaTop = f["yoffset"], found.tallestKana = id;
    }
    return found;
}

// A glyph's ink in world points.
struct Span {
    float bottom, top;
};
Span worldSpan(const engine::Sprite& glyph)
{
    const float h = glyph.getContentSize().height;
    return {glyph.convertToWorldSpace(engine::Vec2(0, 0)).y, glyph.convertToWorldSpace(engine::Vec2(0, h)).y};
}

class GameFontLayoutTest : public enginetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped()) return;
        engine::logging::setQuiet(true);
        engine::FileUtils::shared().setSearchPaths({MIRAV_CONTENT_DIR});
        GameManager::sharedGameManager().getGameData().clear();
        GameDataUtil::initSettingData();
        useScreen(480, 270, engine::Size(480, 270));
        m_extremes = readExtremes(std::string(MIRAV_CONTENT_DIR) + "/testFont.fnt");
        ASSERT_NE(m_extremes.tallest, 0u) << "no Japanese glyphs in the built font";
    }
    Extremes m_extremes;
};

// The deepest strokes may dip this far below a line's box (3 font pixels at the story's scale).
constexpr float kStoryDip = 3 * 0.49f;

} // namespace

TEST_F(GameFontLayoutTest, RubyOverTheTallestGlyphsStaysInsideEachStoryLineBox)
{
    auto window = EventNovelNode::createWithSize(engine::Size(480, 270));
    ASSERT_TRUE(window);
    std::string reading;
    for (int i = 0; i < 3; ++i) engine::utf8::append(reading, m_extremes.tallestKana);
    std::string line;
    for (char32_t c : {m_extremes.tallest, m_extremes.deepest, char32_t(U'字')}) engine::utf8::append(line, c);
    // The same line on the first and the last line of the window, each word with its ruby.
    std::vector<RefPtr<EventWord>> words;
    for (int offset : {0, 8}) {
        auto word = EventWord::create("字", reading, false, 1, 1);
        word->setOffset(offset);
        words.push_back(word);
    }
    window->setNovelTextAndWordList((line + "\n" + line + "\n" + line).c_str(), words, false);

    NovelLabel* label = window->getNovelLabel();
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        RubyLabel* row = label->getLine(index);
        ASSERT_EQ(row->getRubyCount(), 1);
        const float boxBottom = row->convertToWorldSpace(engine::Vec2(0, 0)).y;
        const float boxTop = row->convertToWorldSpace(engine::Vec2(0, row->getContentSize().height)).y;
        ASSERT_NEAR(boxTop - boxBottom, 25, 1e-3);

        auto* ruby = dynamic_cast<engine::LabelBMFont*>(row->getChildByTag(RubyLabel::kRubyTagBase));
        ASSERT_TRUE(ruby);
        ASSERT_EQ(ruby->getGlyphCount(), 3u);
        float rubyTop = -1e9f, rubyBottom = 1e9f;
        for (const auto& glyph : ruby->getGlyphs()) {
            rubyTop = std::max(rubyTop, worldSpan(*glyph).top);
            rubyBottom = std::min(rubyBottom, worldSpan(*glyph).bottom);
        }
        EXPECT_LE(rubyTop, boxTop + 1e-3f) << "the reading is cut at the top of its line";

        float textTop = -1e9f;
        for (const auto& glyph : row->getBaseLabel()->getGlyphs()) {
            Span ink = worldSpan(*glyph);
            textTop = std::max(textTop, ink.top);
            EXPECT_GE(ink.bottom, boxBottom - kStoryDip - 1e-3f) << "the text sinks out of its line";
        }
        // The reading rests on the text: it may touch the tallest glyph but stays above the word.
        EXPECT_GT(rubyBottom, textTop - 2.0f);
    }
}

TEST_F(GameFontLayoutTest, ANameSitsInsideItsPlate)
{
    auto window = EventNovelNode::createWithSize(engine::Size(480, 270));
    ASSERT_TRUE(window);
    std::string name;
    for (char32_t c : {m_extremes.tallest, m_extremes.deepest}) engine::utf8::append(name, c);
    window->setNameText(name.c_str(), "すざく", 1);
    RubyLabel* plate = window->getNameLabel();
    ASSERT_EQ(plate->getRubyCount(), 1);
    const float boxBottom = plate->convertToWorldSpace(engine::Vec2(0, 0)).y;
    const float boxTop = plate->convertToWorldSpace(engine::Vec2(0, plate->getContentSize().height)).y;
    ASSERT_NEAR(boxTop - boxBottom, 25, 1e-3);
    for (const auto& glyph : plate->getBaseLabel()->getGlyphs()) {
        Span ink = worldSpan(*glyph);
        EXPECT_LE(ink.top, boxTop);
        EXPECT_GE(ink.bottom, boxBottom - 3 * 0.56f - 1e-3f);
    }
}
