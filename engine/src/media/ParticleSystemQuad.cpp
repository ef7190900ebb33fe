/*
 * Runs and draws a particle emitter loaded from a description file. initWithFile fills config_ and
 * sizes the particle, vertex and index arrays once for the largest count. Each update emits what
 * is due, then ages and moves the live particles, which occupy the first particleCount_ places of
 * particles_. draw rebuilds four vertices per live particle and uses the front of the fixed index
 * array.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Texture.h"
#include "media/ParticleConfig.h"
#include "media/ParticleTexture.h"

namespace engine {
namespace {

constexpr const char* kTag = "ParticleSystem";

// Uniform in [-1, 1].
float randomMinus1To1() { return static_cast<float>(random32() / 4294967295.0 * 2.0 - 1.0); }

// Spreads a value evenly on both sides of its base: base 90 with variance 10 gives 80 to 100.
float vary(float base, float variance) { return base + variance * randomMinus1To1(); }

// Each channel varies by its own random number, so hue can shift as well as brightness. Clamping
// keeps a base of 0.9 with variance 0.3 from passing 1.
Color4F varyColour(const Color4F& base, const Color4F& variance) {
    return {std::clamp(vary(base.r, variance.r), 0.0f, 1.0f), std::clamp(vary(base.g, variance.g), 0.0f, 1.0f),
            std::clamp(vary(base.b, variance.b), 0.0f, 1.0f), std::clamp(vary(base.a, variance.a), 0.0f, 1.0f)};
}

// Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5, then 128. The clamp
// keeps the result within a byte.
uint8_t toByte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new (std::nothrow) ParticleSystemQuad();
    if (!system) return nullptr;
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystemQuad::~ParticleSystemQuad() {
    if (texture_) texture_->release();
}

bool ParticleSystemQuad::initWithFile(const std::string& plistFile) {
    if (!Node::init()) return false;
    FileUtils& files = *FileUtils::getInstance();
    if (files.fullPathForFilename(plistFile).empty()) {
        log(LogPriority::Error, kTag, "particle file not found: %s", plistFile.c_str());
        return false;
    }
    const ValueMap description = files.getValueMapFromFile(plistFile);   // logs what is wrong
    if (description.empty()) return false;

    config_ = particleConfigFromDictionary(description);
    setPosition(config_.sourcePosition);
    // A null texture does not fail the load; particleTexture has logged the reason and the system
    // is still created.
    setTexture(particleTexture(description, plistFile));
    // Sized once: emit writes into an existing place, and update's check against maxParticles
    // keeps it inside the array.
    particles_.resize(static_cast<size_t>(config_.maxParticles));
    vertices_.reserve(particles_.size() * 4);
    indices_.resize(particles_.size() * 6);
    for (size_t i = 0; i < particles_.size(); ++i) {
        // Each quad owns four consecutive vertices, split into triangles 0 1 2 and 0 2 3. With at
        // most 16383 particles the last base is 65528 and its last index 65531, which still fits
        // 16 bits.
        const auto base = static_cast<uint16_t>(i * 4);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        std::copy(std::begin(quad), std::end(quad), indices_.begin() + static_cast<std::ptrdiff_t>(i * 6));
    }
    return true;
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only. Particles already alive go on moving and ageing in update until their time
// runs out.
void ParticleSystemQuad::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Starts over at once: setting the count to zero drops the live particles, and their places are
// overwritten by later births.
void ParticleSystemQuad::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particleCount_ = 0;
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    // The system owns one reference to its texture, dropped here on a change or in the destructor.
    // The new one is retained before the old one is released.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

// Fills the first free place and counts it as live. The caller must have checked that
// particleCount_ is below maxParticles.
void ParticleSystemQuad::emit() {
    Particle& p = particles_[static_cast<size_t>(particleCount_++)];
    const Config& c = config_;
    p.timeToLive = std::max(0.0f, vary(c.life, c.lifeVariance));
    // Turns a total change into a rate. A particle born with no time left gets zero rates instead
    // of a division by zero, and update removes it in the same pass.
    const float perSecond = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;

    p.position = Vec2(c.positionVariance.x * randomMinus1To1(), c.positionVariance.y * randomMinus1To1());
    // Stores where the node's origin was in the world at birth; draw uses it in place of the
    // node's current translation.
    p.start = getNodeToWorldTransform().apply(Vec2(0, 0));

    const Color4F start = varyColour(c.startColor, c.startColorVariance);
    const Color4F end = varyColour(c.endColor, c.endColorVariance);
    p.color = start;
    // Rates are per second of life: red going from 1 to 0 over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) * perSecond, (end.g - start.g) * perSecond, (end.b - start.b) * perSecond,
                    (end.a - start.a) * perSecond};

    p.size = std::max(0.0f, vary(c.startSize, c.startSizeVariance));
    // The marker is compared with the configured end size before any variance is applied, so a
    // varied value cannot be mistaken for it.
    p.deltaSize = c.endSize == kParticleSizeOfStart ? 0.0f
                                                    : (std::max(0.0f, vary(c.endSize, c.endSizeVariance)) - p.size) * perSecond;
    p.rotation = vary(c.startSpin, c.startSpinVariance);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVariance) - p.rotation) * perSecond;

    const float angle = degreesToRadians(vary(c.angle, c.angleVariance));
    if (c.emitterMode == kParticleModeGravity) {
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * vary(c.speed, c.speedVariance);
        p.radialAccel = vary(c.radialAccel, c.radialAccelVariance);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVariance);
        // The radius and angle fields below are left unset in this mode, since step reads them
        // only in the other one.
        return;
    }
    p.radius = vary(c.startRadius, c.startRadiusVariance);
    p.deltaRadius = c.endRadius == kParticleRadiusOfStart
                        ? 0.0f
                        : (vary(c.endRadius, c.endRadiusVariance) - p.radius) * perSecond;
    p.angle = angle;
    // Converted, so the field holds radians per second, the unit step needs to add it to angle.
    p.degreesPerSecond = degreesToRadians(vary(c.rotatePerSecond, c.rotatePerSecondVariance));
}

void ParticleSystemQuad::step(Particle& p, float dt) const {
    if (config_.emitterMode == kParticleModeGravity) {
        const float distance = p.position.length();
        // At the exact centre there is no outward direction; a zero vector avoids dividing by
        // zero, and only gravity acts there.
        const Vec2 radial = distance > 0 ? p.position / distance : Vec2();
        // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
        p.direction += (radial * p.radialAccel + tangential + config_.gravity) * dt;
        p.position += p.direction * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        // The position is recomputed from angle and radius, replacing the random offset given by
        // emit. The minus signs put the particle opposite its angle: angle 0 with radius 10 lands
        // at (-10, 0).
        p.position = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
               p.color.a + p.deltaColor.a * dt};
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

void ParticleSystemQuad::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        const float interval = 1.0f / config_.emissionRate;
        // No time is added while the system is full; otherwise the saved time would come out as a
        // burst once places free up.
        if (particleCount_ < config_.maxParticles) emitCounter_ += dt;
        // The remainder carries over to the next frame, so the rate holds at uneven frame times.
        // At 50 per second the interval is 0.02: a frame of 0.05 emits two and leaves about 0.01.
        while (particleCount_ < config_.maxParticles && emitCounter_ > interval) {
            emit();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // A negative duration never ends emission by itself.
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    }

    // Newborn particles are aged and moved here too. The index advances only past a survivor,
    // because a removal puts a particle not yet processed at the same index.
    for (int i = 0; i < particleCount_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            step(p, dt);
            ++i;
            continue;
        }
        // The last live particle takes the dead one's place.
        p = particles_[static_cast<size_t>(--particleCount_)];
    }

    if (autoRemove_ && !active_ && particleCount_ == 0 && getParent()) {
        // Removal may drop the last reference to the system, so this one keeps it alive until the
        // block ends.
        RefPtr<ParticleSystemQuad> keep(this);
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystemQuad::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (particleCount_ == 0 || opacity_ == 0) return;
    const float tint[4] = {color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, opacity_ / 255.0f};
    vertices_.clear();
    for (int i = 0; i < particleCount_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        const Color4B colour{toByte(p.color.r * tint[0]), toByte(p.color.g * tint[1]), toByte(p.color.b * tint[2]),
                             toByte(p.color.a * tint[3])};
        // Emitted particles stay where they were born in the world when the emitter moves.
        const float half = p.size / 2;
        const float radians = degreesToRadians(p.rotation);
        const float cr = std::cos(radians), sr = std::sin(radians);
        const Vec2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        // The lower corners take v = 1, which puts the texture's v = 0 edge at the top in y-up
        // space.
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            // Clockwise rotation in a y-up space, then into the world through the node's axes.
            const Vec2 local = p.position + Vec2(corners[k].x * cr + corners[k].y * sr, -corners[k].x * sr + corners[k].y * cr);
            // Only the node's axes are applied, so turning or scaling the node affects live
            // particles at once, while p.start keeps their birthplace.
            const Vec2 world(nodeToWorld.a * local.x + nodeToWorld.c * local.y + p.start.x,
                             nodeToWorld.b * local.x + nodeToWorld.d * local.y + p.start.y);
            vertices_.push_back({world, colour, uv[k]});
        }
    }
    // The particles' own corners: the system's bounds are where its particles are now.
    if (renderer.missesView(vertices_.data(), static_cast<int>(vertices_.size()))) return;
    renderer.drawTriangles(texture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           particleCount_ * 6, config_.blend);
}

} // namespace engine
