/*
 * Feeds font descriptions to BMFontConfiguration, some as text and some as files, and checks the
 * parsed metrics, the refusals with their log lines, and the caching. Each test works in a scratch
 * directory that holds a real page image, because a font loads only if its page does. Descriptions
 * are mostly put together from three one-line constants, so the line number expected in a log
 * message follows from their order. Font caches, search paths and the log are shared state, and
 * the tests clear, restore or capture them so that no test sees another's.
 */
#include "TextTestSupport.hpp"

#include "support/GLTestSupport.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/FileUtils.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;
using enginetest::LogCapture;

namespace {

// The scratch directory gets the fixture's picture under the name page.png, the name that the page
// line below refers to.
class BMFontConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        logging::setQuiet(true);
        // Cleared both before and after each test, so that a font cached elsewhere cannot answer
        // for one of these, nor the other way round.
        enginetest::resetFontCaches();
        m_dir = enginetest::scratchDirectory("bmfont");
        std::filesystem::copy_file(MIRAV_TEXT_FIXTURE_DIR "/fixtureFont.png", m_dir / "page.png");
    }
    void TearDown() override { enginetest::resetFontCaches(); }

    // No file needs to exist at this path for createWithText, which takes the content as an
    // argument; the path tells it in which directory to look for the page image.
    std::string fntPath() const { return (m_dir / "font.fnt").string(); }
    std::filesystem::path m_dir;
};

const std::string kCommon = "common lineHeight=50 base=41 scaleW=256 scaleH=128 pages=1\n";
const std::string kPage = "page id=0 file=\"page.png\"\n";
const std::string kChar = "char id=65 x=3 y=4 width=10 height=12 xoffset=1 yoffset=-2 xadvance=14 page=0 chnl=15\n";

} // namespace

TEST_F(BMFontConfigurationTest, ReadsLineHeightPagesAndGlyphRects)
{
    auto font = BMFontConfiguration::createWithText(
        "info face=\"Some Face\" size=40 unicode=1\n" + kCommon + kPage + "chars count=1\n" + kChar +
            "kernings count=0\n",
        fntPath());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->lineHeight(), 50);
    EXPECT_EQ(font->base(), 41);
    ASSERT_EQ(font->pageCount(), 1u);
    EXPECT_NE(font->pageTexture(0), nullptr);
    // The char line's id of 65 is the code point of 'A'.
    const BMFontGlyph* a = font->glyph(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rect, Rect(3, 4, 10, 12));
    EXPECT_EQ(a->xOffset, 1);
    EXPECT_EQ(a->yOffset, -2);
    EXPECT_EQ(a->xAdvance, 14);
    // A character the font does not define gives null, so callers must check before they use a
    // glyph.
    EXPECT_EQ(font->glyph(U'B'), nullptr);
}

