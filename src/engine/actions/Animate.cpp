#include "engine/actions/Animate.hpp"

#include "engine/base/Log.hpp"
#include "engine/render/Sprite.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

RefPtr<Animate> Animate::create(Animation* animation)
{
    return adoptIfInit(new Animate(), &Animate::initWithAnimation, animation);
}

bool Animate::initWithAnimation(Animation* animation)
{
    if (!animation) {
        log("[Error] -- create animate failed: no animation, no action");
        return false;
    }
    m_animation = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_sprite = dynamic_cast<Sprite*>(target);
    m_shownFrame = -1;
    m_shownLoop = 0;
    m_originalFrame.reset();
    if (!m_sprite) {
        log("[Error] -- animate: target is not a sprite, nothing animated");
        return;
    }
    if (m_animation->getRestoreOriginalFrame()) m_originalFrame = m_sprite->getDisplayFrame();
    // The first frame shows at once: a repeat restarts here right after stop() put the original
    // back, and that original must not be what the next picture shows.
    const auto& frames = m_animation->getFrames();
    if (!frames.empty()) {
        m_sprite->setDisplayFrame(frames.front().get());
        m_shownFrame = 0;
    }
}

void Animate::update(float t)
{
    const auto& frames = m_animation->getFrames();
    if (!m_sprite || frames.empty()) return;
    const unsigned loops = m_animation->getLoops();
    const int count = static_cast<int>(frames.size());
    // Progress in frames over all loops, with a little slack so that float sums of frame
    // intervals land on the frame they aim at rather than one short.
    const float units = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(loops * frames.size()) + 1e-3f;
    unsigned loop = static_cast<unsigned>(units / static_cast<float>(count));
    int index = static_cast<int>(units) % count;
    if (loop >= loops) {
        // The very end: the last frame of the last loop stays.
        loop = loops - 1;
        index = count - 1;
    }
    if (index == m_shownFrame && loop == m_shownLoop) return;
    m_shownFrame = index;
    m_shownLoop = loop;
    m_sprite->setDisplayFrame(frames[static_cast<std::size_t>(index)].get());
}

void Animate::stop()
{
    if (m_sprite && m_originalFrame) m_sprite->setDisplayFrame(m_originalFrame.get());
    m_originalFrame.reset();
    m_sprite = nullptr;
    ActionInterval::stop();
}

} // namespace engine
