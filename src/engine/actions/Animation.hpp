// Animation: the frames of a flip-book with the delay per frame, how many times it plays, and
// whether the sprite gets its original frame back when the animation ends. It holds its frames
// (and so their textures) for as long as it lives: an animation kept for later keeps its
// textures "used" for the texture cache.
#pragma once

#include "engine/base/Ref.hpp"
#include "engine/render/SpriteFrame.hpp"

#include <string>
#include <vector>

namespace engine {

class Animation : public Ref {
public:
    static RefPtr<Animation> create();
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnitSeconds,
                                                    unsigned loops = 1);
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerUnitSeconds, unsigned loops = 1);
    bool init() { return true; }

    void addSpriteFrame(SpriteFrame* frame);
    // The whole picture of a file through the texture cache; a missing file logs and adds nothing.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return m_frames; }
    void setDelayPerUnit(float seconds);
    float getDelayPerUnit() const { return m_delayPerUnit; }
    // One play of all frames (loops not counted).
    float getDuration() const { return m_delayPerUnit * static_cast<float>(m_frames.size()); }
    // Times the frames play within one Animate; 0 is taken as 1 (RepeatForever repeats for ever).
    void setLoops(unsigned loops) { m_loops = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return m_loops; }
    void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }

private:
    std::vector<RefPtr<SpriteFrame>> m_frames;
    float m_delayPerUnit = 0;
    unsigned m_loops = 1;
    bool m_restoreOriginalFrame = false;
};

} // namespace engine
