// VNShakeNode: the per-frame offsets of the screen shake, counted in frames (F = duration × 60).
#include "stage/VNShakeNode.hpp"

#include "engine/base/Random.hpp"

#include <cmath>

using namespace engine;

// Shakes nodes by random offsets around remembered rest positions. initWithDuration records the
// targets, start turns on the per-frame update, and stopWithTime restarts the frame count for the
// ramp down, at whose end update calls stop.
RefPtr<VNShakeNode> VNShakeNode::createWithDuration(float seconds, const std::vector<Node*>& nodes)
{
    return adoptIfInit(new VNShakeNode(), &VNShakeNode::initWithDuration, seconds, nodes);
}

bool VNShakeNode::initWithDuration(float seconds, const std::vector<Node*>& nodes)
{
    m_duration = seconds > 0 ? seconds : 0;
    for (Node* node : nodes) {
        // Skipped before either push, so both vectors stay the same length and share one index.
        if (!node) continue;
        m_targets.emplace_back(node);
        m_restPositions.push_back(node->getPosition());
    }
    return true;
}

void VNShakeNode::start() { scheduleUpdate(); }

float VNShakeNode::currentReach() const
{
    // For 0.5 s this is 30, so frame 15 reaches 2.5 of 5 in either ramp; with 0 the comparison
    // fails first and nothing is divided by zero.
    const float frames = std::round(m_duration * 60.0f);
    const float f = static_cast<float>(m_frameCount);
    if (!m_isStopping) return f < frames ? m_amplitude * f / frames : m_amplitude;
    return f < frames ? m_amplitude - m_amplitude * f / frames : 0.0f;
}

void VNShakeNode::update(float)
{
    const float frames = std::round(m_duration * 60.0f);
    if (m_isStopping && static_cast<float>(m_frameCount) >= frames) {
        stop();
        return;
    }
    const float r = currentReach();
    auto& random = Random::shared();
    auto offset = [&] { return static_cast<float>(-r + random.fraction31() * (2.0 * r)); };
    const Vec2 d(offset(), offset());
    for (std::size_t i = 0; i < m_targets.size(); ++i) m_targets[i]->setPosition(m_restPositions[i] + d);
    ++m_frameCount;
}

void VNShakeNode::stopWithTime(float seconds)
{
    m_duration = seconds > 0 ? seconds : 0;
    m_isStopping = true;
    m_frameCount = 0;
}

void VNShakeNode::stop()
{
    unscheduleUpdate();
    for (std::size_t i = 0; i < m_targets.size(); ++i) m_targets[i]->setPosition(m_restPositions[i]);
    // stop can run inside update, so the node must outlive its removal from the parent.
    keepUntilFrameEnd();
    removeFromParent(true);
}
