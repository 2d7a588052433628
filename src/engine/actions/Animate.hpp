// Animate: plays an Animation on a sprite, one frame per delay, for every loop of it. Frame 0
// shows as soon as the action starts and frame i from i × delay into a loop; the last frame
// stays up at the end unless the animation restores the original frame, which happens whenever
// the action stops (finished or stopped early). A target that is not a sprite gets a log line
// and is left alone.
#pragma once

#include "engine/actions/Action.hpp"
#include "engine/actions/Animation.hpp"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(Animation* animation);
    bool initWithAnimation(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    Animation* getAnimation() const { return m_animation.get(); }

protected:
    Animate() = default;

private:
    RefPtr<Animation> m_animation;
    RefPtr<SpriteFrame> m_originalFrame;   // held: the frame must outlive a cache purge
    Sprite* m_sprite = nullptr;            // borrowed: the target while running
    int m_shownFrame = -1;
    unsigned m_shownLoop = 0;
};

} // namespace engine
