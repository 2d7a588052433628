/*
 * Loads a sprite sheet from disk, looks up its frames by name, draws them and removes them again,
 * then feeds the cache sheets it must refuse. The fixture writes a property list and its PNG into
 * a scratch directory and points the file search there. Loading the list puts the picture into the
 * texture cache and the frames into the frame cache. Both caches are shared by the whole process,
 * so they are emptied after each test.
 */
#include "support/GLTestSupport.hpp"

#include "engine/render/Sprite.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"

#include <fstream>

using namespace engine;
using namespace enginetest;

namespace {
// The sheet picture, 8x4: columns 0-1 red, 2-3 green; columns 4-7 hold a 2x4 picture (blue top,
// white bottom) turned a quarter clockwise into 4x2 at rows 0-1: white left, blue right.
const char* kSheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>frames</key>
    <dict>
        <key>clock_0.png</key>
        <dict>
            <key>frame</key><string>{{0,0},{2,4}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{2,4}</string>
        </dict>
        <key>clock_1.png</key>
        <dict>
            <key>frame</key><string>{{2,0},{2,4}}</string>
            <key>offset</key><string>{1,-1}</string>
            <key>rotated</key><false/>
            <key>sourceSize</key><string>{6,8}</string>
        </dict>
        <key>clock_col.png</key>
        <dict>
            <key>frame</key><string>{{4,0},{2,4}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{2,4}</string>
        </dict>
        <key>broken.png</key>
        <dict>
            <key>frame</key><string>{{4,0},{two,4}}</string>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>sheet.png</string>
    </dict>
</dict>
</plist>
)";

// Sets up the sheet on disk but doesn't load it, so each test starts with an unfilled frame cache
// and chooses what to load.
class SpriteFrameCacheTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The base set-up can skip the test; a return in it leaves only that function, so the skip
        // has to be checked here too.
        if (IsSkipped()) return;
        m_dir = scratchDirectory("sheets");
        std::filesystem::create_directories(m_dir / "crono/ui");
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                // Columns 4-7 start out transparent, and the next line fills only their upper two
                // rows. A frame read without regard to its rotation would take in transparent
                // texels.
                Color4B c = x < 2 ? Color4B(255, 0, 0, 255) : x < 4 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 0, 0);
                if (x >= 4 && y < 2) c = x < 6 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 255, 255);
                pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
            }
        // The picture lies beside the list under the name given in its metadata, since that name
        // is looked up from the list's directory.
        write("crono/ui/sheet.png", Image(8, 4, pixels).encodePng().value());
        const std::string sheet = kSheet;
        write("crono/ui/clock_number.plist", {sheet.begin(), sheet.end()});
        FileUtils::shared().setSearchPaths({m_dir.string()});
    }
    void TearDown() override
    {
        // Frames hold on to their textures, so both caches have to be emptied before the sheet is
        // let go. A frame left behind would also upset the counts in a later test.
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths({});
        GLTest::TearDown();
    }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a test loads it. The directory must exist already, as the stream doesn't
        // create it.
        std::ofstream(m_dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path m_dir;
};
} // namespace

TEST_F(SpriteFrameCacheTest, SheetFramesLoadWithRectsOffsetsAndRotation)
{
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    LogCapture log;
    // A single bad frame doesn't fail the sheet: "two" in its rect is no number, so that frame is
    // left out and the other three are kept.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("crono/ui/clock_number.plist"));
    EXPECT_TRUE(log.contains("\"broken.png\""));   // the bad frame is named and skipped
    EXPECT_EQ(frames.count(), 3u);
    EXPECT_EQ(frames.spriteFrameByName("broken.png"), nullptr);

    SpriteFrame* one = frames.spriteFrameByName("clock_1.png");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->getRect(), Rect(2, 0, 2, 4));
    EXPECT_EQ(one->getOffset(), Vec2(1, -1));
    EXPECT_EQ(one->getOriginalSize(), Size(6, 8));
    EXPECT_FALSE(one->isRotated());
    // The texture's key is the list's directory joined with the picture name, not the bare name
    // from the metadata.
    EXPECT_EQ(one->getTexture(), TextureCache::shared().textureForKey("crono/ui/sheet.png"));
    EXPECT_TRUE(frames.spriteFrameByName("clock_col.png")->isRotated());

    // Frames by name draw their part of the sheet; the rotated one comes out upright.
    struct Case {
        const char* name;
        // The turned picture lies on the sheet with white left and blue right; turned back, blue
        // is on top.
        Color4B top, bottom;
    } cases[] = {
        {"clock_0.png", {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"clock_col.png", {0, 0, 255, 255}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sprite = Sprite::createWithSpriteFrameName(c.name);
        // The size is the upright one, also for the frame that takes up 4x2 texels on the sheet.
        EXPECT_EQ(sprite->getContentSize(), Size(2, 4));
        sprite->setPosition(100, 50);
        // 2x4 becomes 40x80 units, covering y 10 to 90. The probes at 80 and 20 fall in the middle
        // of the top and bottom texel rows, 20 units high each.
        sprite->setScale(20);
        drawFrame([&](Renderer& r) { sprite->visit(r, VisitState{}); });
        Grab g = grab();
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 80}), c.top));
        EXPECT_TRUE(colorNear(pixelAtDesign(g, {100, 20}), c.bottom));
    }
}

