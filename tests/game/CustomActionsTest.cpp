/*
 * Runs the kit's custom actions on a staged scene and checks their effects frame by frame. A test
 * builds a stage, attaches steps to the skeleton, a sprite or the scene, and then advances the
 * game clock, where sixty ticks make one second. Checks often come in pairs, one tick before an
 * effect is due and one tick after, so the exact frame is fixed. Results are read back from the
 * animation track, the audio state, the node or the log.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "KitFixtures.h"
#include "engine/Actions.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "kit/AddAnimation.h"
#include "kit/ImageChange.h"
#include "kit/SetAnimation.h"
#include "kit/SoundAction.h"
#include "kit/TagChange.h"
#include "kit/ZorderChange.h"

using namespace engine;

namespace {

// Reads the name playing on track zero. An empty track gives an empty string, so a comparison
// fails as a normal expectation instead of dereferencing null.
struct Stage : KitStage {
    std::string track0() const {
        const SkeletonTrackEntry* entry = rider->getCurrent(0);
        return entry ? entry->animation : "";
    }
};

} // namespace

// The delay of 1 s ends on tick 60, hence 59 + 1. The second delay ends at tick 180, which is 60 +
// 119 + 1, so the animation switch adds no time of its own to the chain.
TEST(CustomActions, SetAnimationSwitchesTrackZeroAtItsPlaceInTheChain) {
    Stage stage;
    ASSERT_NE(stage.rider, nullptr);
    stage.rider->setAnimation(0, "Slide", true);
    stage.rider->runAction(Sequence::create(DelayTime::create(1.0f), SetAnimation::create(stage.rider, "Idle", true),
                                            DelayTime::create(2.0f)));
    stage.game.ticks(59);
    EXPECT_EQ(stage.track0(), "Slide");
    stage.game.ticks(1);
    EXPECT_EQ(stage.track0(), "Idle");
    EXPECT_TRUE(stage.rider->getCurrent(0)->loop);
    stage.game.ticks(119);
    EXPECT_EQ(stage.rider->getNumberOfRunningActions(), 1u);
    stage.game.ticks(1);
    EXPECT_EQ(stage.rider->getNumberOfRunningActions(), 0u);
}

// The three steps have no duration, so a single tick runs them all. "Slide" is replaced at once by
// "Grow", while "Turn" waits in the queue and starts only when "Grow" has played out.
TEST(CustomActions, LaterSetReplacesAndAddQueuesBehind) {
    Stage stage;
    ASSERT_NE(stage.rider, nullptr);
    stage.rider->runAction(Sequence::create(SetAnimation::create(stage.rider, "Slide", false),
                                            SetAnimation::create(stage.rider, "Grow", false),
                                            AddAnimation::create(stage.rider, "Turn", true)));
    stage.game.ticks(1);
    EXPECT_EQ(stage.track0(), "Grow");
    const std::vector<SkeletonTrackEntry> queue = stage.rider->getQueue(0);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].animation, "Turn");
    EXPECT_TRUE(queue[0].loop);
    stage.game.advance(1.1);   // "Grow" lasts 1 s
    EXPECT_EQ(stage.track0(), "Turn");
}

// A step without a skeleton must still finish, or the sequence would hang and stay in the scene's
// list of running actions.
TEST(CustomActions, SkeletonStepsWithoutASkeletonDoNothing) {
    Stage stage;
    stage.scene->runAction(Sequence::create(SetAnimation::create(nullptr, "Idle", true),
                                            AddAnimation::create(nullptr, nullptr, false)));
    stage.game.ticks(2);
    EXPECT_EQ(stage.scene->getNumberOfRunningActions(), 0u);
}

TEST(CustomActions, SoundActionCutsItsSoundAtItsEnd) {
    Stage stage;
    SoundAction* sound = SoundAction::create("NEW MUSIC.mp3", 2.0f);   // an 8 s sound
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getFileName(), "NEW MUSIC.mp3");
    // The ID stays 0 until the step starts, which happens on the first tick and not when the
    // action is created.
    EXPECT_EQ(sound->getID(), 0u);
    stage.scene->runAction(Sequence::create(sound, DelayTime::create(1.0f)));
    stage.game.ticks(1);
    EXPECT_NE(sound->getID(), 0u);
    EXPECT_TRUE(effectPlaying("NEW MUSIC.mp3"));
    // With the first tick this makes 119, one short of the 120 that 2 s take. The next tick cuts
    // the sound, although the file itself would go on for 8 s.
    stage.game.ticks(118);
    EXPECT_TRUE(effectPlaying("NEW MUSIC.mp3"));
    stage.game.ticks(1);
    EXPECT_FALSE(effectPlaying("NEW MUSIC.mp3"));
    // The trailing delay keeps the chain alive, which shows that the sound was cut by its own step
    // and not by the end of the sequence.
    EXPECT_EQ(stage.scene->getNumberOfRunningActions(), 1u);
}

TEST(CustomActions, SoundActionStopsWhenItsSequenceIsStopped) {
    Stage stage;
    Action* chain = stage.scene->runAction(Sequence::create(SoundAction::create("NEW MUSIC.mp3", 2.0f)));
    stage.game.advance(1.0);
    EXPECT_TRUE(effectPlaying("NEW MUSIC.mp3"));
    // Only the outer sequence is stopped here, at half the sound's time. The stop has to reach the
    // inner step, or the sound would play on.
    stage.scene->stopAction(chain);
    EXPECT_FALSE(effectPlaying("NEW MUSIC.mp3"));
}

// The step holds its place in the chain for 0.5 s, or 30 ticks, even with nothing to play, so
// later steps keep their timing. The missing file is logged once.
TEST(CustomActions, SoundActionWithAMissingFileStillTakesItsTime) {
    Stage stage;
    stage.scene->runAction(Sequence::create(SoundAction::create("no such sound.mp3", 0.5f)));
    stage.game.ticks(29);
    EXPECT_EQ(stage.scene->getNumberOfRunningActions(), 1u);
    stage.game.ticks(1);
    EXPECT_EQ(stage.scene->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(stage.game.log().count("no such sound.mp3"), 1);
}

TEST(CustomActions, ImageChangeSwapsThePictureAtTheEndOfItsDuration) {
    Stage stage;
    Sprite* sprite = Sprite::create("marker.png");
    ASSERT_NE(sprite, nullptr);
    stage.scene->addChild(sprite);
    Texture2D* before = sprite->getTexture();
    Action* swap = sprite->runAction(Sequence::create(ImageChange::create("marker_new.png", 1.5f)));
    stage.game.ticks(1);
    sprite->stopAction(swap);   // the swap belongs to the sprite's own list and still happens
    // The swap is queued on the sprite from the frame after the step started, so it shows
    // on the first frame after 1.5 s.
    stage.game.ticks(84);
    // By now 85 ticks have run. Five more make 90, exactly 1.5 s, and the old picture still shows;
    // tick 91 brings the new one.
    EXPECT_EQ(sprite->getTexture(), before);
    stage.game.ticks(5);
    EXPECT_EQ(sprite->getTexture(), before);
    stage.game.ticks(1);
    EXPECT_NE(sprite->getTexture(), before);
    // The size follows the new picture, and the check a second later shows that the swap lasts.
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
    stage.game.advance(1.0);
    EXPECT_EQ(sprite->getContentSize(), Size(12, 6));
}

TEST(CustomActions, ImageChangeWithAMissingPictureKeepsTheOldOne) {
    Stage stage;
    Sprite* sprite = Sprite::create("marker.png");
    ASSERT_NE(sprite, nullptr);
    stage.scene->addChild(sprite);
    Texture2D* before = sprite->getTexture();
    sprite->runAction(ImageChange::create("no such picture.png", 0.5f));
    stage.game.advance(1.0);
    EXPECT_EQ(sprite->getTexture(), before);
    EXPECT_GE(stage.game.log().count("no such picture.png"), 1);
}

TEST(CustomActions, TagAndZorderChangeMarkTheirMoment) {
    Stage stage;
    Node* node = Node::create();
    stage.scene->addChild(node);
    // Both changes land on the tick that ends the delay, number 30, and the chain finishes on that
    // same tick. Until then the node keeps its defaults, tag -1 and order 0.
    node->runAction(Sequence::create(DelayTime::create(0.5f), TagChange::create(3u), ZorderChange::create(7u)));
    stage.game.ticks(29);
    EXPECT_EQ(node->getTag(), -1);
    EXPECT_EQ(node->getLocalZOrder(), 0);
    stage.game.ticks(1);
    EXPECT_EQ(node->getTag(), 3);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST(CustomActions, ClonesKeepFileAndDuration) {
    Stage stage;
    SoundAction* sound = SoundAction::create("Other button.mp3", 1.25f);
    SoundAction* copy = sound->clone();
    SoundAction* back = sound->reverse();
    EXPECT_EQ(copy->getFileName(), "Other button.mp3");
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.25f);
    EXPECT_FLOAT_EQ(back->getDuration(), 1.25f);
    ImageChange* image = ImageChange::create("marker.png");
    // Without a duration argument the picture change takes no time.
    EXPECT_FLOAT_EQ(image->getDuration(), 0.0f);
    EXPECT_EQ(image->clone()->getFileName(), "marker.png");
    // Here getFileName returns the new tag as a number, not a file name.
    EXPECT_EQ(TagChange::create(9u)->getFileName(), 9u);
}