TEST_F(BMFontConfigurationTest, BrokenFilesGiveOneLogLineNamingTheLineAndNoFont)
{
    struct Case {
        const char* what;
        std::string text;
        const char* where;   // the place the log line names
    } cases[] = {
        {"empty file", "", "end of the file"},
        {"no common line", kPage + kChar, "end of the file"},
        {"zero line height", "common lineHeight=0 pages=1\n" + kPage + kChar, "line 1"},
        {"line height not a number", "common lineHeight=abc pages=1\n" + kPage + kChar, "line 1"},
        {"char without xadvance", kCommon + kPage + "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0\n",
         "line 3"},
        {"negative rect", kCommon + kPage + "char id=65 x=-1 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4\n",
         "line 3"},
        {"char on a missing page",
         kCommon + kPage + "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=1\n", "line 3"},
        {"rect outside the page",
         kCommon + kPage + "char id=65 x=250 y=0 width=40 height=4 xoffset=0 yoffset=0 xadvance=4\n", "line 3"},
        {"page without file", kCommon + "page id=0\n" + kChar, "line 2"},
        {"unclosed quote", kCommon + "page id=0 file=\"page.png\n" + kChar, "line 2"},
        {"declared page missing", "common lineHeight=50 pages=2\n" + kPage + kChar, "end of the file"},
        {"no chars", kCommon + kPage, "end of the file"},
        {"a picture instead of text", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "line 3"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of one line belongs to that case alone.
        LogCapture capture;
        EXPECT_FALSE(BMFontConfiguration::createWithText(c.text, fntPath())) << c.what;
        // An ASSERT, because the message further down reads the first line and there must be one.
        ASSERT_EQ(capture.lines().size(), 1u) << c.what;
        EXPECT_TRUE(capture.contains("[Error] -- bitmap font unreadable")) << c.what;
        EXPECT_TRUE(capture.contains(c.where)) << c.what << ": " << capture.lines()[0];
    }

    LogCapture capture;
    EXPECT_FALSE(BMFontConfiguration::createWithText(kCommon + "page id=0 file=\"gone.png\"\n" + kChar, fntPath()));
    EXPECT_TRUE(capture.contains("line 2 (page image")) << "a page image that does not load fails the font";
}

// Regression: a page name with "../" was joined to the font's absolute path, and absolute paths
// were not checked on that route, so a font could load any picture on the disk.
TEST_F(BMFontConfigurationTest, APageOutsideTheFontsDirectoryIsRefused)
{
    // A true copy of a loadable picture, so its place is the only ground for refusing it. It lies
    // above the scratch directory and may still be there from an earlier run, hence the overwrite.
    const std::filesystem::path outside = m_dir.parent_path() / "outside.png";
    std::filesystem::copy_file(m_dir / "page.png", outside, std::filesystem::copy_options::overwrite_existing);
    // The same picture is named once by a relative path that climbs out of the directory and once
    // by its absolute path; both must be refused.
    for (const std::string& name : {std::string("../outside.png"), outside.string()}) {
        LogCapture capture;
        EXPECT_FALSE(BMFontConfiguration::createWithText(kCommon + "page id=0 file=\"" + name + "\"\n" + kChar,
                                                         fntPath()))
            << name;
        ASSERT_EQ(capture.lines().size(), 1u) << name;
        EXPECT_TRUE(capture.contains("line 2 (page file \"" + name + "\" is outside the font's directory)"))
            << capture.lines()[0];
    }
}

TEST_F(BMFontConfigurationTest, FilesAreCachedAndACorruptOneMakesNoLabel)
{
    auto first = BMFontConfiguration::create(enginetest::fixtureFontPath());
    ASSERT_TRUE(first);
    // The second call must return the very same object, not an equal font parsed again.
    EXPECT_EQ(BMFontConfiguration::create(enginetest::fixtureFontPath()), first);

    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // label reads it.
    std::ofstream(m_dir / "corrupt.fnt") << "common lineHeight=50 pages=1\npage id=0 file=\"page.png\"\nchar id=x\n";
    LogCapture capture;
    EXPECT_FALSE(LabelBMFont::create("A", (m_dir / "corrupt.fnt").string()));
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_FALSE(LabelBMFont::create("A", (m_dir / "missing.fnt").string()));
    EXPECT_TRUE(capture.contains("bitmap font not found"));
}

TEST_F(BMFontConfigurationTest, ANameResolvesAgainAfterTheSearchPathsChangeAndAMissingOneLogsEachTime)
{
    // The same name in two resource directories, with different line heights.
    for (const char* dir : {"a", "b"}) {
        std::filesystem::create_directories(m_dir / dir);
        // Each directory needs its own copy of the picture, because a page is looked up beside its
        // font file.
        std::filesystem::copy_file(m_dir / "page.png", m_dir / dir / "page.png");
        std::ofstream(m_dir / dir / "font.fnt")
            << "common lineHeight=" << (dir[0] == 'a' ? 50 : 60) << " pages=1\n" << kPage << kChar;
    }
    FileUtils& files = FileUtils::shared();
    // Copies the search paths when it is made and puts them back when it goes out of scope. A
    // failed ASSERT returns from the test early, and the destructor restores the shared paths on
    // that way out too. It must be made before the first setSearchPaths.
    struct KeptPaths {
        std::vector<std::string> paths = FileUtils::shared().searchPaths();
        ~KeptPaths() { FileUtils::shared().setSearchPaths(paths); }
    } kept;
    files.setSearchPaths({(m_dir / "a").string()});
    auto first = BMFontConfiguration::create("font.fnt");
    ASSERT_TRUE(first);
    EXPECT_EQ(BMFontConfiguration::create("font.fnt"), first);
    EXPECT_EQ(first->lineHeight(), 50);
    files.setSearchPaths({(m_dir / "b").string()});
    auto second = BMFontConfiguration::create("font.fnt");
    ASSERT_TRUE(second);
    // A cache that went by the bare name would still give the first font with its 50.
    EXPECT_EQ(second->lineHeight(), 60);

    LogCapture capture;
    EXPECT_FALSE(BMFontConfiguration::create("missing.fnt"));
    EXPECT_FALSE(BMFontConfiguration::create("missing.fnt"));
    // Two failed lookups give two lines: a miss is not remembered, so a file that turns up later
    // under that name can still be found.
    EXPECT_EQ(capture.lines().size(), 2u);
}
