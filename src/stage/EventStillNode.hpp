// EventStillNode: a full-screen event picture ("still/bg_ev_%03d.pg", top-left aligned, scale
// chosen from its size) with the environment effects of the still table: particles (z 5, tags
// 10 + i) and animations (z 7, tags 30 + i). Stills may be larger than the screen and pan.
#pragma once

#include "stage/AnimationSprite.hpp"

class EventStillNode : public AnimationSprite {
public:
    static constexpr int kParticleZ = 5, kFirstParticleTag = 10;
    static constexpr int kAnimationZ = 7, kFirstAnimationTag = 30;

    // Null, with "[Error] -- Still Get From File Failed %s", when the picture is missing.
    static engine::RefPtr<EventStillNode> createWithStillId(int stillId);
    bool initWithStillId(int stillId);

    int getStillId() const { return m_stillId; }
    // The still's environment effects go ("環境エフェクト消去").
    void removeEnvironmentEffects();

protected:
    EventStillNode() = default;

private:
    int m_stillId = -1;
};
