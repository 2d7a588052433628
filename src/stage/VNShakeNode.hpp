// VNShakeNode: the screen shake. A plain node (tag 27 in the story scene) that, once per frame,
// moves its targets (background, frame, still) by one random offset in [-r, r] on both axes
// from where they were when the shake began. r grows from 0 to the amplitude over the ramp-up
// time and stays there; stopWithTime shrinks it back to 0 over the ramp-down time, after which
// every target is back at its place and the controller leaves.
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/scene/Node.hpp"

#include <vector>

class VNShakeNode : public engine::Node {
public:
    static constexpr int kTag = 27;
    static constexpr float kAmplitude = 5.0f;

    static engine::RefPtr<VNShakeNode> createWithDuration(float seconds, const std::vector<engine::Node*>& nodes);
    bool initWithDuration(float seconds, const std::vector<engine::Node*>& nodes);

    void start();
    // Puts every target back, stops and removes the controller.
    void stop();
    // Ramps down over `seconds`, then stops.
    void stopWithTime(float seconds);

    void update(float deltaSeconds) override;
    // The reach of this frame's offsets.
    float currentReach() const;
    bool isStopping() const { return m_isStopping; }
    int getFrameCount() const { return m_frameCount; }
    float getDuration() const { return m_duration; }
    const std::vector<engine::RefPtr<engine::Node>>& getTargets() const { return m_targets; }
    const std::vector<engine::Vec2>& getRestPositions() const { return m_restPositions; }

protected:
    VNShakeNode() = default;

private:
    std::vector<engine::RefPtr<engine::Node>> m_targets;
    std::vector<engine::Vec2> m_restPositions;
    float m_amplitude = kAmplitude;
    float m_duration = 0;
    int m_frameCount = 0;
    bool m_isStopping = false;
};
