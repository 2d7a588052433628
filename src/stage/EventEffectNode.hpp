// EventEffectNode: one visual effect of the effect table on a full-screen layer: particle
// systems ("particle/ef_e_%03d/ef_e_%03d_%02d.plist", z and tag 14 + file number) and frame
// animations (z 35, tags 35 + i, at the centre). A looping effect stays until dismissed; a
// one-shot effect lets its parts remove themselves and leaves its parent, then makes its
// completion call, once nothing is left. Effects 19 and 21 add or drop parts on given frames.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/scene/Layer.hpp"

#include <functional>

class EventEffectNode : public engine::Layer {
public:
    using Callback = std::function<void()>;
    static constexpr int kParticleTagBase = 14;
    static constexpr int kAnimationZ = 35, kFirstAnimationTag = 35;

    // Null (logged) when the effect table has no row `effectId`.
    static engine::RefPtr<EventEffectNode> createWithEffectId(int effectId);
    bool initWithEffectId(int effectId);

    void show() { show(nullptr, false); }
    void show(Callback callback, bool single);
    // Stops at once: animations dismissed, textures dropped, the layer leaves its parent.
    void dismiss();
    // Adds the particles of file `fileNumber` (1-based) at `position`; a missing file is skipped.
    void addParticleWithFile(int fileNumber, bool autoRemove, const engine::Vec2& position);
    void setEnableSepia(bool enabled);

    int getEffectId() const { return m_effectId; }
    bool isSingle() const { return m_isSingle; }
    int getFrameCount() const { return m_frameCount; }
    void update(float deltaSeconds) override;

protected:
    EventEffectNode() = default;

private:
    void addParticleEntry(std::size_t entry);

    bool m_isSingle = false;
    Callback m_callback;
    int m_effectId = -1;
    int m_frameCount = 0;
    bool m_sepiaEnabled = false;
};
