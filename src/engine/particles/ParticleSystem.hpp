// ParticleSystem: a node that emits, moves and draws particles as textured quads, from a ".plist"
// description (ParticleSystemFile.cpp reads it) or set up in code. Gravity mode moves particles
// by speed, gravity and radial/tangential acceleration; radius mode turns them around the emitter
// while the radius changes. Every particle shares one texture, program and blend, so a system
// costs one draw call. With a free position type a particle stays where it was emitted in the
// world when the emitter (or an ancestor) moves afterwards; grouped particles move with it.
// A finished system set to auto-remove leaves its parent by itself (the caller may be waiting
// for the parent to run out of children).
#pragma once

#include "engine/base/Geometry.hpp"
#include "engine/base/Value.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/scene/Node.hpp"

#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1;
    // An end size or end radius of this value means "the same as at the start".
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;

    // From a description file found through the search paths; null with a log line when the
    // file is missing or not a description.
    static RefPtr<ParticleSystem> create(const std::string& plistFile);
    // An empty system of `count` particles at most, for setting up in code.
    static RefPtr<ParticleSystem> createWithTotalParticles(unsigned count);
    bool initWithFile(const std::string& plistFile);
    // `directory` resolves the texture file the description names ("" for the search paths).
    bool initWithDictionary(const Value& description, const std::string& directory);
    bool initWithTotalParticles(unsigned count);

    // --- emission ---------------------------------------------------------------------------
    void stopSystem();    // no new particles; the living ones run out
    void resetSystem();   // start again from nothing
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particles.size() >= m_totalParticles; }
    unsigned getParticleCount() const { return static_cast<unsigned>(m_particles.size()); }
    unsigned getTotalParticles() const { return m_totalParticles; }
    void setTotalParticles(unsigned count);
    // Seconds the emitter runs, or kDurationInfinity.
    float getDuration() const { return m_duration; }
    void setDuration(float seconds) { m_duration = seconds; }
    // Particles per second.
    float getEmissionRate() const { return m_emissionRate; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
    PositionType getPositionType() const { return m_positionType; }
    void setPositionType(PositionType type) { m_positionType = type; }
    EmitterMode getEmitterMode() const { return m_mode; }
    void setEmitterMode(EmitterMode mode) { m_mode = mode; }

    // --- what every new particle draws from (value ± variance, uniformly) --------------------
    struct Ranged {
        float value = 0, variance = 0;
    };
    struct ColorRange {
        Color4F value{0, 0, 0, 0}, variance{0, 0, 0, 0};
    };
    struct GravitySettings {
        Vec2 gravity;
        Ranged speed, radialAcceleration, tangentialAcceleration;
        bool rotationIsDirection = false;
    };
    struct RadiusSettings {
        Ranged startRadius, endRadius;   // endRadius.value kStartRadiusEqualToEndRadius: constant
        Ranged rotatePerSecond;          // degrees
    };
    Vec2 sourcePosition;                 // emitter origin in node space
    Vec2 sourcePositionVariance;
    Ranged life;                         // seconds
    Ranged angle;                        // degrees, counter-clockwise from +x
    Ranged startSize, endSize;           // points; endSize.value kStartSizeEqualToEndSize: constant
    Ranged startSpin, endSpin;           // degrees, clockwise
    ColorRange startColor, endColor;     // components 0..1
    GravitySettings gravityMode;
    RadiusSettings radiusMode;

    // --- drawing ------------------------------------------------------------------------------
    // The texture and the blend of the description; a premultiplied texture turns a straight
    // source factor into ONE so the result matches the author's intent.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    void setBlendFunc(const BlendFunc& blend);
    const BlendFunc& getBlendFunc() const { return m_blend; }

    bool supportsColorOpacity() const override { return true; }
    void update(float deltaSeconds) override;
    void draw(Renderer& renderer, const VisitState& state) override;

    // One living particle (read by tests and tools).
    struct Particle {
        Vec2 position;        // node space offset from where it was emitted (free, relative) or node space (grouped)
        Vec2 origin;          // where it was emitted: world (free) or parent (relative) space
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity mode
        Vec2 direction;
        float radialAcceleration = 0, tangentialAcceleration = 0;
        // radius mode
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const std::vector<Particle>& getParticles() const { return m_particles; }
    // Where a particle is drawn, in world (design) space.
    Vec2 particleWorldPosition(const Particle& particle) const;

protected:
    ParticleSystem() = default;

private:
    void addParticle();
    void initParticle(Particle& particle);
    void finishIfDone();

    std::vector<Particle> m_particles;
    unsigned m_totalParticles = 0;
    EmitterMode m_mode = EmitterMode::Gravity;
    PositionType m_positionType = PositionType::Free;
    float m_duration = kDurationInfinity;
    float m_emissionRate = 0;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    bool m_active = true;
    bool m_autoRemoveOnFinish = false;
    RefPtr<Texture2D> m_texture;
    BlendFunc m_blend = BlendFunc::kAlphaPremultiplied;
    BlendFunc m_authoredBlend = BlendFunc::kAlphaNonPremultiplied;
};

} // namespace engine
