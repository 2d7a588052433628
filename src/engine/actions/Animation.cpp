/*
 * Fills an animation with frames, a delay and a loop count. Every way of adding a frame ends in
 * addSpriteFrame(), which leaves nulls out, so readers of the list need no null check and the
 * duration counts only the frames kept.
 */
#include "engine/actions/Animation.hpp"

#include "engine/base/Log.hpp"
#include "engine/resources/TextureCache.hpp"

#include <cmath>

namespace engine {

RefPtr<Animation> Animation::create() { return RefPtr<Animation>::adopt(new Animation()); }

RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnitSeconds,
                                                    unsigned loops)
{
    auto animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->setDelayPerUnit(delayPerUnitSeconds);
    animation->setLoops(loops);
    return animation;
}

RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerUnitSeconds, unsigned loops)
{
    // Plain pointers are enough here: the caller's vector keeps the frames alive during the call.
    std::vector<SpriteFrame*> raw;
    raw.reserve(frames.size());
    for (const auto& frame : frames) raw.push_back(frame.get());
    return createWithSpriteFrames(raw, delayPerUnitSeconds, loops);
}

void Animation::addSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("[Error] -- animation frame: null frame, left out");
        return;
    }
    m_frames.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::shared().addImage(filename);
    if (!texture) return;   // the cache logged it
    // The created frame is a temporary that lasts until the end of this statement, by which time
    // m_frames holds it.
    addSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())).get());
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!texture) {
        log("[Error] -- animation frame: no texture, left out");
        return;
    }
    addSpriteFrame(SpriteFrame::create(texture, rect).get());
}

void Animation::setDelayPerUnit(float seconds)
{
    // The negated test also catches NaN, and isfinite() catches infinity; either would spread into
    // the duration.
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        log("[Error] -- animation delay: %g, zero taken", static_cast<double>(seconds));
        seconds = 0;
    }
    m_delayPerUnit = seconds;
}

} // namespace engine
