#include <gtest/gtest.h>

#include "GameHarness.h"
#include "KitFixtures.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "kit/SkeletonSprite.h"

using namespace engine;

namespace {

struct Rider {
    GameHarness game;
    SkeletonAnimation* skeleton = nullptr;
    SkeletonSprite* sprite = nullptr;

    Rider() {
        useKitFiles();
        Scene* scene = game.runScene();
        skeleton = addRider(scene);
        if (skeleton) sprite = SkeletonSprite::create("marker.png", skeleton);
    }
    SkeletonBone* arm() const { return skeleton->findBone("Arm"); }
};

} // namespace

TEST(SkeletonSprite, RidesOnItsBoneWithOffsets) {
    Rider rider;
    ASSERT_NE(rider.sprite, nullptr);
    EXPECT_EQ(rider.sprite->getParent(), rider.skeleton);
    EXPECT_EQ(rider.sprite->getSkeletonNode(), rider.skeleton);
    rider.sprite->AttachBone("Arm", 70, 150);
    EXPECT_EQ(rider.sprite->GetBone(), rider.arm());
    rider.game.ticks(1);
    EXPECT_EQ(rider.sprite->getPosition(), Vec2(80, 170));

    rider.skeleton->setAnimation(0, "Slide", true);
    for (int tick = 0; tick < 30; ++tick) {
        rider.game.ticks(1);
        EXPECT_FLOAT_EQ(rider.sprite->getPositionX(), rider.arm()->worldX + 70) << tick;
        EXPECT_FLOAT_EQ(rider.sprite->getPositionY(), rider.arm()->worldY + 150) << tick;
    }
    EXPECT_GT(rider.sprite->getPositionX(), 80.0f);
}

TEST(SkeletonSprite, CopiesTheBoneScaleAndRotation) {
    Rider rider;
    ASSERT_NE(rider.sprite, nullptr);
    rider.sprite->AttachBone("Arm");
    rider.skeleton->setAnimation(0, "Grow", true);
    rider.game.ticks(2);
    EXPECT_FLOAT_EQ(rider.sprite->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(rider.sprite->getScaleY(), 1.0f);

    rider.sprite->AttachBone("Arm", 0, 0, 0.25f, -0.5f, 10);
    rider.game.ticks(1);
    EXPECT_FLOAT_EQ(rider.sprite->getScaleX(), 1.75f);
    EXPECT_FLOAT_EQ(rider.sprite->getScaleY(), 0.5f);

    rider.skeleton->setAnimation(0, "Turn", true);
    rider.game.ticks(2);
    EXPECT_FLOAT_EQ(rider.sprite->getRotation(), 10 - 30.0f);
}

TEST(SkeletonSprite, ScalingOffKeepsItsOwnScale) {
    Rider rider;
    ASSERT_NE(rider.sprite, nullptr);
    rider.sprite->AttachBone("Arm", 5, 5);
    rider.sprite->CanUpdateScaling(false);
    rider.sprite->setScale(0.4f);
    rider.skeleton->setAnimation(0, "Grow", true);
    rider.game.ticks(2);
    EXPECT_FLOAT_EQ(rider.sprite->getScaleX(), 0.4f);
    EXPECT_FLOAT_EQ(rider.sprite->getScaleY(), 0.4f);
    EXPECT_NEAR(rider.sprite->getPositionX(), 15, 1e-4);
    EXPECT_NEAR(rider.sprite->getPositionY(), 25, 1e-4);
    EXPECT_FALSE(rider.sprite->GetAttachedScaling());
    EXPECT_TRUE(rider.sprite->GetAttachedPosition());
    EXPECT_TRUE(rider.sprite->GetAttachedRotation());
}

TEST(SkeletonSprite, AMissingOrAbsentBoneLeavesItWhereItIs) {
    Rider rider;
    ASSERT_NE(rider.sprite, nullptr);
    rider.sprite->setPosition(3, 4);
    rider.game.ticks(2);
    EXPECT_EQ(rider.sprite->getPosition(), Vec2(3, 4));

    rider.sprite->AttachBone("Tail", 70, 150);
    EXPECT_EQ(rider.game.log().count("Argument must be non-NULL, Can not find Bone"), 1);
    EXPECT_EQ(rider.sprite->GetBone(), nullptr);
    EXPECT_EQ(rider.sprite->GetBoneName(), nullptr);
    rider.sprite->AttachBone(nullptr);
    rider.game.ticks(2);
    EXPECT_EQ(rider.sprite->getPosition(), Vec2(3, 4));
}

TEST(SkeletonSprite, CreateFailsWithoutPictureOrSkeleton) {
    Rider rider;
    ASSERT_NE(rider.skeleton, nullptr);
    const size_t children = rider.skeleton->getChildrenCount();
    EXPECT_EQ(SkeletonSprite::create("no such picture.png", rider.skeleton), nullptr);
    EXPECT_EQ(SkeletonSprite::create("", rider.skeleton), nullptr);
    EXPECT_TRUE(rider.game.log().contains("Invalid filename for sprite"));
    EXPECT_EQ(SkeletonSprite::create("marker.png", nullptr), nullptr);
    EXPECT_EQ(rider.skeleton->getChildrenCount(), children);
    SkeletonSprite* part = SkeletonSprite::create("marker.png", Rect(0, 0, 4, 4), rider.skeleton);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(4, 4));
}