TEST_F(SpriteFrameCacheTest, RemovingFramesByNameTextureOrDisuse)
{
    SpriteFrameCache& frames = SpriteFrameCache::shared();
    ASSERT_TRUE(frames.addSpriteFramesWithFile("crono/ui/clock_number.plist"));
    Texture2D* sheet = TextureCache::shared().textureForKey("crono/ui/sheet.png");
    auto other = solidTexture(2, 2, {1, 2, 3, 255});
    // The frame's own reference ends with this statement, so from here on only the cache holds it
    // and it counts as unused.
    frames.addSpriteFrame(SpriteFrame::create(other.get(), Rect(0, 0, 2, 2)).get(), "other.png");

    frames.removeSpriteFrameByName("clock_0.png");
    EXPECT_EQ(frames.spriteFrameByName("clock_0.png"), nullptr);

    // This reference is what makes the frame count as used in the next call; a raw pointer would
    // not.
    RefPtr<SpriteFrame> inUse = frames.spriteFrameByName("clock_1.png");
    frames.removeUnusedSpriteFrames();
    EXPECT_TRUE(frames.spriteFrameByName("clock_1.png"));
    // Nobody outside the cache holds these two frames, so both go, whether they came from a sheet
    // or were added by hand.
    EXPECT_EQ(frames.spriteFrameByName("clock_col.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("other.png"), nullptr);

    // Added again so that the cache holds frames of two textures and the next call has to tell
    // them apart.
    frames.addSpriteFrame(SpriteFrame::create(other.get(), Rect(0, 0, 2, 2)).get(), "other.png");
    frames.removeSpriteFramesFromTexture(sheet);
    EXPECT_EQ(frames.spriteFrameByName("clock_1.png"), nullptr);
    EXPECT_TRUE(frames.spriteFrameByName("other.png"));
    EXPECT_EQ(inUse->getTexture(), sheet);   // the frame a user holds keeps its texture
}

TEST_F(SpriteFrameCacheTest, UnreadableSheetsGiveALogLineAndNoFrames)
{
    // Both tags are left open, so this list fails in parsing. The one below parses, but names a
    // picture that doesn't exist.
    write("crono/ui/bad.plist", {'<', 'p', 'l', 'i', 's', 't', '>', '<', 'd', 'i', 'c', 't', '>'});
    const std::string noPicture = R"(<plist><dict><key>frames</key><dict/><key>metadata</key><dict>
<key>textureFileName</key><string>gone.png</string></dict></dict></plist>)";
    write("crono/ui/nopicture.plist", {noPicture.begin(), noPicture.end()});
    for (const char* name : {"crono/ui/missing.plist", "crono/ui/bad.plist", "crono/ui/nopicture.plist"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile(name));
        // The message carries the name as the caller gave it, so the log leads back to the call.
        EXPECT_TRUE(log.contains(std::string("load sprite sheet failed: ") + name));
    }
    EXPECT_EQ(SpriteFrameCache::shared().count(), 0u);
}

// A sheet's picture name obeys the rule of asset names, also for a sheet read by its absolute path.
TEST_F(SpriteFrameCacheTest, APictureOutsideTheSheetsDirectoryIsRefused)
{
    // From crono/ui three steps up lead above the scratch directory. If that directory is called
    // sheets, the path comes back down to the real sheet.png, so a refusal can't be put down to a
    // missing file.
    const std::string climbing = R"(<plist><dict><key>frames</key><dict/><key>metadata</key><dict>
<key>textureFileName</key><string>../../../sheets/crono/ui/sheet.png</string></dict></dict></plist>)";
    write("crono/ui/climbing.plist", {climbing.begin(), climbing.end()});
    const std::string sheet = (m_dir / "crono/ui/climbing.plist").string();
    LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::shared().addSpriteFramesWithFile(sheet));
    // The whole reason is compared, so a failure of another kind would not pass for this refusal.
    EXPECT_TRUE(log.contains("load sprite sheet failed: " + sheet + " (picture \"../../../sheets/crono/ui/sheet.png\" "
                             "is absolute or climbs out of the sheet's directory)"));
}
