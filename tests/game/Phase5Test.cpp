#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Level5Moment.h"
#include "LevelTesting.h"
#include "MenuTesting.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"
#include "kit/HintAnimation.h"
#include "kit/SkeletonSprite.h"
#include "kit/TransitionRoundFade.h"
#include "levels/Phase5.h"
#include "menus/LevelScreen.h"

using namespace engine;
using namespace menus_testing;
using namespace level_testing;

namespace {

constexpr double kTick = GameHarness::kTick;
constexpr float kEnterFade = 0.5f;
constexpr Vec2 kParked{10000, 10000};
constexpr Vec2 kNowhere{700, 740};   // a point on the canvas where nothing of the level lies

using Draws = std::vector<uint32_t>;

// The draws of one mosquito's move: a wander (x spread, height, pause) or a bite (its cry).
Draws wander(uint32_t along, uint32_t height, uint32_t pause) { return {1, along, height, pause}; }
Draws bite(uint32_t cry) { return {0, cry}; }
// Mosquitoes busy with a long wander (8 and 9 s) while a test watches another.
const Draws kLongWanderLeft = wander(300, 0, 0);
const Draws kLongWanderRight = wander(400, 0, 0);

// A first visit's draws in their order: the three heights, the first move of mosquitoes 1 to 3
// and the bite already on the elephant.
Draws firstVisit(Draws m1, Draws m2, Draws m3, int firstBite, Draws heights = {100, 0, 300}) {
    Draws all = heights;
    for (const Draws* part : {&m1, &m2, &m3}) all.insert(all.end(), part->begin(), part->end());
    all.push_back(static_cast<uint32_t>(firstBite - 1));
    return all;
}

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }

bool showsPicture(const Sprite* sprite, const char* file) {
    return sprite->getTexture() == TextureCache::getInstance()->addImage(file);
}

// Level 5 entered through a round fade, with a clock that counts from its entry.
class LevelFive : public ::testing::Test {
protected:
    GameHarness game;
    Phase5* level = nullptr;
    double entry = 0;

    void SetUp() override {
        resetSharedState();
        game.startGame();
        game.advance(0.3);
        Director::getInstance()->replaceScene(Scene::create());
        game.ticks(1);
        FileUtils::getInstance()->clearMissingFiles();
    }
    void TearDown() override {
        EXPECT_EQ(missingFiles(), "");
        My_ScreenSize = kDesignSize;
    }

    // The draws, when given, are what the build takes from the random source, in order.
    Phase5* enter(bool finishedBefore = false, const Draws& draws = {}) {
        Phase5_Done = finishedBefore;
        for (uint32_t value : draws) scriptRandom({value});
        Scene* scene = Phase5::scene();
        level = dynamic_cast<Phase5*>(scene->getChildren().front());
        Director::getInstance()->replaceScene(TransitionRoundFade::create(kEnterFade, scene));
        game.ticks(1);   // the switch: the level enters and its timers start counting
        startClock();
        return level;
    }
    void startClock() {
        entry = scheduler().getTime();
        game.audio().clearHistory();
    }
    double now() const { return scheduler().getTime() - entry; }
    // Advances to `t` seconds after the entry.
    void at(double t) { game.ticks(static_cast<int>(std::lround((t - now()) / kTick))); }


    SkeletonAnimation* mosquito(int j) const { return level->getMosquito(j); }
    SkeletonSprite* mark(int k) const { return level->getInjury(k); }
    void swat(int j) { game.tapNode(mosquito(j)); }
    bool levelRuns() const { return runningLayer<Phase5>() == level; }
    bool mapRuns() const { return runningLayer<LevelScreen>() != nullptr; }
    Vec2 design(float x, float y) const { return designScale().point(x, y); }
};

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

// The build.

