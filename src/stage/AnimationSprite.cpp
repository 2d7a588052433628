// AnimationSprite: the show and dismiss effects, panning and the sepia look of a stage picture.
#include "stage/AnimationSprite.hpp"

#include "data/GameDataUtil.hpp"
#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/LayerColor.hpp"
#include "stage/EventAnimeSprite.hpp"
#include "stage/StagePicture.hpp"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
// Puts one picture on a screen-sized layer and runs its effects as action sequences whose last
// step does the clean-up. initWithPath loads the frame and takes the sepia state; show and dismiss
// then choose an effect, run either on the layer (runSteps) or on a cover above it (runCover). In
// sepia, an animated effect first swaps the live picture for a copy, and endShowSepia swaps it
// back. A dismiss ends in endDismissAnimation, which drops textures and takes the node out of its
// parent. Pans move the picture sprite, not the layer.
constexpr int kMoveActionTag = 7;
constexpr float kCoverSeconds = 0.3f;
} // namespace

RefPtr<AnimationSprite> AnimationSprite::createWithPath(const std::string& path, int alignment, float scale)
{
    return adoptIfInit(new AnimationSprite(), &AnimationSprite::initWithPath, path, alignment, scale);
}

AnimationSprite::~AnimationSprite() { StagePicture::dropTexture(m_imagePath); }

bool AnimationSprite::initLayer()
{
    if (!Layer::init()) return false;
    const Size screen = Director::shared().getVisibleSize();
    setContentSize(screen);
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(screen.width / 2, screen.height / 2);
    m_sepiaEnabled = GameDataUtil::getEnableSepia();
    return true;
}

bool AnimationSprite::initWithPath(const std::string& path, int alignment, float scale)
{
    if (!initLayer()) return false;
    // Set before the load, so the destructor has the path to drop even when loading fails.
    m_imagePath = path;
    m_alignment = alignment;
    RefPtr<SpriteFrame> picture = loadPictureFrame(path);
    if (!picture) return false;
    if (scale < 0) {
        // Pictures made for the screen at scale 1 are 480 wide or 270 high; the rest are authored at 1280 × 720.
        const Size size = picture->getOriginalSize();
        // A 1280 × 720 picture becomes 480 × 270 at 0.375. One matching side is enough for scale
        // 1, so a picture of 960 × 270 keeps its full width.
        scale = (size.width == 480 || size.height == 270) ? 1.0f : 0.375f;
    }
    m_sprite = Sprite::createWithSpriteFrame(picture.get());
    m_sprite->setScale(scale);
    const Size screen = getContentSize();
    if (alignment == kAnimationSpriteAlignmentTopLeft) {
        m_sprite->setAnchorPoint({0, 1});
        m_sprite->setPosition(0, screen.height);
    } else {
        m_sprite->setAnchorPoint({0.5f, 0.5f});
        m_sprite->setPosition(screen.width / 2, screen.height / 2);
    }
    addChild(m_sprite.get(), 0, kPictureTag);
    // In EventBackgroundNode this virtual call reaches the override before its layers have been
    // added.
    if (m_sepiaEnabled) setEnableSepia(true);
    return true;
}

RefPtr<SpriteFrame> AnimationSprite::loadPictureFrame(const std::string& path) { return StagePicture::frame(path); }

// ---- opacity and colour ------------------------------------------------------------------------

void AnimationSprite::setOpacity(std::uint8_t opacity)
{
    Node::setOpacity(opacity);
    // A fade that runs on the layer sets its opacity step by step through here, which is how the
    // picture and its sepia copy fade together.
    passOpacityToChildren(opacity);
}

void AnimationSprite::passOpacityToChildren(std::uint8_t opacity)
{
    // Copy: a child's setter may change the tree (none does today, but the cost is nothing).
    auto children = getChildren();
    // The cover runs a FadeTo of its own, which the layer's opacity would overwrite.
    for (const auto& child : children)
        if (child->getTag() != kCoverTag && child->supportsColorOpacity()) child->setOpacity(opacity);
}

void AnimationSprite::setBrightColor(const Color4B& color)
{
    m_brightColor = color;
    if (m_sprite) m_sprite->setColor({color.r, color.g, color.b});
}

// ---- sepia --------------------------------------------------------------------------------------

void AnimationSprite::setEnableSepia(bool enabled)
{
    m_sepiaEnabled = enabled;
    // Frame animations and particles are hidden in sepia, not recoloured; switching sepia off
    // shows them again.
    for (const auto& child : getChildren())
        if (dynamic_cast<EventAnimeSprite*>(child.get()) || dynamic_cast<ParticleSystem*>(child.get()))
            child->setVisible(!enabled);
    StagePicture::setSepiaProgram(m_sprite.get(), enabled);
}

