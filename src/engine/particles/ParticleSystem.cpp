// ParticleSystem: emission, the per-frame motion of each particle, and its quads. Motion is
// counted in frame time (update's delta), so a run is repeatable; every variance draws from the
// program's one random source.
#include "engine/particles/ParticleSystem.hpp"

#include "engine/base/Random.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
float radians(float degrees) { return degrees * kPi / 180.0f; }
float degrees(float radians) { return radians * 180.0f / kPi; }

// Uniform in [-1, 1].
float spread() { return static_cast<float>(Random::shared().fraction31() * 2.0 - 1.0); }
// A value of 10 with variance 3 gives something from 7 to 13.
float pick(const ParticleSystem::Ranged& r) { return r.value + r.variance * spread(); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Each channel draws its own random number, so a variance shifts the hue as well as the
// brightness.
Color4F drawColor(const ParticleSystem::ColorRange& c)
{
    return {clamp01(c.value.r + c.variance.r * spread()), clamp01(c.value.g + c.variance.g * spread()),
            clamp01(c.value.b + c.variance.b * spread()), clamp01(c.value.a + c.variance.a * spread())};
}

// The linear part of a transform applied to a vector (no translation).
Vec2 applyLinear(const AffineTransform& t, Vec2 v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

} // namespace

RefPtr<ParticleSystem> ParticleSystem::create(const std::string& plistFile)
{
    return adoptIfInit(new ParticleSystem(), &ParticleSystem::initWithFile, plistFile);
}

RefPtr<ParticleSystem> ParticleSystem::createWithTotalParticles(unsigned count)
{
    return adoptIfInit(new ParticleSystem(), &ParticleSystem::initWithTotalParticles, count);
}

bool ParticleSystem::initWithTotalParticles(unsigned count)
{
    setTotalParticles(count);
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_blend = BlendFunc::kAlphaNonPremultiplied;
    m_authoredBlend = m_blend;
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTotalParticles(unsigned count)
{
    m_totalParticles = count;
    // Lowering the limit drops the particles at the end of the list at once, without letting them
    // age out.
    if (m_particles.size() > count) m_particles.resize(count);
    m_particles.reserve(count);
}

void ParticleSystem::stopSystem()
{
    // Stops emission only. Living particles go on moving in update() until their time runs out.
    m_active = false;
    m_elapsed = m_duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem()
{
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    // Must come before the clear, since it asks whether there was anything on screen to remove.
    if (!m_particles.empty()) markChanged();
    m_particles.clear();
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    m_texture = texture;
    // The source factor depends on the texture's alpha, so it is worked out again from the
    // authored blend. That way a change from a premultiplied texture to a plain one brings the
    // authored factor back.
    setBlendFunc(m_authoredBlend);
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend)
{
    markChanged();
    m_authoredBlend = blend;
    m_blend = blend;
    // Premultiplied pixels already carry their alpha: multiplying by it again would darken the
    // edges. Vertex colours are premultiplied in draw() to match.
    constexpr std::uint32_t kSrcAlpha = 0x0302, kOne = 1;
    if (m_texture && m_texture->hasPremultipliedAlpha() && m_blend.src == kSrcAlpha) m_blend.src = kOne;
}

void ParticleSystem::addParticle()
{
    if (isFull()) return;
    m_particles.emplace_back();
    initParticle(m_particles.back());
}

void ParticleSystem::initParticle(Particle& p)
{
    // A variance larger than the value could give a negative life. A particle with zero life is
    // removed in the same update that made it.
    p.timeToLive = std::max(0.0f, pick(life));
    p.position = {sourcePosition.x + sourcePositionVariance.x * spread(),
                  sourcePosition.y + sourcePositionVariance.y * spread()};

    const Color4F start = drawColor(startColor), end = drawColor(endColor);
    p.color = start;
    // Stands in for a zero life so that the rates below never divide by zero.
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Change per second: red going from 1 to 0 over a life of 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl, (end.a - start.a) / ttl};

    p.size = std::max(0.0f, pick(startSize));
    // The marker is compared with the authored value, before any variance, and means that the size
    // stays constant.
    p.deltaSize = endSize.value == kStartSizeEqualToEndSize ? 0 : (std::max(0.0f, pick(endSize)) - p.size) / ttl;
    p.rotation = pick(startSpin);
    p.deltaRotation = (pick(endSpin) - p.rotation) / ttl;

    // The node's place at birth is stored, so moving the node later does not carry along particles
    // already out. Free stores it in world space, Relative in the parent's space, and Grouped
    // needs none because it follows the node.
    if (m_positionType == PositionType::Free) {
        p.origin = nodeToWorldTransform().apply({0, 0});
    } else if (m_positionType == PositionType::Relative) {
        p.origin = nodeToParentTransform().apply({0, 0});
    }

    const float a = radians(pick(angle));
    if (m_mode == EmitterMode::Gravity) {
        const float speed = pick(gravityMode.speed);
        p.direction = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAcceleration = pick(gravityMode.radialAcceleration);
        p.tangentialAcceleration = pick(gravityMode.tangentialAcceleration);
        // Replaces the start spin with the heading. The sign flips because rotation is clockwise
        // while atan2 counts counter-clockwise: a particle flying straight up has 90 degrees and
        // gets -90. The spin rate computed above still applies.
        if (gravityMode.rotationIsDirection) p.rotation = -degrees(std::atan2(p.direction.y, p.direction.x));
    } else {
        const float startRadius = pick(radiusMode.startRadius);
        const float endRadius =
            radiusMode.endRadius.value == kStartRadiusEqualToEndRadius ? startRadius : pick(radiusMode.endRadius);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / ttl;
        p.angle = a;
        p.degreesPerSecond = radians(pick(radiusMode.rotatePerSecond));
        // Overrides the position drawn earlier, so the source position variance has no effect in
        // this mode. The minus signs put the particle opposite its angle: angle 0 with radius 10
        // is 10 points left of the source.
        p.position = sourcePosition + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
    }
}

void ParticleSystem::update(float dt)
{
    const bool hadParticles = !m_particles.empty();
    if (m_active && m_emissionRate > 0) {
        const float interval = 1.0f / m_emissionRate;
        // Time is not saved up while the system is full, otherwise the first free places would be
        // filled by a burst.
        if (!isFull()) m_emitCounter += dt;
        // The remainder carries over to later frames. At 10 particles a second and a delta of
        // 0.25, the counter goes 0.25, 0.15, 0.05: two particles now, and 0.05 is kept.
        while (!isFull() && m_emitCounter > interval) {
            addParticle();
            m_emitCounter -= interval;
        }
        m_elapsed += dt;
        // The duration limits emission, not the life of the system, and it is counted only while
        // the emission rate is above zero.
        if (m_duration != kDurationInfinity && m_duration < m_elapsed) stopSystem();
    }

    // Particles added above are advanced by the full delta in this same pass. The index moves on
    // only past a survivor, because the particle swapped into a dead one's place still needs its
    // own step.
    for (std::size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Order does not matter: the last particle takes the dead one's place.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (m_mode == EmitterMode::Gravity) {
            Vec2 radial;
            const float length = p.position.length();
            // Radial means away from (0, 0) of the particle's space, not from sourcePosition. A
            // particle exactly there has no direction, so radial stays zero and only gravity acts
            // on it.
            if (length > 0) radial = p.position * (1.0f / length);
            // A quarter turn counter-clockwise of the radial direction: (1, 0) becomes (0, 1).
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAcceleration;
            const Vec2 acceleration = radial * p.radialAcceleration + tangential + gravityMode.gravity;
            // The velocity changes first and the position uses the new one, so swapping these
            // lines would change every path.
            p.direction += acceleration * dt;
            p.position += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Recomputed from the current source each frame, so moving sourcePosition carries
            // living particles along in this mode.
            p.position = sourcePosition + Vec2(-std::cos(p.angle), -std::sin(p.angle)) * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // A shrinking particle stops at zero, and draw() skips it until its time is up.
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Living particles move every frame; the last one's death is a change too.
    if (!m_particles.empty() || hadParticles) markChanged();
    // Comes after the loop, so the death of the last particle can end the system in the same
    // frame.
    finishIfDone();
}

void ParticleSystem::finishIfDone()
{
    // Done means that emission has stopped and no particle is left; without a parent there is
    // nothing to leave.
    if (m_active || !m_particles.empty() || !m_autoRemoveOnFinish || !getParent()) return;
    unscheduleUpdate();
    // The parent may hold the last reference; keep this system alive until the frame ends, since
    // the scheduler is still inside its update.
    keepUntilFrameEnd();
    removeFromParent(true);
}

Vec2 ParticleSystem::particleWorldPosition(const Particle& p) const
{
    switch (m_positionType) {
    case PositionType::Free:
        // The stored origin replaces the node's translation, while its present scale and rotation
        // still act on the offset.
        return p.origin + applyLinear(nodeToWorldTransform(), p.position);
    case PositionType::Relative: {
        // Built in the parent's space first, so particles follow the parent when it moves but not
        // the node itself.
        const Vec2 inParent = p.origin + applyLinear(nodeToParentTransform(), p.position);
        return getParent() ? getParent()->convertToWorldSpace(inParent) : inParent;
    }
    case PositionType::Grouped:
        break;
    }
    return nodeToWorldTransform().apply(p.position);
}

void ParticleSystem::draw(Renderer& renderer, const VisitState& state)
{
    if (m_particles.empty()) return;
    // The linear part of the world transform scales and turns each particle's square.
    const AffineTransform& world = state.transform;
    const Color3B tint = displayedColor(state);
    const float opacity = displayedOpacity(state) / 255.0f;
    const bool premultiply = !m_texture || m_texture->hasPremultipliedAlpha();

    for (const Particle& p : m_particles) {
        if (p.size <= 0) continue;
        Vec2 centre;
        switch (m_positionType) {
        case PositionType::Free:
            centre = p.origin + applyLinear(world, p.position);
            break;
        case PositionType::Relative:
            // The world transform alone cannot give this, since the origin is kept in the parent's
            // space.
            centre = particleWorldPosition(p);
            break;
        case PositionType::Grouped:
            centre = world.apply(p.position);
            break;
        }
        const float h = p.size * 0.5f;
        const float r = radians(p.rotation);
        // The formula below turns clockwise: at 90 degrees c is 0 and s is 1, so the corner (h, h)
        // goes to (h, -h), from top right to bottom right.
        const float c = std::cos(r), s = std::sin(r);
        // Clockwise turn of a corner offset, then the node's scale and rotation.
        auto corner = [&](float x, float y) { return centre + applyLinear(world, {x * c + y * s, -x * s + y * c}); };

        const float alpha = clamp01(p.color.a) * opacity;
        // Scales the colour channels by alpha when the blend expects it: full red at alpha 0.5
        // with a white tint is stored as 127 instead of 255.
        const float k = premultiply ? alpha : 1.0f;
        const Color4B color(static_cast<std::uint8_t>(clamp01(p.color.r) * tint.r * k),
                            static_cast<std::uint8_t>(clamp01(p.color.g) * tint.g * k),
                            static_cast<std::uint8_t>(clamp01(p.color.b) * tint.b * k),
                            static_cast<std::uint8_t>(alpha * 255.0f));
        Quad q;
        const Vec2 bl = corner(-h, -h), br = corner(h, -h), tl = corner(-h, h), tr = corner(h, h);
        // The vertical texture coordinate runs downwards, so the bottom corners take 1 and the top
        // ones 0.
        q.bl = {bl.x, bl.y, color, 0, 1};
        q.br = {br.x, br.y, color, 1, 1};
        q.tl = {tl.x, tl.y, color, 0, 0};
        q.tr = {tr.x, tr.y, color, 1, 0};
        renderer.addQuad(m_texture.get(), getShaderProgram(), m_blend, q);
    }
}

} // namespace engine
