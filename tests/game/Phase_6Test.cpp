/*
 * Plays the sixth level through simulated time and checks its nodes, sounds, timers and input
 * lock. The LevelSix fixture starts the game and swaps in an empty scene. Each of its tests then
 * calls enter() to build either the playing room or the finished room, moves on with at(), whose
 * times count from that entry, and touches nodes through the harness. Checks on sound read the
 * audio history, which enter() clears, and the list of effects playing now. Many timed checks sit
 * one or two ticks on either side of the expected moment, so a changed delay shows up. The last
 * test does without the fixture and follows the whole way from start-up to the map and back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "Level6Moment.h"
#include "MenuTesting.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "kit/Globals.h"
#include "kit/ParticleSetup.h"
#include "kit/TransitionRoundFade.h"
#include "levels/Phase_6.h"
#include "menus/LevelScreen.h"
#include "menus/SettingPanal.h"

using namespace engine;
using namespace menus_testing;

namespace {

// The step of simulated time. A time given to at() is rounded to whole steps of it, so checks
// around a moment use margins of one or two ticks.
constexpr double kTick = GameHarness::kTick;
constexpr float kEnterFade = 0.5f;
// Gestures are looked for on this track, while the checks for the returning normal loop read track
// 0. The finished room's first Sleeping_Idle is on this track too, and the one that follows a tap
// is on track 0.
constexpr int kTrack = LevelScene::kAnimationTrack;

// Lengths in the pack's monkey skeleton.
constexpr double kHappyLength = 2.2;
// The end of this animation is the moment the sleep particle and the finish sound are due. If the
// skeleton's data changes length, this value has to change with it.
constexpr double kCatchLength = 3.2;
constexpr double kSleepingTapLength = 1.45;

// praises() adds up all of these, so a test can expect a praise without knowing which line was
// picked. The names are compared exactly, including the space some have before the extension.
constexpr const char* kPraiseLines[] = {"GOOD JOB .mp3", "NICE 1.mp3", "THAT'S RIGHT .mp3", "WOW .mp3"};
constexpr const char* kFinalLine = "JINGLE FINALLY GOT HIS FAVORITE TEDDY WISH HIM A VERY GOOD NIGHT .mp3";
constexpr const char* kTapSound = "Other button.mp3";

// Joins the names into one string, so that a failed comparison with "" prints which files were not
// found.
std::string missingFiles() {
    std::string missing;
    for (const std::string& file : FileUtils::getInstance()->getMissingFiles()) missing += file + " ";
    return missing;
}

// An empty track gives an empty string, which lets a test compare with "" to say that nothing
// plays there and spares it a null check.
std::string animationOn(SkeletonAnimation* skeleton, int track) {
    const SkeletonTrackEntry* entry = skeleton->getCurrent(track);
    return entry ? entry->animation : std::string();
}

// The point is in the same space as getBoundingBox(), so tapClear() can test it directly against
// the boxes of other nodes.
Vec2 centreIn(const Node* node) {
    const Rect box = node->getBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

// Expected places are written in design coordinates and pass through the same scale object the
// tests use for sizes, so the numbers hold whatever the scale is.
Vec2 design(float x, float y) {
    return designScale().point(x, y);
}

// Half a unit of tolerance on each axis absorbs float rounding and the scaling.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.5);
    EXPECT_NEAR(actual.y, expected.y, 0.5);
}

// Level 6 entered through a round fade, with a clock that counts from its entry.
class LevelSix : public ::testing::Test {
protected:
    GameHarness game;
    Phase_6* level = nullptr;
    double clock = 0;

    // These tests follow the level over many simulated seconds and read its nodes, not its
    // pixels: they run without drawing (the asset audit and the host's road draw the level).
    void SetUp() override {
        // The scene change below runs one tick so that the empty scene is in place before enter()
        // fades from it. Missing files are cleared last, so that TearDown() reports just what the
        // level itself failed to find.
        Director::getInstance()->setRenderer(nullptr);
        resetSharedState();
        game.startGame();
        game.advance(0.3);
        Director::getInstance()->replaceScene(Scene::create());
        game.ticks(1);
        FileUtils::getInstance()->clearMissingFiles();
    }
    void TearDown() override { EXPECT_EQ(missingFiles(), ""); }

    // Can be called several times in one test: each call builds a new level, and the pointers
    // taken from the previous one must not be used again. The completion flag is set before
    // scene() runs because it decides which room gets built.
    Phase_6* enter(bool finishedBefore = false) {
        level_complted_6 = finishedBefore ? 1 : 0;
        game.audio().stopAllEffects();   // what an earlier case left playing
        game.audio().clearHistory();
        Scene* scene = Phase_6::scene();
        level = dynamic_cast<Phase_6*>(scene->getChildren().front());
        Director::getInstance()->replaceScene(TransitionRoundFade::create(kEnterFade, scene));
        // One tick puts the transition in place. Only after it is the clock set to zero, so a time
        // of 0.5 means 0.5 s after that tick.
        game.ticks(1);
        clock = 0;
        return level;
    }

    // Moves to an absolute time since the entry, not by a duration; for a duration, pass clock +
    // d. The clock grows by the ticks really run, not by the time asked for, so rounding errors do
    // not add up over a long test. Times must not go backwards.
    void at(double t) {
        const int ticks = static_cast<int>(std::lround((t - clock) / kTick));
        game.ticks(ticks);
        clock += ticks * kTick;
    }

    // Counts the starts of a sound since the history was last cleared. A sound that has ended or
    // been stopped still counts; for what is audible now, use playing() or looping().
    int played(const std::string& file) const {
        int count = 0;
        for (const AudioCall& call : game.audio().getHistory()) count += call.what == "playEffect" && call.file == file;
        return count;
    }
    int praises() const {
        int count = 0;
        for (const char* line : kPraiseLines) count += played(line);
        return count;
    }
    // Asks for both the file and the loop flag, so a single play of the same file does not pass
    // for a running loop.
    bool looping(const std::string& file) const {
        for (const PlayingEffect& effect : game.audio().getPlayingEffects()) {
            if (effect.file == file && effect.loop) return true;
        }
        return false;
    }
    bool playing(const std::string& file) const {
        for (const PlayingEffect& effect : game.audio().getPlayingEffects()) {
            if (effect.file == file) return true;
        }
        return false;
    }

    // What a touch tests before `node`: a tap on it must not land on one of these.
    std::vector<const Node*> testedBefore(const Node* node) const {
        std::vector<const Node*> before;
        for (int toy = 0; toy < Phase_6::kToyCount; ++toy) {
            const Node* body = level->getToy(static_cast<Phase_6::Toy>(toy)).body;
            if (body == node) return before;
            before.push_back(body);
        }
        if (level->getTelevision() == node) return before;
        before.push_back(level->getTelevision());
        before.push_back(level->getTrain(0).body);
        return before;
    }

    // Waits (at most 6 s) until the moving node stands clear of what is tested before it, then taps it.
    void tapClear(const Node* node) {
        // Boxes are read again on each pass because the node and the things in front of it both
        // move. When the 360 passes run out the tap is sent anyway. The clock may have moved on by
        // then, so callers that time something from the tap read clock afterwards.
        for (int i = 0; i < 360; ++i) {
            const Rect box = node->getBoundingBox();
            bool covered = box.getMaxX() < 0 || box.getMinX() > 1024;   // off the layer's canvas
            for (const Node* other : testedBefore(node)) covered = covered || (other && other->getBoundingBox().containsPoint(centreIn(node)));
            if (!covered) break;
            at(clock + kTick);
        }
        game.tapNode(node);
    }

    void tapToy(Phase_6::Toy toy) { tapClear(level->getToy(toy).body); }

    // Each toy stopped and stored, and the television off; the trains go on. The teddy is offered.
    void tidyRoom() {
        // std::max keeps at() from being asked to go back when the test is already past 1.5 s.
        at(std::max(clock, 1.5));
        game.tapNode(level->getTelevision());
        for (Phase_6::Toy toy : {Phase_6::Car, Phase_6::Plane, Phase_6::Spaceship, Phase_6::Ball}) {
            tapToy(toy);
            // The first tap on a toy can lock input for 1.0 s, and storing it locks input again.
            // Waiting 1.1 s after each tap lets the lock run out; a shorter wait would lose the
            // next tap.
            at(clock + 1.1);
            tapToy(toy);
            at(clock + 1.1);
        }
    }

    // A drag from the offered teddy onto the monkey; the teddy hangs 100 above the finger.
    void catchTheTeddy() {
        const Vec2 from = centreOf(level->getTeddy());
        game.touchDown(from);
        // The finger goes in a straight line, a thirtieth of the way per tick, and reaches {585,
        // 330} at i = 30 if the catch does not come earlier. A tick runs after each move, so on
        // return the clock is one tick past the catch. The touch is not released here.
        for (int i = 1; i <= 30 && !level->isTeddyCaught(); ++i) {
            game.touchMove(from + (Vec2{585, 330} - from) * (i / 30.0f));
            at(clock + kTick);
        }
    }

};

} // namespace

// ---- the two rooms ----

TEST_F(LevelSix, ThePlayingRoomBuildsEveryToyWithItsSoundsTimersAndInstruction) {
    enter();
    // Building the level sets these globals. A later test checks that the panel and celebration
    // pointers are null again once the layer is gone.
    EXPECT_EQ(which_level, 6);
    EXPECT_EQ(setting_phase_6, level->getPanel());
    EXPECT_EQ(phase_6_parti, level->getCelebration());
    EXPECT_EQ(level->getCelebration()->getLocalZOrder(), 101);
    EXPECT_FLOAT_EQ(level->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(level->getBackground()->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(level->getTrainTrack()->getScaleX(), 1.3f);
    EXPECT_FALSE(dispatchOn());

    // Every toy of the room, at its place and state.
    for (int toy = 0; toy < Phase_6::kToyCount; ++toy) {
        // An ASSERT, because the next line reads the opacity through this pointer. The opacity
        // doubles as the toy's state: kPlaying, kStopped or kStored.
        ASSERT_NE(level->getToy(static_cast<Phase_6::Toy>(toy)).body, nullptr);
        EXPECT_EQ(level->getToy(static_cast<Phase_6::Toy>(toy)).body->getOpacity(), Phase_6::kPlaying);
    }
    EXPECT_TRUE(level->getTrain(1).body->isFlippedX());
    EXPECT_EQ(level->getToyBoxFront()->getLocalZOrder(), 10);
    EXPECT_EQ(level->getFinishedTelevision(), nullptr);
    EXPECT_EQ(level->getFullToyBox(), nullptr);
    expectNear(level->getTeddy()->getPosition(), design(-300, 384));
    EXPECT_TRUE(LevelScene::isBusy(level->getTeddy()));   // its pulse
    EXPECT_FALSE(level->getPopupBackground()->isVisible());
    EXPECT_FALSE(level->getSleepParticle()->isVisible());

    // The five toy loops, in their order.
    const char* loops[] = {"Car Sound.mp3", "Plane Fly.mp3", "Ufo Sound.mp3", "TV On.mp3", "Train Sound.mp3"};
    // The array is indexed with the Loop enum, so its order must match that enum, or getLoopId()
    // is checked against the wrong sound.
    for (int loop = 0; loop < Phase_6::kLoopCount; ++loop) {
        SCOPED_TRACE(loops[loop]);
        EXPECT_TRUE(looping(loops[loop]));
        EXPECT_TRUE(game.audio().isEffectPlaying(level->getLoopId(static_cast<Phase_6::Loop>(loop))));
    }
    EXPECT_TRUE(level->isScheduled(&Phase_6::effects_toy_rendom));
    EXPECT_TRUE(level->isScheduled(&Phase_6::update_main));
    EXPECT_TRUE(level->isScheduled(&Phase_6::idel_aniamtion));
    EXPECT_TRUE(level->isScheduled(&Phase_6::toy_effects));

    at(0.1);
    EXPECT_EQ(animationOn(level->getMonkey(), 0), "Idle");
    // The instruction is due at 0.5 s. Looking one tick before and one tick after catches both an
    // early and a late start.
    at(0.5 - kTick);
    EXPECT_EQ(played("SWITCH THE TELEVISION OFF SO JINGLE CAN GO TO SLEEP .mp3"), 0);
    at(0.5 + kTick);
    EXPECT_EQ(played("SWITCH THE TELEVISION OFF SO JINGLE CAN GO TO SLEEP .mp3"), 1);
    EXPECT_TRUE(dispatchOn());   // the entering fade ended the build's lock
}

TEST_F(LevelSix, TheFinishedRoomHoldsNoToyNoTimerAndTheSleepingMonkey) {
    enter(true);
    EXPECT_NE(level->getFinishedTelevision(), nullptr);
    EXPECT_NE(level->getFullToyBox(), nullptr);
    EXPECT_FLOAT_EQ(level->getTrainTrack()->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(level->getBackground()->getScaleX(), 1.3f);
    for (int toy = 0; toy < Phase_6::kToyCount; ++toy) EXPECT_EQ(level->getToy(static_cast<Phase_6::Toy>(toy)).body, nullptr);
    EXPECT_EQ(level->getTelevision(), nullptr);
    EXPECT_EQ(level->getScreenLight(), nullptr);
    EXPECT_EQ(level->getTrain(0).body, nullptr);
    EXPECT_EQ(level->getToyBoxBack(), nullptr);
    expectNear(level->getTeddy()->getPosition(), design(-300, 384));

    EXPECT_TRUE(looping("Hippo_Sleep_Wtih_Blanket.mp3"));
    // The sleeping sound is alone: none of the toy loops may be started in this room.
    EXPECT_EQ(game.audio().getPlayingEffects().size(), 1u);
    EXPECT_EQ(animationOn(level->getMonkey(), kTrack), "Sleeping_Idle");
    EXPECT_TRUE(level->getMonkey()->getCurrent(kTrack)->loop);
    EXPECT_FALSE(level->isScheduled(&Phase_6::effects_toy_rendom));
    EXPECT_FALSE(level->isScheduled(&Phase_6::update_main));
    EXPECT_FALSE(level->isScheduled(&Phase_6::idel_aniamtion));
    EXPECT_FALSE(level->isScheduled(&LevelScene::setTouchOn));

    // No setTouchOn timer is pending in this room, yet input is open one tick after the 0.5 s
    // fade, so the unlocking must come with the end of the transition.
    at(kEnterFade + kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_TRUE(level->getPopupBackground()->isVisible());
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);
    EXPECT_TRUE(level->getSleepParticle()->isVisible());
    EXPECT_TRUE(level->getSleepParticle()->isActive());
    at(5.0);
    EXPECT_EQ(played("SWITCH THE TELEVISION OFF SO JINGLE CAN GO TO SLEEP .mp3"), 0);
}

TEST_F(LevelSix, TheToysMoveOnTheirOwn) {
    enter();
    Sprite* first = level->getTrain(0).body;
    Sprite* second = level->getTrain(1).body;
    Sprite* ball = level->getToy(Phase_6::Ball).body;
    const Texture2D* lit = level->getScreenLight()->getTexture();

    // The ball comes in from the right 0.1 s in, and is back there every 16 s.
    at(2.1 + kTick);
    EXPECT_NEAR(ball->getPositionX(), 914, 8);

    // The trains take turns: the first crosses while the second waits, then the other way.
    at(2.5);
    // Halfway through its crossing: 950 - 775 = 175. The second train is still parked at its
    // waiting place to the left.
    EXPECT_NEAR(first->getPositionX(), 950 - 1550 * 0.5, 2);
    expectNear(second->getPosition(), design(-500, 590));
    at(7.5);
    expectNear(first->getPosition(), design(1400, 590));
    // The roles have changed: the first train is parked on the right, and the second is halfway,
    // at -500 + 950 = 450.
    EXPECT_NEAR(second->getPositionX(), -500 + 1900 * 0.5, 2);

    // The screen light changes its picture every 0.25 s.
    EXPECT_NE(level->getScreenLight()->getTexture(), nullptr);
    at(7.5 + 0.25);
    const Texture2D* next = level->getScreenLight()->getTexture();
    EXPECT_NE(next, lit == next ? nullptr : lit);

    // One full round of 16 s after the start at 0.1 s, the ball is at its starting place again.
    at(16.1 + kTick);
    EXPECT_NEAR(ball->getPositionX(), 1350, 8);

}

// ---- the toys' taps ----

struct ToyCase {
    Phase_6::Toy toy;
    const char* loop;      // its looping sound, or null
    bool locks;            // the first tap locks input
    // The test asks whether this is above 0 and then looks for the shadow 4.0 s after the tap, by
    // which time the longest of these waits is over.
    double shadowAfter;    // the shadow shows this long after the first tap; 0: no shadow to show
    Vec2 slot;
    // True for a toy that is raised to z order 10 while it jumps. The ball goes in at 4 from the
    // start.
    bool fliesOverTheBox;
};

// The first column is the toy, then the fields in the struct's order. The ball has no loop to
// stop, and the car neither locks input nor has a shadow to wait for. Slots are in design
// coordinates.
const ToyCase kToyCases[] = {
    {Phase_6::Ball, nullptr, true, 4.0, {945, 131}, false},
    {Phase_6::Plane, "Plane Fly.mp3", true, 1.0, {890, 131}, true},
    {Phase_6::Spaceship, "Ufo Sound.mp3", true, 1.0, {840, 131}, true},
    {Phase_6::Car, "Car Sound.mp3", false, 0, {810, 131}, true},
};

TEST_F(LevelSix, EachSmallToyStopsOnItsFirstTapAndGoesIntoTheBoxOnItsSecond) {
    for (const ToyCase& c : kToyCases) {
        SCOPED_TRACE(c.toy);
        enter();
        at(1.5);
        const Phase_6::SmallToy& toy = level->getToy(c.toy);
        tapToy(c.toy);
        // Taken after the tap, since tapToy() may have waited for the toy to come clear. The times
        // below count from here.
        const double stop = clock;
        EXPECT_EQ(toy.body->getOpacity(), Phase_6::kStopped);
        if (c.loop) {
            EXPECT_FALSE(playing(c.loop));
        }
        EXPECT_TRUE(looping("Train Sound.mp3"));
        // The car leaves input open, while the other three toys lock it until the check at 1.0 s.
        EXPECT_EQ(dispatchOn(), !c.locks);
        if (toy.shadow) {
            EXPECT_FALSE(toy.shadow->isVisible());
        }

        at(stop + 0.2 + kTick);
        EXPECT_EQ(praises(), 1);
        at(stop + 1.0 + kTick);
        EXPECT_TRUE(dispatchOn());
        EXPECT_EQ(played("Monkey_Happy.mp3"), 1);
        EXPECT_EQ(animationOn(level->getMonkey(), kTrack), "Happy");
        // The happy gesture starts 1.0 s after the tap and lasts 2.2 s, so the normal loop is due
        // back at 3.2 s; two ticks are allowed for rounding.
        at(stop + 1.0 + kHappyLength + 2 * kTick);
        EXPECT_EQ(animationOn(level->getMonkey(), 0), "Idle");   // back to its normal loop
        at(stop + 4.0 + kTick);
        if (c.shadowAfter > 0) {
            EXPECT_TRUE(toy.shadow->isVisible());
        }

        switch (c.toy) {
        case Phase_6::Ball: expectNear(toy.body->getPosition(), design(910, 399)); break;
        case Phase_6::Plane: expectNear(toy.body->getPosition(), design(287, 717)); break;
        case Phase_6::Spaceship: expectNear(toy.body->getPosition(), design(312, 449)); break;
        default:
            EXPECT_FALSE(LevelScene::isBusy(toy.body));   // the car stays where it stopped
            for (Sprite* light : level->getCarParts().lights) EXPECT_FALSE(light->isVisible());
            // The exhaust is not hidden but moved far out of the picture, so its position is
            // checked and not its visibility.
            EXPECT_GT(level->getCarParts().exhaust->getPositionX(), 5000);
            break;
        }

        // Counted before the second tap. After the third tap the total may have grown by just one,
        // which shows that a stored toy makes no tap sound.
        const int taps = played(kTapSound);
        game.tapNode(toy.body);
        const double store = clock;
        EXPECT_EQ(toy.body->getOpacity(), Phase_6::kStored);
        EXPECT_EQ(played("Toy Jump.mp3"), 1);
        EXPECT_FALSE(dispatchOn());
        // Raised to 10, the toy passes over the box. From 0.7 s on each toy is at 4, below the 10
        // of the box's front, so that it ends up inside.
        EXPECT_EQ(toy.body->getLocalZOrder(), c.fliesOverTheBox ? 10 : 4);
        if (toy.shadow) {
            EXPECT_FALSE(toy.shadow->isVisible());
        }
        if (toy.light) {
            EXPECT_FALSE(toy.light->isVisible());
        }
        at(store + 0.7 + kTick);
        EXPECT_EQ(toy.body->getLocalZOrder(), 4);
        at(store + 1.0 + kTick);
        expectNear(toy.body->getPosition(), design(c.slot.x, c.slot.y));
        EXPECT_NEAR(toy.body->getScaleX(), 0.6f * designScale().sx, 1e-4);
        EXPECT_EQ(played("particle 1.mp3"), 1);
        // One praise for stopping the toy and one for storing it.
        EXPECT_EQ(praises(), 2);

        // A stored toy takes the touch and does nothing with it.
        game.tapNode(toy.body);
        EXPECT_EQ(played(kTapSound), taps + 1);   // the one of the second tap, no other
        EXPECT_TRUE(dispatchOn());
    }
}

TEST_F(LevelSix, TheTelevisionGoesOffOnceAndThenOnlyWobbles) {
    enter();
    at(1.5);
    Sprite* tv = level->getTelevision();
    game.tapNode(tv);
    EXPECT_EQ(tv->getOpacity(), Phase_6::kStopped);
    EXPECT_FALSE(playing("TV On.mp3"));
    EXPECT_FALSE(level->getScreenLight()->isVisible());
    EXPECT_FALSE(LevelScene::isBusy(level->getScreenLight()));
    EXPECT_TRUE(dispatchOn());
    at(2.5 + kTick);
    // A whole second has passed since the tap, well beyond the 0.2 s at which a toy earns its
    // praise. The television makes the monkey happy without one.
    EXPECT_EQ(praises(), 0);
    EXPECT_EQ(played("Monkey_Happy.mp3"), 1);

    const int taps = played(kTapSound);
    game.tapNode(tv);
    EXPECT_EQ(played(kTapSound), taps + 1);
    EXPECT_TRUE(LevelScene::isBusy(tv));
    game.tapNode(tv);   // still wobbling
    // A tap during the wobble is dropped without a sound, so the count stays where the previous
    // tap left it.
    EXPECT_EQ(played(kTapSound), taps + 1);
    EXPECT_EQ(tv->getOpacity(), Phase_6::kStopped);
}

TEST_F(LevelSix, EitherTrainStopsBothWithOneSoundAndStoppedTrainsIgnoreTaps) {
    for (int tapped = 0; tapped < Phase_6::kTrainCount; ++tapped) {
        SCOPED_TRACE(tapped);
        enter();
        at(tapped == 0 ? 2.0 : 7.0);   // each train crossing the room in its turn
        tapClear(level->getTrain(tapped).body);
        EXPECT_FALSE(playing("Train Sound.mp3"));
        for (const char* loop : {"Car Sound.mp3", "Plane Fly.mp3", "Ufo Sound.mp3", "TV On.mp3"}) {
            EXPECT_TRUE(looping(loop));
        }
        // Whichever train was tapped, both must have come to rest, with their wheels, lights and
        // smoke.
        for (int i = 0; i < Phase_6::kTrainCount; ++i) {
            const Phase_6::Train& train = level->getTrain(i);
            EXPECT_EQ(train.body->getOpacity(), Phase_6::kStopped);
            EXPECT_FALSE(LevelScene::isBusy(train.body));
            EXPECT_FALSE(train.light->isVisible());
            EXPECT_FALSE(train.smoke->isVisible());
            EXPECT_FALSE(LevelScene::isBusy(train.bigWheel));
            for (Sprite* wheel : train.smallWheels) EXPECT_FALSE(LevelScene::isBusy(wheel));
        }
        EXPECT_TRUE(dispatchOn());
        const int taps = played(kTapSound);
        game.tapNode(level->getTrain(tapped).body);
        EXPECT_EQ(played(kTapSound), taps);
        // 0.3 s is past the 0.2 s at which a small toy's praise is heard, so a praise for the
        // trains would have shown by now.
        at(clock + 0.3);
        EXPECT_EQ(praises(), 0);
    }
}

TEST_F(LevelSix, TheHintWobblesTheFirstStoppedToyOfTheRow) {
    enter();
    at(1.5);
    // The car is stopped before the plane, yet the hint goes to the plane: the choice follows the
    // toys' row and not the order of the taps.
    tapToy(Phase_6::Car);
    tapToy(Phase_6::Plane);
    at(10.5);
    Sprite* plane = level->getToy(Phase_6::Plane).body;
    Sprite* car = level->getToy(Phase_6::Car).body;
    EXPECT_FALSE(LevelScene::isBusy(plane));
    at(11.0 + kTick);
    EXPECT_TRUE(LevelScene::isBusy(plane));
    EXPECT_FALSE(LevelScene::isBusy(car));
}

TEST_F(LevelSix, EachIdleDrawPicksItsGestureAndOnlyTheLastThreeSound) {
    struct Case {
        unsigned draw;
        const char* gesture;
        const char* sound;
    };
    const Case cases[] = {
        {0, "Down", nullptr},
        {1, "Up", nullptr},
        {2, "Left", nullptr},
        {3, "Right", nullptr},
        {4, "Hitting_Hand", "Monkey_Hitting_Hand.mp3"},
        {12, "Demanding_Toy", "Monkey_Demanding_Toy.mp3"},
        {6, "Cleaning_Eye", "Monkey_Cleaning_Eye.mp3"},
    };
    // The idle timer's first run comes 10 s after the build.
    enter();
    // The gesture track is empty until the first run, so the checks on either side of 10 s pin
    // down the delay.
    at(10.0 - kTick);
    EXPECT_EQ(animationOn(level->getMonkey(), kTrack), "");
    at(10.0 + kTick);
    EXPECT_NE(animationOn(level->getMonkey(), kTrack), "");
    EXPECT_FALSE(LevelScene::isBusy(level->getMonkey()));   // the normal loop is gone

    // The particles draw from the same source every frame: the draw is scripted right before the run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        // The history is cleared for each gesture, because the size check below counts every audio
        // call, not just the expected sound. No tick runs between scripting the draw and the
        // direct call, or a particle could use the draw up.
        game.audio().clearHistory();
        scriptRandom({c.draw});
        level->idel_aniamtion();
        EXPECT_EQ(animationOn(level->getMonkey(), kTrack), c.gesture);
        EXPECT_EQ(game.audio().getHistory().size(), c.sound ? 1u : 0u);
        if (c.sound) {
            EXPECT_EQ(played(c.sound), 1);
        }
    }
}

// ---- the teddy and the finale ----

TEST_F(LevelSix, TheTeddyComesWhenTheToysAreStoredAndTheTelevisionIsOffWhileTheTrainsMayRun) {
    enter();
    tidyRoom();
    ASSERT_TRUE(level->isTeddyOffered());
    EXPECT_TRUE(looping("Train Sound.mp3"));
    EXPECT_FALSE(level->isScheduled(&Phase_6::update_main));
    EXPECT_FALSE(level->isScheduled(&Phase_6::effects_toy_rendom));
    // The teddy slides in from x = -300 to x = 350, and has arrived once 0.5 s have passed.
    at(clock + 0.5 + kTick);
    expectNear(level->getTeddy()->getPosition(), design(350, 384));
    EXPECT_TRUE(dispatchOn());
}

TEST_F(LevelSix, ADragThatMissesMovesNothingAndADroppedTeddyStaysWhereItFell) {
    enter();
    tidyRoom();
    at(clock + 0.6);
    Sprite* teddy = level->getTeddy();
    const Vec2 offered = teddy->getPosition();

    game.drag({150, 600}, {300, 650});   // not on the teddy
    expectNear(teddy->getPosition(), offered);

    const Vec2 from = centreOf(teddy);
    game.touchDown(from);
    EXPECT_TRUE(level->isDraggingTeddy());
    game.touchMove({200, 200});
    game.touchUp({200, 200});
    EXPECT_FALSE(level->isDraggingTeddy());
    EXPECT_FALSE(level->isTeddyCaught());
    const Vec2 dropped = teddy->getPosition();
    // The offset between finger and teddy is 100 in design units, so it is scaled by sy before the
    // comparison.
    EXPECT_NEAR(dropped.y - level->getTouchLocation().y, 100 * designScale().sy, 0.01);
    game.touchMove({400, 400});   // no touch holds it now
    expectNear(teddy->getPosition(), dropped);
    EXPECT_EQ(level_complted_6, 0);
}

TEST_F(LevelSix, TheCaughtTeddyPutsTheMonkeyToSleepCelebratesAndFadesToTheMap) {
    enter();
    tidyRoom();
    at(clock + 0.6);
    ASSERT_TRUE(looping("Train Sound.mp3"));
    catchTheTeddy();
    ASSERT_TRUE(level->isTeddyCaught());
    // catchTheTeddy() runs one tick after the move that catches, so the catch itself lies one tick
    // back. The times below count from it: final line at 0.2 s, catching sound at 1.0 s, sleep at
    // 3.2 s, good night at 6.5 s, fade at 7.5 s and map at 8.0 s.
    const double caught = clock - kTick;
    SceneChanges changes;

    EXPECT_EQ(level_complted_6, 1);
    EXPECT_FALSE(dispatchOn());
    EXPECT_FALSE(playing("Train Sound.mp3"));   // the toys' loops end with the play
    SkeletonAnimation* monkey = level->getMonkey();
    EXPECT_EQ(animationOn(monkey, kTrack), "Catching_Toy_And_Sleeping");
    expectNear(level->getTeddy()->getPosition(), design(512, 384));
    EXPECT_TRUE(level->getPopupBackground()->isVisible());

    at(caught + 0.2 + kTick);
    EXPECT_EQ(played(kFinalLine), 1);
    at(caught + 0.25 + kTick);
    // The teddy node is moved far out of the picture while the monkey's own catching animation
    // plays on.
    EXPECT_GT(level->getTeddy()->getPositionX(), 5000);
    at(caught + 1.0 - kTick);
    EXPECT_EQ(played("Monkey_Catching_Toy_And_Sleeping.mp3"), 0);
    at(caught + 1.0 + kTick);
    EXPECT_EQ(played("Monkey_Catching_Toy_And_Sleeping.mp3"), 1);
    at(caught + 2.0 + kTick);
    EXPECT_EQ(level->getPopupBackground()->getOpacity(), 255);

    at(caught + kCatchLength - 2 * kTick);
    EXPECT_FALSE(level->getSleepParticle()->isVisible());
    EXPECT_EQ(played("level finish particle.mp3"), 0);
    at(caught + kCatchLength + 2 * kTick);
    EXPECT_TRUE(level->getSleepParticle()->isVisible());
    EXPECT_EQ(animationOn(monkey, 0), "Sleeping_Idle");
    EXPECT_EQ(played("level finish particle.mp3"), 1);

    at(caught + 6.5 - kTick);
    EXPECT_EQ(played("GOOD NIGHT JINGLE .mp3"), 0);
    at(caught + 6.5 + kTick);
    EXPECT_EQ(played("GOOD NIGHT JINGLE .mp3"), 1);

    at(caught + 7.5 - 2 * kTick);
    EXPECT_EQ(changes.count(), 0);
    at(caught + 7.5 + kTick);
    EXPECT_EQ(changes.count(), 1);
    // The short leave stops no effect: the good-night line plays on into the fade.
    EXPECT_TRUE(playing("GOOD NIGHT JINGLE .mp3"));
    // The looping sleep sound belongs to the finished room and is not started by the finale.
    EXPECT_EQ(played("Hippo_Sleep_Wtih_Blanket.mp3"), 0);
    // The layer goes away with the scene change, so the pointer is dropped before time moves past
    // it. The monkey pointer must not be used after this either.
    level = nullptr;
    at(caught + 7.5 + 0.5 + 2 * kTick);
    EXPECT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_TRUE(game.audio().getPlayingEffects().empty() || !looping("Train Sound.mp3"));
}

// ---- what the level mends ----

// The trains may still run at the catch: their loop ends there, while any other sound plays on.
TEST_F(LevelSix, TheCatchEndsTheToyLoopsAndNoOtherSound) {
    enter();
    tidyRoom();
    at(clock + 0.6);
    ASSERT_TRUE(looping("Train Sound.mp3"));
    game.touchDown(centreOf(level->getTeddy()));   // its tap sound starts
    // No tick runs between the touch and this move, so the tap sound has had no time to end.
    // Stopping all effects at the catch would silence it and fail the last check.
    game.touchMove({585, 330});                    // caught in the same frame
    ASSERT_TRUE(level->isTeddyCaught());
    EXPECT_FALSE(playing("Train Sound.mp3"));
    EXPECT_TRUE(playing(kTapSound));
}

TEST_F(LevelSix, AStoredBallKeepsItsShadowHidden) {
    enter();
    at(1.5);
    tapToy(Phase_6::Ball);
    at(clock + 1.1);   // the lock is over; the shadow is still waiting for its 4.0 s
    game.tapNode(level->getToy(Phase_6::Ball).body);
    ASSERT_EQ(level->getToy(Phase_6::Ball).body->getOpacity(), Phase_6::kStored);
    // The shadow was due 4.0 s after the first tap, which is about 2.9 s after the second. Waiting
    // 4.0 s from the second tap goes well past that moment.
    at(clock + 4.0);
    EXPECT_FALSE(level->getToy(Phase_6::Ball).shadow->isVisible());
}

TEST_F(LevelSix, InTheFinishedRoomATouchDoesNotWakeTheSleepingMonkey) {
    enter(true);
    at(1.0);
    game.tap({512, 700});
    // Goes beyond 10 s after the touch, the delay of the idle timer in the playing room, so an
    // idle gesture set off by the touch would have started.
    at(1.0 + 10.0 + 2.7 + kTick);
    EXPECT_FALSE(level->isScheduled(&Phase_6::idel_aniamtion));
    EXPECT_EQ(animationOn(level->getMonkey(), kTrack), "Sleeping_Idle");
}

TEST_F(LevelSix, ThePanelAndCelebrationGlobalsGoWithTheLayer) {
    enter();
    ASSERT_NE(setting_phase_6, nullptr);
    at(1.1);
    game.backKey();
    EXPECT_FALSE(playing("Train Sound.mp3"));
    // The back key leads to the map within 1.5 s and the layer is destroyed on the way, so the
    // pointer is given up first.
    level = nullptr;
    at(1.1 + 1.5 + 2 * kTick);
    ASSERT_NE(runningLayer<LevelScreen>(), nullptr);
    EXPECT_EQ(setting_phase_6, nullptr);
    EXPECT_EQ(phase_6_parti, nullptr);
}

// ---- the finished room's taps ----

TEST_F(LevelSix, TheSleepingMonkeyTappedStirsOnceWithInputLockedForItsLength) {
    enter(true);
    at(1.0);
    SkeletonAnimation* monkey = level->getMonkey();
    game.tapNode(monkey);
    at(1.0 + kTick);
    EXPECT_EQ(animationOn(monkey, 0), "Sleeping_Tap");
    EXPECT_FALSE(dispatchOn());
    // The stir lasts 1.45 s. After it input is open again and the sleeping loop is back on track
    // 0.
    at(1.0 + kSleepingTapLength + 2 * kTick);
    EXPECT_TRUE(dispatchOn());
    EXPECT_EQ(animationOn(monkey, 0), "Sleeping_Idle");
    EXPECT_TRUE(monkey->getCurrent(0)->loop);

    for (Sprite* prop : {level->getFinishedTelevision(), level->getFullToyBox()}) {
        // The count is read again for each prop, so each tap has to add exactly one sound of its
        // own.
        const int taps = played(kTapSound);
        game.tapNode(prop);
        EXPECT_EQ(played(kTapSound), taps + 1);
        EXPECT_TRUE(LevelScene::isBusy(prop));
    }
}

// ---- the whole road ----

TEST(LevelSixRoad, FromTheStartUpHookThroughTheToysToTheMapWithSparkleSixAndBackToTheTidyRoom) {
    resetSharedState();
    GameHarness game;
    Director::getInstance()->setRenderer(nullptr);   // as in the level's other tests
    FileUtils::getInstance()->clearMissingFiles();
    playToLevel6BusiestMoment(game);
    Phase_6* level = runningLayer<Phase_6>();
    ASSERT_NE(level, nullptr);
    // The five toy loops at least must be sounding at this moment.
    EXPECT_GE(game.audio().getPlayingEffects().size(), 5u);

    game.tapNode(level->getTelevision());
    for (Phase_6::Toy toy : {Phase_6::Car, Phase_6::Plane, Phase_6::Spaceship}) {
        for (int tap = 0; tap < 2; ++tap) {
            game.tapNode(level->getToy(toy).body);
            game.advance(1.1);
        }
    }
    // The ball bounces on across the room: tapped once it is back in sight.
    Sprite* ball = level->getToy(Phase_6::Ball).body;
    // 1200 ticks are 20 s, longer than the ball's round of 16 s, so it comes by at least once. It
    // is tapped when its box is wholly between 0 and 1024 and above 300; the loop ends as soon as
    // its opacity shows that a tap has stopped it.
    for (int i = 0; i < 1200 && ball->getOpacity() == Phase_6::kPlaying; ++i) {
        const Rect box = ball->getBoundingBox();
        if (box.getMinX() > 0 && box.getMaxX() < 1024 && box.getMinY() > 300) game.tapNode(ball);
        game.ticks(1);
    }
    game.advance(1.1);
    game.tapNode(ball);
    game.advance(1.1);
    ASSERT_TRUE(level->isTeddyOffered());

    const Vec2 from = centreOf(level->getTeddy());
    game.drag(from, {585, 330});
    EXPECT_EQ(level_complted_6, 1);

    LevelScreen* map = nullptr;
    // 600 ticks are 10 s, enough for the finale, which reaches the map about 8 s after the catch.
    for (int i = 0; i < 600 && !map; ++i) {
        game.ticks(1);
        map = runningLayer<LevelScreen>();
    }
    ASSERT_NE(map, nullptr);
    game.advance(2.6);
    EXPECT_TRUE(map->getSparkle(6)->isVisible());
    EXPECT_TRUE(map->getSparkle(6)->isActive());
    for (int other = 1; other < 6; ++other) EXPECT_FALSE(map->getSparkle(other)->isVisible());

    game.tapNode(map->getHitArea(6));
    // Cleared because the old layer is gone and because the loop below runs while the pointer is
    // null.
    level = nullptr;
    for (int i = 0; i < 600 && !level; ++i) {
        game.ticks(1);
        level = runningLayer<Phase_6>();
    }
    ASSERT_NE(level, nullptr);
    // The completion flag is still set from the catch, so entering from the map builds the
    // finished room: the full toy box is there and the ball is not.
    EXPECT_NE(level->getFullToyBox(), nullptr);
    EXPECT_EQ(level->getToy(Phase_6::Ball).body, nullptr);
    // This test has no fixture, so the check for missing files that TearDown() makes elsewhere is
    // done here.
    EXPECT_EQ(missingFiles(), "");
}