RefPtr<Sprite> AnimationSprite::createSepiaSprite(Sprite* sprite) { return StagePicture::createSepiaCopy(sprite); }

void AnimationSprite::setLivePictureVisible(bool visible)
{
    if (m_sprite) m_sprite->setVisible(visible);
}

void AnimationSprite::addSepiaCopyIfNeeded(int type)
{
    // A copy already in place is kept, so a dismiss that begins during a show carries on with the
    // same one.
    if (!m_sepiaEnabled || type == kAnimationSpriteTypeNone || !m_sprite || getChildByTag(kSepiaCopyTag)) return;
    auto copy = createSepiaSprite(m_sprite.get());
    if (!copy) return;
    // Starting at the picture's present opacity keeps the swap from jumping.
    copy->setOpacity(m_sprite->getOpacity());
    addChild(copy.get(), 1, kSepiaCopyTag);
    setLivePictureVisible(false);
}

void AnimationSprite::endShowSepia()
{
    if (!getChildByTag(kSepiaCopyTag)) return;
    removeChildByTag(kSepiaCopyTag);
    setLivePictureVisible(true);
}

// ---- show ---------------------------------------------------------------------------------------

void AnimationSprite::show(int type, Callback callback) { show(type, Vec2(), std::move(callback)); }

void AnimationSprite::show(int type, const Vec2& offset, Callback callback)
{
    const bool animated = type == kAnimationSpriteTypeFade || type == kAnimationSpriteTypeSlowFade ||
                          type == kAnimationSpriteTypeBlack || type == kAnimationSpriteTypeWhite ||
                          type == kAnimationSpriteTypeUnderFlash;
    // Has to come before the opacity is set to 0 below: the copy takes the layer's opacity only
    // once it is a child, and added later it would miss that first step.
    if (animated) addSepiaCopyIfNeeded(type);
    auto finish = [this, callback = std::move(callback)] {
        endShowSepia();
        if (callback) callback();
    };
    switch (type) {
    case kAnimationSpriteTypeFade:
    case kAnimationSpriteTypeSlowFade: {
        const float seconds = type == kAnimationSpriteTypeFade ? 0.2f : 1.0f;
        setOpacity(0);
        if (offset.x != 0 || offset.y != 0) {
            // The sprite and the copy make the same move, so the live picture stands where the
            // copy ended when endShowSepia swaps them.
            for (Node* picture : {static_cast<Node*>(m_sprite.get()), getChildByTag(kSepiaCopyTag)})
                if (picture) picture->runAction(MoveBy::create(seconds, offset));
        }
        runSteps({FadeIn::create(seconds), CallFunc::create(finish)});
        break;
    }
    case kAnimationSpriteTypeBlack:
    case kAnimationSpriteTypeWhite:
        runCover(type, true, finish);
        break;
    case kAnimationSpriteTypeUnderFlash:
        setOpacity(0);
        runSteps({DelayTime::create(0.3f), CallFunc::create([this] { setOpacity(255); }), CallFunc::create(finish)});
        break;
    default:
        // At once; a caller's continuation still runs, so nothing waits on an effect that never comes.
        setOpacity(255);
        finish();
        break;
    }
}

void AnimationSprite::runSteps(const std::vector<RefPtr<FiniteTimeAction>>& steps)
{
    runAction(Sequence::createWithArray(steps));
}

void AnimationSprite::runCover(int type, bool showing, Callback callback)
{
    const Color4B colour = type == kAnimationSpriteTypeWhite ? Color4B{255, 255, 255, 0} : Color4B{0, 0, 0, 0};
    auto cover = LayerColor::create(colour, getContentSize().width, getContentSize().height);
    addChild(cover.get(), 100, kCoverTag);
    // A new cover is transparent, so a picture being shown must be hidden now; one being dismissed
    // stays as it is until covered. Only the children are written, and the layer's own opacity
    // value does not change.
    passOpacityToChildren(showing ? 0 : getOpacity());
    const std::uint8_t after = showing ? 255 : 0;
    // The children switch while the cover is opaque, so the change is not seen: opaque at 0.3 s,
    // transparent again at 0.6 s.
    cover->runAction(Sequence::create(FadeTo::create(kCoverSeconds, 255),
                                      CallFunc::create([this, after] { passOpacityToChildren(after); }),
                                      FadeTo::create(kCoverSeconds, 0), CallFunc::create([this, callback = std::move(callback)] {
                                          removeChildByTag(kCoverTag);
                                          if (callback) callback();
                                      })));
}

// ---- dismiss ------------------------------------------------------------------------------------

