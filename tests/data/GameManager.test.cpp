/*
 * Checks which textures and sprite frames leave the shared caches when a node tree, a path or
 * everything unused is cleaned up. The caches are process-wide, so the fixture empties them around
 * each test. What survives depends on ownership: a cache entry can go while a sprite or RefPtr
 * keeps the texture itself alive.
 */
#include "support/GLTestSupport.hpp"

#include "data/GameDataUtil.hpp"
#include "data/GameManager.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteFrame.hpp"
#include "engine/resources/SpriteFrameCache.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/Node.hpp"

using namespace engine;

namespace {
class TextureHelpers : public enginetest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to check for
        // it before touching the caches.
        if (IsSkipped()) return;
        TextureCache::shared().removeAllTextures();
        SpriteFrameCache::shared().removeSpriteFrames();
    }
    void TearDown() override
    {
        SpriteFrameCache::shared().removeSpriteFrames();
        TextureCache::shared().removeAllTextures();
        GLTest::TearDown();
    }
    static Texture2D* add(const std::string& key)
    {
        // 2 x 2 pixels at four bytes each make the 16 bytes. The result is a plain pointer, so a
        // caller that needs the texture to outlive its cache entry must hold a reference.
        return TextureCache::shared().addImage(Image(2, 2, std::vector<std::uint8_t>(16, 255)), key);
    }
};
} // namespace

TEST_F(TextureHelpers, NodeTexturesLeaveTheCachesButNotTheirSprites)
{
    auto& cache = TextureCache::shared();
    auto& frames = SpriteFrameCache::shared();
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> child = Sprite::createWithTexture(add("wu/a.pg"));
    RefPtr<Sprite> grandchild = Sprite::createWithTexture(add("wu/b.pg"));
    child->addChild(grandchild.get());
    root->addChild(child.get());
    // A frame cut from a texture of the tree has to go along with that texture.
    frames.addSpriteFrame(SpriteFrame::create(cache.textureForKey("wu/a.pg"), Rect(0, 0, 1, 1)).get(), "a_part");
    add("bg/other.pg");

    GameManager::sharedGameManager().removeNodeTextureCache(root.get());
    EXPECT_EQ(cache.textureForKey("wu/a.pg"), nullptr);
    EXPECT_EQ(cache.textureForKey("wu/b.pg"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("a_part"), nullptr);
    EXPECT_NE(cache.textureForKey("bg/other.pg"), nullptr);
    // The grandchild's own reference keeps its texture alive after the cache has let go.
    ASSERT_NE(grandchild->getTexture(), nullptr);  // still drawable
    EXPECT_EQ(grandchild->getTexture()->getContentSize(), Size(2, 2));

    GameManager::sharedGameManager().removeTextureCacheByPath("bg/other.pg");
    EXPECT_EQ(cache.count(), 0u);
}

TEST_F(TextureHelpers, UnusedCacheDataGoesFramesFirst)
{
    auto& cache = TextureCache::shared();
    auto& frames = SpriteFrameCache::shared();
    add("unused.pg");
    frames.addSpriteFrame(SpriteFrame::create(add("sheet.pg"), Rect(0, 0, 1, 1)).get(), "sheet_0");
    RefPtr<Texture2D> held = add("held.pg");

    // Frames have to be dropped before textures: sheet_0 still refers to sheet.pg, so the texture
    // counts as used until its frame is gone.
    GameDataUtil::removeUnusedCacheData();
    EXPECT_EQ(cache.textureForKey("unused.pg"), nullptr);
    EXPECT_EQ(cache.textureForKey("sheet.pg"), nullptr);  // its only frame was unused too
    EXPECT_EQ(frames.spriteFrameByName("sheet_0"), nullptr);
    EXPECT_EQ(cache.textureForKey("held.pg"), held.get());
}
