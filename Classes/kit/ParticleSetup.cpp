/*
 * Plays particle effects with sound on a layer, started by timers. ResetParticle stores what to
 * show and schedules a callback: ResetTimer adds one burst, while ResetTimer1 steps through the
 * numbered fireworks and then unschedules itself. The pending burst lives in member fields, so a
 * second request before the timer fires replaces the first one's file and position. The layer also
 * records the last touch position in its own coordinates.
 */
#include "kit/ParticleSetup.h"

#include <array>
#include <string>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ParticleSystem.h"
#include "kit/Globals.h"
#include "kit/Helpers.h"
#include "kit/SceneWith.h"

using namespace engine;

namespace {

constexpr const char* kToolCompleteParticle = "ToolCompleteParticle.plist";
constexpr const char* kBurstSound = "particle 1.mp3";
constexpr const char* kFireworkSound = "level finish particle.mp3";
constexpr float kFireworkInterval = 0.5f;

// Design points of fireworks 1 to 4; the first lies above the top edge of the canvas.
constexpr std::array<Vec2, ParticleSetup::kFireworkCount> kFireworkPoints = {{
    {134, 836},
    {556, 605},
    {209, 296},
    {621, 122},
}};

// A particle file that cannot be read was logged by the loader; the layer goes on without it.
void addParticles(Node* layer, const std::string& file, Vec2 position, int z) {
    ParticleSystemQuad* particles = ParticleSystemQuad::create(file);
    if (!particles) return;
    const DesignScale scale = designScale();
    particles->setScaleX(scale.sx);
    particles->setScaleY(scale.sy);
    particles->setPosition(position);
    layer->addChild(particles, z);
    // Restarts the effect from its beginning once it has been scaled, placed and added.
    particles->resetSystem();
}

} // namespace

ParticleSetup* ParticleSetup::create() {
    return createAutoreleased<ParticleSetup>();
}

Scene* ParticleSetup::scene() {
    return sceneWith<ParticleSetup>();
}

bool ParticleSetup::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    touchListener = EventListenerTouchOneByOne::create();
    // The result is passed on because it tells the dispatcher whether this listener claims the
    // touch; only then do its move and end callbacks follow.
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchesBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchesMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchesEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    return true;
}

void ParticleSetup::storeTouch(Touch* touch) {
    touchLocation = convertToNodeSpace(touch->getLocation());
}

bool ParticleSetup::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    return true;
}

void ParticleSetup::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
}

void ParticleSetup::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
}

void ParticleSetup::ResetParticle(bool finish, Vec2 pos, float delay) {
    // Must be 1 before the first tick, since ResetTimer1 takes 0 as out of range and stops.
    burstIndex = 1;
    if (finish) {
        // With a delay of 1 s the four fireworks come at about 1.0, 1.5, 2.0 and 2.5 s. The repeat
        // has no limit of its own; ResetTimer1 ends it.
        schedule(&ParticleSetup::ResetTimer1, kFireworkInterval, kRepeatForever, delay);
        return;
    }
    plistName = kToolCompleteParticle;
    singleBurstOff = finish;
    burstPos = pos;
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetParticle(const char* file, Vec2 pos, float delay) {
    burstPos = pos;
    // The name is copied into a string, so the caller's buffer need not last until the timer
    // fires. Null becomes an empty name.
    plistName = file ? file : "";
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
    if (singleBurstOff) return;
    // Played before loading, so the sound comes even when the particle file cannot be read.
    playSoundOnce(kBurstSound);
    addParticles(this, plistName, burstPos, kSingleBurstZOrder);
}

void ParticleSetup::ResetTimer1(float) {
    const int n = burstIndex;
    if (n < 1 || n > kFireworkCount) {
        unschedule(&ParticleSetup::ResetTimer1);
        return;
    }
    playSoundOnce(kFireworkSound);
    // Fireworks count from 1 and the table from 0: n = 2 loads sparkel2.plist at design point 556,
    // 605.
    const Vec2 point = kFireworkPoints[n - 1];
    addParticles(this, "sparkel" + std::to_string(n) + ".plist", designScale().point(point.x, point.y),
                 kFireworkZOrder);
    // Stops right after the fourth firework. The index then becomes 5, so a further tick would end
    // at the range check above.
    if (n == kFireworkCount) unschedule(&ParticleSetup::ResetTimer1);
    ++burstIndex;
}