TEST_F(LevelFive, TheFirstVisitShowsOneFreshBiteAndSendsThreeMosquitoesOffFromTheEdges) {
    enter(false, firstVisit(kLongWanderLeft, kLongWanderRight, kLongWanderLeft, 3));
    EXPECT_EQ(scriptedRandomLeft(), 0u);   // every draw of the build, in the order scripted
    EXPECT_EQ(which_level, 5);
    EXPECT_EQ(I5_Width, 88);

    for (int k = 1; k <= Phase5::kBiteCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(mark(k)->getOpacity(), k == 3 ? 255 : 0);
        EXPECT_EQ(mark(k)->getTag(), k == 3 ? 3 : 0);
    }
    // Mosquito 2 starts mirrored at the left edge, 1 and 3 at or beyond the right one.
    const Vec2 starts[] = {{1024, 300}, {0, 200}, {1100, 500}};
    for (int j = 1; j <= Phase5::kMosquitoCount; ++j) {
        SCOPED_TRACE(j);
        SkeletonAnimation* m = mosquito(j);
        EXPECT_FLOAT_EQ(m->getScaleX(), j == 2 ? -0.5f : 0.5f);
        if (j <= 3) {
            EXPECT_EQ(m->getTag(), Phase5::kActive);
            expectNear(m->getPosition(), starts[j - 1], 1.0f);
            EXPECT_EQ(currentAnimation(m), "Fly");
            EXPECT_TRUE(LevelScene::isBusy(m));
        } else {
            EXPECT_EQ(m->getTag(), Phase5::kWaiting);
            EXPECT_EQ(m->getPosition(), kParked);
        }
    }

    at(0.5 - kTick);
    EXPECT_EQ(played("PROTECT POM POM FROM THE MOSQUITOES .mp3"), 0);
    at(0.5 + kTick);
    EXPECT_EQ(played("PROTECT POM POM FROM THE MOSQUITOES .mp3"), 1);
    at(1.5 - kTick);
    EXPECT_FALSE(level->getPointerHand()->isVisible());
    at(1.5 + kTick);
    EXPECT_TRUE(level->getPointerHand()->isVisible());

    // The build's own move is the first of three before the buzz, then it comes every 3 s.
    at(2.0 - kTick);
    EXPECT_EQ(played("Mosquito Fly.mp3"), 0);
    at(2.0 + kTick);
    EXPECT_EQ(played("Mosquito Fly.mp3"), 1);
    EXPECT_TRUE(game.audio().isEffectPlaying(level->getFlySoundId()));
    at(5.0 + kTick);
    EXPECT_EQ(played("Mosquito Fly.mp3"), 2);
}

TEST_F(LevelFive, EnteredFinishedItShowsTheClosedNetAndTheSleeperAndNothingMoves) {
    enter(true);
    EXPECT_TRUE(level->getIsFinale());
    EXPECT_FALSE(level->getHalfCurtainLeft()->isVisible());
    EXPECT_FALSE(level->getHalfCurtainRight()->isVisible());
    EXPECT_TRUE(level->getCurtainLeft()->isVisible());
    EXPECT_TRUE(level->getCurtainRight()->isVisible());
    expectNear(level->getCurtainLeft()->getPosition(), design(110, 385));
    expectNear(level->getCurtainRight()->getPosition(), design(855, 385));
    for (SkeletonAnimation* figure : {level->getElephant(), level->getElephantCopy()}) {
        EXPECT_EQ(trackNames(figure), std::vector<std::string>{"Sleep"});
        EXPECT_TRUE(figure->getCurrent(LevelScene::kAnimationTrack)->loop);
    }
    EXPECT_FALSE(level->isScheduled(&Phase5::mosquito_Move));
    EXPECT_FALSE(level->isScheduled(&Phase5::char_Random_Anim));
    EXPECT_TRUE(level->isScheduled(&LevelScene::startKeyBack));
    EXPECT_FALSE(level->getSleepParticle()->isActive());

    at(4.0);
    EXPECT_EQ(calls("playEffect"), 0);   // no intro voice, no buzz, no snore
    for (int j = 1; j <= Phase5::kMosquitoCount; ++j) EXPECT_EQ(mosquito(j)->getPosition(), kParked);
    for (int k = 1; k <= Phase5::kBiteCount; ++k) EXPECT_EQ(mark(k)->getOpacity(), 0);
    EXPECT_TRUE(level->isKeypadEnabled());

    // Tapped, the sleeper stirs and ignores taps for "Sleep_Tap" and one round of "Sleep".
    game.tapNode(level->getElephant());
    SkeletonAnimation* elephant = level->getElephant();
    EXPECT_EQ(elephant->getTag(), Phase5::kElephantStirring);
    const std::vector<std::string> stirring{"Sleep_Tap", "Sleep"};
    EXPECT_EQ(trackNames(elephant), stirring);
    EXPECT_EQ(trackNames(level->getElephantCopy()), stirring);
    at(4.0 + 1.0);
    game.tapNode(elephant);
    EXPECT_GT(elephant->getCurrent(LevelScene::kAnimationTrack)->trackTime, 0.9);   // not restarted
    at(4.0 + 1.45 + 2.5 - 2 * kTick);
    EXPECT_EQ(elephant->getTag(), Phase5::kElephantStirring);
    at(4.0 + 1.45 + 2.5 + kTick);
    EXPECT_EQ(elephant->getTag(), Phase5::kElephantReady);
}

// The mosquitoes.

struct WanderCase {
    const char* name;
    int mosquito;
    Draws draws;
    Vec2 target;
    double seconds;
    double pause;
};

