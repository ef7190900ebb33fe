/*
 * Checks that a sprite hung on a skeleton takes its position, scale and rotation from one bone,
 * plus offsets given to AttachBone. Each test builds its own stage, attaches a bone, starts an
 * animation and advances the game by ticks, since the bone's pose reaches the sprite during a tick
 * and not on attaching. The later tests cover what must stay put: a scale with scaling off, a
 * position without a bone, and the skeleton's child list when create returns null.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "KitFixtures.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "kit/SkeletonSprite.h"

using namespace engine;

namespace {

// The initialisers run after the KitStage base is built, so rider is already set when they read
// it. Without a rider the sprite stays null, which is why tests assert on the sprite before using
// it.
struct Rider : KitStage {
    SkeletonAnimation* skeleton = rider;
    SkeletonSprite* sprite = rider ? SkeletonSprite::create("marker.png", rider) : nullptr;

    SkeletonBone* arm() const { return skeleton->findBone("Arm"); }
};

} // namespace

TEST(SkeletonSprite, RidesOnItsBoneWithOffsets) {
    Rider stage;
    ASSERT_NE(stage.sprite, nullptr);
    EXPECT_EQ(stage.sprite->getParent(), stage.skeleton);
    EXPECT_EQ(stage.sprite->getSkeletonNode(), stage.skeleton);
    stage.sprite->AttachBone("Arm", 70, 150);
    EXPECT_EQ(stage.sprite->GetBone(), stage.arm());
    stage.game.ticks(1);
    // The bone rests at (10, 20), so offsets 70 and 150 give (80, 170).
    EXPECT_EQ(stage.sprite->getPosition(), Vec2(80, 170));

    stage.skeleton->setAnimation(0, "Slide", true);
    for (int tick = 0; tick < 30; ++tick) {
        stage.game.ticks(1);
        // Compared after every tick, so a sprite that lagged one tick behind its moving bone would
        // fail here.
        EXPECT_FLOAT_EQ(stage.sprite->getPositionX(), stage.arm()->worldX + 70) << tick;
        EXPECT_FLOAT_EQ(stage.sprite->getPositionY(), stage.arm()->worldY + 150) << tick;
    }
    EXPECT_GT(stage.sprite->getPositionX(), 80.0f);
}

TEST(SkeletonSprite, CopiesTheBoneScaleAndRotation) {
    Rider stage;
    ASSERT_NE(stage.sprite, nullptr);
    stage.sprite->AttachBone("Arm");
    stage.skeleton->setAnimation(0, "Grow", true);
    stage.game.ticks(2);
    EXPECT_FLOAT_EQ(stage.sprite->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(stage.sprite->getScaleY(), 1.0f);

    // Attaching again replaces the offsets. Scale offsets are added, not multiplied: 1.5 + 0.25 =
    // 1.75 and 1.0 - 0.5 = 0.5.
    stage.sprite->AttachBone("Arm", 0, 0, 0.25f, -0.5f, 10);
    stage.game.ticks(1);
    EXPECT_FLOAT_EQ(stage.sprite->getScaleX(), 1.75f);
    EXPECT_FLOAT_EQ(stage.sprite->getScaleY(), 0.5f);

    stage.skeleton->setAnimation(0, "Turn", true);
    stage.game.ticks(2);
    // The bone's turn of 30 is subtracted from the offset of 10, giving -20, because sprite and
    // bone count rotation in opposite directions.
    EXPECT_FLOAT_EQ(stage.sprite->getRotation(), 10 - 30.0f);
}

TEST(SkeletonSprite, FollowsTheBoneAsConstraintsPoseIt) {
    Rider stage;
    SkeletonAnimation* reacher = SkeletonAnimation::createWithFile("reacher.json", "rider.atlas");
    ASSERT_NE(reacher, nullptr);
    stage.scene->addChild(reacher);
    SkeletonSprite* sprite = SkeletonSprite::create("marker.png", reacher);
    ASSERT_NE(sprite, nullptr);
    sprite->AttachBone("Arm", 0, 0);
    stage.game.ticks(1);
    // The bone's own rotation stays 0 while the constraint turns it, so a sprite copying that
    // field would fail the next check.
    EXPECT_FLOAT_EQ(reacher->findBone("Arm")->rotation, 0);
    EXPECT_NEAR(sprite->getRotation(), -90, 1e-3);   // pointing up at its goal, as drawn
    EXPECT_NEAR(sprite->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(sprite->getPositionY(), 20, 1e-4);
}

TEST(SkeletonSprite, ScalingOffKeepsItsOwnScale) {
    Rider stage;
    ASSERT_NE(stage.sprite, nullptr);
    stage.sprite->AttachBone("Arm", 5, 5);
    stage.sprite->CanUpdateScaling(false);
    // Set after scaling is turned off; with it on, the next tick would overwrite 0.4 with the
    // bone's scale.
    stage.sprite->setScale(0.4f);
    stage.skeleton->setAnimation(0, "Grow", true);
    stage.game.ticks(2);
    EXPECT_FLOAT_EQ(stage.sprite->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(stage.sprite->getScaleY(), 0.4f);
    EXPECT_NEAR(stage.sprite->getPositionX(), 15, 1e-4);
    EXPECT_NEAR(stage.sprite->getPositionY(), 25, 1e-4);
    EXPECT_FALSE(stage.sprite->GetAttachedScaling());
    EXPECT_TRUE(stage.sprite->GetAttachedPosition());
    EXPECT_TRUE(stage.sprite->GetAttachedRotation());
}

TEST(SkeletonSprite, AMissingOrAbsentBoneLeavesItWhereItIs) {
    Rider stage;
    ASSERT_NE(stage.sprite, nullptr);
    stage.sprite->setPosition(3, 4);
    stage.game.ticks(2);
    EXPECT_EQ(stage.sprite->getPosition(), Vec2(3, 4));

    stage.sprite->AttachBone("Tail", 70, 150);
    // Counted before the null attach below, so this pins one message for the unknown name alone.
    EXPECT_EQ(stage.game.log().count("Argument must be non-NULL, Can not find Bone"), 1);
    EXPECT_EQ(stage.sprite->GetBone(), nullptr);
    EXPECT_EQ(stage.sprite->GetBoneName(), nullptr);
    stage.sprite->AttachBone(nullptr);
    stage.game.ticks(2);
    EXPECT_EQ(stage.sprite->getPosition(), Vec2(3, 4));
}

TEST(SkeletonSprite, CreateFailsWithoutPictureOrSkeleton) {
    Rider stage;
    ASSERT_NE(stage.skeleton, nullptr);
    const size_t children = stage.skeleton->getChildrenCount();
    EXPECT_EQ(SkeletonSprite::create("no such picture.png", stage.skeleton), nullptr);
    EXPECT_EQ(SkeletonSprite::create("", stage.skeleton), nullptr);
    EXPECT_TRUE(stage.game.log().contains("Invalid filename for sprite"));
    EXPECT_EQ(SkeletonSprite::create("marker.png", nullptr), nullptr);
    // A failed create must not leave a half-made child on the skeleton.
    EXPECT_EQ(stage.skeleton->getChildrenCount(), children);
    SkeletonSprite* part = SkeletonSprite::create("marker.png", Rect(0, 0, 4, 4), stage.skeleton);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(4, 4));
}
