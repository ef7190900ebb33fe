#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

class Texture2D;

// A particle emitter from a particle-description plist (gravity and radial modes). A new system
// emits at once; it is simulated every tick and drawn as tinted quads.
class ParticleSystemQuad : public Node {
public:
    // A missing or unreadable file logs one line and gives null.
    static ParticleSystemQuad* create(const std::string& plistFile);
    ~ParticleSystemQuad() override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return active_; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    int getParticleCount() const { return particleCount_; }
    float getDuration() const { return config_.duration; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    struct Config {
        int maxParticles = 100;
        float duration = -1;   // -1 runs forever
        int emitterMode = 0;   // 0 gravity, 1 radial
        float angle = 90, angleVariance = 0;
        float life = 1, lifeVariance = 0;
        float speed = 0, speedVariance = 0;
        Vec2 gravity;
        float radialAccel = 0, radialAccelVariance = 0;
        float tangentialAccel = 0, tangentialAccelVariance = 0;
        float startRadius = 0, startRadiusVariance = 0, endRadius = 0, endRadiusVariance = 0;
        float rotatePerSecond = 0, rotatePerSecondVariance = 0;
        float startSize = 10, startSizeVariance = 0, endSize = -1, endSizeVariance = 0;
        float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
        Color4F startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
        Vec2 sourcePosition, positionVariance;
        float emissionRate = 10;
        BlendFunc blend = kBlendAlphaNonPremultiplied;
    };
    const Config& getConfig() const { return config_; }

private:
    struct Particle {
        // position is relative to the emitter as it was when the particle was born at start
        // (the world point of the emitter's origin then).
        Vec2 position, start, direction;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };
    bool initWithFile(const std::string& plistFile);
    void emit();
    void step(Particle& particle, float dt) const;
    Config config_;
    std::vector<Particle> particles_;   // the first particleCount_ are alive
    int particleCount_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    Texture2D* texture_ = nullptr;   // retained
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

} // namespace engine