TEST_F(LevelFive, AMosquitoWandersIntoThePartOfTheRoomItFacesAndTurnsRoundThere) {
    const WanderCase cases[] = {
        // facing left: x = 100 + 50, 150 / 50 = 3 s; a pause of 1 + 0
        {"facing left", 1, firstVisit(wander(50, 100, 0), kLongWanderRight, kLongWanderLeft, 5), {150, 300}, 3, 1},
        // facing right: x = 500 + 150, 650 / 100 = 6 s; a pause of 1 + 1
        {"facing right", 2, firstVisit(kLongWanderLeft, wander(150, 0, 4294967295u), kLongWanderLeft, 5), {650, 200},
         6, 2},
    };
    for (const WanderCase& c : cases) {
        SCOPED_TRACE(c.name);
        enter(false, c.draws);
        SkeletonAnimation* m = mosquito(c.mosquito);
        const float facing = m->getScaleX();
        at(c.seconds - 2 * kTick);
        EXPECT_GT(std::abs(m->getPositionX() - c.target.x), 0.5f);
        at(c.seconds + 2 * kTick);
        expectNear(m->getPosition(), design(c.target.x, c.target.y));
        at(c.seconds + c.pause - 2 * kTick);
        EXPECT_FLOAT_EQ(m->getScaleX(), facing);
        at(c.seconds + c.pause + 0.1 + 2 * kTick);
        EXPECT_FLOAT_EQ(m->getScaleX(), -facing);
        EXPECT_FLOAT_EQ(m->getScaleY(), 0.5f);
    }
}