void AnimationSprite::dismiss(int type, Callback callback)
{
    m_dismissing = true;
    auto finish = [this, callback = std::move(callback)] {
        // Removal comes first, so the callback finds this node already out of its parent.
        endDismissAnimation();
        if (callback) callback();
    };
    switch (type) {
    case kAnimationSpriteTypeFade:
        addSepiaCopyIfNeeded(type);
        runSteps({FadeOut::create(0.2f), CallFunc::create(finish)});
        break;
    case kAnimationSpriteTypeBlack:
    case kAnimationSpriteTypeWhite:
        addSepiaCopyIfNeeded(type);
        runCover(type, false, finish);
        break;
    case kAnimationSpriteTypeUnderFlash:
        addSepiaCopyIfNeeded(type);
        runSteps({DelayTime::create(0.3f), CallFunc::create([this] { setOpacity(0); }), CallFunc::create(finish)});
        break;
    case kAnimationSpriteTypeKeepShort:
    case kAnimationSpriteTypeKeepLong:
        addSepiaCopyIfNeeded(type);
        runSteps({DelayTime::create(type == kAnimationSpriteTypeKeepShort ? 0.2f : 1.0f), CallFunc::create(finish)});
        break;
    default:
        // SlowFade, Wipe, None and unknown numbers come here; the node has left its parent before
        // dismiss returns.
        endDismissAnimation();
        break;
    }
}

void AnimationSprite::dismissWithReoder(int type, Callback callback)
{
    setTag(kLeavingTag);
    // The reordering must precede dismiss, which can take the node out of its parent at once.
    if (Node* parent = getParent()) parent->reorderChild(this, getZOrder() - 1);
    dismiss(type, std::move(callback));
}

void AnimationSprite::endDismissAnimation()
{
    // The parent may hold the last reference: stay alive to the end of the frame.
    keepUntilFrameEnd();
    // A copy, because each animation's dismiss removes it from this node's child list during the
    // loop.
    auto children = getChildren();
    for (const auto& child : children)
        if (auto* anime = dynamic_cast<EventAnimeSprite*>(child.get())) anime->dismiss();
    StagePicture::dropTexturesBelow(this);
    StagePicture::dropTexture(m_imagePath);
    removeFromParent(true);
}

// ---- moving -------------------------------------------------------------------------------------

Vec2 AnimationSprite::limitSpritePoint(const Vec2& point) const
{
    if (m_alignment != kAnimationSpriteAlignmentTopLeft || !m_sprite) return point;
    const Size screen = getContentSize();
    const float width = m_sprite->getContentSize().width * m_sprite->getScaleX();
    const float height = m_sprite->getContentSize().height * m_sprite->getScaleY();
    // A picture smaller than the screen cannot cover it: it keeps its top-left corner there.
    const float minX = std::min(screen.width - width, 0.0f);
    const float maxY = std::max(height, screen.height);
    // The point is the picture's top-left corner with y upwards. For a 640 × 360 picture on a 480
    // × 270 screen, x stays in -160..0 and y in 270..360, so (-200, 300) becomes (-160, 300). At
    // 400 × 200 both ranges shrink to one value, (0, 270). The min and max above also keep each
    // lower bound from passing its upper one, which std::clamp requires.
    return {std::clamp(point.x, minX, 0.0f), std::clamp(point.y, screen.height, maxY)};
}

void AnimationSprite::moveToPosition(const Vec2& point)
{
    if (m_sprite) m_sprite->setPosition(limitSpritePoint(point));
}

void AnimationSprite::moveByPosition(const Vec2& offset)
{
    // The sum is limited, not the offset, so pushing on at an edge stores up no distance to be
    // undone later.
    if (m_sprite) m_sprite->setPosition(limitSpritePoint(m_sprite->getPosition() + offset));
}

void AnimationSprite::move(float speed, const Vec2& point, Callback callback)
{
    if (!m_sprite) return;
    const Vec2 current = m_sprite->getPosition();
    // Horizontal distance sets the time unless x is unchanged; then the vertical one does. From
    // (0, 270) to (-160, 300) at speed 80 takes 160 / 80 = 2 s.
    const float distance = current.x == point.x ? std::fabs(point.y - current.y) : std::fabs(point.x - current.x);
    // The time comes from the unlimited target, as authored; a speed of 0 or less arrives at once.
    const float seconds = speed > 0 ? distance / speed : 0.0f;
    // Ends a pan still under way, or two MoveTo actions would both set the position. The callback
    // of the stopped pan does not run, as it was the last step of that sequence.
    m_sprite->stopActionByTag(kMoveActionTag);
    auto steps = Sequence::create(MoveTo::create(seconds, limitSpritePoint(point)), CallFunc::create([callback = std::move(callback)] {
                                      if (callback) callback();
                                  }));
    steps->setTag(kMoveActionTag);
    m_sprite->runAction(steps);
}
