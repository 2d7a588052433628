// The packaged asset loaders on the real desktop host: a picture is fetched and decoded once
// (the second load makes no host call), sprites and frames take its size or the asked rectangle,
// and a picture or text the host cannot supply gives none.
#include "app/bridge/HostEntryPoints.hpp"
#include "engine/render/HeadlessContext.hpp"
#include "engine/render/Image.hpp"
#include "engine/resources/TextureCache.hpp"
#include "host/desktop/DesktopHost.hpp"
#include "support/GLTestSupport.hpp"
#include "support/TestAssets.hpp"
#include "ui/VNSprite.hpp"
#include "ui/VNSpriteFrame.hpp"
#include "ui/VNString.hpp"
#include "ui/VNTexture2D.hpp"

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, after TearDown: the host goes first, then the context,
// then the scratch directory it reads from.
class PackagedAssetLoaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        context = engine::HeadlessContext::create(16, 16);
        if (!context) MIRAV_SKIP_WITHOUT_GL("no EGL device");
        context->makeCurrent();
        host::DesktopHostConfig c;
        c.resourceDirectory = resources.str();
        c.headless = true;
        host = std::make_unique<host::DesktopHost>(c);
        HostEntryPoints::attach(host.get());
        // Four bytes per pixel make 3200 bytes, all 200. Width and height differ so that a swapped
        // size would show in the tests.
        engine::Image image(40, 20, std::vector<std::uint8_t>(40 * 20 * 4, 200));
        auto png = image.encodePng();
        ASSERT_TRUE(png);
        hosttest::writeText(resources.path() / "bg/bg_001.pg", std::string(png->begin(), png->end()));
        // Starts with the real eight-byte PNG signature, so looking at the signature alone would
        // accept it and only decoding can fail.
        hosttest::writeText(resources.path() / "bg/broken.pg", "\x89PNG\r\n\x1a\n but no picture");
        hosttest::writeText(resources.path() / "other/list.tg", "<list><row/></list>");
    }
    void TearDown() override
    {
        // Detached while the host is still alive, so the entry points are not left holding a
        // pointer to a destroyed one.
        HostEntryPoints::attach(nullptr);
        // The cache is shared by the whole process. A texture left in it would let a later test
        // load the same path without the host call it counts. The context still exists at this
        // point.
        engine::TextureCache::shared().removeAllTextures();
    }

    hosttest::LogRecorder log;
    hosttest::ScratchDir resources;
    std::unique_ptr<engine::HeadlessContext> context;
    std::unique_ptr<host::DesktopHost> host;
};

TEST_F(PackagedAssetLoaders, SecondLoadOfAPathMakesNoHostCall)
{
    auto first = VNTexture2D::create("bg/bg_001.pg");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelsWide(), 40);
    auto second = VNTexture2D::create("bg/bg_001.pg");
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(log.count("decrypt length:"), 1);   // every host fetch logs this line

    auto sprite = VNSprite::create("bg/bg_001.pg");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTexture(), first.get());
    EXPECT_EQ(sprite->getContentSize().width, 40);
    // The rectangle lies inside the 40 × 20 picture, reaching 30 across and 15 down.
    auto part = VNSprite::create("bg/bg_001.pg", engine::Rect(10, 5, 20, 10));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->getContentSize().width, 20);
    EXPECT_EQ(part->getContentSize().height, 10);
    auto frame = VNSpriteFrame::create("bg/bg_001.pg");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getRect().size.width, 40);
    EXPECT_EQ(frame->getRect().size.height, 20);
    // Five creates have named this path by now, and only the first reached the host.
    EXPECT_EQ(log.count("decrypt length:"), 1);
    EXPECT_TRUE(VNSprite::create());   // an empty sprite
}

TEST_F(PackagedAssetLoaders, PictureOrTextTheHostCannotSupplyGivesNone)
{
    // In turn: a file that does not exist, one that cannot be decoded, a path climbing out of the
    // resource directory, and an absolute path.
    for (const char* path : {"bg/missing.pg", "bg/broken.pg", "../bg/bg_001.pg", "/etc/hostname"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(VNTexture2D::create(path));
        EXPECT_FALSE(VNSprite::create(path));
        EXPECT_FALSE(VNSprite::create(path, engine::Rect(0, 0, 1, 1)));
        EXPECT_FALSE(VNSpriteFrame::create(path));
        // A failed load must leave no entry under its path, or a later lookup would find one.
        EXPECT_FALSE(engine::TextureCache::shared().textureForKey(path));
    }
    EXPECT_FALSE(VNSprite::createWithTexture(nullptr));

    auto text = VNString::createWithContentsOfFile("other/list.tg");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "<list><row/></list>");
    EXPECT_FALSE(VNString::createWithContentsOfFile("other/none.tg"));
    // Ends like the file just read, but starts one level above the resource directory, so it gives
    // none.
    EXPECT_FALSE(VNString::createWithContentsOfFile("../other/list.tg"));
}

} // namespace
