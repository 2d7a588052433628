// EventAnimeSprite: a frame animation of the animation table, with the animations chained after
// it ("差分ID"), played on one sprite. The first animation of the chain decides whether the whole
// plays endlessly. Frame pictures are "effect/NAME/NAME_%02d.pg"; their textures leave the cache
// when the sprite goes. A missing frame is left out; a chain without a single frame makes no sprite.
#pragma once

#include "engine/actions/Animate.hpp"
#include "engine/render/Sprite.hpp"

#include <string>
#include <vector>

class EventAnimeSprite : public engine::Sprite {
public:
    // Null (with a log line) when row `animationId` is missing or none of its frames exists.
    static engine::RefPtr<EventAnimeSprite> createWithEffectId(int animationId);
    bool initWithEffectId(int animationId);
    ~EventAnimeSprite() override;

    void show() { show(false); }
    // Plays the chain; with removeAtEnd a non-looping chain leaves its parent after its last frame.
    void show(bool removeAtEnd);
    // Stops at once, drops the frames' textures and leaves the parent.
    void dismiss();
    // Seconds the chain plays, -1 when it loops.
    float getTotalTime() const { return m_totalTime; }
    bool isLoops() const { return m_loops; }
    const std::vector<std::string>& getFramePaths() const { return m_framePaths; }

protected:
    EventAnimeSprite() = default;

private:
    bool m_loops = false;
    float m_totalTime = 0;
    std::vector<engine::RefPtr<engine::Animate>> m_actions;
    std::vector<std::string> m_framePaths;
};
