// StagePicture: loading, dropping and the sepia switch of stage pictures.
#include "stage/StagePicture.hpp"

#include "app/bridge/NativeLauncher.hpp"
#include "engine/base/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/GLProgramCache.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/resources/FileUtils.hpp"
#include "engine/resources/TextureCache.hpp"
#include "engine/scene/GLView.hpp"
#include "stage/CustomShaders.hpp"
#include "ui/VNTexture2D.hpp"

#include <cstdlib>

using namespace engine;

namespace {

// Goes from the texture back to its cache key, as a node knows only its texture. A texture with no
// key is left alone.
void dropTextureOf(Texture2D* texture)
{
    if (!texture) return;
    const std::string key = TextureCache::shared().keyForTexture(texture);
    if (!key.empty()) TextureCache::shared().removeTextureForKey(key);
}

} // namespace

bool StagePicture::exists(const std::string& path) { return !path.empty() && FileUtils::shared().isFileExist(path); }

Texture2D* StagePicture::texture(const std::string& path)
{
    if (path.empty()) return nullptr;
    // The cache keeps the texture; the handle returned here is only borrowed.
    return VNTexture2D::create(path).get();
}

// Decodes the file afresh into pixels in memory, without going through the texture cache, for
// callers such as PictureSheet that need to read them. Absent or empty data gives nullopt.
std::optional<Image> StagePicture::image(const std::string& path)
{
    auto bytes = NativeLauncher::decrypt(path);
    if (!bytes || bytes->empty()) return std::nullopt;
    return Image::decode(*bytes, path);
}

RefPtr<Sprite> StagePicture::sprite(const std::string& path)
{
    Texture2D* t = texture(path);
    return t ? Sprite::createWithTexture(t) : nullptr;
}

RefPtr<SpriteFrame> StagePicture::frame(const std::string& path)
{
    Texture2D* t = texture(path);
    // The frame spans the whole texture, starting at its origin.
    return t ? SpriteFrame::create(t, Rect(Vec2(), t->getContentSize())) : nullptr;
}

void StagePicture::dropTexture(const std::string& path)
{
    if (!path.empty()) TextureCache::shared().removeTextureForKey(path);
}

// Covers the node itself and its whole subtree, and changes only the cache, not the nodes. When
// several sprites share a texture, the first one drops it and the rest find no key.
void StagePicture::dropTexturesBelow(Node* node)
{
    if (!node) return;
    if (auto* sprite = dynamic_cast<Sprite*>(node)) dropTextureOf(sprite->getTexture());
    if (auto* particles = dynamic_cast<ParticleSystem*>(node)) dropTextureOf(particles->getTexture());
    for (const auto& child : node->getChildren()) dropTexturesBelow(child.get());
}

void StagePicture::setSepiaProgram(Node* node, bool sepia)
{
    if (!node) return;
    // A missing program (a sepia shader that did not build) leaves the node on the standard one.
    node->setShaderProgram(GLProgramCache::shared().programForKey(sepia ? kShaderSepiaKey : kShaderNormalKey));
}

bool StagePicture::isSepiaProgram(const Node* node)
{
    GLProgram* sepia = GLProgramCache::shared().programForKey(kShaderSepiaKey);
    // The check on sepia matters: without it, a node with no program would equal a missing sepia
    // program and count as sepia.
    return node && sepia && node->getShaderProgram() == sepia;
}

// Makes a still sepia picture of the source, with the extra layers merged in when there is GL to
// render with. The result takes the source's anchor, position and scale, so it covers the source
// once the caller adds it to the same parent. Null when the source is null or has no texture.
RefPtr<Sprite> StagePicture::createSepiaCopy(Sprite* source, const std::vector<Sprite*>& extra)
{
    if (!source || !source->getTexture()) return nullptr;
    const Size size = source->getContentSize();
    RefPtr<RenderTexture> target;
    // A side below 1 would truncate to a target of 0 pixels, so such sources take the path without
    // a target.
    if (GLView::shared().hasContext() && size.width >= 1 && size.height >= 1)
        target = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));

    RefPtr<Sprite> copy;
    if (target) {
        // Upside down into the target, whose rows come out bottom-up: the copy shows upright.
        auto root = Node::create();
        // Together the flip and the shift map y to height - y: in a picture 600 high, a point at
        // 100 lands at 500.
        root->setScaleY(-1);
        root->setPosition(0, size.height);
        // Draws clones, so the originals stay under their own parents with their own programs.
        // Sepia is applied here, while rendering, so the finished copy needs no sepia program and
        // isSepiaProgram does not report it.
        auto addPicture = [&](Sprite* picture, Vec2 position, float scaleX, float scaleY) {
            auto clone = Sprite::createWithSpriteFrame(picture->getDisplayFrame().get());
            clone->setAnchorPoint(picture->getAnchorPoint());
            clone->setPosition(position);
            clone->setScaleX(scaleX);
            clone->setScaleY(scaleY);
            clone->setColor(picture->getColor());
            setSepiaProgram(clone.get(), true);
            root->addChild(clone.get());
        };
        // Placed at its own anchor point and unscaled, the source fills the target exactly: a 400
        // by 600 picture anchored at its middle sits at (200, 300).
        addPicture(source, source->getAnchorPointInPoints(), 1, 1);
        // Layers are positioned in the source's parent, so they must be siblings of the source.
        // The transform moves their positions into the source's space, and dividing by the
        // source's scale does the same for size: a layer at 1 over a source at 0.5 is drawn at 2.
        // The source's scale must not be 0.
        const AffineTransform toSource = source->parentToNodeTransform();
        for (Sprite* layer : extra) {
            if (!layer || !layer->getTexture()) continue;
            addPicture(layer, toSource.apply(layer->getPosition()), layer->getScaleX() / source->getScaleX(),
                       layer->getScaleY() / source->getScaleY());
        }
        // Clearing to full transparency keeps the parts no picture covers see-through.
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(root.get());
        target->end();
        copy = Sprite::createWithTexture(target->getTexture());
    } else {
        // No GL to render with: the live texture drawn through the sepia program looks the same.
        copy = Sprite::createWithSpriteFrame(source->getDisplayFrame().get());
        setSepiaProgram(copy.get(), true);
    }
    copy->setAnchorPoint(source->getAnchorPoint());
    copy->setPosition(source->getPosition());
    copy->setScaleX(source->getScaleX());
    copy->setScaleY(source->getScaleY());
    return copy;
}

// Reads two numbers separated by white space: "120 -40" gives (120, -40). Text after the second
// number is ignored.
std::optional<Vec2> StagePicture::parsePoint(const std::string& text)
{
    const char* p = text.c_str();
    char* end = nullptr;
    const float x = std::strtof(p, &end);
    // strtof leaves end at the start when it converts nothing, which tells a missing number from a
    // real 0.
    if (end == p) return std::nullopt;
    p = end;
    const float y = std::strtof(p, &end);
    // A comma does not separate the numbers: in "12,5" the second read stops at the comma, so the
    // result is nullopt, as for "12" alone.
    if (end == p) return std::nullopt;
    return Vec2(x, y);
}