// On surfaces whose design scale is not 1, turning round keeps the mosquito's size.
TEST_F(LevelFive, TurningRoundFlipsTheSignOfTheScaleAloneWhateverTheDesignScale) {
    My_ScreenSize = {2048, 1536};
    enter(false, firstVisit(wander(0, 0, 0), kLongWanderRight, kLongWanderLeft, 5));
    EXPECT_FLOAT_EQ(mosquito(1)->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(mosquito(2)->getScaleX(), -1.0f);   // mirrored at the build
    at(2.0 + 1.0 + 0.1 + 2 * kTick);                    // mosquito 1: 2 s there, 1 s pause, the turn
    EXPECT_FLOAT_EQ(mosquito(1)->getScaleX(), -1.0f);
}

TEST_F(LevelFive, ABitingMosquitoSitsBesideItsBiteWhileTheMarkComesUpAndTheElephantCries) {
    enter(false, firstVisit(bite(1), kLongWanderRight, kLongWanderLeft, 5));
    SkeletonAnimation* m = mosquito(1);
    EXPECT_EQ(mark(1)->getTag(), 1);
    EXPECT_EQ(mark(1)->getOpacity(), 0);

    at(1.0 - 2 * kTick);
    EXPECT_EQ(m->getTag(), Phase5::kActive);
    EXPECT_EQ(mark(1)->getOpacity(), 0);
    EXPECT_EQ(played("Elephant_Pain2.mp3"), 0);
    at(1.0 + 2 * kTick);
    EXPECT_EQ(m->getTag(), Phase5::kBiting);
    // Facing left, it sits 50 units to the right of the spot.
    expectNear(m->getPosition(), level->getBiteSpot(1) + design(50, 0));
    EXPECT_EQ(trackNames(m, 0), (std::vector<std::string>{"Tap_Step_1", "Tap_Step_2", "Tap_Step_3"}));
    EXPECT_EQ(currentAnimation(level->getElephant(), 0), "Pain2");
    EXPECT_EQ(currentAnimation(level->getElephantCopy(), 0), "Pain2");
    EXPECT_EQ(played("Elephant_Pain2.mp3"), 1);
    EXPECT_GT(mark(1)->getOpacity(), 0);
    EXPECT_LT(mark(1)->getOpacity(), 30);

    at(3.0 + 2 * kTick);
    EXPECT_EQ(mark(1)->getOpacity(), 255);
    EXPECT_EQ(m->getTag(), Phase5::kActive);
}

// Mosquito 1 flies to bite 1 from the build on; bite 3 is made to look taken and still hidden,
// as by another mosquito on its way.
struct SwatCase {
    const char* name;
    double at;
    bool biting;
    const char* hitSound;
    double hitSoundAt;
    double burstAt;
    bool happy;
    int ownBiteAfter;     // bite 1's tag after the swat
    int otherBiteAfter;   // bite 3's
};

TEST_F(LevelFive, ASwatDependsOnWhetherTheMosquitoFliesOrSitsOnItsBite) {
    const SwatCase cases[] = {
        {"a slap on a flying mosquito", 0.6, false, "Mosquito Flap.mp3", 0.4, 0.7, true, 0, 2},
        {"a finger swat on a biting mosquito", 1.5, true, "Mosquito_Finger Shot_1.mp3", 1.0, 1.2, false, 1, 0},
    };
    for (const SwatCase& c : cases) {
        SCOPED_TRACE(c.name);
        enter(false, firstVisit(bite(0), kLongWanderRight, kLongWanderLeft, 5));
        at(c.at);
        SkeletonAnimation* m = mosquito(1);
        ASSERT_EQ(m->getTag(), c.biting ? Phase5::kBiting : Phase5::kActive);
        mark(3)->setTag(2);
        mark(3)->runAction(Sequence::create(DelayTime::create(1.0f), FadeIn::create(2.0f)));
        const Vec2 from = m->getPosition();
        game.audio().clearHistory();

        swat(1);
        EXPECT_EQ(m->getTag(), Phase5::kSwatted);
        EXPECT_EQ(level->getKillCount(), 1);
        EXPECT_EQ(currentAnimation(m), "Tap_2");
        EXPECT_EQ(mark(1)->getTag(), c.ownBiteAfter);
        EXPECT_EQ(mark(3)->getTag(), c.otherBiteAfter);
        EXPECT_EQ(LevelScene::isBusy(mark(3)), c.otherBiteAfter != 0);
        EXPECT_FALSE(level->getPointerHand()->isVisible());
        Sprite* hand = level->getHand();
        EXPECT_TRUE(showsPicture(hand, c.biting ? "phs5_Hand2_Anim1.png" : "Phs5_Hand_Kill_Mosquito.png"));
        expectNear(hand->getPosition(), from + (c.biting ? design(50, 50) : design(0, 50)));
        EXPECT_FLOAT_EQ(hand->getScaleX(), c.biting ? 1.0f : 1.2f);

        const double swatAt = c.at;
        at(swatAt + 0.5 - kTick);
        EXPECT_FALSE(hand->isVisible());
        at(swatAt + 0.5 + kTick);
        EXPECT_TRUE(hand->isVisible());
        EXPECT_EQ(level->getHandYellow()->isVisible(), c.biting);
        at(swatAt + c.hitSoundAt + kTick);
        EXPECT_EQ(played(c.hitSound), 1);
        at(swatAt + c.burstAt - kTick);
        EXPECT_EQ(played("particle 1.mp3"), 0);
        at(swatAt + c.burstAt + kTick);
        EXPECT_EQ(played("particle 1.mp3"), 1);
        EXPECT_EQ(played("Elephant_Happy.mp3"), c.happy ? 1 : 0);
        EXPECT_EQ(currentAnimation(level->getElephant(), 0) == "Happy", c.happy);
        EXPECT_EQ(LevelScene::isBusy(level->getElephant()), c.happy);
        // The bite it was about to make is called off with its cry.
        if (!c.biting) {
            EXPECT_EQ(played("Elephant_Pain.mp3"), 0);
        }
        if (c.biting) {
            EXPECT_TRUE(showsPicture(hand, "phs5_Hand2_Anim4.png"));
        }

        // The pointer's show was still pending at the swat: it stays away.
        at(swatAt + 2.0 + kTick);
        EXPECT_FALSE(level->getPointerHand()->isVisible());
        expectNear(m->getPosition(), c.biting ? design(-300, 500) : Vec2(from.x, -300 * designScale().sy));
        if (c.biting) {
            EXPECT_NEAR(m->getRotation(), 360, 0.01);
        }
        EXPECT_EQ(mosquito(4)->getTag(), Phase5::kActive);   // the first newcomer, 2.0 s after the swat

        // Input stays off for the swat's whole 2.5 s, also when the build's unlock was due sooner.
        at(swatAt + 2.5 - 2 * kTick);
        EXPECT_FALSE(dispatchOn());
        at(swatAt + 2.5 + kTick);
        EXPECT_TRUE(dispatchOn());
        swat(1);
        EXPECT_EQ(level->getKillCount(), 1);   // a swatted mosquito is not swatted again
    }
}

TEST_F(LevelFive, ANewcomerComesInBeyondAnEdgeAndTheNextMoveSendsItOff) {
    struct NewcomerCase {
        const char* name;
        uint32_t side;
        float x;
        float scaleX;
    };
    const NewcomerCase cases[] = {{"from the right", 0, 1300, 0.5f}, {"from the left, mirrored", 1, -300, -0.5f}};
    for (const NewcomerCase& c : cases) {
        SCOPED_TRACE(c.name);
        enter(false, firstVisit(kLongWanderLeft, kLongWanderRight, kLongWanderLeft, 5));
        at(0.6);
        swat(1);
        // Emitting particles draw from the random source every frame: the rub particles wait
        // parked, so they are stopped while the newcomer's draws are scripted.
        level->getRubParticle()->stopSystem();
        at(2.6 - kTick);
        EXPECT_EQ(mosquito(4)->getTag(), Phase5::kWaiting);
        scriptRandom({c.side, 150});
        at(2.6 + kTick);
        SkeletonAnimation* newcomer = mosquito(4);
        EXPECT_EQ(newcomer->getTag(), Phase5::kActive);
        expectNear(newcomer->getPosition(), design(c.x, 350));
        EXPECT_FLOAT_EQ(newcomer->getScaleX(), c.scaleX);
        EXPECT_EQ(mosquito(5)->getTag(), Phase5::kWaiting);
        EXPECT_FALSE(LevelScene::isBusy(newcomer));
        at(3.0 + kTick);
        EXPECT_TRUE(LevelScene::isBusy(newcomer));
        EXPECT_EQ(currentAnimation(newcomer), "Fly");
    }
}

// The elephant.

TEST_F(LevelFive, AfterThirtySecondsWithoutATouchTheElephantIsSadAndItsQueueStaysShort) {
    enter(false, firstVisit(kLongWanderLeft, kLongWanderRight, kLongWanderLeft, 5));
    size_t longest = 0;
    bool sadFace = false;
    for (int second = 1; second <= 36; ++second) {
        at(second + kTick);
        const std::vector<std::string> names = trackNames(level->getElephant());
        longest = std::max(longest, names.size());
        if (second == 29) {
            EXPECT_FALSE(level->getIsSad());
        }
        if (second == 30) {
            EXPECT_TRUE(level->getIsSad());
        }
        sadFace = sadFace || hasName(names, "Sad") || hasName(names, "Sad_EB");
        EXPECT_EQ(trackNames(level->getElephantCopy()), names);
    }
    // One group at a time: what plays now and, once that is a group's last, one group behind it.
    EXPECT_LE(longest, 4u);
    EXPECT_TRUE(sadFace);

    game.tap(kNowhere);
    EXPECT_FALSE(level->getIsSad());
    EXPECT_EQ(level->getIdleSeconds(), 0);
    at(43.0);
    EXPECT_FALSE(level->getIsSad());
    EXPECT_FALSE(hasName(trackNames(level->getElephant()), "Sad"));
    EXPECT_FALSE(hasName(trackNames(level->getElephant()), "Sad_EB"));
}

// The soft lock: after the fifth swat, in every order, no mosquito is left to swat again and
// input always comes back.

constexpr int kWhicheverBites = 0;
constexpr int kAny = -1;

struct HuntCase {
    const char* name;
    std::vector<int> order;   // mosquito numbers; kWhicheverBites for the first one that sits
};

void PrintTo(const HuntCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelFiveHunt : public LevelFive, public ::testing::WithParamInterface<HuntCase> {};

TEST_P(LevelFiveHunt, TheFifthSwatCallsOffTheLastMosquitoAndEndsTheHuntOnce) {
    const HuntCase& c = GetParam();
    enter();
    std::vector<int> swattedOnes;
    for (size_t n = 0; n < c.order.size(); ++n) {
        SCOPED_TRACE(n + 1);
        const int wanted = c.order[n];
        const int swatted = level5::swatWhen(game, *level, [&](int j) {
            if (wanted == kAny) return true;
            if (wanted == kWhicheverBites) return mosquito(j)->getTag() == Phase5::kBiting;
            return j == wanted;
        });
        ASSERT_NE(swatted, 0);
        swattedOnes.push_back(swatted);
        EXPECT_EQ(level->getKillCount(), static_cast<int>(n) + 1);
        EXPECT_FALSE(dispatchOn());
        if (n + 1 < c.order.size()) {
            game.advance(2.5 + kTick);
            EXPECT_TRUE(dispatchOn());
        }
    }

    const double end = now();
    int leftOver = 0;
    for (int j = 1; j <= Phase5::kMosquitoCount; ++j) {
        if (std::find(swattedOnes.begin(), swattedOnes.end(), j) == swattedOnes.end()) leftOver = j;
    }
    ASSERT_NE(leftOver, 0);
    EXPECT_EQ(level->getKillCount(), Phase5::kHuntLength);
    EXPECT_EQ(played("HAAA FINALLY THE MOSQUITOES ARE GONE .mp3"), 1);
    EXPECT_FALSE(level->isScheduled(&Phase5::mosquito_Move));
    // Every mosquito is out of the game, the one left over too: it flies out of the room.
    for (int j = 1; j <= Phase5::kMosquitoCount; ++j) EXPECT_EQ(mosquito(j)->getTag(), Phase5::kSwatted) << j;
    // No bite is left taken and hidden, to come up after the voice says they are gone.
    for (int k = 1; k <= Phase5::kBiteCount; ++k) {
        if (mark(k)->getOpacity() == 0) {
            EXPECT_EQ(mark(k)->getTag(), 0) << k;
        }
    }

    at(end + 5.0 - 2 * kTick);
    EXPECT_FALSE(dispatchOn());
    at(end + 5.0 + kTick);
    EXPECT_TRUE(dispatchOn());
    expectNear(level->getTube()->getPosition(), design(560, 350));
    EXPECT_EQ(mosquito(leftOver)->getPosition(), kParked);
    for (float x = 64; x < 1024; x += 128) game.tap({x, 400});
    EXPECT_EQ(level->getKillCount(), Phase5::kHuntLength);
    EXPECT_EQ(played("HAAA FINALLY THE MOSQUITOES ARE GONE .mp3"), 1);
    EXPECT_TRUE(dispatchOn());
}

INSTANTIATE_TEST_SUITE_P(SwatOrders, LevelFiveHunt,
                         ::testing::Values(HuntCase{"first_mosquito_left", {2, 3, 4, 5, 6}},
                                           HuntCase{"last_newcomer_left", {1, 2, 3, 4, 5}},
                                           HuntCase{"first_on_a_bite", {kWhicheverBites, kAny, kAny, kAny, kAny}}),
                         [](const ::testing::TestParamInfo<HuntCase>& info) { return std::string(info.param.name); });

// The net coming while a swat's lock is on stops every timer; the unlock is armed again.
TEST_F(LevelFive, TheNetComingDuringALockGivesInputBackAtTheLocksEnd) {
    enter(false, firstVisit(kLongWanderLeft, kLongWanderRight, kLongWanderLeft, 5));
    at(3.0);
    swat(1);
    at(3.5);
    level->half_Curtain_Come();
    EXPECT_FALSE(level->isScheduled(&Phase5::mosquito_Move));
    EXPECT_FALSE(level->isScheduled(&Phase5::new_Mosquito_Come));
    at(3.0 + 2.5 - 2 * kTick);
    EXPECT_FALSE(dispatchOn());
    at(3.0 + 2.5 + kTick);
    EXPECT_TRUE(dispatchOn());
}

// The ointment, the net and the finish, played from the hunt's end.
TEST_F(LevelFive, TheOintmentHealsEveryBiteThenTheNetClosesAndTheLevelLeavesForTheMap) {
    enter();
    level5::huntToTheEnd(game, *level);
    ASSERT_EQ(level->getKillCount(), 5);
    ASSERT_TRUE(dispatchOn());

    Sprite* tube = level->getTube();
    game.audio().clearHistory();
    game.tapNode(tube);
    EXPECT_EQ(played("cream put.mp3"), 1);
    const double squeeze = now();
    Sprite* blob = level->getCreamBlob();
    expectNear(blob->getPosition(), design(440, 260));
    game.tapNode(tube);   // busy: no second squeeze
    EXPECT_EQ(played("cream put.mp3"), 1);
    at(squeeze + 0.5);
    EXPECT_GT(level->getCream()->getScaleY(), 0.3f);
    EXPECT_TRUE(showsPicture(tube, "Phs5_Tube_Use.png"));
    EXPECT_FALSE(blob->isVisible());
    at(squeeze + 1.0 + 2 * kTick);
    EXPECT_FALSE(level->getCream()->isVisible());
    EXPECT_TRUE(blob->isVisible());
    EXPECT_EQ(played("RUB THE OINTMENT ALL OVER .mp3"), 1);
    at(squeeze + 3.2);
    EXPECT_TRUE(showsPicture(tube, "Phs5_Tube.png"));
    expectNear(tube->getPosition(), design(1500, 350));

    // Picking the blob up rings the bites that show.
    std::vector<int> shown;
    for (int k = 1; k <= Phase5::kBiteCount; ++k) {
        if (mark(k)->getOpacity() > 0) shown.push_back(k);
    }
    ASSERT_FALSE(shown.empty());
    game.touchDown(centreOf(blob));
    EXPECT_EQ(level->getIsRubbing(), 1);
    game.ticks(2);
    for (int k = 1; k <= Phase5::kBiteCount; ++k) {
        SCOPED_TRACE(k);
        const bool ringed = mark(k)->getOpacity() > 50;
        if (k == 5) {
            EXPECT_EQ(level->getBiteRing()->isVisible(), ringed);
        } else {
            EXPECT_EQ(level->getHint(k)->getRingSprite()->getOpacity(), ringed ? 255 : 0);
        }
    }

    // A move that misses every bite changes nothing; the blob follows the finger.
    game.audio().clearHistory();
    level5::rubOver(game, *level, design(900, 650));
    expectNear(blob->getPosition(), design(900, 650));
    expectNear(level->getRubParticle()->getPosition(), blob->getPosition());
    for (int k : shown) EXPECT_EQ(mark(k)->getOpacity(), 255);

    // Fifty moves over a fresh bite: 49 steps of 5 down to 10, then 0 with a burst.
    const int first = shown.front();
    for (int move = 1; move <= 49; ++move) level5::rubOver(game, *level, level->getBiteSpot(first));
    EXPECT_EQ(mark(first)->getOpacity(), 10);
    EXPECT_EQ(level->getBiteRing()->isVisible(), false);
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(level->getHint(k)->getRingSprite()->getOpacity(), 0);
    EXPECT_EQ(played("cream rub.mp3"), 1);   // it repeats only once the last one has run 2 s
    level5::rubOver(game, *level, level->getBiteSpot(first));
    EXPECT_EQ(mark(first)->getOpacity(), 0);
    game.ticks(1);
    EXPECT_EQ(played("particle 1.mp3"), 1);

    // Lifting the finger leaves the blob where it is.
    const Vec2 left = blob->getPosition();
    game.touchUp(level->convertToWorldSpace(level->getBiteSpot(first)));
    EXPECT_EQ(level->getIsRubbing(), 0);
    EXPECT_EQ(level->getRubParticle()->getPosition(), kParked);
    EXPECT_EQ(blob->getPosition(), left);

    level5::healEveryBite(game, *level);
    const double healed = now();
    for (int k = 1; k <= Phase5::kBiteCount; ++k) EXPECT_EQ(mark(k)->getOpacity(), 0);
    EXPECT_TRUE(level->isScheduled(&Phase5::half_Curtain_Come));
    EXPECT_FALSE(Phase5_Done);

    // The net comes 1.5 s later: every timer stops and the elephant sleeps.
    game.audio().clearHistory();
    at(healed + 1.5 + kTick);
    EXPECT_TRUE(Phase5_Done);
    EXPECT_FALSE(level->isScheduled(&Phase5::char_Random_Anim));
    EXPECT_FALSE(level->isScheduled(&Phase5::char_Sad_Counter));
    for (SkeletonAnimation* figure : {level->getElephant(), level->getElephantCopy()}) {
        EXPECT_EQ(trackNames(figure), std::vector<std::string>{"Sleep"});
    }
    EXPECT_TRUE(level->getSleepParticle()->isActive());
    EXPECT_EQ(played("COVER POM POM WITH MOSQUITO NET SO HE CAN HAVE A GOOD NIGHT SLEEP .mp3"), 1);
    EXPECT_EQ(played("Curtain open.mp3"), 1);
    EXPECT_EQ(level->getHalfCurtainLeft()->getTag(), Phase5::kCurtainAway);
    game.tapNode(level->getHalfCurtainLeft());   // still on its way in
    EXPECT_FALSE(level->getCurtainLeft()->isVisible());

    at(healed + 1.5 + 2.0 + 2 * kTick);
    EXPECT_EQ(level->getHalfCurtainLeft()->getTag(), Phase5::kCurtainReady);
    EXPECT_NEAR(level->getHalfCurtainLeft()->getPositionX(), design(80, 0).x, 0.5);
    EXPECT_NEAR(level->getHalfCurtainRight()->getPositionX(), design(930, 0).x, 0.5);
    at(healed + 1.5 + 2.0 + 0.75);
    EXPECT_TRUE(showsPicture(level->getHalfCurtainLeft(), "Phs5_Half_Curtain_Left2.png"));   // fluttering

    game.tapNode(level->getHalfCurtainLeft());
    EXPECT_FALSE(level->getHalfCurtainLeft()->isVisible());
    EXPECT_EQ(level->getHalfCurtainLeft()->getTag(), Phase5::kCurtainPulled);
    EXPECT_TRUE(level->getCurtainLeft()->isVisible());
    EXPECT_FALSE(level->getIsFinale());
    game.tapNode(level->getHalfCurtainRight());
    const double closed = now();
    EXPECT_TRUE(level->getIsFinale());
    EXPECT_EQ(played("GOOD NIGHT POM POM .mp3"), 1);
    at(closed + 1.0 + 2 * kTick);
    expectNear(level->getCurtainLeft()->getPosition(), design(110, 385));
    expectNear(level->getCurtainRight()->getPosition(), design(855, 385));
    EXPECT_EQ(played("level finish particle.mp3"), 1);
    at(closed + 2.5 + 2 * kTick);
    EXPECT_EQ(played("level finish particle.mp3"), 4);
    EXPECT_GE(played("Elephant_Sleep.mp3"), 1);   // the sleeping sound, 2 to 4 s apart

    // Taps on the sleeper work from the net's arrival on.
    game.tapNode(level->getElephant());
    EXPECT_EQ(level->getElephant()->getTag(), Phase5::kElephantStirring);

    at(closed + 3.5 - 2 * kTick);
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    at(closed + 3.5 + kTick);
    EXPECT_NE(dynamic_cast<TransitionRoundFade*>(game.runningScene()), nullptr);
    EXPECT_EQ(calls("stopAllEffects"), 1);
    const int snores = played("Elephant_Sleep.mp3");
    at(closed + 3.5 + 1.5 + 2 * kTick);
    EXPECT_TRUE(mapRuns());
    EXPECT_EQ(played("Elephant_Sleep.mp3"), snores);
}

TEST_F(LevelFive, TheBackKeyLeavesFromOneSecondOnAndCutsTheSleepingSound) {
    enter();
    at(0.9);
    game.backKey();
    EXPECT_FALSE(Director::getInstance()->isSceneChangePending());
    at(1.0);
    level->half_Curtain_Come();   // the net: the sleeping sound loops on the room
    at(5.2);
    EXPECT_GE(played("Elephant_Sleep.mp3"), 1);
    game.backKey();
    EXPECT_TRUE(Director::getInstance()->isSceneChangePending());
    EXPECT_EQ(calls("stopAllEffects"), 1);
    EXPECT_EQ(level->getBackground()->getNumberOfRunningActions(), 0u);
    const int snores = played("Elephant_Sleep.mp3");
    at(5.2 + 1.5 + 2 * kTick);
    EXPECT_TRUE(mapRuns());
    at(10.0);
    EXPECT_EQ(played("Elephant_Sleep.mp3"), snores);
}

// The whole road: from the map into level 5, played to its end, back to the map with sparkle 5,
// and in again to the finished room.
TEST_F(LevelFive, PlayedFromTheMapItReturnsToTheMapWithSparkleFiveAndOpensFinishedAgain) {
    Director::getInstance()->replaceScene(LevelScreen::scene());
    LevelScreen* map = waitFor<LevelScreen>(game, 1.0);
    ASSERT_NE(map, nullptr);
    game.advance(2.6);
    game.tapNode(map->getHitArea(5));
    level = waitFor<Phase5>(game, 2.0);
    ASSERT_NE(level, nullptr);
    game.advance(0.6);

    level5::playToItsEnd(game, *level);
    EXPECT_TRUE(Phase5_Done);
    EXPECT_TRUE(level->getIsFinale());
    // All six took part: the three newcomers came in after the first three swats.
    for (int j = 1; j <= Phase5::kMosquitoCount; ++j) EXPECT_EQ(mosquito(j)->getTag(), Phase5::kSwatted);

    map = waitFor<LevelScreen>(game, 3.5 + 1.5 + 0.5);
    ASSERT_NE(map, nullptr);
    game.advance(0.6);
    EXPECT_TRUE(map->getSparkle(5)->isVisible());
    EXPECT_TRUE(map->getSparkle(5)->isActive());
    EXPECT_FALSE(map->getLight(3)->isVisible());
    for (int other = 1; other <= LevelScreen::kLevels; ++other) {
        if (other != 5) {
            EXPECT_FALSE(map->getSparkle(other)->isVisible());
        }
    }

    game.advance(2.0);
    game.tapNode(map->getHitArea(5));
    level = waitFor<Phase5>(game, 2.0);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->getIsFinale());
    EXPECT_TRUE(level->getCurtainLeft()->isVisible());
    EXPECT_FALSE(level->isScheduled(&Phase5::mosquito_Move));
}

// The benchmark's moment stays reachable.
TEST(LevelFiveMoment, TheBusiestMomentHasTheHuntInFullSwing) {
    resetSharedState();
    GameHarness game;
    playToLevel5BusiestMoment(game);
    Phase5* level = runningLayer<Phase5>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getKillCount(), 1);
    EXPECT_TRUE(level->getHand()->isVisible());
    int inPlay = 0;
    for (int j = 1; j <= Phase5::kMosquitoCount; ++j) {
        const int tag = level->getMosquito(j)->getTag();
        inPlay += tag == Phase5::kActive || tag == Phase5::kBiting;
    }
    EXPECT_EQ(inPlay, 2);
}
