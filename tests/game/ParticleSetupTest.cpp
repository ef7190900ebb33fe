/*
 * Drives a ParticleSetup node through simulated ticks and checks what it leaves in the scene, in
 * the audio history and in the log. A test calls ResetParticle, which only arms a delay, then
 * steps the game to just before and just onto the due tick; at 60 ticks a second, 2.0 s is 120
 * ticks. Particle systems are found by walking the node's children, since the node hands none
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "KitFixtures.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "kit/Globals.h"
#include "kit/ParticleSetup.h"

using namespace engine;

namespace {

struct Party : KitStage {
    ParticleSetup* celebration = nullptr;

    explicit Party(Size screen = {1024, 768}) : KitStage(screen) {
        celebration = ParticleSetup::create();
        scene->addChild(celebration, 1000);
    }

    // Collects afresh on each call, so a vector taken before a tick does not show systems added by
    // it. The pointers still belong to the celebration node.
    std::vector<ParticleSystemQuad*> particles() const {
        std::vector<ParticleSystemQuad*> found;
        for (Node* child : celebration->getChildren()) {
            if (auto* system = dynamic_cast<ParticleSystemQuad*>(child)) found.push_back(system);
        }
        return found;
    }
};

} // namespace

TEST(ParticleSetup, FinaleShowsFourFireworksHalfASecondApart) {
    Party party({2048, 1536});
    // The finale ignores the position passed in: (1, 1) matches none of the points expected below.
    party.celebration->ResetParticle(true, Vec2(1, 1), 2.0f);
    party.game.ticks(119);
    EXPECT_TRUE(party.particles().empty());
    // Points for a 1024 x 768 layout. This stage is twice that, so (134, 836) is expected at (268,
    // 1672), and the scale is 2 as well.
    const Vec2 points[] = {{134, 836}, {556, 605}, {209, 296}, {621, 122}};
    for (int n = 1; n <= 4; ++n) {
        party.game.ticks(1);
        ASSERT_EQ(party.particles().size(), static_cast<size_t>(n)) << n;
        ParticleSystemQuad* firework = party.particles().back();
        EXPECT_EQ(firework->getPosition(), points[n - 1] * 2) << n;
        EXPECT_FLOAT_EQ(firework->getScaleX(), 2);
        EXPECT_FLOAT_EQ(firework->getScaleY(), 2);
        EXPECT_EQ(firework->getLocalZOrder(), ParticleSetup::kFireworkZOrder);
        EXPECT_EQ(effectPlays("level finish particle.mp3"), n);
        // These 29 ticks and the one at the top of the loop make 30, the half second between
        // fireworks.
        if (n < 4) party.game.ticks(29);
    }
    // Two more seconds would hold four more firings, so an unchanged count shows that the timer
    // ended itself.
    party.game.advance(2.0);
    EXPECT_EQ(party.particles().size(), 4u);
    EXPECT_EQ(effectPlays("level finish particle.mp3"), 4);
    EXPECT_FALSE(party.celebration->isScheduled(&ParticleSetup::ResetTimer1));
}

TEST(ParticleSetup, SingleBurstLandsWhereTheCallerSaid) {
    Party party({2048, 1536});
    // Unlike the finale's points, the caller's position is used as given and not doubled, though
    // the scale is still 2.
    party.celebration->ResetParticle(false, Vec2(300, 200), 0.5f);
    party.game.ticks(29);
    EXPECT_TRUE(party.particles().empty());
    party.game.ticks(1);
    ASSERT_EQ(party.particles().size(), 1u);
    ParticleSystemQuad* burst = party.particles()[0];
    EXPECT_EQ(burst->getPosition(), Vec2(300, 200));
    EXPECT_FLOAT_EQ(burst->getScaleX(), 2);
    EXPECT_EQ(burst->getLocalZOrder(), ParticleSetup::kSingleBurstZOrder);
    EXPECT_EQ(effectPlays("particle 1.mp3"), 1);
    party.game.advance(3.0);
    EXPECT_EQ(party.particles().size(), 1u);   // finished systems stay
}

TEST(ParticleSetup, ALaterRequestOverwritesThePendingBurst) {
    Party party;
    party.celebration->ResetParticle(false, Vec2(100, 100), 1.0f);
    party.game.advance(0.5);
    // The second request replaces the position but does not restart the countdown: the burst comes
    // at 1.0 s, counted from the first request. The later wait runs past 1.5 s, when a second
    // countdown would have ended.
    party.celebration->ResetParticle(false, Vec2(700, 500), 1.0f);
    party.game.advance(0.5);
    ASSERT_EQ(party.particles().size(), 1u);
    EXPECT_EQ(party.particles()[0]->getPosition(), Vec2(700, 500));
    party.game.advance(1.5);
    EXPECT_EQ(party.particles().size(), 1u);
    EXPECT_EQ(effectPlays("particle 1.mp3"), 1);
}

TEST(ParticleSetup, NamedBurstAndAMissingFile) {
    Party party;
    party.celebration->ResetParticle("sparkel2.plist", Vec2(10, 20), 0.0f);
    party.game.ticks(2);
    ASSERT_EQ(party.particles().size(), 1u);
    // A file that cannot be loaded adds no system and logs its name, yet the burst's sound still
    // plays, hence two plays for one system.
    party.celebration->ResetParticle("no such particles.plist", Vec2(10, 20), 0.0f);
    party.game.ticks(2);
    EXPECT_EQ(party.particles().size(), 1u);
    EXPECT_EQ(effectPlays("particle 1.mp3"), 2);
    EXPECT_GE(party.game.log().count("no such particles.plist"), 1);
}

TEST(ParticleSetup, TouchesPassThroughAndChangeNothing) {
    Party party;
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Only beginnings are counted, so the tap and the drag give one each. A celebration that
    // swallowed touches would keep the count below 2.
    listener->onTouchBegan = [&below](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, party.scene);
    party.game.tap({400, 300});
    party.game.drag({400, 300}, {500, 350}, 0.2);
    party.game.ticks(2);
    EXPECT_EQ(below, 2);
    EXPECT_TRUE(party.particles().empty());
    EXPECT_TRUE(AudioEngine::getInstance()->getHistory().empty());
}
