/*
 * Loads small PNG files through the shared texture cache and checks when a texture is reused,
 * dropped or refused. Files are written to a scratch directory that serves as the only search
 * path, so a test can delete or replace a picture between two loads. The cache returns plain
 * pointers and keeps its own reference; a test that wants a texture to outlive its entry must hold
 * one too. Drawing a texture and reading the pixel back shows which version of a file it was made
 * from.
 */
#include "support/GLTestSupport.hpp"

#include "engine/render/Image.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"

#include <filesystem>
#include <fstream>

using namespace engine;
using namespace enginetest;

namespace {
class TextureCacheTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped()) return;
        m_dir = scratchDirectory("texture-cache");
        std::filesystem::create_directories(m_dir / "bg");
        FileUtils::shared().setSearchPaths({m_dir.string()});
        // Textures left by earlier tests in the same process would upset the counts and could
        // answer for a key used here.
        TextureCache::shared().removeAllTextures();
    }
    void TearDown() override
    {
        TextureCache::shared().removeAllTextures();
        FileUtils::shared().setSearchPaths({});
        std::filesystem::remove_all(m_dir);
        GLTest::TearDown();
    }
    void writePng(const std::string& name, Color4B color, int w = 4, int h = 4)
    {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
        writeBytes(name, Image(w, h, pixels).encodePng().value());
    }
    void writeBytes(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        // The stream closes when the function returns, so the bytes are on disk before the next
        // load.
        std::ofstream out(m_dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Color4B drawn(Texture2D* texture)
    {
        drawFrame([&](Renderer& r) {
            // The quad fills the 200x100 screen, so the centre pixel shows the texture's colour;
            // it suits the solid pictures written here.
            r.addQuad(texture, nullptr, BlendFunc::kAlphaPremultiplied, quadFor(Rect(0, 0, 200, 100)));
        });
        return pixelAtDesign(grab(), {100, 50});
    }

    std::filesystem::path m_dir;
};
} // namespace

TEST_F(TextureCacheTest, SecondLoadOfAKeyReturnsTheCachedTexture)
{
    writePng("bg/a.png", {255, 0, 0, 255});
    Texture2D* first = TextureCache::shared().addImage("bg/a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getContentSize(), Size(4, 4));
    std::filesystem::remove(m_dir / "bg/a.png");   // no second read happens
    // With the file gone, only the cache can supply the texture, and the same pointer proves that
    // it did.
    EXPECT_EQ(TextureCache::shared().addImage("bg/a.png"), first);
    EXPECT_EQ(TextureCache::shared().textureForKey("bg/a.png"), first);
}

TEST_F(TextureCacheTest, RemovedTextureLivesOnForItsUsersAndTheNextLoadDecodesAgain)
{
    TextureCache& cache = TextureCache::shared();
    writePng("bg/thumb.png", {255, 0, 0, 255});
    RefPtr<Texture2D> held = cache.addImage("bg/thumb.png");
    // The second load returns the cached texture, so the frame and `held` share one object.
    auto frame = SpriteFrame::create(cache.addImage("bg/thumb.png"), Rect(0, 0, 4, 4));

    // This drops only the cache's entry and its reference; the texture lives as long as `held` or
    // the frame needs it.
    cache.removeTextureForKey("bg/thumb.png");
    EXPECT_EQ(cache.textureForKey("bg/thumb.png"), nullptr);
    EXPECT_TRUE(colorNear(drawn(held.get()), {255, 0, 0, 255}));
    EXPECT_EQ(frame->getTexture(), held.get());

    // The file was saved again meanwhile (a re-saved thumbnail): the new load sees the new picture.
    writePng("bg/thumb.png", {0, 255, 0, 255});
    Texture2D* reloaded = cache.addImage("bg/thumb.png");
    ASSERT_TRUE(reloaded);
    // `held` keeps the old texture alive, so its address can't be given to the new one and
    // differing pointers do mean two textures.
    EXPECT_NE(reloaded, held.get());
    EXPECT_TRUE(colorNear(drawn(reloaded), {0, 255, 0, 255}));
    EXPECT_TRUE(colorNear(drawn(held.get()), {255, 0, 0, 255}));

    // Removal by pointer instead of key. The old texture left the cache earlier, so nothing
    // remains to count.
    cache.removeTexture(reloaded);
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesAnythingElseHolds)
{
    TextureCache& cache = TextureCache::shared();
    for (const char* name : {"bg/held.png", "bg/framed.png", "bg/pending.png", "bg/idle.png"})
        writePng(name, {10, 20, 30, 255});
    RefPtr<Texture2D> held = cache.addImage("bg/held.png");
    auto frame = SpriteFrame::create(cache.addImage("bg/framed.png"), Rect(0, 0, 2, 2));
    Texture2D* pending = cache.addImage("bg/pending.png");
    // The extra reference is handed to the autorelease pool, which gives it back on draining;
    // until then the texture has a holder besides the cache.
    pending->retain();
    pending->autorelease();   // handed out this frame: still a user until the pool drains
    // The result is dropped, so the cache is this texture's only holder.
    cache.addImage("bg/idle.png");

    cache.removeUnusedTextures();
    EXPECT_TRUE(cache.textureForKey("bg/held.png"));
    EXPECT_TRUE(cache.textureForKey("bg/framed.png"));
    EXPECT_TRUE(cache.textureForKey("bg/pending.png"));
    EXPECT_FALSE(cache.textureForKey("bg/idle.png"));

    // Draining ends the pending reference and the reset ends the frame's, which leaves `held` as
    // the only outside holder for the second sweep.
    drainAutoreleasePool();
    frame.reset();
    cache.removeUnusedTextures();
    EXPECT_TRUE(cache.textureForKey("bg/held.png"));
    EXPECT_FALSE(cache.textureForKey("bg/framed.png"));
    EXPECT_FALSE(cache.textureForKey("bg/pending.png"));
}

TEST_F(TextureCacheTest, MissingOrCorruptPicturesGiveALogLineAndNoTexture)
{
    TextureCache& cache = TextureCache::shared();
    // The eight-byte PNG signature is right and the rest is rubbish, so recognising the type is
    // not enough and the decoder itself must fail. The JPEG below likewise breaks off after the
    // start of its header.
    writeBytes("bg/corrupt.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 1, 2, 3, 4, 5});
    writeBytes("bg/corrupt.jpg", {0xff, 0xd8, 0xff, 0xe0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 9, 9, 9});
    writeBytes("bg/text.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // The last name climbs out of the search path; it must end in a log line and a null result
    // just like a missing file.
    for (const char* name : {"bg/missing.png", "bg/corrupt.png", "bg/corrupt.jpg", "bg/text.png", "../escape.png"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        EXPECT_EQ(cache.addImage(name), nullptr);
        EXPECT_GE(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(name));
        EXPECT_TRUE(log.contains("[Error] -- "));
    }
    LogCapture log;
    // Bytes already in memory go through another overload, where the name serves as key and in the
    // log and no file is read.
    EXPECT_EQ(cache.addImage(std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0x00}, "bg/decrypted.pg"), nullptr);
    EXPECT_TRUE(log.contains("bg/decrypted.pg"));
    // Failures leave no entry behind, not even an empty one.
    EXPECT_EQ(cache.count(), 0u);
}
